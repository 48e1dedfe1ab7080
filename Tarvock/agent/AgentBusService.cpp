#include "Tarvock/agent/AgentBusService.h"

#include "Platform/Log.h"
#include "Tarvock/agent/AgentSessions.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QtConcurrent/QtConcurrentRun>

namespace Tarvock {

namespace {

// Callers checked at once; more wait for a free thread.
constexpr int checkThreads = 4;

} // namespace

AgentBusService::AgentBusService(AgentSessions &sessions, CallerCheck check, QObject *parent)
    : QObject(parent)
    , m_sessions(sessions)
    , m_check(std::move(check))
{
    m_checks.setMaxThreadCount(checkThreads);
    m_watcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString &name) {
        m_watcher.removeWatchedService(name);
        m_sessions.cancel(name);
    });
}

void AgentBusService::whenChecked(Checked then)
{
    if (message().isReplyRequired())
        setDelayedReply(true);
    m_bus = connection();
    const QString sender = message().service();
    QList<Pending> &queue = m_queues[sender];
    queue.append({message(), std::move(then)});
    if (queue.size() == 1)
        checkNext(sender);
}

void AgentBusService::checkNext(const QString &sender)
{
    // The bus daemon is asked from the worker too: a blocking call on this
    // thread would let later calls in ahead of this one.
    QtConcurrent::run(&m_checks, [bus = m_bus, check = m_check, sender] {
        Verdict verdict;
        const QDBusReply<uint> pid = bus.interface()->servicePid(sender);
        if (pid.isValid())
            verdict.pid = qint64(pid.value());
        if (verdict.pid > 0)
            verdict.row = check(verdict.pid);
        verdict.present = bus.interface()->isServiceRegistered(sender);
        return verdict;
    }).then(this, [this, sender](const Verdict &verdict) {
        // Answered before the next check starts: a check that is already
        // done when it is chained runs its continuation at once, inside this.
        finish(m_queues[sender].takeFirst(), verdict);
        if (m_queues[sender].isEmpty())
            m_queues.remove(sender);
        else
            checkNext(sender);
    });
}

void AgentBusService::finish(const Pending &pending, const Verdict &verdict)
{
    // A caller that left while it was checked has no one to answer.
    if (!verdict.present)
        return;
    if (verdict.row) {
        pending.then(pending.call, *verdict.row);
        return;
    }
    Platform::Log::process(
        QStringLiteral("Tarvock passkeys: refused process %1, not an app Tarvock signed").arg(verdict.pid));
    if (pending.call.isReplyRequired())
        m_bus.send(pending.call.createErrorReply(QDBusError::AccessDenied, QStringLiteral("not an app Tarvock signed")));
}

bool AgentBusService::ping()
{
    whenChecked([this](const QDBusMessage &call, const SiteAppCore::PasskeyAllowList::Row &) {
        m_bus.send(call.createReply(m_sessions.ping()));
    });
    return false;
}

QByteArray AgentBusService::perform(const QByteArray &request)
{
    whenChecked([this, request](const QDBusMessage &call, const SiteAppCore::PasskeyAllowList::Row &row) {
        const QString caller = call.service();
        m_watcher.setConnection(m_bus);
        m_watcher.addWatchedService(caller);
        QDBusConnection bus = m_bus;
        m_sessions.perform({caller, row}, request, [this, call, bus, caller](const QByteArray &reply) mutable {
            if (m_sessions.current() != caller)
                m_watcher.removeWatchedService(caller);
            bus.send(call.createReply(QVariant::fromValue(reply)));
        });
    });
    return {};
}

void AgentBusService::cancel()
{
    whenChecked([this](const QDBusMessage &call, const SiteAppCore::PasskeyAllowList::Row &) {
        m_sessions.cancel(call.service());
    });
}

} // namespace Tarvock
