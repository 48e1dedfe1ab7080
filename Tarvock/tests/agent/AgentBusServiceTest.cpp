/*
 * Tests the agent's bus service over the real session bus. The fixture exports the service on one
 * named connection and opens more named connections as callers. Every call passes through the
 * caller check given to the fixture before it is answered, and each test uses a call counter
 * inside that check to stall, slow down or refuse chosen calls. One test shows that a stalled
 * check for one caller does not hold up another caller. The other shows that one caller's replies
 * keep their arrival order, and that a missing row becomes the bus's access error.
 */
#include "SiteAppCore/passkeys/PasskeyAgentXPC.h"
#include "Tarvock/agent/AgentBusService.h"
#include "Tarvock/agent/AgentGate.h"
#include "Tarvock/agent/AgentSessions.h"
#include "Tarvock/agent/PasskeyPerformer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace Tarvock;

namespace {

// Reports itself available and ends every request at once with a not-allowed failure, so no
// session ever waits for a key; cancel has nothing to stop.
class IdlePerformer : public PasskeyPerformer
{
public:
    bool available() const override { return true; }
    void perform(const SiteAppCore::Passkey::Request &, const QRectF &, std::function<void(Outcome)> done) override
    {
        done(SiteAppCore::Passkey::Failure::notAllowed);
    }
    void cancel() override {}
};

// The agent's service on a bus connection of its own, and callers on others.
struct BusFixture
{
    // The object is registered in the body, after every member including service is built;
    // ExportAllSlots makes the service's public slots callable as bus methods.
    explicit BusFixture(AgentBusService::CallerCheck check)
        : service(sessions, std::move(check))
    {
        agent.registerObject(SiteAppCore::PasskeyAgentXPC::objectPath(), &service, QDBusConnection::ExportAllSlots);
    }

    ~BusFixture()
    {
        // The object is unregistered before any connection is dropped, and names begins with the
        // agent's own connection name, so the agent's connection is disconnected as well.
        agent.unregisterObject(SiteAppCore::PasskeyAgentXPC::objectPath());
        for (const QString &name : names)
            QDBusConnection::disconnectFromBus(name);
    }

    QDBusConnection caller(const QString &name)
    {
        // The name is recorded so the destructor disconnects this caller too; each test passes
        // distinct names.
        names.append(name);
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    }

    QDBusPendingCall call(QDBusConnection &from, const QString &method, const QVariantList &arguments = {})
    {
        // The destination is the agent connection's unique base name, because the fixture claims
        // no well-known name.
        QDBusMessage message = QDBusMessage::createMethodCall(agent.baseService(), SiteAppCore::PasskeyAgentXPC::objectPath(),
                                                              SiteAppCore::PasskeyAgentXPC::interfaceName(), method);
        message.setArguments(arguments);
        // The 30 s reply timeout is longer than any wait in these tests, so a slow check shows up
        // as an unfinished call, not as a timeout error.
        return from.asyncCall(message, 30000);
    }

    // Members are built in declaration order, and this order is required: sessions borrows
    // performer and gate, agent reads its connection name from names, and service is built from
    // sessions.
    IdlePerformer performer;
    // A ten-minute span and a callback that does nothing.
    AgentGate gate{std::chrono::minutes(10), [] {}};
    AgentSessions sessions{performer, gate};
    QStringList names{QStringLiteral("agent-service")};
    QDBusConnection agent = QDBusConnection::connectToBus(QDBusConnection::SessionBus, names.first());
    AgentBusService service;
};

// Only the bundle id and home are set, which is enough for the check to accept a caller.
SiteAppCore::PasskeyAllowList::Row mailRow()
{
    SiteAppCore::PasskeyAllowList::Row row;
    row.bundleId = QStringLiteral("com.quelmerid.harbrix.tarvock.app.mail");
    row.home = QStringLiteral("https://mail.example.com");
    return row;
}

} // namespace

// A caller whose check takes long holds up no other caller: the bus answers
// the second while the first is still being checked.
TEST(AgentBusService, AnswersOthersWhileOneCallerIsChecked)
{
    std::atomic<int> checks{0};
    QSemaphore release;
    // Only the first check (counter 0) blocks, for up to 15 s on release; every later check
    // returns the row at once.
    BusFixture bus([&checks, &release](qint64) -> std::optional<SiteAppCore::PasskeyAllowList::Row> {
        if (checks++ == 0)
            (void)release.tryAcquire(1, 15000);
        return mailRow();
    });
    ASSERT_TRUE(bus.agent.isConnected()) << "no session bus";
    QDBusConnection slow = bus.caller(QStringLiteral("slow-caller"));
    QDBusConnection quick = bus.caller(QStringLiteral("quick-caller"));

    QDBusPendingCall first = bus.call(slow, QStringLiteral("ping"));
    // The quick ping is sent only once the slow caller's check has started, so it is issued while
    // that check is still blocked.
    ASSERT_TRUE(QTest::qWaitFor([&checks] { return checks >= 1; }, 20000));
    QDBusPendingCall second = bus.call(quick, QStringLiteral("ping"));
    ASSERT_TRUE(QTest::qWaitFor([&second] { return second.isFinished(); }, 10000));
    // The first call is still pending after the second was answered, which shows the second did
    // not queue behind it.
    EXPECT_FALSE(first.isFinished());
    EXPECT_TRUE(QDBusPendingReply<bool>(second).value());

    // Releasing the semaphore lets the first check return, so the stalled ping can now be
    // answered.
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&first] { return first.isFinished(); }, 10000));
    EXPECT_TRUE(QDBusPendingReply<bool>(first).value());
}

// One caller's calls are taken in the order they came, even when an earlier
// check takes longer; a caller without a row gets the bus's access error.
TEST(AgentBusService, KeepsEachCallersOrderAndRefusesUnlistedCallers)
{
    std::atomic<int> checks{0};
    // The counter decides each call's outcome: check 0 sleeps 300 ms, checks 0–3 return the row,
    // and check 4 onward return none. The three pings use checks 0–2, the malformed perform uses
    // check 3, and the final ping gets check 4 and is refused.
    BusFixture bus([&checks](qint64) -> std::optional<SiteAppCore::PasskeyAllowList::Row> {
        const int n = checks++;
        if (n == 0)
            QThread::msleep(300);
        if (n >= 4)
            return std::nullopt;
        return mailRow();
    });
    ASSERT_TRUE(bus.agent.isConnected()) << "no session bus";
    QDBusConnection caller = bus.caller(QStringLiteral("ordered-caller"));

    QList<int> finished;
    QList<QDBusPendingCall> calls;
    QList<QDBusPendingCallWatcher *> watchers;
    for (int i = 0; i < 3; ++i) {
        calls.append(bus.call(caller, QStringLiteral("ping")));
        watchers.append(new QDBusPendingCallWatcher(calls.last()));
        // Each watcher appends its own index when its call finishes. Because check 0 is the
        // slowest, the order {0, 1, 2} holds only if one caller's calls are taken one after
        // another.
        QObject::connect(watchers.last(), &QDBusPendingCallWatcher::finished, [&finished, i] { finished.append(i); });
    }
    ASSERT_TRUE(QTest::qWaitFor([&finished] { return finished.size() == 3; }, 20000));
    EXPECT_EQ(finished, (QList<int>{0, 1, 2}));
    qDeleteAll(watchers);

    // Check 3 still finds a row, so the unreadable request reaches the service and gets a normal
    // reply that carries a TypeError.
    QDBusPendingCall unreadable = bus.call(caller, QStringLiteral("perform"), {QByteArray("{")});
    ASSERT_TRUE(QTest::qWaitFor([&unreadable] { return unreadable.isFinished(); }, 10000));
    EXPECT_TRUE(QDBusPendingReply<QByteArray>(unreadable).value().contains("TypeError"));

    // This is the fifth check, which returns no row, so the bus reports AccessDenied instead of a
    // reply.
    QDBusPendingCall refused = bus.call(caller, QStringLiteral("ping"));
    ASSERT_TRUE(QTest::qWaitFor([&refused] { return refused.isFinished(); }, 10000));
    EXPECT_TRUE(refused.isError());
    EXPECT_EQ(refused.error().type(), QDBusError::AccessDenied);
}
