/*
 * Checks how answer turns a passkey Result into the JSON text returned for a WebAuthn get or
 * create call, and how AttestedKey and ExtensionResults read and write their parts. Helpers build
 * CBOR key maps and authenticator data byte by byte, wrap them in an attestation object and pass
 * them through answer. The JSON is parsed back and its Base64URL fields are decoded for
 * comparison. Refusals surface as a thrown Error, and failureOf turns that into a Failure code so
 * each malformed input can be checked by value.
 */
#include "SiteAppCore/passkeys/Base64URL.h"
#include "SiteAppCore/passkeys/CBOR.h"
#include "SiteAppCore/passkeys/PasskeyResult.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace SiteAppCore;
using namespace SiteAppCore::Passkey;

namespace {

CBOR integer(qint64 value)
{
    return CBOR::fromInt(value);
}

// Builds an ES256 key map with integer labels: label 3 carries the algorithm -7 that answer
// reports, and -2 and -3 carry the two coordinates. An xSize below 32 gives a key that still
// registers but gets no publicKey, as the short-x case shows.
CBOR es256Key(qsizetype xSize = 32)
{
    return CBOR::fromMap({{integer(1), integer(2)},
                          {integer(3), integer(-7)},
                          {integer(-1), integer(1)},
                          {integer(-2), CBOR::fromBytes(QByteArray(xSize, 'x'))},
                          {integer(-3), CBOR::fromBytes(QByteArray(32, 'y'))}});
}

CBOR ed25519Key()
{
    return CBOR::fromMap({{integer(1), integer(1)},
                          {integer(3), integer(-8)},
                          {integer(-1), integer(6)},
                          {integer(-2), CBOR::fromBytes(QByteArray(32, 'e'))}});
}

// RS256 key with a 256-byte modulus: the registration test expects its algorithm to be reported
// but no publicKey to be written.
CBOR rs256Key()
{
    return CBOR::fromMap({{integer(1), integer(3)},
                          {integer(3), integer(-257)},
                          {integer(-1), CBOR::fromBytes(QByteArray(256, 'n'))},
                          {integer(-2), CBOR::fromBytes(QByteArray::fromHex("010001"))}});
}

// Lays out authenticator data as 32 filler bytes, the flags byte, a four-byte counter, 16 filler
// bytes, a big-endian two-byte id length, the id, then the encoded key. The fixed part is 55
// bytes, so the 54-byte case is one byte short. An id of 300 bytes would write 0x01 then 0x2c. The
// default flags 0x45 include bit 0x40, and answer refuses the object without it.
QByteArray authData(const QByteArray &credentialId, const QByteArray &key, char flags = 0x45)
{
    QByteArray data(32, 'h');
    data += flags;
    data += QByteArray::fromHex("00000007");
    data += QByteArray(16, 'g');
    data += char(credentialId.size() >> 8);
    data += char(credentialId.size() & 0xff);
    data += credentialId;
    data += key;
    return data;
}

// Wraps authenticator data in a CBOR map with format none and an empty statement. answer reads
// authData from here, not from Result::authenticatorData.
QByteArray attestationObject(const QByteArray &data)
{
    return CBOR::fromMap({{CBOR::fromText(QStringLiteral("fmt")), CBOR::fromText(QStringLiteral("none"))},
                          {CBOR::fromText(QStringLiteral("attStmt")), CBOR::fromMap({})},
                          {CBOR::fromText(QStringLiteral("authData")), CBOR::fromBytes(data)}})
        .encoded();
}

// A registration Result whose attestation holds the given key. Transports are listed as usb, nfc,
// internal, and answer writes them back sorted.
Result registration(const CBOR &key)
{
    Result result;
    result.credentialId = "credential-id";
    result.clientDataJSON = R"({"type":"webauthn.create"})";
    result.attestationObject = attestationObject(authData("credential-id", key.encoded()));
    result.attachment = QStringLiteral("cross-platform");
    result.transports = {QStringLiteral("usb"), QStringLiteral("nfc"), QStringLiteral("internal")};
    return result;
}

QJsonObject answerObject(const Result &result)
{
    return QJsonDocument::fromJson(answer(result)).object();
}

QByteArray bytesOf(const QJsonObject &object, const QString &key)
{
    // An absent or undecodable field becomes the bytes "missing", so a comparison fails instead of
    // dereferencing an empty optional.
    return Base64URL::decode(object.value(key).toString()).value_or(QByteArray("missing"));
}

// answer signals refusal by throwing Error. This returns its Failure code, or nullopt when answer
// returns normally.
std::optional<Failure> failureOf(const Result &result)
{
    try {
        (void)answer(result);
        return std::nullopt;
    } catch (const Error &error) {
        return error.error();
    }
}

} // namespace

TEST(PasskeyAnswer, WritesAnAssertion)
{
    Result result;
    result.credentialId = QByteArray::fromHex("fbff01");
    result.clientDataJSON = R"({"type":"webauthn.get"})";
    result.authenticatorData = "auth-data";
    result.signature = "signature";
    result.userHandle = "user";
    const QByteArray text = answer(result);
    // Binary fields are Base64URL without padding: the three id bytes fbff01 give four characters
    // using - and _, and the nine-byte authenticatorData gives twelve. authenticatorAttachment is
    // written as an empty string when unset.
    EXPECT_EQ(text, QByteArray(R"({"authenticatorAttachment":"","clientExtensionResults":{},"id":"-_8B",)"
                               R"("rawId":"-_8B","response":{"authenticatorData":"YXV0aC1kYXRh",)"
                               R"("clientDataJSON":"eyJ0eXBlIjoid2ViYXV0aG4uZ2V0In0",)"
                               R"("signature":"c2lnbmF0dXJl","userHandle":"dXNlcg"},"type":"public-key"})"));

    // Without a userHandle the key is left out entirely, not written as null or empty.
    result.userHandle.reset();
    const QJsonObject response = answerObject(result).value(QStringLiteral("response")).toObject();
    EXPECT_EQ(response.keys(), (QStringList{QStringLiteral("authenticatorData"),
                                            QStringLiteral("clientDataJSON"), QStringLiteral("signature")}));
}

TEST(PasskeyAnswer, WritesARegistrationWithItsKey)
{
    // spkiSize and prefix describe the expected publicKey, and a null prefix means answer must
    // omit publicKey while still reporting the algorithm. 91 is the 27-byte ES256 prefix plus two
    // 32-byte coordinates, and 44 is the 12-byte Ed25519 prefix plus its 32-byte key.
    const struct
    {
        const char *name;
        CBOR key;
        qint64 algorithm;
        qsizetype spkiSize;
        const char *prefix;
    } cases[] = {
        {"ES256", es256Key(), -7, 91, "3059301306072a8648ce3d020106082a8648ce3d03010703420004"},
        {"Ed25519", ed25519Key(), -8, 44, "302a300506032b6570032100"},
        {"RS256", rs256Key(), -257, 0, nullptr},
        {"ES256 with a short x", es256Key(31), -7, 0, nullptr},
    };
    for (const auto &c : cases) {
        const Result result = registration(c.key);
        const QJsonObject object = answerObject(result);
        const QJsonObject response = object.value(QStringLiteral("response")).toObject();
        EXPECT_EQ(response.value(QStringLiteral("publicKeyAlgorithm")).toInteger(), c.algorithm) << c.name;
        // The attestation object is echoed byte for byte, and authenticatorData is the authData
        // found inside it.
        EXPECT_EQ(bytesOf(response, QStringLiteral("attestationObject")), *result.attestationObject) << c.name;
        EXPECT_EQ(bytesOf(response, QStringLiteral("authenticatorData")),
                  authData("credential-id", c.key.encoded()))
            << c.name;
        EXPECT_EQ(response.value(QStringLiteral("transports")).toArray(),
                  (QJsonArray{QStringLiteral("internal"), QStringLiteral("nfc"), QStringLiteral("usb")}))
            << c.name;
        if (c.prefix) {
            const QByteArray spki = bytesOf(response, QStringLiteral("publicKey"));
            EXPECT_EQ(spki.size(), c.spkiSize) << c.name;
            EXPECT_TRUE(spki.startsWith(QByteArray::fromHex(c.prefix))) << c.name;
            // The raw key bytes end the SPKI: the y coordinate for ES256, the single key for
            // Ed25519.
            EXPECT_TRUE(spki.endsWith(c.algorithm == -7 ? QByteArray(32, 'y') : QByteArray(32, 'e')));
        } else {
            EXPECT_FALSE(response.contains(QStringLiteral("publicKey"))) << c.name;
        }
        // id and rawId carry the same encoded credential id.
        EXPECT_EQ(object.value(QStringLiteral("id")), object.value(QStringLiteral("rawId")));
        EXPECT_EQ(object.value(QStringLiteral("authenticatorAttachment")).toString(),
                  QStringLiteral("cross-platform"));
    }
}

TEST(PasskeyAnswer, TakesTheAuthenticatorDataOfTheAttestationObject)
{
    // For a registration the Result's own authenticatorData is ignored in favour of the
    // attestation's authData, while a signature set alongside is still written.
    Result result = registration(es256Key());
    result.authenticatorData = "other";
    result.transports.clear();
    result.signature = "sig";
    const QJsonObject response = answerObject(result).value(QStringLiteral("response")).toObject();
    EXPECT_EQ(bytesOf(response, QStringLiteral("authenticatorData")), authData("credential-id", es256Key().encoded()));
    // Empty transports still produce an empty array rather than a missing key.
    EXPECT_EQ(response.value(QStringLiteral("transports")).toArray(), QJsonArray());
    EXPECT_EQ(bytesOf(response, QStringLiteral("signature")), QByteArray("sig"));
    EXPECT_FALSE(response.contains(QStringLiteral("userHandle")));
}

TEST(PasskeyAnswer, AcceptsExtensionDataAfterTheKey)
{
    Result result = registration(es256Key());
    const CBOR extensions = CBOR::fromMap({{CBOR::fromText(QStringLiteral("credProtect")), integer(2)}});
    // Flags 0xc5 add bit 0x80 to 0x45, and a CBOR map follows the key, so the key reader must stop
    // at the end of the key map. The id here is "id" while the Result keeps "credential-id", and
    // answer still succeeds.
    result.attestationObject = attestationObject(authData("id", es256Key().encoded() + extensions.encoded(), char(0xc5)));
    const std::optional<AttestedKey> key = AttestedKey::fromAttestationObject(*result.attestationObject);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->algorithm, -7);
    // 91 bytes, the same ES256 SPKI size as in the registration test.
    EXPECT_EQ(key->spki->size(), 91);
    EXPECT_EQ(failureOf(result), std::nullopt);
}

TEST(PasskeyAnswer, RefusesUnreadableAttestationObjects)
{
    const QByteArray key = es256Key().encoded();
    const QByteArray good = authData("id", key);
    const CBOR noAlgorithm = CBOR::fromMap({{integer(-1), integer(1)}});
    const CBOR textAlgorithm = CBOR::fromMap({{integer(3), CBOR::fromText(QStringLiteral("ES256"))}});
    // Each case breaks one layer: the outer CBOR and trailing bytes, its map shape, the authData
    // entry, the flags, the 55-byte fixed part, the id length, or the key map and its integer
    // algorithm. The longer-id case overwrites bytes 53 and 54 with 0xffff, claiming a 65535-byte
    // id. An id that runs exactly to the end leaves no key and fails as well.
    const struct
    {
        const char *name;
        QByteArray object;
    } cases[] = {
        {"not CBOR", "\xff"},
        {"stray bytes after it", attestationObject(good) + '\0'},
        {"not a map", CBOR::fromArray({CBOR::fromBytes(good)}).encoded()},
        {"authData as text", CBOR::fromMap({{CBOR::fromText(QStringLiteral("authData")),
                                             CBOR::fromText(QStringLiteral("x"))}}).encoded()},
        {"no authData", CBOR::fromMap({}).encoded()},
        {"without flag 0x40", attestationObject(authData("id", key, 0x05))},
        {"54 bytes", attestationObject(good.left(54))},
        {"55 bytes with no id", attestationObject(authData({}, {}))},
        {"id to the very end", attestationObject(authData("id", {}))},
        {"id longer than the data", attestationObject(good.left(53) + "\xff\xff" + good.mid(55))},
        {"key not CBOR", attestationObject(authData("id", "\xff"))},
        {"key without alg", attestationObject(authData("id", noAlgorithm.encoded()))},
        {"key with a text alg", attestationObject(authData("id", textAlgorithm.encoded()))},
    };
    for (const auto &c : cases) {
        Result result = registration(es256Key());
        result.attestationObject = c.object;
        // Only attestationObject is swapped, so each refusal comes from that input alone, and
        // every one maps to notAllowed.
        EXPECT_EQ(failureOf(result), Failure::notAllowed) << c.name;
    }
}

TEST(PasskeyAnswer, WritesExtensionOutputsWithoutNulls)
{
    Result result;
    result.credentialId = "id";
    // prf with enabled set and no results writes only enabled. An absent optional is dropped
    // instead of becoming null.
    result.extensions.prf = ExtensionResults::PRFResults{true, std::nullopt};
    EXPECT_EQ(answerObject(result).value(QStringLiteral("clientExtensionResults")).toObject(),
              (QJsonObject{{QStringLiteral("prf"), QJsonObject{{QStringLiteral("enabled"), true}}}}));

    // Covers credProps, prf results holding only the first salt, and every largeBlob field.
    ExtensionResults all;
    all.credProps = ExtensionResults::CredProps{true};
    all.prf = ExtensionResults::PRFResults{std::nullopt, Salts{"one", std::nullopt}};
    all.largeBlob = ExtensionResults::LargeBlobResults{false, QByteArray("blob"), true};
    const QJsonObject json = all.toJson();
    EXPECT_EQ(json, (QJsonObject{
                        {QStringLiteral("credProps"), QJsonObject{{QStringLiteral("rk"), true}}},
                        {QStringLiteral("prf"), QJsonObject{{QStringLiteral("results"),
                                                             QJsonObject{{QStringLiteral("first"), QStringLiteral("b25l")}}}}},
                        {QStringLiteral("largeBlob"), QJsonObject{{QStringLiteral("supported"), false},
                                                                  {QStringLiteral("blob"), QStringLiteral("YmxvYg")},
                                                                  {QStringLiteral("written"), true}}},
                    }));
    EXPECT_EQ(ExtensionResults::fromJson(json), all);
    // Setting the second salt checks that it is also written and read back.
    all.prf->results->second = QByteArray("two");
    EXPECT_EQ(ExtensionResults::fromJson(all.toJson()), all);
    // An empty object decodes to default results rather than failing. An empty credProps object or
    // an empty prf results object makes decoding fail.
    EXPECT_EQ(ExtensionResults::fromJson(QJsonObject()), ExtensionResults());
    EXPECT_FALSE(ExtensionResults::fromJson(QJsonObject{{QStringLiteral("credProps"), QJsonObject()}}).has_value());
    EXPECT_FALSE(ExtensionResults::fromJson(
                     QJsonObject{{QStringLiteral("prf"), QJsonObject{{QStringLiteral("results"), QJsonObject()}}}})
                     .has_value());
}
