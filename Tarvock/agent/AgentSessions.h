#pragma once

#include "SiteAppCore/passkeys/PasskeyAllowList.h"
#include "SiteAppCore/passkeys/PasskeyFailure.h"

#include <QByteArray>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace Tarvock {

class AgentGate;
class PasskeyPerformer;

// One checked caller of the agent: its bus name and its allow-list row.
struct AgentCaller
{
    QString name;
    SiteAppCore::PasskeyAllowList::Row row;
};

// The agent's requests: one at a time over all callers, each read, checked
// against the caller's own sites, performed, and answered in the reply
// envelope {"ok": answer} or {"error": name}.
class AgentSessions : public QObject
{
    Q_OBJECT

public:
    AgentSessions(PasskeyPerformer &performer, AgentGate &gate, QObject *parent = nullptr);

    // Arms the gate; whether passkeys can be used.
    bool ping();
    // `reply` is called once with the envelope's bytes.
    void perform(const AgentCaller &caller, const QByteArray &request,
                 std::function<void(QByteArray)> reply);
    // Ends the running request when it is this caller's.
    void cancel(const QString &callerName);

    [[nodiscard]] std::optional<QString> current() const { return m_current; }

    // The members of a request that belong to the agent: the page's path and
    // where the made app wants the prompt (x, y, width, height).
    struct Placement
    {
        QString path = QStringLiteral("/");
        QRectF frame;
    };
    [[nodiscard]] static Placement placement(const QByteArray &request);

    [[nodiscard]] static QByteArray failureReply(SiteAppCore::Passkey::Failure failure);

private:
    void handle(const AgentCaller &caller, const QByteArray &request,
                std::function<void(QByteArray)> reply);
    void finish(const std::function<void(QByteArray)> &reply, const QByteArray &bytes);

    PasskeyPerformer &m_performer;
    AgentGate &m_gate;
    std::optional<QString> m_current;
    QTimer m_timeout;
};

} // namespace Tarvock
