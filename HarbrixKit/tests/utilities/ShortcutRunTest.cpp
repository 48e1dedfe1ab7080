/*
 * Checks building the command that runs a named shortcut and parsing the listing of shortcut
 * names. command trims the name and gives nothing if the name is blank or holds a line break.
 * parseList turns the listing into a sorted list of trimmed names.
 */
#include "HarbrixKit/utilities/ShortcutRun.h"

#include <gtest/gtest.h>

using namespace HarbrixKit;

TEST(ShortcutRun, CommandRunsTheTrimmedNameAsOneArgument)
{
    const auto command = ShortcutRun::command(QStringLiteral("  Morning Routine \t\n"));
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->executable, QStringLiteral("/usr/bin/shortcuts"));
    // The name goes as a single argument after "run", so shell characters such as ";" and "$("
    // stay literal text.
    EXPECT_EQ(command->arguments, (QStringList{QStringLiteral("run"), QStringLiteral("Morning Routine")}));
    EXPECT_EQ(ShortcutRun::command(QStringLiteral("a;b $(x)"))->arguments.last(), QStringLiteral("a;b $(x)"));
}

TEST(ShortcutRun, BlankNamesAndInnerLineBreaksGiveNothing)
{
    // LF, CR, U+0085, U+2028 and U+2029 all count as line breaks, and names made only of
    // whitespace, including a line separator, are blank.
    for (const QString &name : {QString(), QStringLiteral("   "), QStringLiteral("\u2028\n"), QStringLiteral("one\ntwo"),
                                QStringLiteral("one\rtwo"), QStringLiteral("one\u0085two"), QStringLiteral("a\u2029b"),
                                QStringLiteral(" x\r\ny ")})
        EXPECT_FALSE(ShortcutRun::command(name).has_value()) << qPrintable(name);
}

TEST(ShortcutRun, ListingIsTrimmedAndSortedLikeFileNames)
{
    const QString listing = QStringLiteral("Backup 10\r\n  Backup 9  \r\n\r\n   \nalpha\u2028Alpha\tbeta\n\u00a0Zed\u00a0\n");
    // Lines split on U+2028 as well as CR and LF. No-break spaces are trimmed, blank lines dropped
    // and inner tabs kept. Sorting ignores case and compares digits as numbers, so "Backup 9"
    // comes before "Backup 10". Duplicates are kept.
    EXPECT_EQ(ShortcutRun::parseList(listing),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("Alpha\tbeta"), QStringLiteral("Backup 9"),
                           QStringLiteral("Backup 10"), QStringLiteral("Zed")}));
    EXPECT_EQ(ShortcutRun::parseList(QStringLiteral("b\na\nb")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")}));
    EXPECT_TRUE(ShortcutRun::parseList(QStringLiteral(" \n\r\n")).isEmpty());
}
