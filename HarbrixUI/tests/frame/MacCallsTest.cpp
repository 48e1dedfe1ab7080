/*
 * Tests MacCalls, the set of system calls the UI goes through, in two forms: the recording value
 * that RecordingCalls builds and the live value. Under the test host the live value aborts with a
 * message ending in the shared tail. Widgets carry calls that their children find through
 * macCallsOf, with the live value when none are set. The FileAsks tests drive Qt-drawn
 * QFileDialogs from zero-delay timers that fire inside the dialog's event loop. The
 * SettingsPrograms tests pass a function that maps a program name to its path, or to an empty
 * string when the program is not found.
 */
#include "HarbrixUI/frame/MacCalls.h"

#include "HarbrixUI/frame/FileAsks.h"
#include "HarbrixUI/frame/SettingsPrograms.h"
#include "Platform/TestHost.h"

#include "RecordingCalls.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace HarbrixUI;

namespace {

// Every live refusal ends with this text; EXPECT_DEATH reads the expected text as a regular
// expression, and the dots in the URLs below still match themselves.
const char *const tail = " under the test host: a test reached the live system calls";

// Joins the name of the refused operation with the shared tail.
std::string refusal(const char *what)
{
    return std::string(what) + tail;
}

TEST(MacCalls, RecordingValueWorksUnderTheTestHost)
{
    RecordingCalls recording;
    const MacCalls calls = recording.calls();
    // Because isLive is false, guardModel below returns instead of aborting.
    EXPECT_FALSE(calls.isLive);
    calls.board().setText(QStringLiteral("copied"));
    EXPECT_EQ(recording.board->text(), QStringLiteral("copied"));
    MacCalls::guardModel(calls.isLive);
    calls.open(QUrl(QStringLiteral("https://example.com")));
    // The recording value stores each opened URL in order rather than handing it to the system.
    EXPECT_EQ(recording.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com"))});
}

TEST(MacCallsDeathTest, LiveOperationsRefuseUnderTheTestHost)
{
    const MacCalls live = MacCalls::live();
    EXPECT_TRUE(live.isLive);
    // Each live operation must abort before it touches the system; the void casts discard the
    // values these calls return.
    EXPECT_DEATH((void) live.board(), refusal("the general pasteboard"));
    EXPECT_DEATH(live.quit(), refusal("Quit"));
    EXPECT_DEATH(live.open(QUrl(QStringLiteral("https://example.com/a"))), refusal("open https://example.com/a"));
    EXPECT_DEATH(live.reveal({QUrl::fromLocalFile(QStringLiteral("/tmp"))}), refusal("Show in Finder"));
    EXPECT_DEATH((void) live.loginStatus(), refusal("open at login, read"));
    EXPECT_DEATH(live.setLogin(true), refusal("open at login on"));
    EXPECT_DEATH(live.setLogin(false), refusal("open at login off"));
    EXPECT_DEATH((void) live.openLoginItems(), refusal("Login Items"));
    EXPECT_DEATH((void) live.openPanel(OpenAsk()), refusal("the open panel"));
    EXPECT_DEATH((void) live.savePanel(SaveAsk()), refusal("the save panel"));
    // LoginItem's setters go through the live calls, so they refuse with the same tail.
    EXPECT_DEATH(LoginItem::setHelper(QStringLiteral("com.example.helper"), true), refusal("a helper's login item on"));
    EXPECT_DEATH(LoginItem::setMainApp(false), refusal("open at login off"));
    // guardModel aborts only when it is given a live flag under the test host.
    EXPECT_DEATH(MacCalls::guardModel(true),
                 "a model under the test host holds the live system calls: pass recording ones");
}

TEST(MacCalls, RecordingValueCanBeToldToFail)
{
    RecordingCalls recording;
    // With both refusals set, the calls report failure but still record the request, so a test can
    // check both the attempt and the outcome.
    recording.refuseOpen = true;
    recording.refuseReveal = true;
    const MacCalls calls = recording.calls();
    const QUrl bundle = QUrl::fromLocalFile(QStringLiteral("/Apps/Mail.app"));
    EXPECT_FALSE(calls.open(bundle));
    EXPECT_FALSE(calls.reveal({bundle}));
    EXPECT_EQ(recording.opened, QList<QUrl>{bundle});
    EXPECT_EQ(recording.revealed, QList<QList<QUrl>>{{bundle}});
}

// A desktop with nothing to open things with: no launcher or settings
// program on PATH, no file manager on the session bus. Each live call that
// hands something over says it was not taken.
TEST(MacCalls, LiveCallsTellADesktopWithoutALauncher)
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const QString fileManager = QStringLiteral("org.freedesktop.FileManager1");
    // A file manager that is registered or can be activated would take the reveal, so the test
    // skips rather than fail.
    if (bus && (bus->isServiceRegistered(fileManager) || bus->activatableServiceNames().value().contains(fileManager)))
        GTEST_SKIP() << "a file manager answers on this session bus";
    QTemporaryDir nothing;
    QTemporaryDir apps;
    ASSERT_TRUE(nothing.isValid() && apps.isValid());
    const QString bundle = apps.filePath(QStringLiteral("Mail.app"));
    ASSERT_TRUE(QDir().mkpath(bundle));
    const QByteArray path = qgetenv("PATH");
    // PATH points at an empty folder so no launcher or settings program is found; the scope guard
    // restores PATH and the test host even when an assertion returns early.
    qputenv("PATH", QFile::encodeName(nothing.path()));
    Platform::TestHost::setActive(false);
    const auto restore = qScopeGuard([&path] {
        Platform::TestHost::setActive(true);
        qputenv("PATH", path);
    });

    const MacCalls live = MacCalls::live();
    // A bundle folder, a plain folder, a settings pane, a reveal and the Login Items pane each
    // report that nothing took them.
    EXPECT_FALSE(live.open(QUrl::fromLocalFile(bundle)));
    EXPECT_FALSE(live.open(QUrl::fromLocalFile(apps.path())));
    EXPECT_FALSE(live.open(QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Camera"))));
    EXPECT_FALSE(live.reveal({QUrl::fromLocalFile(bundle)}));
    EXPECT_FALSE(live.openLoginItems());
}

TEST(MacCalls, EnvironmentCarriesTheValueSetAbove)
{
    QWidget parent;
    auto *child = new QWidget(&parent);
    // With no calls set on any ancestor, the child gets the live value.
    EXPECT_TRUE(macCallsOf(child).isLive);
    RecordingCalls recording;
    // Calls set on the parent after the child was made are still found from the child.
    setMacCalls(&parent, recording.calls());
    const MacCalls found = macCallsOf(child);
    EXPECT_FALSE(found.isLive);
    found.quit();
    EXPECT_EQ(recording.quits, 1);
}

TEST(MacCalls, SystemPasteboardIsTheDesktopClipboard)
{
    // The clipboard first holds other text, so the later read shows the board's own write.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    SystemPasteboard board;
    board.setText(QStringLiteral("report text"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("report text"));
    EXPECT_EQ(board.text(), QStringLiteral("report text"));
}

TEST(FileAsks, FolderPanelOffersFoldersOfAnyTypeAndCancelGivesNothing)
{
    QTemporaryDir dir;
    QFileDialog dialog;
    // The Qt-drawn dialog exposes its widgets and settings to the test, which a native dialog
    // would not.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The zero-delay timer fires only once runOpenPanel has set up the dialog and entered its
    // loop, so the settings checked below are already in place when Cancel is pressed.
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    OpenAsk ask;
    ask.folders = true;
    ask.start = QUrl::fromLocalFile(dir.path());
    ask.prompt = QStringLiteral("Choose Folder");
    EXPECT_TRUE(runOpenPanel(dialog, ask).isEmpty());
    // After Cancel the dialog keeps what runOpenPanel gave it: folder mode showing only
    // directories, no type filter, the start folder and the prompt as the accept label.
    EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
    EXPECT_TRUE(dialog.mimeTypeFilters().isEmpty());
    EXPECT_EQ(dialog.directoryUrl(), QUrl::fromLocalFile(dir.path()));
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QStringLiteral("Choose Folder"));
}

TEST(FileAsks, SeveralFoldersAreChosenOnlyWhenAskedFor)
{
    // A person clicks one folder, Ctrl-clicks another and presses the button.
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("Photos"));
    const QString second = dir.filePath(QStringLiteral("Scans"));
    ASSERT_TRUE(QDir().mkpath(first) && QDir().mkpath(second));
    for (const bool multiple : {false, true}) {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // An ASSERT failing inside this lambda only returns from the lambda, so the guard rejects
        // a still-visible dialog to end its loop.
        QTimer::singleShot(0, &dialog, [&] {
            // A step that fails leaves the panel, so the test goes on.
            const auto leave = qScopeGuard([&] {
                if (dialog.isVisible())
                    dialog.reject();
            });
            QAbstractItemView *view = nullptr;
            // The dialog holds both a list view and a tree view; the visible one with the expected
            // object name is the one to click.
            for (QAbstractItemView *each : dialog.findChildren<QAbstractItemView *>()) {
                if (each->isVisible() && (each->objectName() == u"listView" || each->objectName() == u"treeView"))
                    view = each;
            }
            ASSERT_NE(view, nullptr);
            QModelIndex one;
            QModelIndex two;
            // The file system model fills its rows in the background, so the test polls for up to
            // five seconds until both folders appear under the root.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                const QModelIndex root = view->rootIndex();
                for (int row = 0; row < view->model()->rowCount(root); ++row) {
                    const QModelIndex index = view->model()->index(row, 0, root);
                    if (index.data().toString() == u"Photos")
                        one = index;
                    else if (index.data().toString() == u"Scans")
                        two = index;
                }
                return one.isValid() && two.isValid();
            }, 5000));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(one).center());
            // Control-click adds Scans to the selection only when several may be chosen; otherwise
            // it replaces Photos.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, view->visualRect(two).center());
            auto *buttons = dialog.findChild<QDialogButtonBox *>();
            ASSERT_NE(buttons, nullptr);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
        });
        OpenAsk ask;
        ask.folders = true;
        ask.multiple = multiple;
        ask.start = QUrl::fromLocalFile(dir.path());
        QList<QUrl> chosen = runOpenPanel(dialog, ask);
        // Sorting makes the comparison independent of the order the dialog returns selections in.
        std::sort(chosen.begin(), chosen.end());
        // With one choice allowed the later click wins, so only Scans is expected.
        const QList<QUrl> expected = multiple
            ? QList<QUrl>{QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}
            : QList<QUrl>{QUrl::fromLocalFile(second)};
        EXPECT_EQ(chosen, expected) << multiple;
    }
}

TEST(FileAsks, OpenPanelGivesTheChosenFiles)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QTimer::singleShot(0, &dialog, [&dialog, &dir] {
        dialog.selectFile(dir.filePath(QStringLiteral("a.png")));
        // accept is not public on QFileDialog, so it is called through a QDialog reference;
        // virtual dispatch still runs the file dialog's own accept.
        static_cast<QDialog &>(dialog).accept();
    });
    OpenAsk ask;
    ask.types = {QStringLiteral("image/png")};
    ask.start = QUrl::fromLocalFile(dir.path());
    EXPECT_EQ(runOpenPanel(dialog, ask), QList<QUrl>{QUrl::fromLocalFile(dir.filePath(QStringLiteral("a.png")))});
    // One type with multiple unset gives the mode for a single existing file.
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
}

TEST(FileAsks, SeveralTypesAreOfferedTogetherFirst)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    OpenAsk ask;
    ask.types = {QStringLiteral("image/png"), QStringLiteral("image/jpeg")};
    EXPECT_TRUE(runOpenPanel(dialog, ask).isEmpty());
    const QStringList filters = dialog.nameFilters();
    // Two types give three filters, and the first is the one that covers both types' patterns and
    // is selected.
    ASSERT_EQ(filters.size(), 3);
    EXPECT_TRUE(filters.first().contains(QStringLiteral("*.png")));
    EXPECT_TRUE(filters.first().contains(QStringLiteral("*.jpg")));
    EXPECT_EQ(dialog.selectedNameFilter(), filters.first());
}

TEST(FileAsks, SavePanelWithoutAFileNameGivesNothing)
{
    QTemporaryDir dir;
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QTimer::singleShot(0, &dialog, [&dialog] {
        // Accepting with an empty file name gives no URL at all, not the start folder.
        dialog.selectFile(QString());
        static_cast<QDialog &>(dialog).done(QDialog::Accepted);
    });
    SaveAsk ask;
    ask.start = QUrl::fromLocalFile(dir.path());
    EXPECT_EQ(runSavePanel(dialog, ask), std::nullopt);
}

TEST(FileAsks, SavePanelGivesTheNamedFile)
{
    QTemporaryDir dir;
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QTimer::singleShot(0, &dialog, [&dialog] { static_cast<QDialog &>(dialog).accept(); });
    SaveAsk ask;
    ask.name = QStringLiteral("Report.txt");
    ask.start = QUrl::fromLocalFile(dir.path());
    // Accepted unchanged, the suggested name is joined to the start folder.
    EXPECT_EQ(runSavePanel(dialog, ask), QUrl::fromLocalFile(dir.filePath(QStringLiteral("Report.txt"))));
}

TEST(SettingsPrograms, NearestPaneOfAnAddress)
{
    // One lookup finds every program under /usr/bin and the other finds none, so each address is
    // tried both with programs present and with none.
    const auto everything = [](const QString &name) { return QStringLiteral("/usr/bin/") + name; };
    const auto nothing = [](const QString &) { return QString(); };
    using Command = SettingsPrograms::Command;
    struct Case
    {
        const char *address;
        std::optional<Command> expected;
    };
    const Command privacy{QStringLiteral("/usr/bin/gnome-control-center"), {QStringLiteral("privacy")}};
    // Every privacy pane maps to one shared privacy command and the notification pane to its own;
    // an unknown pane or another scheme gives nothing.
    const QList<Case> cases = {
        {"x-apple.systempreferences:com.apple.Notifications-Settings.extension?id=a.b",
         Command{QStringLiteral("/usr/bin/gnome-control-center"), {QStringLiteral("notifications")}}},
        {"x-apple.systempreferences:com.apple.preference.security?Privacy_Camera", privacy},
        {"x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles", privacy},
        {"x-apple.systempreferences:com.apple.preference.general", std::nullopt},
        {"https://example.com", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SettingsPrograms::forPane(QUrl(QLatin1String(c.address)), everything), c.expected) << c.address;
        EXPECT_EQ(SettingsPrograms::forPane(QUrl(QLatin1String(c.address)), nothing), std::nullopt) << c.address;
    }
}

TEST(SettingsPrograms, AutostartSettingsOfTheDesktop)
{
    const auto only = [](QStringList names) {
        // Finds only the listed names and returns each with a leading slash.
        return [names](const QString &name) { return names.contains(name) ? u'/' + name : QString(); };
    };
    using Command = SettingsPrograms::Command;
    // With both programs found, the first one listed wins and takes no arguments.
    EXPECT_EQ(SettingsPrograms::loginItems(only({QStringLiteral("gnome-tweaks"), QStringLiteral("kcmshell6")})),
              (Command{QStringLiteral("/gnome-tweaks"), {}}));
    EXPECT_EQ(SettingsPrograms::loginItems(only({QStringLiteral("kcmshell6")})),
              (Command{QStringLiteral("/kcmshell6"), {QStringLiteral("kcm_autostart")}}));
    // kcmshell5 takes the module name autostart where kcmshell6 takes kcm_autostart.
    EXPECT_EQ(SettingsPrograms::loginItems(only({QStringLiteral("kcmshell5")})),
              (Command{QStringLiteral("/kcmshell5"), {QStringLiteral("autostart")}}));
    EXPECT_EQ(SettingsPrograms::loginItems(only({})), std::nullopt);
    // Running an absent command reports failure.
    EXPECT_FALSE(SettingsPrograms::run(std::nullopt));
}

} // namespace
