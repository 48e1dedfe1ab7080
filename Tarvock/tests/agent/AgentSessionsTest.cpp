/*
 * Exercises AgentSessions and AgentGate with a RecordingPerformer that keeps each completion
 * callback, so a test decides when and how a request finishes. Fixture wires one performer and a
 * 50 ms gate into an AgentSessions and collects every reply the sessions send back. Each test
 * sends a JSON request built by message(), then checks the replies, the caller named as current
 * and the gate's busy count, both before and after the held callback runs. The AgentGate tests
 * wait on the Qt event loop in real time to see when the exit callback fires.
 */
#include "SiteAppCore/passkeys/Base64URL.h"
#include "Tarvock/agent/AgentGate.h"
#include "Tarvock/agent/AgentSessions.h"
#include "Tarvock/agent/PasskeyPerformer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

using namespace SiteAppCore;
using namespace Tarvock;

namespace {

// Holds each request until the test answers it.
class RecordingPerformer : public PasskeyPerformer
{
public:
    QList<Passkey::Request> requests;
    QList<QRectF> anchors;
    // The completion of the request in flight. It is empty once a test or cancel() has called it.
    std::function<void(Outcome)> pending;
    int cancels = 0;

    bool available() const override { return true; }
    // Never answers by itself. The done callback is parked in pending until the test calls it,
    // which keeps a session running so the one-at-a-time and cancel paths can be seen.
    void perform(const Passkey::Request &request, const QRectF &anchor, std::function<void(Outcome)> done) override
    {
        requests.append(request);
        anchors.append(anchor);
        pending = std::move(done);
    }
    void cancel() override
    {
        ++cancels;
        // std::exchange empties pending before the call, so the completion runs at most once.
        // Cancelling with nothing pending only raises the count.
        if (pending)
            std::exchange(pending, nullptr)(Passkey::Failure::notAllowed);
    }
};

// Builds a minimal get request for origin. Keys in extra are inserted after the defaults, so they
// can add path or frame fields or replace kind, origin or options.
QByteArray message(const QString &origin, const QJsonObject &extra = {})
{
    QJsonObject object{{QStringLiteral("kind"), QStringLiteral("get")},
                       {QStringLiteral("origin"), origin},
                       {QStringLiteral("options"), QJsonObject{{QStringLiteral("challenge"), QStringLiteral("Y2g")}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object.insert(it.key(), it.value());
    return QJsonDocument(object).toJson();
}

AgentCaller caller(const QString &name)
{
    PasskeyAllowList::Row row;
    row.bundleId = QStringLiteral("com.quelmerid.harbrix.tarvock.app.mail");
    row.home = QStringLiteral("https://mail.example.com");
    return {name, row};
}

struct Fixture
{
    RecordingPerformer performer;
    int exits = 0;
    // Members initialise in declaration order. The gate's callback counts into exits, and sessions
    // is built from performer and gate, so all three must come before it.
    AgentGate gate{std::chrono::milliseconds(50), [this] { ++exits; }};
    AgentSessions sessions{performer, gate};
    QList<QByteArray> replies;

    void perform(const QString &name, const QByteArray &request)
    {
        sessions.perform(caller(name), request, [this](const QByteArray &reply) { replies.append(reply); });
    }
};

// An assertion with no attestationObject. Tests compare the ok payload with Passkey::answer of
// this same value.
Passkey::Result assertionResult()
{
    Passkey::Result result;
    result.credentialId = "cred";
    result.clientDataJSON = "{}";
    result.authenticatorData = "data";
    result.signature = "sig";
    result.attachment = QStringLiteral("cross-platform");
    return result;
}

} // namespace

TEST(AgentSessions, AnswersOneRequestAtATime)
{
    Fixture fixture;
    fixture.perform(QStringLiteral(":1.5"), message(QStringLiteral("https://mail.example.com")));
    ASSERT_TRUE(fixture.performer.pending);
    EXPECT_EQ(fixture.sessions.current(), QStringLiteral(":1.5"));
    // The running request counts as busy on the gate, which holds off the idle exit.
    EXPECT_EQ(fixture.gate.busy(), 1);

    // A second caller arriving while :1.5 runs gets NotAllowedError at once. The request never
    // reaches the performer, and the running session is untouched.
    fixture.perform(QStringLiteral(":1.6"), message(QStringLiteral("https://mail.example.com")));
    EXPECT_EQ(fixture.replies, QList<QByteArray>{R"({"error":"NotAllowedError"})"});
    EXPECT_EQ(fixture.performer.requests.size(), 1);
    EXPECT_EQ(fixture.sessions.current(), QStringLiteral(":1.5"));

    // Finishing the held request sends the second reply: an envelope whose only key is ok,
    // wrapping the compact Passkey::answer JSON. Current is then cleared and busy drops back to
    // zero.
    std::exchange(fixture.performer.pending, nullptr)(assertionResult());
    ASSERT_EQ(fixture.replies.size(), 2);
    const QJsonObject envelope = QJsonDocument::fromJson(fixture.replies.last()).object();
    EXPECT_EQ(envelope.keys(), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(QJsonDocument(envelope.value(QStringLiteral("ok")).toObject()).toJson(QJsonDocument::Compact),
              Passkey::answer(assertionResult()));
    EXPECT_FALSE(fixture.sessions.current().has_value());
    EXPECT_EQ(fixture.gate.busy(), 0);
}

TEST(AgentSessions, RefusesBadRequestsAndForeignOrigins)
{
    // Unparseable input maps to TypeError and a non-https origin to SecurityError. An https origin
    // the caller's row does not cover maps to NotAllowedError.
    const struct
    {
        const char *name;
        QByteArray request;
        const char *reply;
    } cases[] = {
        {"not JSON", "nonsense", R"({"error":"TypeError"})"},
        {"a plain http page", message(QStringLiteral("http://mail.example.com")), R"({"error":"SecurityError"})"},
        {"a site the app does not keep", message(QStringLiteral("https://login.example.net")),
         R"({"error":"NotAllowedError"})"},
    };
    // Each case gets a fresh Fixture so replies do not carry over. Every refusal is exactly one
    // immediate error reply, with nothing sent to the performer and no session left current.
    for (const auto &c : cases) {
        Fixture fixture;
        fixture.perform(QStringLiteral(":1.5"), c.request);
        EXPECT_EQ(fixture.replies, QList<QByteArray>{c.reply}) << c.name;
        EXPECT_TRUE(fixture.performer.requests.isEmpty()) << c.name;
        EXPECT_FALSE(fixture.sessions.current().has_value()) << c.name;
    }
}

TEST(AgentSessions, OnlyTheRunningCallerCancels)
{
    Fixture fixture;
    // A cancel with no session running, or from a caller other than the running one, never reaches
    // the performer.
    fixture.sessions.cancel(QStringLiteral(":1.5"));
    EXPECT_EQ(fixture.performer.cancels, 0);
    fixture.perform(QStringLiteral(":1.5"), message(QStringLiteral("https://mail.example.com")));
    fixture.sessions.cancel(QStringLiteral(":1.6"));
    EXPECT_EQ(fixture.performer.cancels, 0);
    // The running caller's cancel reaches the performer, whose cancel completes with notAllowed,
    // and that becomes the only reply.
    fixture.sessions.cancel(QStringLiteral(":1.5"));
    EXPECT_EQ(fixture.performer.cancels, 1);
    EXPECT_EQ(fixture.replies, QList<QByteArray>{R"({"error":"NotAllowedError"})"});
}

TEST(AgentSessions, TurnsFailuresIntoTheirNames)
{
    Fixture fixture;
    fixture.perform(QStringLiteral(":1.5"), message(QStringLiteral("https://mail.example.com")));
    // The invalidState failure is reported as InvalidStateError.
    std::exchange(fixture.performer.pending, nullptr)(Passkey::Failure::invalidState);
    Passkey::Result broken = assertionResult();
    // A result carrying this one-byte attestationObject comes back as NotAllowedError, so a result
    // the session cannot turn into an answer reads like a refusal.
    broken.attestationObject = QByteArray("\xa0", 1);
    fixture.perform(QStringLiteral(":1.5"), message(QStringLiteral("https://mail.example.com")));
    std::exchange(fixture.performer.pending, nullptr)(broken);
    EXPECT_EQ(fixture.replies, (QList<QByteArray>{R"({"error":"InvalidStateError"})", R"({"error":"NotAllowedError"})"}));
    // failureReply is static, so a failure's name can be checked without a session.
    EXPECT_EQ(AgentSessions::failureReply(Passkey::Failure::notSupported), QByteArray(R"({"error":"NotSupportedError"})"));
}

TEST(AgentSessions, ReadsThePathAndFrameOfARequest)
{
    // placement falls back to path "/" and an empty frame whenever a field is missing or
    // malformed: a non-string path, a frame of three or five numbers, or one holding a string.
    // Only an array of exactly four numbers becomes x, y, width and height.
    const struct
    {
        QJsonObject extra;
        QString path;
        QRectF frame;
    } cases[] = {
        {{}, QStringLiteral("/"), QRectF()},
        {{{QStringLiteral("path"), QStringLiteral("/login")}, {QStringLiteral("frame"), QJsonArray{10, 20, 300, 400.5}}},
         QStringLiteral("/login"), QRectF(10, 20, 300, 400.5)},
        {{{QStringLiteral("path"), 5}, {QStringLiteral("frame"), QJsonArray{10, 20, 300}}}, QStringLiteral("/"), QRectF()},
        {{{QStringLiteral("frame"), QJsonArray{QStringLiteral("10"), 20, 300, 400}}}, QStringLiteral("/"), QRectF()},
        {{{QStringLiteral("frame"), QJsonArray{1, 2, 3, 4, 5}}}, QStringLiteral("/"), QRectF()},
    };
    for (const auto &c : cases) {
        const AgentSessions::Placement placement =
            AgentSessions::placement(message(QStringLiteral("https://mail.example.com"), c.extra));
        EXPECT_EQ(placement.path, c.path);
        EXPECT_EQ(placement.frame, c.frame);
    }
    // A top-level JSON array instead of an object also yields the default path.
    EXPECT_EQ(AgentSessions::placement("[1,2]").path, QStringLiteral("/"));

    // The frame of a real request reaches the performer as its anchor rectangle.
    Fixture fixture;
    fixture.perform(QStringLiteral(":1.5"),
                    message(QStringLiteral("https://mail.example.com"),
                            {{QStringLiteral("frame"), QJsonArray{10, 20, 300, 400}}}));
    EXPECT_EQ(fixture.performer.anchors, QList<QRectF>{QRectF(10, 20, 300, 400)});
}

TEST(AgentGate, LeavesOnlyWhenIdleLongEnough)
{
    int exits = 0;
    AgentGate gate(std::chrono::milliseconds(100), [&exits] { ++exits; });
    // exitIfIdle called straight after arm does not exit, because the 100 ms have not passed.
    gate.arm();
    gate.exitIfIdle();
    EXPECT_EQ(exits, 0);
    QTest::qWait(60);
    gate.arm(); // activity pushes the exit back
    QTest::qWait(120);
    EXPECT_EQ(exits, 0);
    // The exit then fires from the armed gate alone, with no further exitIfIdle call.
    EXPECT_TRUE(QTest::qWaitFor([&exits] { return exits > 0; }, 1000));

    exits = 0;
    // begin marks a request in progress, so 250 ms of idle time is still not enough for
    // exitIfIdle.
    gate.begin();
    QTest::qWait(250);
    gate.exitIfIdle();
    EXPECT_EQ(exits, 0); // a request in progress keeps the agent
    gate.end();
    // end drops busy to zero, and the exit follows without another call.
    EXPECT_TRUE(QTest::qWaitFor([&exits] { return exits > 0; }, 1000));
    EXPECT_EQ(gate.busy(), 0);
}

TEST(AgentGate, AGateThatIsGoneChecksNothing)
{
    int exits = 0;
    auto gate = std::make_unique<AgentGate>(std::chrono::milliseconds(10), [&exits] { ++exits; });
    gate->arm();
    // Destroying the gate after arm means its pending countdown never calls the exit callback,
    // even well past the 10 ms delay.
    gate.reset();
    QTest::qWait(200);
    EXPECT_EQ(exits, 0);
}
