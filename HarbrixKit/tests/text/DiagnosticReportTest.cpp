/*
 * Checks the plain-text diagnostic report, how its lines are scrubbed, how log lines are gathered,
 * and how system facts are parsed. DiagnosticReport::text builds the report from an app name,
 * key/value facts and log lines. It passes each log line through scrub with the host name, user
 * name and home folder, drops the lines scrub rejects, and keeps at most the newest 200 of the
 * rest. logLines gathers timestamped lines of one subsystem from Platform::Log, and
 * SystemFacts::prettyName reads the display name from os-release text.
 */
#include "HarbrixKit/config/SystemFacts.h"
#include "HarbrixKit/text/DiagnosticReport.h"

#include "Platform/Log.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace HarbrixKit;
using DiagnosticReport::Fact;

namespace {

// Fixed closing line that every report ends with, after a blank line, whatever the facts and log
// hold.
const QString footer = QStringLiteral("Log since Clip last opened, newest last, up to 200 lines. The computer's name is left out.");
const QList<Fact> facts = {{"Version", "1.2 (40)"}, {"System", "Debian GNU/Linux 12 (bookworm)"}, {"Model", "X1"}};

} // namespace

TEST(DiagnosticReport, Layout)
{
    // Each expected list is joined with newlines, so an empty string in it is a blank line. The
    // order is the title, one "key: value" line per fact, a blank, then the log followed by its
    // own blank only when some line survives, then the footer.
    struct Case { const char *name; QList<Fact> facts; QStringList log; QStringList expected; };
    // In the last case the only log line names the user, so it is scrubbed and the report comes
    // out exactly like one with no log at all.
    const QList<Case> cases = {
        {"facts and log", facts, {"12:00:01 store one", "12:00:02 store two"},
         {"Clip report", "Version: 1.2 (40)", "System: Debian GNU/Linux 12 (bookworm)", "Model: X1", "",
          "12:00:01 store one", "12:00:02 store two", "", footer}},
        {"no log lines", facts, {}, {"Clip report", "Version: 1.2 (40)", "System: Debian GNU/Linux 12 (bookworm)", "Model: X1", "", footer}},
        {"nothing", {}, {}, {"Clip report", "", footer}},
        {"every line scrubbed", {}, {"ann was here"}, {"Clip report", "", footer}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DiagnosticReport::text("Clip", c.facts, c.log, "Ann's Laptop", "ann", "/home/ann"),
                  c.expected.join(u'\n'))
            << c.name;
    }
}

TEST(DiagnosticReport, KeepsTheNewest200SurvivingLines)
{
    QStringList log;
    for (int i = 1; i <= 250; ++i) {
        log.append(QStringLiteral("line %1").arg(i));
        if (i > 240)
            log.append(QStringLiteral("ann %1").arg(i));
    }
    const QStringList lines = DiagnosticReport::text("Clip", {}, log, {}, "ann", {}).split(u'\n');
    // Title and blank, 200 log lines, then blank and footer make 204 lines, so index 2 is the
    // first kept log line and 201 the last.
    ASSERT_EQ(lines.size(), 2 + 200 + 2);
    EXPECT_EQ(lines.at(2), QStringLiteral("line 51"));
    EXPECT_EQ(lines.at(201), QStringLiteral("line 250"));
}

TEST(DiagnosticReport, Scrub)
{
    const QString host = QStringLiteral("Ann's Mac (2)");
    // An empty expected value means scrub drops the whole line; otherwise it returns the line with
    // the home folder shortened to "~".
    struct Case { const char *name; QString line; QString user; QString home; std::optional<QString> expected; };
    // The home folder is replaced before the user name is looked for, so "cache at
    // /home/ann/.cache/x" becomes "~/.cache/x" and is kept. The home matches only when followed by
    // a separator, a quote or the end, and a home of "/" is left as is. The user name matches as a
    // whole word in any case, and an empty user name matches nothing. The host name is matched
    // literally without regard to case, so "(2)" is no pattern and a hyphen doesn't stand in for
    // the apostrophe.
    const QList<Case> cases = {
        {"home shortened", "cache at /home/ann/.cache/x", "ann", "/home/ann", "cache at ~/.cache/x"},
        {"home at the end", "cd /home/ann", "ann", "/home/ann", "cd ~"},
        {"home quoted", "open \"/srv/u1/docs\"", "ann", "/srv/u1", "open \"~/docs\""},
        {"a longer folder is another one", "read /srv/u1x/y", "", "/srv/u1", "read /srv/u1x/y"},
        {"user as a word", "signed in as ANN today", "ann", "/home/ann", std::nullopt},
        {"user inside a longer word", "annual check", "ann", "/home/ann", "annual check"},
        {"user in a path outside the home", "/tmp/ann/x", "ann", "/home/ann", std::nullopt},
        {"host with spaces and an apostrophe", "connected to ann's mac (2) now", "", {}, std::nullopt},
        {"host characters taken literally", "Ann-s Mac (2)", "", {}, "Ann-s Mac (2)"},
        {"no user name", "/home/ann/file for ann", "", {}, "/home/ann/file for ann"},
        {"root home is not shortened", "/etc/hosts", "", "/", "/etc/hosts"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DiagnosticReport::scrub(c.line, host, c.user, c.home), c.expected) << c.name;
}

TEST(DiagnosticReport, LogLinesOfOneSubsystem)
{
    // logLines matches the subsystem exactly, so the line logged under "test.report.other" is left
    // out.
    const Platform::Log log(QStringLiteral("test.report"), QStringLiteral("store"));
    log.info(QStringLiteral("first"));
    Platform::Log(QStringLiteral("test.report.other"), QStringLiteral("x")).info(QStringLiteral("elsewhere"));
    log.error(QStringLiteral("two\nlines"));
    const QStringList lines = DiagnosticReport::logLines(QStringLiteral("test.report"));
    ASSERT_EQ(lines.size(), 2);
    const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d "));
    EXPECT_TRUE(time.match(lines.at(0)).hasMatch()) << lines.at(0).toStdString();
    // Each line starts with an eight-character HH:MM:SS time and a space, hence mid(9), then
    // "category: message" with line breaks turned into spaces.
    EXPECT_EQ(lines.at(0).mid(9), QStringLiteral("store: first"));
    EXPECT_EQ(lines.at(1).mid(9), QStringLiteral("store: two lines"));
}

TEST(SystemFacts, PrettyNameOfOsRelease)
{
    struct Case { QByteArray text; QString expected; };
    // prettyName takes the PRETTY_NAME value, removing double or single quotes and undoing
    // backslash escapes. Without that key, or with empty text, it gives an empty string.
    const QList<Case> cases = {
        {"NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n", "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME=Plain\n", "Plain"},
        {"PRETTY_NAME='Single \"quoted\"'\n", "Single \"quoted\""},
        {"PRETTY_NAME=\"Escaped \\\"name\\\"\"", "Escaped \"name\""},
        {"NAME=Debian\n", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SystemFacts::prettyName(c.text), c.expected) << c.text.constData();
    // These two read the machine the test runs on, so only that they are non-empty is checked.
    EXPECT_FALSE(SystemFacts::systemVersion().isEmpty());
    EXPECT_FALSE(SystemFacts::userName().isEmpty());
}
