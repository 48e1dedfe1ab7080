/*
 * Checks removal of tracking parameters from links. LinkCleaner::clean drops the query items whose
 * names isTracking accepts, and trackingCount gives how many it would drop. A link that QUrl can't
 * parse comes back as is, with a count of zero.
 */
#include "HarbrixKit/utilities/LinkCleaner.h"

#include <QUrl>

#include <gtest/gtest.h>

using namespace HarbrixKit;

TEST(LinkCleaner, RemovesOnlyTrackingItems)
{
    struct Case
    {
        const char *link;
        const char *cleaned;
        int count;
    };
    // Names are compared as written, ignoring case, so an escaped name such as utm%5Fsource is not
    // tracking. Kept items stay in order with their escapes, empty items and valueless flags. The
    // fragment isn't examined even when it looks like a query. A query emptied by removal loses
    // its "?", while a link that arrived with a bare "?" keeps it.
    const Case cases[] = {
        {"https://a.example/p?utm_source=a&id=7", "https://a.example/p?id=7", 1},
        {"https://a.example/?gclid=x", "https://a.example/", 1},
        {"https://a.example/p?UTM_Campaign=x&FBCLID=y&q=1", "https://a.example/p?q=1", 2},
        {"https://a.example/p?utm_anything=1&_hsenc=2&mc_eid=3&srsltid=4", "https://a.example/p", 4},
        {"https://a.example/p?xfbclid=1&utm=2&utmsource=3", "https://a.example/p?xfbclid=1&utm=2&utmsource=3", 0},
        {"https://u:p@a.example:8443/a/b?z=%20&gclid=1&a=b+c&&flag#frag?utm_source=x",
         "https://u:p@a.example:8443/a/b?z=%20&a=b+c&&flag#frag?utm_source=x", 1},
        {"https://a.example/p?q=utm_source&gclid", "https://a.example/p?q=utm_source", 1},
        {"https://a.example/p", "https://a.example/p", 0},
        {"https://a.example/p?", "https://a.example/p?", 0},
        // Escaped names are not the plain ones; kept items keep their escapes.
        {"https://a.example/p?utm%5Fsource=a&k=%7e", "https://a.example/p?utm%5Fsource=a&k=%7e", 0},
        {"https://a.example/p%7e?gclid=1&k=%7e%41#f%7e", "https://a.example/p%7e?k=%7e%41#f%7e", 1},
        {"https://a.example/p#frag?gclid=1", "https://a.example/p#frag?gclid=1", 0},
    };
    for (const Case &c : cases) {
        const QString link = QString::fromUtf8(c.link);
        EXPECT_EQ(LinkCleaner::clean(link), QString::fromUtf8(c.cleaned)) << c.link;
        EXPECT_EQ(LinkCleaner::trackingCount(link), c.count) << c.link;
    }
}

TEST(LinkCleaner, UnparsableLinksComeBackUnchanged)
{
    const QString broken = QStringLiteral("http://[::1?utm_source=x");
    ASSERT_FALSE(QUrl(broken).isValid());
    EXPECT_EQ(LinkCleaner::clean(broken), broken);
    EXPECT_EQ(LinkCleaner::trackingCount(broken), 0);
}

TEST(LinkCleaner, TrackingNames)
{
    // utm_ is matched as a prefix in any case, so "utm_" alone counts but "utm" doesn't. Other
    // names must match whole, so "gclid2" and "fbclid_" are kept.
    for (const char *name : {"utm_source", "Utm_X", "utm_", "li_fat_id", "MSCLKID", "oly_enc_id", "vero_id"})
        EXPECT_TRUE(LinkCleaner::isTracking(QString::fromUtf8(name))) << name;
    for (const char *name : {"", "utm", "id", "gclid2", "fbclid_", "utm%5Fsource"})
        EXPECT_FALSE(LinkCleaner::isTracking(QString::fromUtf8(name))) << name;
}
