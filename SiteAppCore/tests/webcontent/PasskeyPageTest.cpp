/*
 * Checks PasskeyPage's names and the bridge script. The script takes over navigator.credentials
 * create and get in a WebPage, posts WebAuthn requests to the app's handler, and turns the answers
 * into credential objects. Each script test runs page code through settle while a ScriptHost
 * callback plays the agent. The posted options are also read back through Passkey::Request::read,
 * via agentMessage, to show that the script writes what the agent reads. The cases cover answered
 * create and get, refusals and errors, hand-overs to the page's own methods, aborts before and
 * during a request, and the hide script that turns passkeys off.
 */
#include "SiteAppCore/webcontent/PasskeyPage.h"

#include "SiteAppCore/passkeys/Base64URL.h"
#include "SiteAppCore/passkeys/PasskeyRequest.h"
#include "SiteAppCore/passkeys/PasskeyResult.h"

#include "QtPrinters.h"
#include "WebPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace SiteAppCore;

namespace {

// Stands in for the page's own WebAuthn methods, so a hand-over to them shows.
const char *const pageOwnMethods = R"js(
navigator.credentials.create = function (options) { return Promise.resolve('own create ' + Object.keys(options || {})); };
navigator.credentials.get = function (options) { return Promise.resolve('own get ' + (options && options.mediation)); };
)js";

QString bridgePage(bool gesture)
{
    return QString::fromUtf8(pageOwnMethods) + PasskeyPage::bridge(gesture);
}

// The options use different buffer kinds: Uint8Array views, and an ArrayBuffer for the user id.
// They also carry an exclusion with transports and a prf extension, so the test can check how each
// kind is encoded and read back. The challenge is the 16 bytes 1 to 16.
const char *const createCall = R"js(
var options = {publicKey: {
    challenge: new Uint8Array([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]),
    rp: {name: 'Example', id: 'app.example'},
    user: {id: new Uint8Array([7, 7, 7]).buffer, name: 'ann', displayName: 'Ann'},
    pubKeyCredParams: [{type: 'public-key', alg: -7}, {type: 'public-key', alg: -257}],
    excludeCredentials: [{id: new Uint8Array([9, 9]), transports: ['usb']}],
    authenticatorSelection: {residentKey: 'required', userVerification: 'required'},
    timeout: 60000,
    extensions: {credProps: true, prf: {eval: {first: new Uint8Array(32)}}}
}};
)js";

// The page's body carries no origin, so one is added before serializing in compact form for
// Request::read.
QByteArray agentMessage(const QJsonObject &page)
{
    QJsonObject message = page;
    message.insert(QStringLiteral("origin"), QStringLiteral("https://app.example"));
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

// Results come back as variants; as text, a boolean success reads "true".
QString field(const QVariantMap &result, const char *key)
{
    return result.value(QString::fromUtf8(key)).toString();
}

} // namespace

// The service name is the given identifier with ".passkeys" appended. The gesture flag is written
// into the bridge as a JavaScript literal.
TEST(PasskeyPage, Names)
{
    EXPECT_EQ(PasskeyPage::handler(), QStringLiteral("tarvockPasskey"));
    EXPECT_EQ(PasskeyPage::service(QStringLiteral("com.quelmerid.harbrix.tarvock")),
              QStringLiteral("com.quelmerid.harbrix.tarvock.passkeys"));
    EXPECT_TRUE(PasskeyPage::bridge(true).contains(QStringLiteral("var gesture = true;")));
    EXPECT_TRUE(PasskeyPage::bridge(false).contains(QStringLiteral("var gesture = false;")));
}

TEST(PasskeyPageScript, CreateAnswered)
{
    // Gesture false, so the create goes through without user activation.
    WebPage page({PasskeyPage::handler()}, bridgePage(false));
    std::optional<Passkey::Request> read;
    // A registration answer as the agent sends it, with base64url texts that the script must turn
    // into buffers.
    const QJsonObject ok = QJsonDocument::fromJson(R"({
        "authenticatorAttachment": "cross-platform",
        "clientExtensionResults": {"credProps": {"rk": true}, "prf": {"enabled": true, "results": {"first": "AQID"}}},
        "id": "AAEC", "rawId": "AAEC", "type": "public-key",
        "response": {"attestationObject": "o2NmbXQ", "authenticatorData": "AAAA", "clientDataJSON": "e30",
                     "publicKey": "MFkw", "publicKeyAlgorithm": -7, "transports": ["usb", "nfc"]}})").object();
    // Reads the posted options exactly as the agent would, then answers with the credential above.
    page.host.answer = [&](const ScriptHost::Message &message) -> std::optional<QJsonValue> {
        read = Passkey::Request::read(agentMessage(message.body.toObject()), false);
        return QJsonObject{{QStringLiteral("ok"), ok}};
    };
    ASSERT_TRUE(page.load(QStringLiteral("<title>Sign up</title>")));
    // Checks that the result is a real credential object, and that its fields, methods, extension
    // results and toJSON come out decoded. The last entry shows that assigning to id leaves it
    // unchanged.
    const QVariantMap result = page.settle(QString::fromUtf8(createCall) + QStringLiteral(R"js(
        var c = await navigator.credentials.create(options);
        var bytes = function (buffer) { return Array.from(new Uint8Array(buffer)); };
        return {
            isCredential: c instanceof PublicKeyCredential,
            isAttestation: c.response instanceof AuthenticatorAttestationResponse,
            id: c.id, rawId: bytes(c.rawId), type: c.type, attachment: c.authenticatorAttachment,
            clientData: new TextDecoder().decode(c.response.clientDataJSON),
            transports: c.response.getTransports(), algorithm: c.response.getPublicKeyAlgorithm(),
            authenticatorData: bytes(c.response.getAuthenticatorData()), publicKey: bytes(c.response.getPublicKey()),
            prf: bytes(c.getClientExtensionResults().prf.results.first),
            rk: c.getClientExtensionResults().credProps.rk,
            json: c.toJSON().response.publicKeyAlgorithm,
            frozen: (function () { try { c.id = 'x'; } catch (e) {} return c.id; })()
        };)js"));
    ASSERT_EQ(field(result, "ok"), QStringLiteral("true")) << qPrintable(field(result, "message"));
    // Compared as parsed objects, so member order does not matter.
    EXPECT_EQ(QJsonDocument::fromJson(field(result, "value").toUtf8()).object(), QJsonDocument::fromJson(R"({
        "isCredential": true, "isAttestation": true, "id": "AAEC", "rawId": [0, 1, 2], "type": "public-key",
        "attachment": "cross-platform", "clientData": "{}", "transports": ["usb", "nfc"], "algorithm": -7,
        "authenticatorData": [0, 0, 0], "publicKey": [48, 89, 48], "prf": [1, 2, 3], "rk": true, "json": -7,
        "frozen": "AAEC"})").object());

    // The options the script wrote are those the agent reads.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->kind, Passkey::Request::Kind::create);
    EXPECT_EQ(read->rpId, QStringLiteral("app.example"));
    EXPECT_EQ(read->challenge, QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10"));
    EXPECT_EQ(read->userId, QByteArray::fromHex("070707"));
    EXPECT_EQ(read->userDisplayName, QStringLiteral("Ann"));
    EXPECT_EQ(read->algorithms, (QList<qint64>{-7, -257}));
    EXPECT_EQ(read->credentials, (QList<Passkey::Credential>{{QByteArray::fromHex("0909"), {QStringLiteral("usb")}}}));
    EXPECT_EQ(read->residentKey, QStringLiteral("required"));
    // The page's 60000 milliseconds are read as 60.
    EXPECT_EQ(read->timeout, 60);
    EXPECT_TRUE(read->extensions.credProps);
    ASSERT_TRUE(read->extensions.prf && read->extensions.prf->eval);
    EXPECT_EQ(read->extensions.prf->eval->first, QByteArray(32, '\0'));
}

TEST(PasskeyPageScript, MissingMembersAreSentAsTheAgentReadsThem)
{
    WebPage page({PasskeyPage::handler()}, bridgePage(false));
    QList<QJsonObject> posted;
    // Every request is refused with an error answer. Each create therefore rejects with
    // NotAllowedError after exactly one post.
    page.host.answer = [&](const ScriptHost::Message &message) -> std::optional<QJsonValue> {
        posted.append(message.body.toObject());
        return QJsonObject{{QStringLiteral("error"), QStringLiteral("NotAllowedError")}};
    };
    ASSERT_TRUE(page.load(QStringLiteral("<title>Sign up</title>")));
    // %1 is rp, %2 is user and %3 is pubKeyCredParams.
    const QString create = QStringLiteral(
        "return await navigator.credentials.create({publicKey: {challenge: new Uint8Array([1, 2]),"
        " rp: %1, user: %2, pubKeyCredParams: %3}});");

    // Names a page leaves out or sets to null are empty texts, as the agent
    // takes a missing one.
    for (const QString &rp : {QStringLiteral("{id: 'app.example'}"), QStringLiteral("{id: 'app.example', name: null}")}) {
        for (const QString &user : {QStringLiteral("{id: new Uint8Array([7])}"),
                                    QStringLiteral("{id: new Uint8Array([7]), name: null, displayName: null}")}) {
            // Four combinations of omitted and null names. In each, the names arrive as empty
            // texts and the user id in the base64url form shown.
            posted.clear();
            EXPECT_EQ(page.settle(create.arg(rp, user, QStringLiteral("[{type: 'public-key', alg: -7}]")))
                          .value(QStringLiteral("name")), QStringLiteral("NotAllowedError"));
            ASSERT_EQ(posted.size(), 1) << qPrintable(rp) << qPrintable(user);
            const QJsonObject options = posted.first().value(QStringLiteral("options")).toObject();
            EXPECT_EQ(options.value(QStringLiteral("rp")).toObject(), QJsonDocument::fromJson(
                R"({"name": "", "id": "app.example"})").object()) << qPrintable(rp);
            EXPECT_EQ(options.value(QStringLiteral("user")).toObject(), QJsonDocument::fromJson(
                R"({"id": "Bw", "name": "", "displayName": ""})").object()) << qPrintable(user);
            // These options read without an error and give empty names.
            const Passkey::Request read = Passkey::Request::read(agentMessage(posted.first()), false);
            EXPECT_EQ(read.userName, QString());
            EXPECT_EQ(read.userDisplayName, QString());
        }
    }

    // A parameter without its type is sent without one, and the agent refuses
    // it as it refuses any missing member it needs.
    posted.clear();
    // The agent's answer to this request is not checked. The test only looks at what was posted
    // and how read treats it.
    page.settle(create.arg(QStringLiteral("{name: 'Example'}"), QStringLiteral("{id: new Uint8Array([7]), name: 'ann'}"),
                           QStringLiteral("[{alg: -7}, {type: 'public-key', alg: -257}]")));
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first().value(QStringLiteral("options")).toObject().value(QStringLiteral("pubKeyCredParams")),
              QJsonDocument::fromJson(R"([{"alg": -7}, {"type": "public-key", "alg": -257}])").array());
    // read must throw for this message; if it returns, the test fails.
    try {
        Passkey::Request::read(agentMessage(posted.first()), false);
        ADD_FAILURE() << "a parameter without a type was read";
    } catch (const Passkey::Error &error) {
        EXPECT_EQ(error.error(), Passkey::Failure::type);
    }
}

TEST(PasskeyPageScript, GetAnsweredFromTheAgentsAnswer)
{
    // Gesture true; a get needs no user activation.
    WebPage page({PasskeyPage::handler()}, bridgePage(true));
    // The agent's answer is built through Passkey::answer, so the script decodes what the agent
    // actually sends.
    Passkey::Result assertion;
    assertion.credentialId = QByteArray::fromHex("c0ffee");
    assertion.clientDataJSON = QByteArrayLiteral(R"({"type":"webauthn.get"})");
    assertion.authenticatorData = QByteArray(37, '\x01');
    assertion.signature = QByteArray::fromHex("3045");
    assertion.userHandle = QByteArray::fromHex("0707");
    assertion.attachment = QStringLiteral("platform");
    QJsonObject posted;
    page.host.answer = [&](const ScriptHost::Message &message) -> std::optional<QJsonValue> {
        posted = message.body.toObject();
        return QJsonObject{{QStringLiteral("ok"), QJsonDocument::fromJson(Passkey::answer(assertion)).object()}};
    };
    ASSERT_TRUE(page.load(QStringLiteral("<title>Sign in</title>")));
    // The challenge is a view starting at offset 1 of [5, 6, 7], so only bytes 6 and 7 may be
    // sent.
    const QVariantMap result = page.settle(QStringLiteral(R"js(
        var c = await navigator.credentials.get({publicKey: {challenge: new Uint8Array([5, 6, 7]).subarray(1),
            rpId: 'app.example', allowCredentials: [{type: 'public-key', id: new Uint8Array([192, 255, 238])}]}});
        var bytes = function (buffer) { return Array.from(new Uint8Array(buffer)); };
        return [c.response instanceof AuthenticatorAssertionResponse, c.id, bytes(c.response.signature),
                bytes(c.response.userHandle), c.response.authenticatorData.byteLength, c.authenticatorAttachment];)js"));
    ASSERT_EQ(field(result, "ok"), QStringLiteral("true")) << qPrintable(field(result, "message"));
    EXPECT_EQ(field(result, "value"), QStringLiteral(R"([true,"wP_u",[48,69],[7,7],37,"platform"])"));
    // The page posts only kind and options; the origin is added later by agentMessage.
    EXPECT_EQ(posted, QJsonDocument::fromJson(R"({"kind": "get", "options": {"challenge": "Bgc", "rpId": "app.example",
        "allowCredentials": [{"type": "public-key", "id": "wP_u"}]}})").object());
}

TEST(PasskeyPageScript, RefusalsAndHandOvers)
{
    WebPage page({PasskeyPage::handler()}, bridgePage(true));
    QJsonValue nextAnswer;
    // A ping is answered with the text "true" rather than a boolean, which the page takes as
    // false.
    page.host.answer = [&](const ScriptHost::Message &message) -> std::optional<QJsonValue> {
        if (message.body.toObject().contains(QStringLiteral("ping")))
            return QJsonValue(QStringLiteral("true"));
        return nextAnswer;
    };
    ASSERT_TRUE(page.load(QStringLiteral("<title>Sign in</title>")));
    const QString get = QStringLiteral("return await navigator.credentials.get({publicKey: {challenge: new Uint8Array(4)}});");
    const QString create = QString::fromUtf8(createCall) + QStringLiteral("return await navigator.credentials.create(options);");

    // The cases run in order: an abort before starting, a create without activation, an agent
    // error name passed through, and a missing or malformed answer as NotAllowedError. A fallback
    // goes to the page's own get without mediation. Conditional or non-public-key requests go
    // straight to the page's own methods without posting. A non-buffer challenge is a TypeError.
    // The platform check pings, and conditional mediation is reported unavailable without a post.
    const struct
    {
        const char *name;
        QString code;
        QJsonValue answer;
        const char *outcome; // an error name, or the value as JSON
        int posts;
    } cases[] = {
        {"an already aborted request", QStringLiteral("var a = new AbortController(); a.abort();"
                                                      "return await navigator.credentials.get({signal: a.signal,"
                                                      " publicKey: {challenge: new Uint8Array(4)}});"),
         {}, "AbortError", 0},
        {"a registration without the user's activation", create, {}, "NotAllowedError", 0},
        {"an agent's error", get, QJsonObject{{QStringLiteral("error"), QStringLiteral("InvalidStateError")}},
         "InvalidStateError", 1},
        {"no answer at all", get, QJsonValue(), "NotAllowedError", 1},
        {"a malformed credential", get, QJsonObject{{QStringLiteral("ok"), QJsonObject{{QStringLiteral("id"), 1}}}},
         "NotAllowedError", 1},
        {"a hand-over to the page", get, QJsonObject{{QStringLiteral("fallback"), true}}, R"("own get undefined")", 1},
        {"a conditional request stays with the page",
         QStringLiteral("return await navigator.credentials.get({mediation: 'conditional',"
                        " publicKey: {challenge: new Uint8Array(4)}});"),
         {}, R"("own get conditional")", 0},
        {"not a public-key request", QStringLiteral("return await navigator.credentials.create({password: 1});"), {},
         R"("own create password")", 0},
        {"a user id that is no buffer",
         QStringLiteral("return await navigator.credentials.get({publicKey: {challenge: [1, 2]}});"), {}, "TypeError", 0},
        {"a ping answered with a text", QStringLiteral("return await PublicKeyCredential.isUserVerifyingPlatformAuthenticatorAvailable();"),
         {}, "false", 1},
        {"no conditional mediation", QStringLiteral("return await PublicKeyCredential.isConditionalMediationAvailable();"),
         {}, "false", 0},
    };
    // Each case counts only the messages posted while it runs. The outcome is the value on
    // success, otherwise the error's name.
    for (const auto &c : cases) {
        nextAnswer = c.answer;
        const qsizetype before = page.host.messages.size();
        const QVariantMap result = page.settle(c.code);
        const QString outcome = field(result, "ok") == u"true" ? field(result, "value") : field(result, "name");
        EXPECT_EQ(outcome, QString::fromUtf8(c.outcome)) << c.name << ": " << qPrintable(field(result, "message"));
        EXPECT_EQ(page.host.messages.size() - before, c.posts) << c.name;
    }
    // The non-buffer case above, run again to check its message text.
    const QVariantMap typeError = page.settle(QStringLiteral(
        "return await navigator.credentials.get({publicKey: {challenge: [1, 2]}});"));
    EXPECT_EQ(field(typeError, "message"), QStringLiteral("A buffer was expected."));
}

TEST(PasskeyPageScript, AnAbortInFlightCancelsAndALateAnswerIsIgnored)
{
    WebPage page({PasskeyPage::handler()}, bridgePage(false));
    ASSERT_TRUE(page.load(QStringLiteral("<title>Sign in</title>")));
    // The request is left running so it can be aborted while it waits on the agent.
    page.run(QStringLiteral(
        "window.outcome = null; window.aborter = new AbortController();"
        "navigator.credentials.get({signal: aborter.signal, publicKey: {challenge: new Uint8Array(4)}})"
        ".then(function () { outcome = 'resolved'; }, function (e) { outcome = e.name; });"));
    ASSERT_TRUE(WebPage::waitFor([&] { return page.host.messages.size() == 1; }));
    // Aborting posts a cancel message and rejects the page's promise with AbortError.
    page.run(QStringLiteral("aborter.abort();"));
    ASSERT_TRUE(WebPage::waitFor([&] { return page.host.messages.size() == 2; }));
    EXPECT_EQ(page.host.messages.at(1).body.toObject(), (QJsonObject{{QStringLiteral("cancel"), true}}));
    ASSERT_TRUE(WebPage::waitFor([&] { return page.run(QStringLiteral("outcome")).toString() == u"AbortError"; }));

    // A late hand-over reply to the first request. After waiting out the period, the settled
    // outcome must not change.
    page.host.reply(page.host.messages.at(0).id, QJsonObject{{QStringLiteral("fallback"), true}});
    WebPage::waitFor([] { return false; }, 300);
    EXPECT_EQ(page.run(QStringLiteral("outcome")).toString(), QStringLiteral("AbortError"));
}

TEST(PasskeyPageScript, PasskeysOff)
{
    // The hide script replaces the bridge. The WebAuthn classes are gone, and a public-key get
    // rejects with NotSupportedError. A non-public-key create still reaches the page's own method,
    // and nothing is ever posted.
    WebPage page({PasskeyPage::handler()}, QString::fromUtf8(pageOwnMethods) + PasskeyPage::hide());
    ASSERT_TRUE(page.load(QStringLiteral("<title>Sign in</title>")));
    EXPECT_EQ(page.run(QStringLiteral("[typeof PublicKeyCredential, typeof AuthenticatorResponse,"
                                      " typeof AuthenticatorAssertionResponse].join()")).toString(),
              QStringLiteral("undefined,undefined,undefined"));
    QVariantMap result = page.settle(QStringLiteral(
        "return await navigator.credentials.get({publicKey: {challenge: new Uint8Array(4)}});"));
    EXPECT_EQ(field(result, "name"), QStringLiteral("NotSupportedError"));
    EXPECT_EQ(field(result, "message"), QStringLiteral("Passkeys are off in this app."));
    result = page.settle(QStringLiteral("return await navigator.credentials.create({password: 1});"));
    EXPECT_EQ(field(result, "value"), QStringLiteral(R"("own create password")"));
    EXPECT_TRUE(page.host.messages.isEmpty());
}
