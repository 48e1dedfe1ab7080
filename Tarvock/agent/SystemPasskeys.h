#pragma once

#include "Tarvock/agent/PasskeyPerformer.h"

#include <QObject>

#include <memory>
#include <thread>

namespace Tarvock {

class PasskeyPrompt;
class SecurityKeys;

// Security-key passkey requests through libfido2 (CTAP2), with a prompt
// that the user can cancel. The key's blocking calls run on a worker thread; the prompt
// and the outcome stay on the GUI thread. This machine has no platform
// authenticator, so only the security-key requests are made.
class SystemPasskeys : public QObject, public PasskeyPerformer
{
    Q_OBJECT

public:
    // Takes the prompt as its child.
    SystemPasskeys(std::shared_ptr<SecurityKeys> keys, PasskeyPrompt *prompt, QObject *parent = nullptr);
    ~SystemPasskeys() override;

    [[nodiscard]] bool available() const override;
    void perform(const SiteAppCore::Passkey::Request &request, const QRectF &anchor,
                 std::function<void(Outcome)> done) override;
    void cancel() override;

    // The client data the key signs, as a browser writes it.
    [[nodiscard]] static QByteArray clientDataJSON(const SiteAppCore::Passkey::Request &request);

    struct Job;

private:
    void resume(Outcome outcome);
    void join();

    std::shared_ptr<SecurityKeys> m_keys;
    std::shared_ptr<Job> m_job;
    std::thread m_worker;
    std::function<void(Outcome)> m_done;
    PasskeyPrompt *m_prompt;
};

} // namespace Tarvock
