/*
 * Checks the app shell's user-facing words: builders that insert a name, plain constants, and the
 * full list in menu order. all() must give 68 non-empty lines, built with Site as the app name,
 * with no template marks or line breaks left over.
 */
#include "SiteAppCore/webcontent/ShellWords.h"

#include <gtest/gtest.h>

using namespace SiteAppCore;
namespace Words = SiteAppCore::ShellWords;

// Inserted names are kept exactly. Blanks around them stay, and an empty name leaves the rest of
// the sentence in place, as the About and taken-shortcut cases show.
TEST(ShellWords, Builders)
{
    const struct
    {
        QString word;
        QString text;
    } cases[] = {
        {Words::about(QString()), QStringLiteral("About ")},
        {Words::hide(QStringLiteral(" Site ")), QStringLiteral("Hide  Site ")},
        {Words::quit(QStringLiteral("Site")), QStringLiteral("Quit Site")},
        {Words::signInTo(QStringLiteral("NAS.local")), QStringLiteral("Sign in to NAS.local")},
        {Words::choosePasswordLine(QStringLiteral("a.example")),
         QStringLiteral("Choose your login from Passwords. Search for a.example in the list.")},
        {Words::typePasswordLine(QStringLiteral("a.example")),
         QStringLiteral("Type or paste your login for a.example.")},
        {Words::strongPasswordFor(QStringLiteral("a.example")), QStringLiteral("Strong password for a.example")},
        {Words::loginApproval(QStringLiteral("Notes")),
         QStringLiteral("To open Notes at login, turn it on in Login Items.")},
        {Words::keyTaken(QStringLiteral("Docs")),
         QStringLiteral("Another app already uses Docs's shortcut. Choose another in Tarvock.")},
        {Words::keyTaken(QString()), QStringLiteral("Another app already uses 's shortcut. Choose another in Tarvock.")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.word, c.text);
}

TEST(ShellWords, Constants)
{
    // The ellipsis is the single character U+2026, not three dots.
    EXPECT_EQ(Words::print(), QString::fromUtf8("Print\u2026"));
    EXPECT_EQ(Words::find(), QString::fromUtf8("Find\u2026"));
    EXPECT_EQ(Words::fillPassword(), QString::fromUtf8("Fill Password\u2026"));
    EXPECT_EQ(Words::chooseFromPasswords(), QString::fromUtf8("Choose from Passwords\u2026"));
    EXPECT_EQ(Words::reload(), QStringLiteral("Reload Page"));
    EXPECT_EQ(Words::back(), QStringLiteral("Back"));
    EXPECT_EQ(Words::forward(), QStringLiteral("Forward"));
    EXPECT_EQ(Words::noOptions(), QStringLiteral("This app can't read its settings. Make it again in Tarvock."));
    EXPECT_EQ(Words::strongPasswordLine(),
              QStringLiteral("macOS can't save it from this app, so Use Password also copies it."));
    // The window zoom word is the same text as the plain zoom word.
    EXPECT_EQ(Words::zoomWindow(), Words::zoom());
    EXPECT_EQ(Words::alwaysOnTop(), QStringLiteral("Always on top"));
    // The menu item capitalises On and Top, unlike the plain label above.
    EXPECT_EQ(Words::alwaysOnTopItem(), QStringLiteral("Always on Top"));
}

TEST(ShellWords, AllInMenuOrder)
{
    const QStringList all = Words::all();
    // Fixed positions pin the menu order as well as the count.
    ASSERT_EQ(all.size(), 68);
    EXPECT_EQ(all.at(0), QStringLiteral("About Site"));
    EXPECT_EQ(all.at(19), QStringLiteral("Reload Page"));
    EXPECT_EQ(all.at(46), QStringLiteral("Cancel"));
    EXPECT_EQ(all.at(67), QStringLiteral("Another app already uses Site's shortcut. Choose another in Tarvock."));
    // Each word is plain text: no leftovers of a template, no line breaks.
    for (const QString &word : all) {
        EXPECT_FALSE(word.isEmpty());
        EXPECT_FALSE(word.contains(u'\n')) << qPrintable(word);
        EXPECT_FALSE(word.contains(u'%')) << qPrintable(word);
    }
}
