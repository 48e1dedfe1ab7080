/*
 * Runs one passkey request at a time. perform counts it on the gate; handle refuses a second
 * caller, parses the request, checks its origin against the caller's row and starts the performer
 * under a timeout; finish clears the current caller before the reply envelope goes out. The
 * timeout and cancel only call the performer's cancel and send no reply themselves; the reply
 * comes only through the outcome callback. m_current names the caller whose request runs, so
 * cancel ignores other callers.
 */
#include "Tarvock/agent/AgentSessions.h"

#include "Tarvock/agent/AgentGate.h"
#include "Tarvock/agent/PasskeyPerformer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace SiteAppCore;

namespace Tarvock {

AgentSessions::AgentSessions(PasskeyPerformer &performer, AgentGate &gate, QObject *parent)
    : QObject(parent)
    , m_performer(performer)
    , m_gate(gate)
{
    m_timeout.setSingleShot(true);
    m_timeout.setTimerType(Qt::PreciseTimer);
    connect(&m_timeout, &QTimer::timeout, this, [this] { m_performer.cancel(); });
}

bool AgentSessions::ping()
{
    m_gate.arm();
    return m_performer.available();
}

void AgentSessions::perform(const AgentCaller &caller, const QByteArray &request,
                            std::function<void(QByteArray)> reply)
{
    m_gate.begin();
    // The gate is ended after the reply is sent, on every path through handle, including the
    // refusal of a busy agent.
    handle(caller, request, [this, reply = std::move(reply)](const QByteArray &bytes) {
        reply(bytes);
        m_gate.end();
    });
}

void AgentSessions::cancel(const QString &callerName)
{
    if (m_current == callerName)
        m_performer.cancel();
}

QByteArray AgentSessions::failureReply(Passkey::Failure failure)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("error"), Passkey::failureName(failure)}})
        .toJson(QJsonDocument::Compact);
}

AgentSessions::Placement AgentSessions::placement(const QByteArray &request)
{
    Placement placement;
    // An oversized request gets the default placement, path "/" and an empty frame, without being
    // parsed.
    if (request.size() > Passkey::Request::maxMessageSize)
        return placement;
    const QJsonObject object = QJsonDocument::fromJson(request).object();
    const QJsonValue path = object.value(QStringLiteral("path"));
    if (path.isString())
        placement.path = path.toString();
    const QJsonArray frame = object.value(QStringLiteral("frame")).toArray();
    // all_of is true for an empty array, so the size test of four is what rejects a missing frame.
    const bool numbers = std::all_of(frame.begin(), frame.end(),
                                     [](const QJsonValue &value) { return value.isDouble(); });
    if (frame.size() == 4 && numbers) {
        placement.frame = QRectF(frame.at(0).toDouble(), frame.at(1).toDouble(),
                                 frame.at(2).toDouble(), frame.at(3).toDouble());
    }
    return placement;
}

void AgentSessions::handle(const AgentCaller &caller, const QByteArray &request,
                           std::function<void(QByteArray)> reply)
{
    // A busy agent refuses without touching m_current, so the running caller stays current.
    if (m_current) {
        reply(failureReply(Passkey::Failure::notAllowed));
        return;
    }
    // Set before parsing so that every early finish has a caller to clear.
    m_current = caller.name;
    Passkey::Request read;
    try {
        read = Passkey::Request::read(request, false);
    } catch (const Passkey::Error &error) {
        finish(reply, failureReply(error.error()));
        return;
    }
    const Placement placement = AgentSessions::placement(request);
    if (!caller.row.allows(read.origin)) {
        finish(reply, failureReply(Passkey::Failure::notAllowed));
        return;
    }
    // read.timeout is in seconds: 1.5 gives a 1500 ms timer.
    m_timeout.start(std::chrono::milliseconds(qint64(read.timeout * 1000)));
    m_performer.perform(read, placement.frame, [this, reply](PasskeyPerformer::Outcome outcome) {
        m_timeout.stop();
        if (const Passkey::Failure *failure = std::get_if<Passkey::Failure>(&outcome)) {
            finish(reply, failureReply(*failure));
            return;
        }
        try {
            const QByteArray answer = Passkey::answer(std::get<Passkey::Result>(outcome));
            const QJsonObject envelope{{QStringLiteral("ok"), QJsonDocument::fromJson(answer).object()}};
            finish(reply, QJsonDocument(envelope).toJson(QJsonDocument::Compact));
        } catch (const Passkey::Error &error) {
            finish(reply, failureReply(error.error()));
        }
    });
}

void AgentSessions::finish(const std::function<void(QByteArray)> &reply, const QByteArray &bytes)
{
    m_current.reset();
    reply(bytes);
}

} // namespace Tarvock
