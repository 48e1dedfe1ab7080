#pragma once

#include "SiteAppCore/passkeys/PasskeyAllowList.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <optional>

namespace Tarvock {

class AgentSessions;

// The agent's interface on the session bus. The bus gives no connection
// object to hold on to and a process id can be reused, so every call is
// checked: the sender's process id from the bus daemon, then its sealed
// bundle and allow-list row. Checks run off the bus's thread, so a caller
// whose check takes long holds up no other; each caller's calls are checked
// and taken in the order they came. A caller that leaves the bus
// mid-request cancels it.
class AgentBusService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quelmerid.harbrix.PasskeyAgentXPC")

public:
    // The allow-list row of the process, or none. Called on worker threads.
    using CallerCheck = std::function<std::optional<SiteAppCore::PasskeyAllowList::Row>(qint64 pid)>;

    AgentBusService(AgentSessions &sessions, CallerCheck check, QObject *parent = nullptr);

public slots:
    bool ping();
    QByteArray perform(const QByteArray &request);
    Q_NOREPLY void cancel();

private:
    using Checked = std::function<void(const QDBusMessage &call, const SiteAppCore::PasskeyAllowList::Row &row)>;

    struct Pending
    {
        QDBusMessage call;
        Checked then;
    };

    struct Verdict
    {
        qint64 pid = -1;
        std::optional<SiteAppCore::PasskeyAllowList::Row> row;
        bool present = false; // the caller is still on the bus
    };

    // Queues the current call for its sender's check; `then` runs on this
    // thread once the sender has a row. A sender without one is refused
    // (log line and error reply).
    void whenChecked(Checked then);
    void checkNext(const QString &sender);
    void finish(const Pending &pending, const Verdict &verdict);

    AgentSessions &m_sessions;
    CallerCheck m_check;
    QDBusServiceWatcher m_watcher;
    QDBusConnection m_bus{QString()};
    QHash<QString, QList<Pending>> m_queues;
    QThreadPool m_checks; // last: it waits for running checks before the rest goes
};

} // namespace Tarvock
