/*
 * Tests GalleryApps as it turns a gallery entry and its optional Fix into an AppSpec, and as it
 * merges a newer entry's Fix into an existing spec without losing the user's own edits. It also
 * tests finding the entry newer than the one a spec started from, and loading an entry's icon only
 * when the installed file's SHA-256 matches. Every entry comes from entryWith, which fixes the id
 * "chat" and the address and varies only the version and Fix.
 */
#include "PackTesting.h"

#include "SiteAppCore/making/GalleryApps.h"
#include "SiteAppCore/packs/BlockPack.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace SiteAppCore;
using Entry = GalleryPack::Entry;
using Fix = GalleryPack::Fix;

namespace {

Entry entryWith(qint64 v, std::optional<Fix> fix)
{
    // The tests read a Fix back as kept sites, user agent, window size as a list of numbers, and
    // hide selectors, in that order.
    return Entry{"chat", v, "Chat", "chat", "https://chat.example.com/", "Team chat", {}, {}, true, std::move(fix)};
}

QByteArray png(int width, int height)
{
    // A solid blue PNG gives the icon tests real image bytes whose width can be checked.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(GalleryApps, ANewAppTakesTheEntryAndItsFix)
{
    // A new app copies the Fix both into the user-editable fields (keptSites, userAgent) and into
    // the fix fields that remember what the gallery supplied, and it records the entry's id and
    // version as its starter.
    const AppSpec spec = GalleryApps::fromGalleryEntry(
        entryWith(3, Fix{{"a.example.com", "b.example.com"}, "Agent/1", QList<double>{900, 700}, {".ad"}}));
    EXPECT_TRUE(spec.id.startsWith(AppSpec::idStem("https://chat.example.com/")));
    EXPECT_EQ(spec.name, "Chat");
    EXPECT_EQ(spec.address, "https://chat.example.com/");
    EXPECT_EQ(spec.keptSites, (QStringList{"a.example.com", "b.example.com"}));
    EXPECT_EQ(spec.userAgent, "Agent/1");
    EXPECT_EQ(spec.fixAgent, "Agent/1");
    EXPECT_EQ(spec.fixKeep, spec.keptSites);
    EXPECT_EQ(spec.hide, QStringList{".ad"});
    EXPECT_EQ(spec.width, 900);
    EXPECT_EQ(spec.height, 700);
    EXPECT_EQ(spec.starter, "chat");
    EXPECT_EQ(spec.starterVersion, 3);
}

TEST(GalleryApps, ANewerFixReplacesTheOldOneAndKeepsTheUsersChoices)
{
    AppSpec spec = GalleryApps::fromGalleryEntry(
        entryWith(3, Fix{{"a.example.com", "b.example.com"}, "Agent/1", QList<double>{900, 700}, {".ad"}}));
    // These are user edits: an extra kept site placed between the fix's sites, and a different
    // width.
    spec.keptSites.insert(1, "mine.example.com");
    spec.width = 1000;

    // The sites of the old fixKeep (a, b) are removed, the user's own site stays, and the new
    // fix's sites are appended, giving mine, b, c; the user agent moves to Agent/2 because it
    // still equalled the old fix's.
    GalleryApps::applyGalleryFix(entryWith(4, Fix{{"b.example.com", "c.example.com"}, "Agent/2", QList<double>{500, 400}, {}}),
                                 false, spec);
    EXPECT_EQ(spec.keptSites, (QStringList{"mine.example.com", "b.example.com", "c.example.com"}));
    EXPECT_EQ(spec.userAgent, "Agent/2") << "the user left the fix's user agent";
    EXPECT_EQ(spec.fixKeep, (QStringList{"b.example.com", "c.example.com"}));
    EXPECT_EQ(spec.hide, QStringList{});
    EXPECT_EQ(spec.width, 1000) << "an update leaves the window size alone";
    EXPECT_EQ(spec.starterVersion, 4);

    spec.userAgent = "My agent";
    // The user agent now differs from fixAgent, so only fixAgent moves to Agent/3.
    GalleryApps::applyGalleryFix(entryWith(5, Fix{{}, "Agent/3", std::nullopt, {}}), false, spec);
    EXPECT_EQ(spec.userAgent, "My agent");
    EXPECT_EQ(spec.fixAgent, "Agent/3");

    // Setting it back to the fix's agent lets the fix's removal clear it.
    spec.userAgent = "Agent/3";
    GalleryApps::applyGalleryFix(entryWith(6, std::nullopt), false, spec);
    EXPECT_EQ(spec.userAgent, "") << "an entry without a fix takes the old fix's user agent away";
    EXPECT_EQ(spec.fixAgent, "");
    EXPECT_EQ(spec.fixKeep, QStringList{});
    EXPECT_EQ(spec.keptSites, QStringList{"mine.example.com"});
}

TEST(GalleryApps, OnlyASizeOfTwoNumbersSetsTheWindow)
{
    // Size lists of one or three numbers are both ignored, leaving AppSpec's defaults even with
    // the flag true.
    for (const QList<double> &size : {QList<double>{800}, QList<double>{800, 600, 1}}) {
        AppSpec spec("chat-abcdef", "Chat", "https://chat.example.com/");
        GalleryApps::applyGalleryFix(entryWith(1, Fix{{}, {}, size, {}}), true, spec);
        EXPECT_EQ(spec.width, AppSpec().width);
        EXPECT_EQ(spec.height, AppSpec().height);
    }
}

TEST(GalleryApps, NewerEntry)
{
    GalleryPack gallery;
    // Both entries have the id chat; newerEntry looks only at the first (version 4), so the
    // version-9 entry never counts.
    gallery.entries = {entryWith(4, std::nullopt), entryWith(9, std::nullopt)};
    AppSpec spec("chat-abcdef", "Chat", "https://chat.example.com/");
    EXPECT_FALSE(GalleryApps::newerEntry(spec, gallery)) << "no starter";

    spec.starter = "chat";
    spec.starterVersion = 4;
    EXPECT_FALSE(GalleryApps::newerEntry(spec, gallery)) << "the first entry of the id decides";
    spec.starterVersion = 3;
    // Version 3 is older than 4, so the first entry is returned.
    EXPECT_EQ(GalleryApps::newerEntry(spec, gallery), gallery.entries[0]);
    spec.starter = "gone";
    EXPECT_FALSE(GalleryApps::newerEntry(spec, gallery));
}

TEST(GalleryApps, EntryIconIsAPictureOfTheSiteWhenItsDigestMatches)
{
    QTemporaryDir dir;
    const QByteArray image = png(96, 64);
    PackTesting::writeFile(dir.path() + "/chat.png", image);
    PackTesting::writeFile(dir.path() + "/text.png", "not an image");
    const auto withIcon = [](const QString &file, const QString &digest) {
        Entry entry = entryWith(1, std::nullopt);
        entry.icon = file;
        entry.iconSha256 = digest;
        return entry;
    };
    GalleryPack gallery;
    // iconSha256 must equal BlockPack::sha256 of the installed file's bytes exactly.
    gallery.entries = {withIcon("chat.png", BlockPack::sha256(image))};

    const auto icon = GalleryApps::entryIcon(gallery.entries[0], dir.path(), gallery);
    ASSERT_TRUE(icon && icon->picture());
    // The SitePicture holds the entry's address, the raw PNG bytes and 96, taken from the 96×64
    // image.
    EXPECT_EQ(*icon->picture(), (SitePicture{QUrl("https://chat.example.com/"), image, 96}));

    // Each is rejected in turn: an upper-cased digest, a matching digest over bytes that are not
    // an image, and an entry with no icon.
    const QList<Entry> bad = {withIcon("chat.png", BlockPack::sha256(image).toUpper()),
                              withIcon("text.png", BlockPack::sha256("not an image")), entryWith(1, std::nullopt)};
    for (const Entry &entry : bad) {
        gallery.entries = {entry};
        EXPECT_FALSE(GalleryApps::entryIcon(entry, dir.path(), gallery)) << qPrintable(entry.icon.value_or("none"));
    }

    gallery.entries = {withIcon("chat.png", BlockPack::sha256(image))};
    // Rewriting the file with a 97-pixel-wide image changes its digest, so the stored digest no
    // longer matches.
    PackTesting::writeFile(dir.path() + "/chat.png", png(97, 64));
    EXPECT_FALSE(GalleryApps::entryIcon(gallery.entries[0], dir.path(), gallery)) << "altered after install";
}
