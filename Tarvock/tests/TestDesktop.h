#pragma once

#include "HarbrixUI/tests/XServer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <optional>

namespace Tarvock::Testing {

// A desktop of the test's own: a virtual X server with a window manager
// (openbox) and a fresh home, where the built application runs. Windows are
// found by title and handled from outside, as a person and the window
// manager would: xdotool for keys, clicks and resize requests, and the
// window manager's own maximize request. Every process it started is
// stopped by its id when it goes.
class TestDesktop
{
public:
    struct Options
    {
        // Without one, windows stand where they are put and keep no frame.
        bool windowManager = true;
        // A session bus of its own with a keyring daemon that has no keyring
        // yet, so the first use of the keyring asks to make one. Without it
        // there is no bus at all: no keyring question comes up, and the
        // application owns no name another test could hold.
        bool sessionBus = false;
        // Without one, the application finds nothing to open files and
        // addresses with: no program on its PATH, no browser named.
        bool launcher = true;
        // What the application prints on its error output is kept for
        // appErrors() in place of showing in the test's own.
        bool keepAppErrors = false;
    };

    TestDesktop()
        : TestDesktop(Options{})
    {
    }

    explicit TestDesktop(const Options &options)
        : m_options(options)
    {
        QStringList tools{QStringLiteral("xdotool"), QStringLiteral("xprop"), QStringLiteral("xwininfo"),
                          QStringLiteral("wmctrl"), QStringLiteral("import")};
        if (options.windowManager)
            tools << QStringLiteral("openbox");
        if (options.sessionBus)
            tools << QStringLiteral("dbus-daemon") << QStringLiteral("gnome-keyring-daemon") << QStringLiteral("gcr-prompter");
        m_missing = m_x.missing(tools);
        if (!m_missing.isEmpty())
            return;
        if (!m_home.isValid()) {
            m_missing = QStringLiteral("no temporary home: ") + m_home.errorString();
            return;
        }
        QDir().mkpath(home(QStringLiteral("run")));
        QFile::setPermissions(home(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), m_home.path());
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home(QStringLiteral(".local/share")));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home(QStringLiteral(".config")));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), home(QStringLiteral(".cache")));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home(QStringLiteral("run")));
        m_environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_x.display()));
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_environment.remove(QStringLiteral("GNOME_KEYRING_CONTROL"));
        m_environment.remove(QStringLiteral("http_proxy"));
        m_environment.remove(QStringLiteral("HTTP_PROXY"));

        if (options.windowManager) {
            start(m_windowManager, TestPrograms::find(QStringLiteral("openbox")), {}, m_environment);
            // The window manager is up once it names itself on the root window.
            const bool up = QTest::qWaitFor(
                [this] {
                    return run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                        .value_or(QString())
                        .contains(QStringLiteral("window id"));
                },
                10000);
            if (!up) {
                m_missing = QStringLiteral("openbox did not come up as the window manager");
                return;
            }
        }
        if (options.sessionBus) {
            if (!startSession())
                m_missing = QStringLiteral("dbus-daemon or gnome-keyring-daemon did not start a session");
        } else {
            m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        }
    }

    ~TestDesktop()
    {
        for (QProcess *process : {&m_app, &m_keyring, &m_bus, &m_windowManager})
            stop(*process);
    }

    // What keeps this desktop from running, naming the program; empty when
    // it runs.
    [[nodiscard]] QString missing() const { return m_missing; }

    // The person logs out and in again: the application, the session bus and
    // its keyring daemon end, and a new bus and daemon start in the same
    // home, where a keyring made before is locked now. Only with a session
    // bus; whether the new one started.
    bool newSession()
    {
        for (QProcess *process : {&m_app, &m_keyring, &m_bus})
            stop(*process);
        return m_options.sessionBus && startSession();
    }

    // A path in the desktop's home.
    [[nodiscard]] QString home(const QString &path) const { return m_home.filePath(path); }

    // Starts the built application, or starts it again after it ended;
    // whether it started.
    bool startApp()
    {
        stop(m_app);
        QProcessEnvironment environment = m_environment;
        if (!m_options.launcher) {
            QDir().mkpath(home(QStringLiteral("no-programs")));
            environment.insert(QStringLiteral("PATH"), home(QStringLiteral("no-programs")));
            environment.remove(QStringLiteral("BROWSER"));
        }
        return start(m_app, QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/MacOS/Tarvock"), {}, environment,
                     m_options.keepAppErrors ? home(QStringLiteral("app-errors.txt")) : QString());
    }

    // What the application printed on its error output, with keepAppErrors.
    [[nodiscard]] QByteArray appErrors() const
    {
        QFile file(home(QStringLiteral("app-errors.txt")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    [[nodiscard]] const QProcess &app() const { return m_app; }
    [[nodiscard]] bool appRuns() const { return m_app.state() == QProcess::Running; }

    // Runs xdotool on this desktop; whether it did what it was asked.
    bool xdotool(const QStringList &arguments) const { return run(QStringLiteral("xdotool"), arguments).has_value(); }

    // The first visible window whose title matches; empty when none shows.
    [[nodiscard]] QString window(const QString &title) const { return firstWindow({QStringLiteral("--name"), title}); }

    // The same, waited for.
    [[nodiscard]] QString waitForWindow(const QString &title, int timeout) const
    {
        QString found;
        (void)QTest::qWaitFor([&] { return !(found = window(title)).isEmpty(); }, timeout);
        return found;
    }

    // Brings the window to the front with the keyboard's focus, and gives
    // the window manager a moment to finish.
    void activate(const QString &window) const
    {
        if (window.isEmpty())
            return;
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        QTest::qWait(300);
    }

    [[nodiscard]] bool isActive(const QString &window) const
    {
        return !window.isEmpty() && run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}) == window;
    }

    // Where the window's content is on the screen, without the frame the
    // window manager draws around it.
    [[nodiscard]] QRect geometry(const QString &window) const
    {
        const QString text = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}).value_or(QString());
        return {number(text, QStringLiteral("Absolute upper-left X")), number(text, QStringLiteral("Absolute upper-left Y")),
                number(text, QStringLiteral("Width")), number(text, QStringLiteral("Height"))};
    }

    [[nodiscard]] QSize size(const QString &window) const { return geometry(window).size(); }

    // The frame the window manager draws around the window's content, as it
    // tells it (_NET_FRAME_EXTENTS); none when it tells nothing.
    [[nodiscard]] std::optional<QMargins> frame(const QString &window) const
    {
        const QStringList extents =
            run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")})
                .value_or(QString())
                .section(u'=', 1)
                .split(u',');
        if (extents.size() != 4)
            return std::nullopt;
        return QMargins(extents[0].trimmed().toInt(), extents[2].trimmed().toInt(), extents[1].trimmed().toInt(),
                        extents[3].trimmed().toInt());
    }

    // The screen's size.
    [[nodiscard]] QSize screen() const
    {
        const QString text = run(QStringLiteral("xwininfo"), {QStringLiteral("-root")}).value_or(QString());
        return {number(text, QStringLiteral("Width")), number(text, QStringLiteral("Height"))};
    }

    // Clicks at a point of the window, `count` times in a row; whether the
    // clicks were made.
    bool click(const QString &window, QPoint at, int count = 1) const
    {
        return !window.isEmpty()
            && xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
                        QString::number(at.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                        QString::number(count), QStringLiteral("--delay"), QStringLiteral("120"), QStringLiteral("1")});
    }

    // A double click on the middle of the window's title bar, the strip of
    // its frame just above the content.
    bool doubleClickTitle(const QString &window) const
    {
        return click(window, {size(window).width() / 2, -frameTop(window) / 2}, 2);
    }

    // A person types at their own pace.
    bool type(const QString &text) const
    {
        return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), text});
    }

    // Keys pressed one after another, at a person's pace.
    bool keys(const QStringList &keys) const
    {
        return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("120")} + keys);
    }

    // Asks the window manager to maximize the window, or to undo that, as a
    // desktop's maximize button or a tiling shortcut does (_NET_WM_STATE).
    void askToMaximize(const QString &window, bool maximized = true) const
    {
        const QString change = maximized ? QStringLiteral("add") : QStringLiteral("remove");
        run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), window, QStringLiteral("-b"),
                                       change + QStringLiteral(",maximized_vert,maximized_horz")});
    }

    // Whether the keyring's question is on the screen.
    [[nodiscard]] bool keyringAsks() const { return !keyringPrompt().isEmpty(); }

    // Whether the keyring daemon could not read a password answered to its
    // new-keyring question. Its key exchange with the prompter fails on
    // about one shared value in 256 (the daemon hashes it with its leading
    // zero bytes, the prompter without), and the application is told the
    // question was dismissed: a fault of the desktop, not of the application.
    [[nodiscard]] bool keyringLostAnAnswer() const
    {
        QFile log(keyringLog());
        return log.open(QIODevice::ReadOnly) && log.readAll().contains("Cannot import an invalid key");
    }
    static constexpr const char *lostAnswer =
        "the keyring daemon could not read the password answered to it (\"Cannot import an invalid key\", "
        "its key exchange's fault on 1 value in 256); the application took it as a refusal";

    // Answers the keyring's question as a person does: a password, Tab, the
    // same password, Return. Typing that went astray into it is cleared first.
    bool answerKeyring(bool clearTyped) const
    {
        const QString password = QStringLiteral("fern fronds 42");
        activate(keyringPrompt());
        const QStringList clear{QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")};
        if (clearTyped)
            keys(clear);
        type(password);
        keys({QStringLiteral("Tab")});
        if (clearTyped)
            keys(clear);
        type(password);
        keys({QStringLiteral("Return")});
        return QTest::qWaitFor([this] { return !keyringAsks(); }, 10000);
    }

    // Declines the keyring's question as a person does, with the Escape
    // that its Cancel answers to; whether the question went.
    bool declineKeyring() const
    {
        activate(keyringPrompt());
        keys({QStringLiteral("Escape")});
        return QTest::qWaitFor([this] { return !keyringAsks(); }, 10000);
    }

    // A person's pause to look at the screen after a step.
    static void settle() { QTest::qWait(1500); }

    // An empty folder beside the build for a run's pictures, named in the
    // test's output so that a person can look at them.
    static QString screensFolder(const QString &name)
    {
        const QString folder = QDir(QStringLiteral(TARVOCK_TEST_BUNDLE "/..")).absoluteFilePath(name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        std::printf("Screens of each step: %s\n", qPrintable(folder));
        return folder;
    }

    // The screen, or one window of it, as a picture kept in `file`.
    QImage shot(const QString &file, const QString &window = QStringLiteral("root")) const
    {
        run(QStringLiteral("import"), {QStringLiteral("-window"), window, file});
        return QImage(file);
    }

private:
    // Runs a program on this desktop: what it printed, or nothing when it failed.
    std::optional<QString> run(const QString &program, const QStringList &arguments) const
    {
        QProcess run;
        run.setProcessEnvironment(m_environment);
        run.start(TestPrograms::find(program), arguments);
        if (!run.waitForFinished(20000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    }

    // The number xwininfo prints after `name`.
    static int number(const QString &text, const QString &name)
    {
        return text.section(name + QStringLiteral(":"), 1).section(u'\n', 0, 0).trimmed().toInt();
    }

    QString firstWindow(const QStringList &search) const
    {
        return run(QStringLiteral("xdotool"), QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible")} + search)
            .value_or(QString())
            .split(u'\n')
            .value(0);
    }

    QString keyringLog() const { return home(QStringLiteral("keyring-daemon.txt")); }

    QString keyringPrompt() const { return firstWindow({QStringLiteral("--class"), QStringLiteral("gcr-prompter")}); }

    // A session bus and a keyring daemon that unlocks nothing: a keyring
    // it finds stays locked, and without one the first use asks to make one.
    bool startSession()
    {
        m_bus.setProcessEnvironment(m_environment);
        m_bus.start(TestPrograms::find(QStringLiteral("dbus-daemon")),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(5000))
            return false;
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(m_bus.readLine()).trimmed());
        // Kept, for keyringLostAnAnswer(), across new sessions.
        return start(m_keyring, TestPrograms::find(QStringLiteral("gnome-keyring-daemon")),
                     {QStringLiteral("--foreground"), QStringLiteral("--components=secrets")}, m_environment,
                     keyringLog(), QIODevice::Append);
    }

    // The height of the frame above the content: the title bar.
    int frameTop(const QString &window) const { return frame(window).value_or(QMargins(0, 20, 0, 0)).top(); }

    static bool start(QProcess &process, const QString &program, const QStringList &arguments,
                      const QProcessEnvironment &environment, const QString &errorFile = {},
                      QIODevice::OpenMode mode = QIODevice::Truncate)
    {
        process.setProcessEnvironment(environment);
        if (errorFile.isEmpty())
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        else
            process.setStandardErrorFile(errorFile, mode);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments);
        return process.waitForStarted(10000);
    }

    static void stop(QProcess &process)
    {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    Options m_options;
    XServer m_x;
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QProcess m_windowManager;
    QProcess m_bus;
    QProcess m_keyring;
    QProcess m_app;
    QString m_missing;
};

} // namespace Tarvock::Testing
