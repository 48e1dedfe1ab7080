#pragma once

#include "SiteAppCore/passkeys/PasskeyFailure.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class QJsonObject;
class QJsonValue;

namespace SiteAppCore::Passkey {

struct Credential
{
    QByteArray id;
    QStringList transports; // in the order received

    bool operator==(const Credential &) const = default;
};

// PRF inputs in a request and PRF outputs in an answer.
struct Salts
{
    QByteArray first;
    std::optional<QByteArray> second;

    // {"first", "second"} with base64url texts; "second" only when present.
    [[nodiscard]] QJsonObject toJson() const;
    // "first" required, "second" optional; absent on a wrong type or bad base64url.
    [[nodiscard]] static std::optional<Salts> fromJson(const QJsonValue &value);

    bool operator==(const Salts &) const = default;
};

struct PRF
{
    std::optional<Salts> eval;
    QMap<QByteArray, Salts> byCredential;

    bool operator==(const PRF &) const = default;
};

struct LargeBlob
{
    std::optional<QString> support;
    bool read = false;
    std::optional<QByteArray> write;

    bool operator==(const LargeBlob &) const = default;
};

struct Extensions
{
    bool credProps = false;
    std::optional<PRF> prf;
    std::optional<LargeBlob> largeBlob;

    bool operator==(const Extensions &) const = default;
};

// A made app's WebAuthn call as the agent receives it, read and checked.
struct Request
{
    enum class Kind { create, get };

    // Larger messages are refused before they are parsed.
    static constexpr qsizetype maxMessageSize = 1024 * 1024;

    Kind kind = Kind::get;
    QString origin; // exactly as received
    QString rpId;
    QByteArray challenge;
    double timeout = 300; // seconds, 30 to 600
    QByteArray userId;
    QString userName;
    QString userDisplayName;
    QList<qint64> algorithms; // COSE numbers, in the order received
    QList<Credential> credentials; // excluded on create, allowed on get
    QString userVerification = QStringLiteral("preferred");
    QString residentKey;
    QString attestation = QStringLiteral("none");
    QString attachment;
    Extensions extensions;

    // Throws Passkey::Error with the failure the page should see.
    [[nodiscard]] static Request read(const QByteArray &message, bool allowLocalhost);

    bool operator==(const Request &) const = default;
};

[[nodiscard]] QString kindName(Request::Kind kind);

// Whether a page of `origin` may act for the relying party `rpId`: an https
// origin whose host is the identifier or below it, the identifier a
// lower-case domain name that is no public suffix.
[[nodiscard]] bool mayUse(const QString &rpId, const QString &origin, bool allowLocalhost);

// A lower-case ASCII domain name of at most 253 characters whose labels are
// 1 to 63 letters, digits and hyphens, not every label a number.
[[nodiscard]] bool isDomainName(const QString &text);

} // namespace SiteAppCore::Passkey
