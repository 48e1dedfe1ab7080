/*
 * Tests for SystemPasskeys, which carries out WebAuthn create and get requests against a
 * SoftwareKey while a RecordingPrompt stands in for the on-screen prompt. Helpers build requests
 * from JSON the way a page would send them, and each Fixture wires one key and one prompt into one
 * performer. Fixture::run starts a request and spins the event loop until the outcome callback
 * fires. The tests then unpack the answer JSON, check the credential and attestation fields, and
 * verify signatures with OpenSSL. They also check which failures end a request and how the
 * prompt's Cancel and an unplugged key are handled.
 */
#include "RecordingPrompt.h"
#include "SoftwareKey.h"

#include "SiteAppCore/passkeys/Base64URL.h"
#include "SiteAppCore/passkeys/CBOR.h"
#include "Tarvock/agent/SystemPasskeys.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

using namespace SiteAppCore;
using namespace Tarvock;

namespace {

const QString origin = QStringLiteral("https://login.example.com");

// Builds a request of the given kind for the fixed origin, adding the same challenge to every
// request, and parses it back through Passkey::Request::read so the tests go through the same
// reading as live requests.
Passkey::Request request(const QString &kind, const QJsonObject &options)
{
    QJsonObject all = options;
    all.insert(QStringLiteral("challenge"), Base64URL::encode("a challenge"));
    return Passkey::Request::read(QJsonDocument(QJsonObject{{QStringLiteral("kind"), kind},
                                                            {QStringLiteral("origin"), origin},
                                                            {QStringLiteral("options"), all}})
                                      .toJson(),
                                  false);
}

// A create request for relying party example.com and user "user-7"; keys in extra are added last,
// so they can add new options or replace rp and user.
Passkey::Request registration(const QJsonObject &extra = {})
{
    QJsonObject options{
        {QStringLiteral("rp"), QJsonObject{{QStringLiteral("id"), QStringLiteral("example.com")}}},
        {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), Base64URL::encode("user-7")},
                                             {QStringLiteral("name"), QStringLiteral("ada")}}},
    };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        options.insert(it.key(), it.value());
    return request(QStringLiteral("create"), options);
}

// A get request for example.com; with an empty list, allowCredentials is left out so that any
// credential the key holds for the site may answer.
Passkey::Request assertion(const QList<QByteArray> &allowed)
{
    QJsonArray list;
    for (const QByteArray &id : allowed)
        list.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("public-key")},
                                {QStringLiteral("id"), Base64URL::encode(id)}});
    QJsonObject options{{QStringLiteral("rpId"), QStringLiteral("example.com")}};
    if (!list.isEmpty())
        options.insert(QStringLiteral("allowCredentials"), list);
    return request(QStringLiteral("get"), options);
}

// Fields are initialised in declaration order, so key and prompt exist before performer is built
// from them.
struct Fixture
{
    std::shared_ptr<SoftwareKey> key = std::make_shared<SoftwareKey>();
    RecordingPrompt *prompt = new RecordingPrompt;
    SystemPasskeys performer{key, prompt};

    // Blocks on the event loop for up to ten seconds; if the callback never fires, the EXPECT
    // fails and Failure::type is returned so callers still get an Outcome to inspect.
    PasskeyPerformer::Outcome run(const Passkey::Request &request, const QRectF &anchor = {})
    {
        std::optional<PasskeyPerformer::Outcome> outcome;
        performer.perform(request, anchor, [&outcome](PasskeyPerformer::Outcome result) { outcome = result; });
        EXPECT_TRUE(QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 10000));
        return outcome.value_or(Passkey::Failure::type);
    }
};

// Records the failure name as a test failure and returns an empty object, so the checks that
// follow fail instead of crashing on a missing Result.
QJsonObject answerOf(const PasskeyPerformer::Outcome &outcome)
{
    const Passkey::Result *result = std::get_if<Passkey::Result>(&outcome);
    if (!result) {
        ADD_FAILURE() << Passkey::failureName(std::get<Passkey::Failure>(outcome)).toStdString();
        return {};
    }
    return QJsonDocument::fromJson(Passkey::answer(*result)).object();
}

// A missing key or text that is not valid base64url both give an empty array.
QByteArray bytesOf(const QJsonObject &object, const QString &key)
{
    return Base64URL::decode(object.value(key).toString()).value_or(QByteArray());
}

// Parses the DER SubjectPublicKeyInfo with d2i_PUBKEY and checks a SHA-256 signature over message;
// it is true only when both the init and the verify return 1, and a key that fails to parse gives
// false.
bool verifies(const QByteArray &spki, const QByteArray &message, const QByteArray &signature)
{
    const auto *der = reinterpret_cast<const unsigned char *>(spki.constData());
    EVP_PKEY *key = d2i_PUBKEY(nullptr, &der, long(spki.size()));
    if (!key)
        return false;
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    const bool valid = EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, key) == 1
        && EVP_DigestVerify(context, reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()),
                            reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()))
            == 1;
    // Both the context and the key are freed whether or not verification succeeded.
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return valid;
}

} // namespace

TEST(SystemPasskeys, RegistersAndSignsInThroughLibfido2)
{
    Fixture fixture;
    // A registration with a default credential, shown at a given anchor so the test can check the
    // prompt was placed there.
    const QJsonObject created = answerOf(fixture.run(registration(), QRectF(100, 200, 300, 400)));
    EXPECT_EQ(fixture.prompt->shown, QList<QRectF>{QRectF(100, 200, 300, 400)});
    EXPECT_FALSE(fixture.prompt->showing);
    const QJsonObject response = created.value(QStringLiteral("response")).toObject();
    const QByteArray spki = bytesOf(response, QStringLiteral("publicKey"));
    // 91 bytes is the DER length of an uncompressed P-256 public key, and -7 is the COSE
    // identifier for ES256.
    EXPECT_EQ(spki.size(), 91);
    EXPECT_EQ(response.value(QStringLiteral("publicKeyAlgorithm")).toInt(), -7);
    EXPECT_EQ(response.value(QStringLiteral("transports")).toArray(),
              (QJsonArray{QStringLiteral("nfc"), QStringLiteral("usb")}));
    EXPECT_EQ(created.value(QStringLiteral("authenticatorAttachment")).toString(), QStringLiteral("cross-platform"));
    const QByteArray clientData = bytesOf(response, QStringLiteral("clientDataJSON"));
    // The client data must match byte for byte, including key order, because its SHA-256 is part
    // of what the authenticator signs.
    EXPECT_EQ(clientData, QByteArray(R"({"type":"webauthn.create","challenge":"YSBjaGFsbGVuZ2U",)"
                                     R"("origin":"https://login.example.com"})"));
    const CBOR object = *CBOR::read(bytesOf(response, QStringLiteral("attestationObject")));
    // Without an attestation option the attestation format is "none".
    EXPECT_TRUE(object[CBOR::fromText(QStringLiteral("fmt"))] == CBOR::fromText(QStringLiteral("none")));
    const QByteArray authData = bytesOf(response, QStringLiteral("authenticatorData"));
    // The first 32 bytes of authenticatorData are the SHA-256 of the relying party id.
    EXPECT_EQ(authData.left(32), QCryptographicHash::hash("example.com", QCryptographicHash::Sha256));
    const QByteArray id = bytesOf(created, QStringLiteral("rawId"));
    EXPECT_EQ(id.size(), 32);

    // The allow list puts an id the key does not know before the real one, so the performer must
    // skip unknown ids instead of failing on the first one.
    const QJsonObject signedIn = answerOf(fixture.run(assertion({"unknown", id})));
    const QJsonObject proof = signedIn.value(QStringLiteral("response")).toObject();
    EXPECT_EQ(bytesOf(signedIn, QStringLiteral("id")), id);
    // A credential that was not made resident carries no user handle.
    EXPECT_FALSE(proof.contains(QStringLiteral("userHandle")));
    const QByteArray signedData = bytesOf(proof, QStringLiteral("authenticatorData"));
    const QByteArray getClientData = bytesOf(proof, QStringLiteral("clientDataJSON"));
    EXPECT_TRUE(getClientData.startsWith(R"({"type":"webauthn.get",)"));
    // The signed message is authenticatorData followed by the SHA-256 of clientDataJSON, which is
    // what a relying party checks.
    const QByteArray message = signedData + QCryptographicHash::hash(getClientData, QCryptographicHash::Sha256);
    EXPECT_TRUE(verifies(spki, message, bytesOf(proof, QStringLiteral("signature"))));
    // One extra byte must break the signature, so the first check cannot pass by accident.
    EXPECT_FALSE(verifies(spki, message + 'x', bytesOf(proof, QStringLiteral("signature"))));
}

TEST(SystemPasskeys, FindsResidentCredentialsWithTheirUser)
{
    Fixture fixture;
    const QJsonObject created = answerOf(fixture.run(registration(
        {{QStringLiteral("authenticatorSelection"), QJsonObject{{QStringLiteral("residentKey"), QStringLiteral("required")}}}})));
    // An empty allow list leaves it to the key to find a discoverable credential, which works only
    // because this one was made with residentKey required.
    const QJsonObject signedIn = answerOf(fixture.run(assertion({})));
    EXPECT_EQ(signedIn.value(QStringLiteral("id")), created.value(QStringLiteral("id")));
    EXPECT_EQ(bytesOf(signedIn.value(QStringLiteral("response")).toObject(), QStringLiteral("userHandle")),
              QByteArray("user-7"));
}

TEST(SystemPasskeys, ConveysAttestationOnlyWhenAsked)
{
    Fixture fixture;
    // With attestation "direct" the statement is "packed", signed with ES256.
    const QJsonObject created =
        answerOf(fixture.run(registration({{QStringLiteral("attestation"), QStringLiteral("direct")}})));
    const CBOR object = *CBOR::read(bytesOf(created.value(QStringLiteral("response")).toObject(),
                                            QStringLiteral("attestationObject")));
    EXPECT_TRUE(object[CBOR::fromText(QStringLiteral("fmt"))] == CBOR::fromText(QStringLiteral("packed")));
    const CBOR statement = *object[CBOR::fromText(QStringLiteral("attStmt"))];
    EXPECT_TRUE(statement[CBOR::fromText(QStringLiteral("alg"))] == CBOR::fromInt(-7));
    EXPECT_TRUE(statement[CBOR::fromText(QStringLiteral("sig"))].has_value());
}

TEST(SystemPasskeys, EndsInTheFailureThePageExpects)
{
    Fixture fixture;
    const QJsonObject created = answerOf(fixture.run(registration()));
    const QByteArray id = bytesOf(created, QStringLiteral("rawId"));
    const QJsonObject exclude{{QStringLiteral("excludeCredentials"),
                               QJsonArray{QJsonObject{{QStringLiteral("id"), Base64URL::encode(id)}}}}};
    // Registering again with the existing credential in excludeCredentials ends in invalidState.
    EXPECT_EQ(std::get<Passkey::Failure>(fixture.run(registration(exclude))), Passkey::Failure::invalidState);
    // An allow list naming only an unknown credential ends in notAllowed.
    EXPECT_EQ(std::get<Passkey::Failure>(fixture.run(assertion({"nothing"}))), Passkey::Failure::notAllowed);

    // Counts the prompts shown so far, so the next check can prove the platform-only request never
    // showed one.
    const int shown = int(fixture.prompt->shown.size());
    const Passkey::Request platformOnly = registration(
        {{QStringLiteral("authenticatorSelection"), QJsonObject{{QStringLiteral("authenticatorAttachment"), QStringLiteral("platform")}}}});
    EXPECT_EQ(std::get<Passkey::Failure>(fixture.run(platformOnly)), Passkey::Failure::notAllowed);
    EXPECT_EQ(fixture.prompt->shown.size(), shown);
}

TEST(SystemPasskeys, CancelEndsAWaitingRequest)
{
    Fixture fixture;
    // The key never reports user presence, so the request stays open until cancelled.
    fixture.key->presence = SoftwareKey::Presence::never;
    std::optional<PasskeyPerformer::Outcome> outcome;
    fixture.performer.perform(registration(), {}, [&outcome](PasskeyPerformer::Outcome result) { outcome = result; });
    // Gives the request time to reach the waiting state and show the prompt before checking it has
    // not ended.
    QTest::qWait(300);
    EXPECT_FALSE(outcome.has_value());
    EXPECT_TRUE(fixture.prompt->showing);
    // A Cancel from the prompt must end the request with notAllowed and hide the prompt.
    emit fixture.prompt->cancelled(); // the user's Cancel
    ASSERT_TRUE(QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 5000));
    EXPECT_EQ(std::get<Passkey::Failure>(*outcome), Passkey::Failure::notAllowed);
    EXPECT_FALSE(fixture.prompt->showing);
}

TEST(SystemPasskeys, WaitsForAKeyUntilCancelled)
{
    Fixture fixture;
    // With no key plugged the performer keeps trying to open one; at least two opens show that it
    // tries again instead of failing at once.
    fixture.key->plugged = false;
    std::optional<PasskeyPerformer::Outcome> outcome;
    fixture.performer.perform(assertion({}), {}, [&outcome](PasskeyPerformer::Outcome result) { outcome = result; });
    ASSERT_TRUE(QTest::qWaitFor([&fixture] { return fixture.key->opens >= 2; }, 5000));
    EXPECT_FALSE(outcome.has_value());
    // Cancelling through the performer itself ends the waiting request with notAllowed as well.
    fixture.performer.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 5000));
    EXPECT_EQ(std::get<Passkey::Failure>(*outcome), Passkey::Failure::notAllowed);

    // Plugged in while the prompt waits, the key answers.
    fixture.performer.perform(registration(), {}, [&outcome](PasskeyPerformer::Outcome result) { outcome = result; });
    // Clears the outcome of the cancelled run; the new run cannot have answered yet because the
    // key is still unplugged.
    outcome.reset();
    QTest::qWait(300);
    // Plugging the key in while the request waits lets the next attempt to open it succeed.
    fixture.key->plugged = true;
    ASSERT_TRUE(QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 5000));
    EXPECT_TRUE(std::holds_alternative<Passkey::Result>(*outcome));
}
