#pragma once

#include "Platform/tests/TestPrograms.h"

#include <QByteArray>
#include <QProcess>

// A virtual X server of the test's own (Xvfb), for what needs a real
// display: global key grabs, keyboard layouts, keys typed from outside.
class XServer
{
public:
    XServer()
    {
        const QString xvfb = TestPrograms::find(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        // Xvfb picks a free display and writes its number to the pipe; it must
        // not reset when a test's last client leaves, or the next one may find
        // its keymap half made.
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1024x768x24")});
        if (!m_server.waitForStarted(5000))
            return;
        while (!m_server.canReadLine() && m_server.waitForReadyRead(10000)) {
        }
        const QByteArray number = m_server.readLine().trimmed();
        if (!number.isEmpty())
            m_display = ':' + number;
    }

    ~XServer()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

    [[nodiscard]] QByteArray display() const { return m_display; }

    // What keeps the test from this display, or from `tools` it runs on it
    // besides (xdotool, say), naming the program; empty when nothing does.
    [[nodiscard]] QString missing(const QStringList &tools = {}) const
    {
        const QString lacking = TestPrograms::missing(QStringList{QStringLiteral("Xvfb")} + tools);
        if (!lacking.isEmpty())
            return lacking;
        return m_display.isEmpty() ? QStringLiteral("Xvfb did not start a display") : QString();
    }

    // Runs xdotool on this display; false when it is missing or fails.
    bool xdotool(const QStringList &arguments) const
    {
        const QString tool = TestPrograms::find(QStringLiteral("xdotool"));
        if (tool.isEmpty())
            return false;
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        run.setProcessEnvironment(environment);
        run.start(tool, arguments);
        return run.waitForFinished(10000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    }

private:
    QProcess m_server;
    QByteArray m_display;
};
