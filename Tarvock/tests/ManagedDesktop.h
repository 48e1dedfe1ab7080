#pragma once

#include "HarbrixUI/tests/XServer.h"

#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

namespace Tarvock::Testing {

// The built application on a desktop of the test's own: a virtual X server
// with a window manager (openbox), a fresh home and no session bus, so no
// keyring question comes up. Windows are found by title and handled as a
// person and the window manager would: xdotool for keys, clicks and resize
// requests, and the window manager's own maximize request.
class ManagedDesktop
{
public:
    ManagedDesktop()
    {
        for (const char *tool : {"openbox", "xdotool", "xprop", "xwininfo"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return;
        }
        if (m_x.display().isEmpty() || !m_home.isValid())
            return;
        const QString home = m_home.path();
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), home);
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        m_environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_x.display()));
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        m_environment.remove(QStringLiteral("http_proxy"));
        m_environment.remove(QStringLiteral("HTTP_PROXY"));
        start(m_windowManager, QStringLiteral("openbox"));
        // The window manager is up once it names itself on the root window.
        m_ready = QTest::qWaitFor(
            [this] {
                return output(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QStringLiteral("window id"));
            },
            10000);
        if (m_ready)
            start(m_app, QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/MacOS/Tarvock"));
    }

    ~ManagedDesktop()
    {
        for (QProcess *process : {&m_app, &m_windowManager}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
        }
    }

    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] bool appRuns() const { return m_app.state() == QProcess::Running; }

    // What a program on this display prints; a null string when it fails.
    QString output(const QString &program, const QStringList &arguments) const
    {
        QProcess run;
        run.setProcessEnvironment(m_environment);
        run.start(program, arguments);
        if (!run.waitForFinished(10000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
            return {};
        return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    }

    QString xdotool(const QStringList &arguments) const { return output(QStringLiteral("xdotool"), arguments); }

    // The first visible window whose title matches, waited for; empty when
    // none shows.
    QString waitForWindow(const QString &title, int timeout = 30000) const
    {
        QString found;
        QTest::qWaitFor(
            [&] {
                found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title})
                            .split(u'\n')
                            .value(0);
                return !found.isEmpty();
            },
            timeout);
        return found;
    }

    bool shows(const QString &title) const
    {
        return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title})
                    .isEmpty();
    }

    // Where the window's content is on the screen, without the frame the
    // window manager draws around it.
    QRect geometry(const QString &window) const
    {
        const QString text = output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
        const auto value = [&text](const QString &name) {
            return text.section(name + QStringLiteral(":"), 1).section(u'\n', 0, 0).trimmed().toInt();
        };
        return {value(QStringLiteral("Absolute upper-left X")), value(QStringLiteral("Absolute upper-left Y")),
                value(QStringLiteral("Width")), value(QStringLiteral("Height"))};
    }

    void activate(const QString &window) const
    {
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        QTest::qWait(300);
    }

    // Keys pressed one after another, at a person's pace.
    void keys(const QStringList &keys) const
    {
        xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("120")} + keys);
    }

    // A double click on the middle of the window's title bar.
    void doubleClickTitle(const QString &window) const
    {
        const QRect content = geometry(window);
        const QPoint title(content.center().x(), content.top() - frameTop(window) / 2);
        xdotool({QStringLiteral("mousemove"), QString::number(title.x()), QString::number(title.y())});
        QTest::qWait(200);
        xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                 QStringLiteral("120"), QStringLiteral("1")});
    }

    // Asks the window manager to maximize the window, or to undo that, as a
    // desktop's maximize button or keyboard command does (_NET_WM_STATE).
    void askToMaximize(const QString &window, bool maximized = true) const
    {
        xcb_connection_t *connection = xcb_connect(m_x.display().constData(), nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return;
        }
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window.toUInt();
        message.type = atom(connection, "_NET_WM_STATE");
        message.data.data32[0] = maximized ? 1 : 0; // add or remove
        message.data.data32[1] = atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
        message.data.data32[2] = atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
        message.data.data32[3] = 1; // from an ordinary application
        xcb_send_event(connection, false, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(connection);
        xcb_disconnect(connection);
    }

private:
    static xcb_atom_t atom(xcb_connection_t *connection, const char *name)
    {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : XCB_ATOM_NONE;
        free(reply);
        return found;
    }

    // The height of the frame above the content: the title bar.
    int frameTop(const QString &window) const
    {
        const QStringList extents =
            output(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")})
                .section(u'=', 1)
                .split(u',');
        return extents.size() == 4 ? extents[2].trimmed().toInt() : 20;
    }

    void start(QProcess &process, const QString &program)
    {
        process.setProcessEnvironment(m_environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, {});
        process.waitForStarted(10000);
    }

    XServer m_x;
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QProcess m_windowManager;
    QProcess m_app;
    bool m_ready = false;
};

} // namespace Tarvock::Testing
