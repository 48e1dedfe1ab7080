#pragma once

#include "SiteAppCore/passkeys/PasskeyAllowList.h"

#include <QByteArray>
#include <QDBusContext>
#include <QDBusServiceWatcher>
#include <QObject>

#include <functional>
#include <optional>

namespace Tarvock {

class AgentSessions;

// The agent's interface on the session bus. The bus gives no connection
// object to hold on to and a process id can be reused, so every call is
// checked: the sender's process id from the bus daemon, then its sealed
// bundle and allow-list row. A caller that leaves the bus mid-request cancels it.
class AgentBusService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quelmerid.harbrix.PasskeyAgentXPC")

public:
    // The allow-list row of the process, or none.
    using CallerCheck = std::function<std::optional<SiteAppCore::PasskeyAllowList::Row>(qint64 pid)>;

    AgentBusService(AgentSessions &sessions, CallerCheck check, QObject *parent = nullptr);

public slots:
    bool ping();
    QByteArray perform(const QByteArray &request);
    Q_NOREPLY void cancel();

private:
    // The sender's row; refuses the call (log line and error reply) when it has none.
    std::optional<SiteAppCore::PasskeyAllowList::Row> checkedCaller();

    AgentSessions &m_sessions;
    CallerCheck m_check;
    QDBusServiceWatcher m_watcher;
};

} // namespace Tarvock
