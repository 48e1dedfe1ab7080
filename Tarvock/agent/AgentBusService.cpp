#include "Tarvock/agent/AgentBusService.h"

#include "Platform/Log.h"
#include "Tarvock/agent/AgentSessions.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace Tarvock {

AgentBusService::AgentBusService(AgentSessions &sessions, CallerCheck check, QObject *parent)
    : QObject(parent)
    , m_sessions(sessions)
    , m_check(std::move(check))
{
    m_watcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString &name) {
        m_watcher.removeWatchedService(name);
        m_sessions.cancel(name);
    });
}

std::optional<SiteAppCore::PasskeyAllowList::Row> AgentBusService::checkedCaller()
{
    const QDBusReply<uint> pid = connection().interface()->servicePid(message().service());
    const qint64 process = pid.isValid() ? qint64(pid.value()) : -1;
    std::optional<SiteAppCore::PasskeyAllowList::Row> row;
    if (process > 0)
        row = m_check(process);
    if (!row) {
        Platform::Log::process(
            QStringLiteral("Tarvock passkeys: refused process %1, not an app Tarvock signed").arg(process));
        if (!message().isReplyRequired())
            return std::nullopt;
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not an app Tarvock signed"));
    }
    return row;
}

bool AgentBusService::ping()
{
    if (!checkedCaller())
        return false;
    return m_sessions.ping();
}

QByteArray AgentBusService::perform(const QByteArray &request)
{
    const std::optional<SiteAppCore::PasskeyAllowList::Row> row = checkedCaller();
    if (!row)
        return {};
    const QString caller = message().service();
    setDelayedReply(true);
    m_watcher.setConnection(connection());
    m_watcher.addWatchedService(caller);
    const QDBusMessage call = message();
    QDBusConnection bus = connection();
    m_sessions.perform({caller, *row}, request, [this, call, bus, caller](const QByteArray &reply) mutable {
        if (m_sessions.current() != caller)
            m_watcher.removeWatchedService(caller);
        bus.send(call.createReply(QVariant::fromValue(reply)));
    });
    return {};
}

void AgentBusService::cancel()
{
    if (checkedCaller())
        m_sessions.cancel(message().service());
}

} // namespace Tarvock
