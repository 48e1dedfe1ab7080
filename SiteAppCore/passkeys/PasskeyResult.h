#pragma once

#include "SiteAppCore/passkeys/PasskeyRequest.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QJsonObject;
class QJsonValue;

namespace SiteAppCore::Passkey {

struct ExtensionResults
{
    struct CredProps
    {
        bool rk = false;

        bool operator==(const CredProps &) const = default;
    };

    struct PRFResults
    {
        std::optional<bool> enabled;
        std::optional<Salts> results;

        bool operator==(const PRFResults &) const = default;
    };

    struct LargeBlobResults
    {
        std::optional<bool> supported;
        std::optional<QByteArray> blob;
        std::optional<bool> written;

        bool operator==(const LargeBlobResults &) const = default;
    };

    std::optional<CredProps> credProps;
    std::optional<PRFResults> prf;
    std::optional<LargeBlobResults> largeBlob;

    // Absent members are left out, never written as null.
    [[nodiscard]] QJsonObject toJson() const;
    // The same keys back: "rk" and "first" required, all else optional.
    [[nodiscard]] static std::optional<ExtensionResults> fromJson(const QJsonValue &value);

    bool operator==(const ExtensionResults &) const = default;
};

// A completed passkey request, every byte string raw.
struct Result
{
    QByteArray credentialId;
    QByteArray clientDataJSON;
    std::optional<QByteArray> attestationObject; // registrations only
    std::optional<QByteArray> authenticatorData;
    std::optional<QByteArray> signature;
    std::optional<QByteArray> userHandle;
    QString attachment;
    QStringList transports;
    ExtensionResults extensions;

    bool operator==(const Result &) const = default;
};

// What an answer needs of an attestation object.
struct AttestedKey
{
    QByteArray authenticatorData; // "authData" whole
    qint64 algorithm = 0;         // COSE number
    std::optional<QByteArray> spki; // DER SubjectPublicKeyInfo, ES256/P-256 and Ed25519 only

    [[nodiscard]] static std::optional<AttestedKey> fromAttestationObject(const QByteArray &bytes);

    bool operator==(const AttestedKey &) const = default;
};

// The answer JSON for the page: compact, keys sorted, byte strings as
// base64url. Throws Passkey::Error (notAllowed) for an unreadable attestation object.
[[nodiscard]] QByteArray answer(const Result &result);

} // namespace SiteAppCore::Passkey
