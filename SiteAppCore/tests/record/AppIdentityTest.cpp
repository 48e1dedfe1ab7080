/*
 * Checks the naming rules of AppIdentity: how an app's name becomes a file name, and how the
 * bundle id and shown name get their test suffix.
 */
#include "SiteAppCore/record/AppIdentity.h"

#include <gtest/gtest.h>

using namespace SiteAppCore;

TEST(AppIdentity, AppFileName)
{
    // The cases show the order of steps: control characters become spaces, outer whitespace is
    // trimmed, leading dots are removed, and only then do / and : become -. So ". x" loses its dot
    // but keeps its space, and "../../etc" loses its two leading dots before the slashes make
    // "-..-etc". A name left empty becomes Site.
    const struct
    {
        QString name;
        bool test;
        QString file;
    } cases[] = {
        {QStringLiteral("Mail"), false, QStringLiteral("Mail.app")},
        {QStringLiteral("Mail"), true, QStringLiteral("Mail (Test).app")},
        {QStringLiteral("a/b:c"), false, QStringLiteral("a-b-c.app")},
        {QStringLiteral("..hidden"), false, QStringLiteral("hidden.app")},
        {QStringLiteral("  "), false, QStringLiteral("Site.app")},
        {QStringLiteral(""), true, QStringLiteral("Site (Test).app")},
        {QStringLiteral("."), false, QStringLiteral("Site.app")},
        {QStringLiteral(".."), false, QStringLiteral("Site.app")},
        {QStringLiteral(". x"), false, QStringLiteral(" x.app")},
        {QStringLiteral("\t Mail \t"), false, QStringLiteral("Mail.app")},
        {QStringLiteral("../../etc"), false, QStringLiteral("-..-etc.app")},
        // Control characters read as spaces: none reaches the file name.
        {QStringLiteral("Mail\nBox"), false, QStringLiteral("Mail Box.app")},
        {QStringLiteral("Mail") + QChar(0) + QStringLiteral("Box"), false, QStringLiteral("Mail Box.app")},
        {QStringLiteral("Mail\r\n"), false, QStringLiteral("Mail.app")},
        {QStringLiteral("\n.x"), false, QStringLiteral("x.app")},
        {QStringLiteral("\x1b[31mRed\x7f"), false, QStringLiteral("[31mRed.app")},
        {QStringLiteral("Café Crème"), false, QStringLiteral("Café Crème.app")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppIdentity::appFileName(c.name, c.test), c.file) << qPrintable(c.name);
}

TEST(AppIdentity, BundleIdAndDisplayName)
{
    const QString maker = QStringLiteral("com.example.maker");
    // The bundle id is the maker prefix, ".app.", the record id, and ".test" for test builds. The
    // shown name adds " (Test)" instead.
    EXPECT_EQ(AppIdentity::bundleId(maker, QStringLiteral("mail-x1y2z3"), false),
              QStringLiteral("com.example.maker.app.mail-x1y2z3"));
    EXPECT_EQ(AppIdentity::bundleId(maker, QStringLiteral("mail-x1y2z3"), true),
              QStringLiteral("com.example.maker.app.mail-x1y2z3.test"));
    EXPECT_EQ(AppIdentity::displayName(QStringLiteral("Mail"), false), QStringLiteral("Mail"));
    EXPECT_EQ(AppIdentity::displayName(QStringLiteral("Mail"), true), QStringLiteral("Mail (Test)"));
}
