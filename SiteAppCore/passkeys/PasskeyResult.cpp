/*
 * Turns a finished passkey ceremony into the JSON answer a page receives, and reads extension
 * results back from JSON. answer base64url-encodes the raw byte strings of a Result. For a
 * registration it parses the attestation object through AttestedKey::fromAttestationObject, which
 * walks the WebAuthn authenticator data to the COSE public key and, for ES256 on P-256 or for
 * Ed25519, rebuilds a DER SubjectPublicKeyInfo. ExtensionResults::toJson and fromJson mirror each
 * other and leave out absent members.
 */
#include "SiteAppCore/passkeys/PasskeyResult.h"

#include "SiteAppCore/passkeys/Base64URL.h"
#include "SiteAppCore/passkeys/CBOR.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace SiteAppCore::Passkey {

namespace {

// Offset of the credential ID in authenticator data, following the WebAuthn layout: 32 bytes of RP
// ID hash, the flag byte at 32, 4 counter bytes and a 16-byte AAGUID, then the 2-byte big-endian
// ID length at 53 and 54.
constexpr qsizetype credentialIdOffset = 55;
// Flag bit saying that attested credential data follows; authenticator data without it carries no
// key to read.
constexpr char attestedCredentialData = 0x40;

// Missing or null gives nullopt and leaves ok untouched. A non-bool value clears ok and still
// returns false, so callers must check ok before trusting any result.
std::optional<bool> optionalBool(const QJsonObject &object, const QString &key, bool &ok)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isBool())
        ok = false;
    return value.toBool();
}

// Byte-string member of a COSE key map under an integer label; a missing label or a non-byte value
// gives nullopt.
std::optional<QByteArray> coordinate(const CBOR &key, qint64 label)
{
    const std::optional<CBOR> value = key[CBOR::fromInt(label)];
    if (!value || !value->toBytes())
        return std::nullopt;
    return *value->toBytes();
}

// Reads COSE key labels -1 (curve), -2 (x) and -3 (y). Only two pairs pass: algorithm -7 with
// curve 1 needs a 32-byte x and y, joined after a fixed prefix as the uncompressed point 0x04, x,
// y; algorithm -8 with curve 6 needs a 32-byte x after its own fixed prefix. Any other algorithm,
// curve or coordinate size gives nullopt, which the caller keeps as an absent spki, not a failure.
std::optional<QByteArray> subjectPublicKeyInfo(const CBOR &key, qint64 algorithm)
{
    const std::optional<CBOR> curveValue = key[CBOR::fromInt(-1)];
    if (!curveValue || !curveValue->toInt())
        return std::nullopt;
    const qint64 curve = *curveValue->toInt();
    const std::optional<QByteArray> x = coordinate(key, -2);
    if (!x || x->size() != 32)
        return std::nullopt;
    if (algorithm == -7 && curve == 1) {
        const std::optional<QByteArray> y = coordinate(key, -3);
        if (!y || y->size() != 32)
            return std::nullopt;
        return QByteArray::fromHex("3059301306072a8648ce3d020106082a8648ce3d030107034200") + '\x04'
            + *x + *y;
    }
    if (algorithm == -8 && curve == 6)
        return QByteArray::fromHex("302a300506032b6570032100") + *x;
    return std::nullopt;
}

} // namespace

// The inner prf and largeBlob objects are written even when all of their members are absent, as an
// empty object.
QJsonObject ExtensionResults::toJson() const
{
    QJsonObject object;
    if (credProps)
        object.insert(QStringLiteral("credProps"), QJsonObject{{QStringLiteral("rk"), credProps->rk}});
    if (prf) {
        QJsonObject out;
        if (prf->enabled)
            out.insert(QStringLiteral("enabled"), *prf->enabled);
        if (prf->results)
            out.insert(QStringLiteral("results"), prf->results->toJson());
        object.insert(QStringLiteral("prf"), out);
    }
    if (largeBlob) {
        QJsonObject out;
        if (largeBlob->supported)
            out.insert(QStringLiteral("supported"), *largeBlob->supported);
        if (largeBlob->blob)
            out.insert(QStringLiteral("blob"), Base64URL::encode(*largeBlob->blob));
        if (largeBlob->written)
            out.insert(QStringLiteral("written"), *largeBlob->written);
        object.insert(QStringLiteral("largeBlob"), out);
    }
    return object;
}

// A bad credProps, or a prf or largeBlob that is not an object, fails at once. Bad inner members
// clear ok and fail at the end, so one wrong member rejects the whole value and no partial result
// is returned.
std::optional<ExtensionResults> ExtensionResults::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    bool ok = true;
    ExtensionResults results;
    const QJsonValue credProps = object.value(QStringLiteral("credProps"));
    if (!credProps.isUndefined() && !credProps.isNull()) {
        // toObject on a non-object yields an empty object, so rk reads as undefined and the check
        // below rejects both cases.
        const QJsonValue rk = credProps.toObject().value(QStringLiteral("rk"));
        if (!credProps.isObject() || !rk.isBool())
            return std::nullopt;
        results.credProps = CredProps{rk.toBool()};
    }
    const QJsonValue prf = object.value(QStringLiteral("prf"));
    if (!prf.isUndefined() && !prf.isNull()) {
        if (!prf.isObject())
            return std::nullopt;
        PRFResults out;
        out.enabled = optionalBool(prf.toObject(), QStringLiteral("enabled"), ok);
        const QJsonValue salts = prf.toObject().value(QStringLiteral("results"));
        if (!salts.isUndefined() && !salts.isNull()) {
            out.results = Salts::fromJson(salts);
            ok = ok && out.results.has_value();
        }
        results.prf = out;
    }
    const QJsonValue blob = object.value(QStringLiteral("largeBlob"));
    if (!blob.isUndefined() && !blob.isNull()) {
        if (!blob.isObject())
            return std::nullopt;
        LargeBlobResults out;
        out.supported = optionalBool(blob.toObject(), QStringLiteral("supported"), ok);
        out.written = optionalBool(blob.toObject(), QStringLiteral("written"), ok);
        const QJsonValue bytes = blob.toObject().value(QStringLiteral("blob"));
        if (!bytes.isUndefined() && !bytes.isNull()) {
            // A non-string blob becomes nullopt, which the next line turns into failure.
            out.blob = bytes.isString() ? Base64URL::decode(bytes.toString()) : std::nullopt;
            ok = ok && out.blob.has_value();
        }
        results.largeBlob = out;
    }
    if (!ok)
        return std::nullopt;
    return results;
}

std::optional<AttestedKey> AttestedKey::fromAttestationObject(const QByteArray &bytes)
{
    const std::optional<CBOR> object = CBOR::read(bytes);
    if (!object)
        return std::nullopt;
    const std::optional<CBOR> authData = (*object)[CBOR::fromText(QStringLiteral("authData"))];
    if (!authData || !authData->toBytes())
        return std::nullopt;
    const QByteArray &data = *authData->toBytes();
    // The size check also guards the reads of the flag byte and the two length bytes.
    if (data.size() < credentialIdOffset || !(data.at(32) & attestedCredentialData))
        return std::nullopt;
    // Big-endian length: the bytes 0x01 0x00 give 256, which puts the key at offset 311.
    const qsizetype idLength = (qsizetype(quint8(data.at(53))) << 8) | quint8(data.at(54));
    const qsizetype keyOffset = credentialIdOffset + idLength;
    // An ID that runs to or past the end leaves no key bytes.
    if (keyOffset >= data.size())
        return std::nullopt;
    // Only the leading CBOR item is taken as the key; its COSE label 3 must hold the algorithm as
    // an integer.
    const std::optional<CBOR::Prefix> key = CBOR::readPrefix(data.mid(keyOffset));
    if (!key)
        return std::nullopt;
    const std::optional<CBOR> algorithmValue = key->value[CBOR::fromInt(3)];
    const std::optional<qint64> algorithm = algorithmValue ? algorithmValue->toInt() : std::nullopt;
    if (!algorithm)
        return std::nullopt;
    // An unsupported key type still succeeds, with spki absent.
    return AttestedKey{data, *algorithm, subjectPublicKeyInfo(key->value, *algorithm)};
}

// Assertions carry authenticatorData, signature and userHandle from the Result. A registration
// instead gets its authenticatorData from inside the attestation object, because the second insert
// under the same key replaces the first.
QByteArray answer(const Result &result)
{
    QJsonObject response{{QStringLiteral("clientDataJSON"), Base64URL::encode(result.clientDataJSON)}};
    const auto putBytes = [&response](const QString &key, const std::optional<QByteArray> &bytes) {
        if (bytes)
            response.insert(key, Base64URL::encode(*bytes));
    };
    putBytes(QStringLiteral("authenticatorData"), result.authenticatorData);
    putBytes(QStringLiteral("signature"), result.signature);
    putBytes(QStringLiteral("userHandle"), result.userHandle);
    // A registration whose attestation object cannot be read fails the whole answer rather than
    // sending it without key data.
    if (result.attestationObject) {
        const std::optional<AttestedKey> key = AttestedKey::fromAttestationObject(*result.attestationObject);
        if (!key)
            throw Error(Failure::notAllowed);
        putBytes(QStringLiteral("attestationObject"), result.attestationObject);
        putBytes(QStringLiteral("authenticatorData"), key->authenticatorData);
        putBytes(QStringLiteral("publicKey"), key->spki);
        response.insert(QStringLiteral("publicKeyAlgorithm"), key->algorithm);
        // Sorting makes the same set of transports always give the same text.
        QStringList transports = result.transports;
        std::sort(transports.begin(), transports.end());
        response.insert(QStringLiteral("transports"), QJsonArray::fromStringList(transports));
    }
    // id and rawId share one base64url text of the credential ID.
    const QString id = Base64URL::encode(result.credentialId);
    const QJsonObject answer{
        {QStringLiteral("id"), id},
        {QStringLiteral("rawId"), id},
        {QStringLiteral("type"), QStringLiteral("public-key")},
        {QStringLiteral("authenticatorAttachment"), result.attachment},
        {QStringLiteral("clientExtensionResults"), result.extensions.toJson()},
        {QStringLiteral("response"), response},
    };
    // Qt keeps object members in key order, so the compact text has them sorted.
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

} // namespace SiteAppCore::Passkey
