#pragma once

#include "Tarvock/agent/SecurityKeys.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

// A CTAP2 authenticator in software, reached through libfido2's custom
// transport, so requests run through the real library: ES256 credentials,
// "packed" self attestation, resident credentials, excluded credentials.
class SoftwareKey : public Tarvock::SecurityKeys
{
public:
    enum class Presence { immediate, never }; // never: waits for a cancel

    SoftwareKey();
    ~SoftwareKey() override;

    fido_dev_t *open() override;

    std::atomic<Presence> presence = Presence::immediate;
    std::atomic<bool> plugged = true;
    std::atomic<int> opens = 0;

    struct Credential;
    struct Response
    {
        quint8 status = 0;
        QByteArray body;
        bool needsTouch = false;
    };
    // One CTAP2 command (command byte and CBOR) and its answer.
    Response handle(const QByteArray &command);

private:
    Response makeCredential(const QByteArray &cbor);
    Response getAssertion(const QByteArray &cbor);

    std::mutex m_mutex;
    QHash<QByteArray, std::shared_ptr<Credential>> m_credentials;
    quint32 m_counter = 0;
};
