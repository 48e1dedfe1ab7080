#pragma once

#include "Platform/LaunchAgent.h"
#include "Tarvock/agent/PasskeyAgent.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>

// Writes a file, making its folder; false when it cannot.
inline bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A session bus of the test's own: its service files come from the test's
// data folder and a Secret Service runs on it, so the bus starts the agent
// from its service file as it would for a user. Processes it started are
// stopped by their ids when it goes.
class PrivateBus
{
public:
    PrivateBus()
    {
        QDir().mkpath(dataHome());
        QDir().mkpath(runtimeDir());
        QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_daemon.setProcessEnvironment(baseEnvironment());
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000)) {
            m_problem = QStringLiteral("dbus-daemon did not start a session bus");
            return;
        }
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        m_connection = QDBusConnection::connectToBus(address, connectionName());
        if (!m_connection.isConnected()) {
            m_problem = QStringLiteral("no connection to the bus dbus-daemon started");
            return;
        }
        // Kept in the foreground as a child of ours, so it ends with the bus.
        m_keyringProcess.setProcessEnvironment(environment());
        m_keyringProcess.start(QStringLiteral("gnome-keyring-daemon"),
                               {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                QStringLiteral("--components=secrets")});
        m_keyringProcess.waitForStarted(5000);
        m_keyringProcess.write("\n"); // the empty password of a new keyring
        m_keyringProcess.waitForBytesWritten(5000);
        m_keyringProcess.closeWriteChannel();
        m_keyring = waitForOwner(QStringLiteral("org.freedesktop.secrets"), 10000);
        if (m_keyring <= 0)
            m_problem = QStringLiteral("gnome-keyring-daemon did not start a Secret Service on the bus");
    }

    ~PrivateBus()
    {
        const qint64 agent = ownerPid(m_agentName);
        if (agent > 0)
            ::kill(pid_t(agent), SIGTERM);
        QDBusConnection::disconnectFromBus(connectionName());
        m_keyringProcess.terminate();
        if (!m_keyringProcess.waitForFinished(5000))
            m_keyringProcess.kill();
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    [[nodiscard]] bool ok() const { return m_problem.isEmpty(); }
    // Why the bus or its Secret Service is not there, naming the program.
    [[nodiscard]] QString problem() const { return m_problem; }

    [[nodiscard]] QString root() const { return m_root.path(); }
    [[nodiscard]] QString dataHome() const { return root() + QStringLiteral("/data"); }
    [[nodiscard]] QString runtimeDir() const { return root() + QStringLiteral("/run"); }
    [[nodiscard]] QDBusConnection connection() const { return m_connection; }

    // Lets the bus start the passkey agent from `executable` for the first call
    // to its name, and stops that agent, if it still runs, when the bus goes.
    bool installAgent(const QString &executable)
    {
        m_agentName = Tarvock::PasskeyAgent::machServiceName();
        const Platform::LaunchAgent agent(Tarvock::PasskeyAgent::agentPlistName(), m_agentName,
                                          {executable, QStringLiteral("--passkey-agent")});
        return writeFile(dataHome() + QStringLiteral("/dbus-1/services/") + Tarvock::PasskeyAgent::agentPlistName(),
                         agent.contents());
    }

    // For children that should use this bus and the test's folders.
    [[nodiscard]] QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = baseEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        return environment;
    }

    [[nodiscard]] qint64 ownerPid(const QString &name) const
    {
        if (name.isEmpty() || !m_connection.isConnected())
            return -1;
        const QDBusReply<uint> pid = m_connection.interface()->servicePid(name);
        return pid.isValid() ? qint64(pid.value()) : -1;
    }

    qint64 waitForOwner(const QString &name, int milliseconds) const
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds) {
            const qint64 pid = ownerPid(name);
            if (pid > 0)
                return pid;
            QThread::msleep(20);
        }
        return -1;
    }

    // What the bus daemon and the services it started wrote to standard error.
    QString errors()
    {
        m_errors += QString::fromUtf8(m_daemon.readAllStandardError());
        return m_errors;
    }

    QString address;

private:
    [[nodiscard]] QString connectionName() const { return QStringLiteral("private-bus-") + root(); }

    [[nodiscard]] QProcessEnvironment baseEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), root());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root() + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root() + QStringLiteral("/cache"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("GNOME_KEYRING_CONTROL"));
        return environment;
    }

    QTemporaryDir m_root;
    QProcess m_daemon;
    QProcess m_keyringProcess;
    QDBusConnection m_connection{QString()};
    qint64 m_keyring = -1;
    QString m_agentName;
    QString m_errors;
    QString m_problem;
};
