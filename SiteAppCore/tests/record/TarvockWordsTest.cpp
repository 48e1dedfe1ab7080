/*
 * Tests TarvockWords, the user-facing text builders, by comparing each builder's output with its
 * exact expected sentence. It also checks list joining, group titles, locale-dependent lists and
 * passkey messages, typography rules across the whole word list, and that the sample addresses
 * parse through siteURL. LocaleScope sets the process's default locale for one block and restores
 * the previous one on exit, so locale-sensitive cases do not leak into later tests.
 */
#include "SiteAppCore/record/TarvockWords.h"

#include "SiteAppCore/record/SiteAddress.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace SiteAppCore;
namespace Words = SiteAppCore::TarvockWords;

namespace {

class LocaleScope
{
public:
    explicit LocaleScope(const QString &name)
        : m_saved(QLocale())
    {
        QLocale::setDefault(QLocale(name));
    }
    // Because the locale is restored in the destructor, it is put back even when an ASSERT leaves
    // the test early.
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

} // namespace

TEST(TarvockWords, Builders)
{
    const QString name = QStringLiteral("Fernpedia");
    // Only exactly 1 takes the singular, so 0 and -1 read "apps", and 12345 gets no digit
    // grouping. makeFailed joins its detail after a space, so an empty detail leaves a trailing
    // space.
    const struct
    {
        QString word;
        QString text;
    } cases[] = {
        {Words::appCount(1), QStringLiteral("1 app")},
        {Words::appCount(0), QStringLiteral("0 apps")},
        {Words::appCount(2), QStringLiteral("2 apps")},
        {Words::appCount(-1), QStringLiteral("-1 apps")},
        {Words::appCount(12345), QStringLiteral("12345 apps")},
        {Words::updateApps(1), QStringLiteral("Update 1 App")},
        {Words::updateApps(2), QStringLiteral("Update 2 Apps")},
        {Words::updateApps(0), QStringLiteral("Update 0 Apps")},
        {Words::makeFailed(Words::cantWrite()),
         QStringLiteral("The app couldn't be made. Tarvock can't write to its apps folder. "
                        "Check the folder's permissions in Finder.")},
        {Words::makeFailed(QString()), QStringLiteral("The app couldn't be made. ")},
        {Words::numberedName(name, 2), QStringLiteral("Fernpedia 2")},
        {Words::editTitle(name), QStringLiteral("Edit Fernpedia")},
        {Words::claimLinksTitle(QStringLiteral("a.example")), QStringLiteral("Open a.example links here")},
        {Words::linksHeldBy(name), QStringLiteral("Fernpedia already opens these links. Turn it off there first.")},
        {Words::blockListVersion(1234), QStringLiteral("Block list version 1234")},
        {Words::progress(2, 5), QStringLiteral("2 of 5")},
        {Words::joinedWithComma(name, QStringLiteral("fernpedia.example")),
         QStringLiteral("Fernpedia, fernpedia.example")},
        {Words::clearDataQuestion(name), QStringLiteral("Clear Fernpedia's website data?")},
        {Words::clearDataNote(name, QStringLiteral("12.4 MB")),
         QStringLiteral("Its logins, cookies and cache go (12.4 MB). Fernpedia stays, signed out.")},
        {Words::trashQuestion(name), QStringLiteral("Move Fernpedia to the Trash?")},
        {Words::trashLoginsNote(true),
         QStringLiteral("Its logins and settings go with it, so if you put it back, it starts signed out.")},
        {Words::trashLoginsNote(false),
         QStringLiteral("Its logins stay on this Mac, so if you put it back from the Trash, it's still signed in.")},
        {Words::trashAlsoLogins(QStringLiteral("3 KB")), QStringLiteral("Also remove its logins and settings (3 KB)")},
        {Words::didntQuit(name), QStringLiteral("Fernpedia didn't quit. Quit it, then try again.")},
        {Words::quitsFirst(name), QStringLiteral("Fernpedia quits first.")},
        {Words::couldntOpen(name), QStringLiteral("Couldn't open Fernpedia")},
        {Words::couldntShowInFinder(name), QStringLiteral("Couldn't show Fernpedia in Finder")},
        {Words::nothingOpensIt(QStringLiteral("/home/you/Applications/Tarvock")),
         QStringLiteral("Nothing on this computer is set up to open it. It's in /home/you/Applications/Tarvock.")},
        {Words::nothingShowsIt(QStringLiteral("/home/you/Apps")),
         QStringLiteral("Nothing on this computer is set up to show it. It's in /home/you/Apps.")},
        {Words::nothingOpensLink(QStringLiteral("mailto:a@b.example")),
         QStringLiteral("Nothing on this computer is set up to open mailto:a@b.example.")},
        {Words::didntWork(Words::openRouter()),
         QStringLiteral("Open Veerwin didn't work. Nothing on this computer is set up to open it.")},
        {Words::lookupProblemText(LookupProblem::notFound),
         QStringLiteral("That address gave no page. Check it, or make the app as it is.")},
        {Words::lookupProblemText(LookupProblem::noAnswer),
         QStringLiteral("The site didn't answer. You can still make the app, with a letter for its icon.")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.word, c.text);
}

TEST(TarvockWords, ClaimLinksNoteJoinsHosts)
{
    const struct
    {
        QStringList hosts;
        QString text;
    } cases[] = {
        {{}, QStringLiteral("A link to  in any app opens here. Veerwin sends it.")},
        {{QStringLiteral("a.example")}, QStringLiteral("A link to a.example in any app opens here. Veerwin sends it.")},
        {{QStringLiteral("a.example"), QStringLiteral("b.example")},
         QStringLiteral("A link to a.example or b.example in any app opens here. Veerwin sends it.")},
        {{QStringLiteral("a.example"), QStringLiteral("b.example"), QStringLiteral("c.example")},
         QStringLiteral("A link to a.example, b.example or c.example in any app opens here. Veerwin sends it.")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Words::claimLinksNote(c.hosts), c.text) << c.hosts.size();
}

TEST(TarvockWords, GroupTitles)
{
    // Known keys map to fixed titles only in lower case, so "AI" falls to the general rule. That
    // rule capitalises each word's first letter and lowercases the rest, accented letters
    // included.
    const struct
    {
        QString raw;
        QString title;
    } cases[] = {
        {QStringLiteral("ai"), QStringLiteral("Assistants")},
        {QStringLiteral("tasks"), QStringLiteral("Tasks and Notes")},
        {QStringLiteral("mail"), QStringLiteral("Mail and Calendar")},
        {QStringLiteral("chat"), QStringLiteral("Messages")},
        {QStringLiteral("media"), QStringLiteral("Music and Video")},
        {QStringLiteral("code"), QStringLiteral("Coding")},
        {QStringLiteral("AI"), QStringLiteral("Ai")},
        {QStringLiteral("games"), QStringLiteral("Games")},
        {QStringLiteral("fun and GAMES"), QStringLiteral("Fun And Games")},
        {QStringLiteral("éCOLE"), QStringLiteral("École")},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Words::groupTitle(c.raw), c.title) << qPrintable(c.raw);
    // "social" is checked against the groupSocial word rather than a literal.
    EXPECT_EQ(Words::groupTitle(QStringLiteral("social")), Words::groupSocial());
}

TEST(TarvockWords, SkippedOpenAppsFollowTheLocale)
{
    const QString a = QStringLiteral("Fernpedia");
    const QString b = QStringLiteral("Notes");
    const QString c = QStringLiteral("Mail");
    // A single name needs no joining, so it is checked before any locale is set.
    EXPECT_EQ(Words::skippedOpenApps({a}),
              QStringLiteral("Fernpedia was open. Press Update on its row when you're ready."));
    {
        LocaleScope english(QStringLiteral("en_US"));
        // Two or more names are joined the locale's way; for en_US that puts a serial comma before
        // "and".
        EXPECT_EQ(Words::skippedOpenApps({a, b}),
                  QStringLiteral("Fernpedia and Notes were open. Press Update on their rows when you're ready."));
        EXPECT_EQ(Words::skippedOpenApps({a, b, c}),
                  QStringLiteral("Fernpedia, Notes, and Mail were open. Press Update on their rows when you're ready."));
    }
    {
        LocaleScope german(QStringLiteral("de_DE"));
        // Only the joining follows the locale; the rest of the sentence stays English.
        EXPECT_TRUE(Words::skippedOpenApps({a, b}).startsWith(u"Fernpedia und Notes were open."));
    }
    {
        LocaleScope plain(QStringLiteral("C"));
        // The C locale joins the same way as en_US here.
        EXPECT_EQ(Words::skippedOpenApps({a, b, c}),
                  QStringLiteral("Fernpedia, Notes, and Mail were open. Press Update on their rows when you're ready."));
    }
}

TEST(TarvockWords, PasskeysOffNamesEveryAppOnce)
{
    const QString a = QStringLiteral("Mossbank");
    const QString b = QStringLiteral("Notes");
    const QString c = QStringLiteral("Mail");
    // passkeysOff joins names as skippedOpenApps does. The detail takes only the count and
    // switches from "the app" to "each app" once it is above one.
    LocaleScope english(QStringLiteral("en_US"));
    const struct
    {
        QStringList names;
        QString title;
        QString detail;
    } cases[] = {
        {{a}, QStringLiteral("Passkeys are off for Mossbank"),
         QStringLiteral("They stay off until your keyring is unlocked. Save the app again to turn them on.")},
        {{a, b}, QStringLiteral("Passkeys are off for Mossbank and Notes"),
         QStringLiteral("They stay off until your keyring is unlocked. Save each app again to turn them on.")},
        {{a, b, c}, QStringLiteral("Passkeys are off for Mossbank, Notes, and Mail"),
         QStringLiteral("They stay off until your keyring is unlocked. Save each app again to turn them on.")},
    };
    for (const auto &each : cases) {
        EXPECT_EQ(Words::passkeysOff(each.names), each.title);
        EXPECT_EQ(Words::passkeysOffUntilUnlocked(each.names.size()), each.detail);
    }
}

TEST(TarvockWords, Typography)
{
    const QStringList words = Words::all();
    // all() must list 168 words, so adding or removing a word means changing this count. Every
    // word must be non-empty and trimmed, with no three-dot run and no curly single quotes.
    EXPECT_EQ(words.size(), 168);
    for (const QString &word : words) {
        EXPECT_FALSE(word.isEmpty());
        EXPECT_EQ(word, word.trimmed()) << qPrintable(word);
        EXPECT_FALSE(word.contains(u"...")) << qPrintable(word);
        EXPECT_FALSE(word.contains(u'\u2019') || word.contains(u'\u2018')) << qPrintable(word);
    }
    // Exactly two words use the single ellipsis character, both of them menu items, in this order.
    EXPECT_EQ(words.filter(QStringLiteral("\u2026")),
              QStringList({Words::clearWebsiteDataMenu(), Words::moveToTrashMenu()}));
    EXPECT_EQ(Words::clearWebsiteDataMenu(), QStringLiteral("Clear Website Data\u2026"));
    EXPECT_EQ(Words::clearData(), QStringLiteral("Clear Data"));
    EXPECT_EQ(Words::moveToTrash(), QStringLiteral("Move to Trash"));
}

TEST(TarvockWords, SampleAddressesAreAddresses)
{
    // exampleAddress is derived from exampleName: lowercased, with ".example" appended.
    EXPECT_EQ(Words::exampleAddress(), Words::exampleName().toLower() + QStringLiteral(".example"));
    EXPECT_EQ(Words::exampleLine(),
              QStringLiteral("For example, fernpedia.example becomes an app called Fernpedia"));
    EXPECT_TRUE(siteURL(Words::exampleAddress()).has_value());
    EXPECT_TRUE(siteURL(Words::keptSitesPlaceholder()).has_value());

    const QString prefix = QStringLiteral("That doesn't look like a web address. Try one like ");
    const QString notAnAddress = Words::notAnAddress();
    ASSERT_TRUE(notAnAddress.startsWith(prefix));
    ASSERT_TRUE(notAnAddress.endsWith(u'.'));
    // The sample is cut from notAnAddress between the fixed prefix and the final full stop. It
    // must contain two dots and parse through siteURL, so rewording the sentence cannot leave a
    // broken sample.
    const QString sample = notAnAddress.mid(prefix.size()).chopped(1);
    EXPECT_EQ(sample.count(u'.'), 2);
    EXPECT_TRUE(siteURL(sample).has_value());
}
