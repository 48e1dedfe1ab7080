/*
 * Tests the diagnostics report builder and the sheet that shows it. Diagnostics::report writes a
 * heading, version, system and model facts, the facts the caller gives, a blank line, and a note
 * about the log. When the app's own subsystem has logged, up to 200 filtered log lines come before
 * the note. SheetStage opens a DiagnosticsSheet on a fixed report and routes calls through
 * setMacCalls to RecordingCalls, which keeps the clipboard text and opened URLs and can refuse an
 * open. The sheet tests check layout, copy feedback timing, which keys mail or only close, the
 * line shown when nothing opens the mail, and the mailto URL.
 */
#include "HarbrixUI/frame/Diagnostics.h"
#include "HarbrixUI/frame/DiagnosticsSheet.h"

#include "HarbrixKit/config/OwnerConfig.h"
#include "HarbrixKit/config/SystemFacts.h"
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/controls/DangerIconLabel.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/frame/AppContext.h"
#include "Platform/Log.h"
#include "Platform/UserFolders.h"

#include "KitStage.h"
#include "RecordingCalls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

// support adds a support address. Without it, the mail has no recipient and the failure line tells
// the user to send the report themselves.
HarbrixKit::OwnerConfig config(bool support)
{
    HarbrixKit::OwnerConfig config;
    config.info.insert(QStringLiteral("CFBundleDisplayName"), QStringLiteral("Tarvock"));
    if (support)
        config.info.insert(QStringLiteral("HXSupportEmail"), QStringLiteral("help@quelmerid.example"));
    return config;
}

QString versionFact()
{
    // Version, then the build in parentheses, as both the report and the mail subject print it.
    return AppContext::appVersion() + QStringLiteral(" (") + AppContext::appBuild() + u')';
}

TEST(Diagnostics, ReportWithoutOwnLogHasFactsAndTheNoteOnly)
{
    // Nothing has logged under this id, so the report is exactly seven lines: heading, three
    // facts, the caller's one fact, a blank line, and the note.
    const AppContext context(QStringLiteral("com.example.diagnostics.quiet"), HarbrixKit::AccentPair::tarvock(),
                             config(true), {}, false);
    const QString report = Diagnostics::report(context, {{QStringLiteral("Apps"), QStringLiteral("2")}});
    const QStringList lines = report.split(u'\n');
    ASSERT_EQ(lines.size(), 7) << report.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Tarvock report"));
    EXPECT_EQ(lines[1], QStringLiteral("Version: ") + versionFact());
    EXPECT_EQ(lines[2], QStringLiteral("macOS: ") + HarbrixKit::SystemFacts::systemVersion());
    EXPECT_EQ(lines[3], QStringLiteral("Mac: ") + Diagnostics::macModel());
    EXPECT_EQ(lines[4], QStringLiteral("Apps: 2"));
    EXPECT_EQ(lines[5], QString());
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("Log since Tarvock last opened, newest last, up to 200 lines.")));
}

TEST(Diagnostics, ReportKeepsTheLast200CleanLinesOfItsOwnSubsystem)
{
    const QString id = QStringLiteral("com.example.diagnostics.busy");
    const AppContext context(id, HarbrixKit::AccentPair::tarvock(), config(true), {}, false);
    const Platform::Log log(id, QStringLiteral("store"));
    const QString user = HarbrixKit::SystemFacts::userName();
    ASSERT_FALSE(user.isEmpty());
    log.info(QStringLiteral("oldest, soon dropped"));
    for (int i = 0; i < 205; ++i)
        log.info(QStringLiteral("line %1").arg(i));
    log.info(QStringLiteral("signed in as ") + user);
    log.info(QStringLiteral("read ") + Platform::UserFolders::home() + QStringLiteral("/notes.txt"));
    // A line from a different subsystem that must not reach this report.
    Platform::Log(QStringLiteral("com.example.other"), QStringLiteral("x")).info(QStringLiteral("not ours"));

    const QStringList lines = Diagnostics::report(context, {}).split(u'\n');
    // Heading, three facts, a blank, 200 lines, a blank, the note.
    ASSERT_EQ(lines.size(), 1 + 3 + 1 + 200 + 1 + 1);
    // Skips the heading, three facts and blank line to reach the 200 log lines.
    const QStringList log200 = lines.mid(5, 200);
    // Each kept line starts with a time, then the log category and a colon.
    const QRegularExpression shape(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d store: "));
    for (const QString &line : log200)
        EXPECT_TRUE(shape.match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(log200.first().endsWith(QStringLiteral("store: line 6")));
    // The home folder in the message is printed as ~.
    EXPECT_TRUE(log200.last().endsWith(QStringLiteral("store: read ~/notes.txt")));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("signed in as")));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("not ours")));
    EXPECT_EQ(lines[205], QString());
}

TEST(Diagnostics, RecentLogIsEmptyForASilentSubsystem)
{
    EXPECT_TRUE(Diagnostics::recentLog(QStringLiteral("com.example.never.logged")).isEmpty());
}

// recording, stage and context are built before the constructor body runs. The root's calls are
// routed into recording before the sheet exists, so every clipboard and open call the sheet makes
// is captured.
struct SheetStage
{
    explicit SheetStage(bool support = true)
        : context(QStringLiteral("com.example.sheet"), HarbrixKit::AccentPair::tarvock(), config(support), {}, false)
    {
        setMacCalls(&stage.root, recording.calls());
        sheet = new DiagnosticsSheet(context, report, &stage.root);
        sheet->open();
        QCoreApplication::processEvents();
    }

    // Contains &, #, = and %, so copying and mailing are checked not to escape or alter them.
    const QString report = QStringLiteral("Tarvock report\nVersion: 1.0 (1)\n\nA & B #1 = 100%\nLog since ...");
    RecordingCalls recording;
    KitStage stage;
    AppContext context;
    DiagnosticsSheet *sheet;
};

TEST(DiagnosticsSheet, ShowsTheReportAsItIs)
{
    SheetStage stage;
    // The sheet is 520 wide, and the report view sits in a 300-high parent.
    EXPECT_EQ(stage.sheet->width(), 520);
    EXPECT_EQ(stage.sheet->reportView()->toPlainText(), stage.report);
    EXPECT_TRUE(stage.sheet->reportView()->isReadOnly());
    EXPECT_EQ(stage.sheet->reportView()->parentWidget()->height(), 300);
    // Copy at the leading edge, Cancel and Open in Mail at the trailing one.
    EXPECT_LT(stage.sheet->copyButton()->x(), stage.sheet->cancelButton()->x());
    EXPECT_LT(stage.sheet->cancelButton()->x(), stage.sheet->mailButton()->x());
    EXPECT_EQ(stage.sheet->mailButton()->text(), QStringLiteral("Open in Mail"));
}

TEST(DiagnosticsSheet, CopyPutsExactlyTheShownText)
{
    SheetStage stage;
    // Each press shows the checkmark for 1000 ms. The first press's timer ends about 600 ms after
    // the second press, at 1000 ms. The 850 ms limit rules out a timer restarted by the second
    // press.
    stage.sheet->setCopiedDuration(1000);
    QTest::mouseClick(stage.sheet->copyButton(), Qt::LeftButton);
    EXPECT_EQ(stage.recording.board->text(), stage.report);
    EXPECT_TRUE(stage.sheet->isCopied());
    EXPECT_EQ(stage.sheet->copyButton()->symbol(), QStringLiteral("checkmark"));
    QTest::qWait(400);
    QTest::mouseClick(stage.sheet->copyButton(), Qt::LeftButton);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    EXPECT_TRUE(stage.sheet->isCopied());
    // The first press's reset ends the checkmark, well before the second's.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stage.sheet->isCopied(); }, 3000));
    EXPECT_LT(sinceSecond.elapsed(), 850);
    EXPECT_EQ(stage.sheet->copyButton()->symbol(), QStringLiteral("doc.on.doc"));
    EXPECT_TRUE(stage.sheet->isVisible());
}

TEST(DiagnosticsSheet, ReturnOpensTheMailAndEscapeOnlyCloses)
{
    {
        SheetStage stage;
        // Escape hides the sheet without opening anything. Return hides it and opens exactly the
        // URL that mailURL builds for this context and report.
        QTest::keyClick(stage.sheet, Qt::Key_Escape);
        EXPECT_FALSE(stage.sheet->isVisible());
        EXPECT_TRUE(stage.recording.opened.isEmpty());
    }
    SheetStage stage;
    QTest::keyClick(stage.sheet, Qt::Key_Return);
    EXPECT_FALSE(stage.sheet->isVisible());
    ASSERT_EQ(stage.recording.opened.size(), 1);
    EXPECT_EQ(stage.recording.opened.first(), DiagnosticsSheet::mailURL(stage.context, stage.report));
}

// From the report, Return and the keypad's Enter go on to Open in Mail;
// Copy and Cancel, focused, take them for themselves.
TEST(DiagnosticsSheet, ReturnPressesTheFocusedButtonOrElseOpenInMail)
{
    enum class Focus { report, copy, cancel };
    const struct
    {
        const char *name;
        Focus focus;
        Qt::KeyboardModifiers modifiers;
        bool mailed;
        bool copied;
        bool shown;
    } cases[] = {
        {"Return in the report", Focus::report, Qt::NoModifier, true, false, false},
        {"Enter in the report", Focus::report, Qt::KeypadModifier, true, false, false},
        {"Return on Copy", Focus::copy, Qt::NoModifier, false, true, true},
        {"Enter on Cancel", Focus::cancel, Qt::KeypadModifier, false, false, false},
    };
    // Focus is set with a tab reason. Then Return, or Enter with the keypad modifier, goes to
    // whatever holds focus. Copy keeps the sheet open with the checkmark; Cancel hides it without
    // mail.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SheetStage stage;
        QWidget *focus = c.focus == Focus::report ? static_cast<QWidget *>(stage.sheet->reportView())
            : c.focus == Focus::copy              ? stage.sheet->copyButton()
                                                  : stage.sheet->cancelButton();
        focus->setFocus(Qt::TabFocusReason);
        const Qt::Key key = c.modifiers == Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
        QTest::keyClick(QApplication::focusWidget(), key, c.modifiers);
        EXPECT_EQ(stage.recording.opened.size(), c.mailed ? 1 : 0);
        EXPECT_EQ(stage.sheet->isCopied(), c.copied);
        EXPECT_EQ(stage.sheet->isVisible(), c.shown);
    }
}

TEST(DiagnosticsSheet, AMailNothingOpensKeepsTheSheetAndSaysWhatToDo)
{
    const struct
    {
        bool support;
        QString line;
    } cases[] = {
        {true, QStringLiteral("Nothing on this computer opened the mail. Copy the report and send it to "
                              "help@quelmerid.example.")},
        {false, QStringLiteral("Nothing on this computer opened the mail. Copy the report and send it yourself.")},
    };
    for (const auto &c : cases) {
        SheetStage stage(c.support);
        // refuseOpen makes the open fail. The sheet stays and shows one visible DangerIconLabel,
        // whose title depends on whether a support address exists.
        stage.recording.refuseOpen = true;
        EXPECT_EQ(stage.sheet->findChild<DangerIconLabel *>(), nullptr) << "no line before Open in Mail";
        QTest::mouseClick(stage.sheet->mailButton(), Qt::LeftButton);
        EXPECT_EQ(stage.recording.opened.size(), 1);
        EXPECT_TRUE(stage.sheet->isVisible()) << "the report stays to be copied";
        QStringList lines;
        for (const DangerIconLabel *line : stage.sheet->findChildren<DangerIconLabel *>()) {
            if (line->isVisible())
                lines.append(line->title());
        }
        EXPECT_EQ(lines, QStringList{c.line}) << c.support;

        // The way it names still works, and Open in Mail tries again.
        QTest::mouseClick(stage.sheet->copyButton(), Qt::LeftButton);
        EXPECT_EQ(stage.recording.board->text(), stage.report);
        stage.recording.refuseOpen = false;
        QTest::keyClick(stage.sheet, Qt::Key_Return);
        // Once opening is allowed, Return retries the mail and closes the sheet.
        EXPECT_EQ(stage.recording.opened.size(), 2);
        EXPECT_FALSE(stage.sheet->isVisible());
    }
}

TEST(DiagnosticsSheet, MailCarriesTheReportUnchanged)
{
    for (const bool support : {true, false}) {
        const AppContext context(QStringLiteral("com.example.mail"), HarbrixKit::AccentPair::tarvock(),
                                 config(support), {}, false);
        const QString report = QStringLiteral("Tarvock report\nA & B #1 = 100%?\n\nLog since");
        // The path is the support address, or empty without one. The query holds only subject and
        // body.
        const QUrl mail = DiagnosticsSheet::mailURL(context, report);
        EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
        EXPECT_EQ(mail.path(), support ? QStringLiteral("help@quelmerid.example") : QString());
        // An empty fragment shows the # in the report was encoded rather than ending the query.
        EXPECT_TRUE(mail.fragment().isEmpty());
        const QUrlQuery query(mail);
        EXPECT_EQ(query.queryItems().size(), 2);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                  QStringLiteral("Tarvock report ") + versionFact());
        // The body is the report with each \n turned into \r\n and nothing else changed.
        EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                  QString(report).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    }
}

} // namespace

// The sheet takes the keys on its default button, Open in Mail, and closed
// by Escape, gives them back where they were.
TEST(DiagnosticsSheet, TakesTheKeysOnOpenInMailAndGivesThemBack)
{
    RecordingCalls recording;
    KitStage stage;
    setMacCalls(&stage.root, recording.calls());
    // A line edit holds focus before the sheet opens, so there is a place for focus to return to.
    auto *field = stage.place(new QLineEdit, QRect(20, 20, 200, 24));
    stage.activate();
    field->setFocus(Qt::TabFocusReason);
    const AppContext context(QStringLiteral("com.example.sheet"), HarbrixKit::AccentPair::tarvock(), config(true), {},
                             false);
    auto *sheet = new DiagnosticsSheet(context, QStringLiteral("Tarvock report"), &stage.root);
    sheet->open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    EXPECT_EQ(sheet->focusWidget(), sheet->mailButton());
    // Escape goes to the sheet's window handle, so it arrives as a key event on the window rather
    // than on a chosen widget.
    QTest::keyClick(sheet->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(recording.opened.isEmpty());
    EXPECT_EQ(stage.root.focusWidget(), field);
}
