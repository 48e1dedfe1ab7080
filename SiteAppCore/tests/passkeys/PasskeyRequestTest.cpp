/*
 * Tests Passkey::Request::read, which turns a JSON message of kind, origin and options into a
 * Request or throws Error carrying a Failure. It also tests the names of failures, mayUse, which
 * decides whether an origin may use a relying party identifier, and isDomainName. message wraps
 * options into the compact message that read takes, and createOptions and getOptions give the
 * fewest options each kind reads. with returns a copy with one key set. failureOf catches the
 * Error and returns its Failure, and readOrFail reports any failure to gtest and returns an empty
 * Request so the test goes on.
 */
#include "SiteAppCore/links/PublicSuffixList.h"
#include "SiteAppCore/passkeys/Base64URL.h"
#include "SiteAppCore/passkeys/PasskeyRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace SiteAppCore;
using namespace SiteAppCore::Passkey;

namespace {

// Base64URL text of the bytes "challenge", which tests expect back decoded.
const QString challenge = Base64URL::encode("challenge");
// Its host, login.example.com, becomes rpId whenever the options give none.
const QString origin = QStringLiteral("https://login.example.com");

QByteArray message(const QString &kind, const QJsonObject &options, const QString &from = origin)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("kind"), kind},
                                     {QStringLiteral("origin"), from},
                                     {QStringLiteral("options"), options}})
        .toJson(QJsonDocument::Compact);
}

QJsonObject createOptions()
{
    // rp names example.com, the registrable domain of origin, so a create from origin passes the
    // origin check.
    return {
        {QStringLiteral("challenge"), challenge},
        {QStringLiteral("rp"), QJsonObject{{QStringLiteral("id"), QStringLiteral("example.com")},
                                           {QStringLiteral("name"), QStringLiteral("Example")}}},
        {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), Base64URL::encode("user-1")},
                                             {QStringLiteral("name"), QStringLiteral("ada")},
                                             {QStringLiteral("displayName"), QStringLiteral("Ada")}}},
    };
}

QJsonObject getOptions()
{
    return {{QStringLiteral("challenge"), challenge}};
}

QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value)
{
    // The object is taken by value, so the caller's copy stays unchanged; setting a key to Null
    // keeps it present with a null value, which read treats as missing or wrong.
    object.insert(key, value);
    return object;
}

std::optional<Failure> failureOf(const QByteArray &bytes, bool allowLocalhost = false)
{
    // Only Error is caught; any other exception leaves the test.
    try {
        (void)Request::read(bytes, allowLocalhost);
        return std::nullopt;
    } catch (const Error &error) {
        return error.error();
    }
}

Request readOrFail(const QByteArray &bytes)
{
    try {
        return Request::read(bytes, false);
    } catch (const Error &error) {
        // A failure is reported by its web name, such as TypeError, to make the message readable.
        ADD_FAILURE() << failureName(error.error()).toStdString();
        return {};
    }
}

} // namespace

TEST(PasskeyFailure, NamesAreTheWebExceptions)
{
    // Names match exactly and in both directions; a lower-case form or an unlisted name like
    // AbortError gives nullopt.
    const std::pair<Failure, const char *> names[] = {
        {Failure::notAllowed, "NotAllowedError"}, {Failure::invalidState, "InvalidStateError"},
        {Failure::security, "SecurityError"},     {Failure::notSupported, "NotSupportedError"},
        {Failure::type, "TypeError"},
    };
    for (const auto &[failure, name] : names) {
        EXPECT_EQ(failureName(failure), QLatin1String(name));
        EXPECT_EQ(failureFromName(QLatin1String(name)), failure);
    }
    EXPECT_FALSE(failureFromName(QStringLiteral("notallowederror")).has_value());
    EXPECT_FALSE(failureFromName(QStringLiteral("AbortError")).has_value());
    // Only code 1006 gives invalidState; every other code tried, including 0 and -1, gives
    // notAllowed.
    EXPECT_EQ(failureFromAuthorizationCode(1006), Failure::invalidState);
    for (const qint64 code : {1001, 1004, 1005, 0, -1})
        EXPECT_EQ(failureFromAuthorizationCode(code), Failure::notAllowed) << code;
}

TEST(PasskeyRequest, ReadsACreateMessage)
{
    QJsonObject options = createOptions();
    options.insert(QStringLiteral("timeout"), 120000);
    options.insert(QStringLiteral("pubKeyCredParams"),
                   QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("public-key")},
                                          {QStringLiteral("alg"), -8}},
                              QJsonObject{{QStringLiteral("type"), QStringLiteral("public-key")},
                                          {QStringLiteral("alg"), -7}},
                              QJsonObject{{QStringLiteral("type"), QStringLiteral("other")},
                                          {QStringLiteral("alg"), -257}}});
    options.insert(QStringLiteral("excludeCredentials"),
                   QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("public-key")},
                                          {QStringLiteral("id"), Base64URL::encode("old")},
                                          {QStringLiteral("transports"),
                                           QJsonArray{QStringLiteral("usb"), QStringLiteral("nfc")}}}});
    options.insert(QStringLiteral("allowCredentials"),
                   QJsonArray{QJsonObject{{QStringLiteral("id"), Base64URL::encode("ignored")}}});
    options.insert(QStringLiteral("authenticatorSelection"),
                   QJsonObject{{QStringLiteral("residentKey"), QStringLiteral("preferred")},
                               {QStringLiteral("requireResidentKey"), true},
                               {QStringLiteral("userVerification"), QStringLiteral("required")},
                               {QStringLiteral("authenticatorAttachment"), QStringLiteral("cross-platform")}});
    options.insert(QStringLiteral("attestation"), QStringLiteral("direct"));
    options.insert(QStringLiteral("userVerification"), QStringLiteral("discouraged"));
    options.insert(QStringLiteral("unknown"), QJsonArray{1, 2});

    // 120000 ms becomes a timeout of 120 s. Algorithms keep the order of public-key params and
    // skip the one of type "other". For create, excludeCredentials is read and allowCredentials
    // ignored. userVerification from authenticatorSelection wins over the top-level one. An
    // explicit residentKey wins over requireResidentKey. The unknown key is ignored.
    const Request request = readOrFail(message(QStringLiteral("create"), options));
    Request expected;
    expected.kind = Request::Kind::create;
    expected.origin = origin;
    expected.rpId = QStringLiteral("example.com");
    expected.challenge = "challenge";
    expected.timeout = 120;
    expected.userId = "user-1";
    expected.userName = QStringLiteral("ada");
    expected.userDisplayName = QStringLiteral("Ada");
    expected.algorithms = {-8, -7};
    expected.credentials = {{"old", {QStringLiteral("usb"), QStringLiteral("nfc")}}};
    expected.userVerification = QStringLiteral("required");
    expected.residentKey = QStringLiteral("preferred");
    expected.attestation = QStringLiteral("direct");
    expected.attachment = QStringLiteral("cross-platform");
    EXPECT_EQ(request, expected);
}

TEST(PasskeyRequest, FillsDefaults)
{
    // A get with only a challenge gets rpId from the origin host, 300 s, "preferred", "none" and
    // empty lists.
    const Request get = readOrFail(message(QStringLiteral("get"), getOptions()));
    EXPECT_EQ(get.kind, Request::Kind::get);
    EXPECT_EQ(get.rpId, QStringLiteral("login.example.com"));
    EXPECT_EQ(get.timeout, 300);
    EXPECT_EQ(get.userVerification, QStringLiteral("preferred"));
    EXPECT_EQ(get.attestation, QStringLiteral("none"));
    EXPECT_TRUE(get.credentials.isEmpty() && get.algorithms.isEmpty() && get.residentKey.isEmpty());
    EXPECT_EQ(get.extensions, Extensions());

    QJsonObject options = createOptions();
    options.insert(QStringLiteral("rp"), QJsonObject{{QStringLiteral("name"), QStringLiteral("x")}});
    // An empty pubKeyCredParams gives the default list {-7, -257}, and an rp without id falls back
    // to the origin host.
    options.insert(QStringLiteral("pubKeyCredParams"), QJsonArray());
    const Request create = readOrFail(message(QStringLiteral("create"), options));
    EXPECT_EQ(create.rpId, QStringLiteral("login.example.com"));
    EXPECT_EQ(create.algorithms, (QList<qint64>{-7, -257}));
    EXPECT_TRUE(create.residentKey.isEmpty() && create.attachment.isEmpty());
    EXPECT_EQ(create.attestation, QStringLiteral("none"));
}

TEST(PasskeyRequest, ClampsTheTimeout)
{
    // The timeout is clamped to 30 to 600 s: 10000 ms gives 30 and 3600000 ms gives 600. Zero and
    // negative values give 30, 45500 ms keeps its fraction as 45.5, and null gives the default
    // 300.
    const std::pair<QJsonValue, double> cases[] = {
        {10000, 30}, {120000, 120}, {3600000, 600}, {0, 30}, {-5000, 30}, {45500, 45.5},
        {QJsonValue(QJsonValue::Null), 300},
    };
    for (const auto &[milliseconds, seconds] : cases) {
        const Request request = readOrFail(
            message(QStringLiteral("get"), with(getOptions(), QStringLiteral("timeout"), milliseconds)));
        EXPECT_EQ(request.timeout, seconds) << milliseconds.toDouble();
    }
}

TEST(PasskeyRequest, NamesTheFailureOfEachBadMessage)
{
    const QJsonObject create = createOptions();
    const QJsonObject get = getOptions();
    const QJsonObject user = create.value(QStringLiteral("user")).toObject();
    const QString longId = Base64URL::encode(QByteArray(65, 'u'));
    // Most bad messages give TypeError. A foreign origin gives SecurityError and is checked before
    // a missing user. A create with no public-key -7 parameter gives NotSupportedError.
    const struct
    {
        const char *name;
        QByteArray bytes;
        Failure failure;
    } cases[] = {
        {"not JSON", "{", Failure::type},
        {"an array", "[]", Failure::type},
        {"too large", QByteArray(Request::maxMessageSize + 1, ' '), Failure::type},
        {"no kind", QJsonDocument(QJsonObject{{QStringLiteral("origin"), origin},
                                              {QStringLiteral("options"), get}}).toJson(),
         Failure::type},
        {"null options", QJsonDocument(QJsonObject{{QStringLiteral("kind"), QStringLiteral("get")},
                                                   {QStringLiteral("origin"), origin},
                                                   {QStringLiteral("options"), QJsonValue::Null}}).toJson(),
         Failure::type},
        {"kind in capitals", message(QStringLiteral("Create"), create), Failure::type},
        {"kind unknown", message(QStringLiteral("delete"), get), Failure::type},
        {"origin without host", message(QStringLiteral("get"), get, QStringLiteral("example.com")),
         Failure::type},
        {"origin unparsable", message(QStringLiteral("get"), get, QStringLiteral("https://exa mple.com")),
         Failure::type},
        {"no challenge", message(QStringLiteral("get"), QJsonObject()), Failure::type},
        {"empty challenge", message(QStringLiteral("get"), with(get, QStringLiteral("challenge"), QString())),
         Failure::type},
        {"challenge with +", message(QStringLiteral("get"), with(get, QStringLiteral("challenge"), QStringLiteral("ab+d"))),
         Failure::type},
        {"challenge with /", message(QStringLiteral("get"), with(get, QStringLiteral("challenge"), QStringLiteral("ab/d"))),
         Failure::type},
        {"challenge with ===", message(QStringLiteral("get"), with(get, QStringLiteral("challenge"), QStringLiteral("YQ==="))),
         Failure::type},
        {"timeout as text", message(QStringLiteral("get"), with(get, QStringLiteral("timeout"), QStringLiteral("60000"))),
         Failure::type},
        {"rpId as number", message(QStringLiteral("get"), with(get, QStringLiteral("rpId"), 5)), Failure::type},
        {"fractional alg", message(QStringLiteral("create"), with(create, QStringLiteral("pubKeyCredParams"),
            QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("public-key")}, {QStringLiteral("alg"), -7.5}}})),
         Failure::type},
        {"param without type", message(QStringLiteral("create"), with(create, QStringLiteral("pubKeyCredParams"),
            QJsonArray{QJsonObject{{QStringLiteral("alg"), -7}}})),
         Failure::type},
        {"descriptor without id", message(QStringLiteral("get"), with(get, QStringLiteral("allowCredentials"),
            QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("public-key")}}})),
         Failure::type},
        {"wrong type in the other kind's list", message(QStringLiteral("get"), with(get, QStringLiteral("excludeCredentials"),
            QJsonArray{QJsonObject{{QStringLiteral("id"), 7}}})),
         Failure::type},
        {"transport not text", message(QStringLiteral("get"), with(get, QStringLiteral("allowCredentials"),
            QJsonArray{QJsonObject{{QStringLiteral("id"), challenge}, {QStringLiteral("transports"), QJsonArray{1}}}})),
         Failure::type},
        {"salts without first", message(QStringLiteral("get"), with(get, QStringLiteral("extensions"),
            QJsonObject{{QStringLiteral("prf"), QJsonObject{{QStringLiteral("eval"), QJsonObject{}}}}})),
         Failure::type},
        {"credential name not base64url", message(QStringLiteral("get"), with(get, QStringLiteral("extensions"),
            QJsonObject{{QStringLiteral("prf"), QJsonObject{{QStringLiteral("evalByCredential"),
                QJsonObject{{QStringLiteral("a.b"), QJsonObject{{QStringLiteral("first"), challenge}}}}}}}})),
         Failure::type},
        {"foreign origin", message(QStringLiteral("create"), create, QStringLiteral("https://example.org")),
         Failure::security},
        {"foreign origin before a missing user", message(QStringLiteral("create"),
            with(create, QStringLiteral("user"), QJsonValue::Null), QStringLiteral("https://example.org")),
         Failure::security},
        {"create without rp", message(QStringLiteral("create"),
            with(with(create, QStringLiteral("rp"), QJsonValue::Null), QStringLiteral("rpId"), QStringLiteral("example.com"))),
         Failure::type},
        {"create without user", message(QStringLiteral("create"), with(create, QStringLiteral("user"), QJsonValue::Null)),
         Failure::type},
        {"user without id", message(QStringLiteral("create"), with(create, QStringLiteral("user"), QJsonObject())),
         Failure::type},
        {"empty user id", message(QStringLiteral("create"), with(create, QStringLiteral("user"),
            with(user, QStringLiteral("id"), QString()))),
         Failure::type},
        {"user id of 65 bytes", message(QStringLiteral("create"), with(create, QStringLiteral("user"),
            with(user, QStringLiteral("id"), longId))),
         Failure::type},
        {"only RS256", message(QStringLiteral("create"), with(create, QStringLiteral("pubKeyCredParams"),
            QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("public-key")}, {QStringLiteral("alg"), -257}}})),
         Failure::notSupported},
        {"ES256 of another type", message(QStringLiteral("create"), with(create, QStringLiteral("pubKeyCredParams"),
            QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("secret")}, {QStringLiteral("alg"), -7}}})),
         Failure::notSupported},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failureOf(c.bytes), c.failure) << c.name;
}

TEST(PasskeyRequest, TakesUserIdsUpTo64Bytes)
{
    QJsonObject user = createOptions().value(QStringLiteral("user")).toObject();
    // 64 bytes is the largest user id taken.
    user.insert(QStringLiteral("id"), Base64URL::encode(QByteArray(64, 'u')));
    const Request request = readOrFail(
        message(QStringLiteral("create"), with(createOptions(), QStringLiteral("user"), user)));
    EXPECT_EQ(request.userId, QByteArray(64, 'u'));
    // A padded challenge is taken: "YQ==" decodes to one byte.
    EXPECT_EQ(readOrFail(message(QStringLiteral("get"),
                                 with(getOptions(), QStringLiteral("challenge"), QStringLiteral("YQ=="))))
                  .challenge,
              QByteArray("a"));
}

TEST(PasskeyRequest, ChoosesTheRelyingPartyByKind)
{
    QJsonObject get = getOptions();
    get.insert(QStringLiteral("rp"), QJsonObject{{QStringLiteral("id"), QStringLiteral("login.example.com")}});
    get.insert(QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), challenge}});
    get.insert(QStringLiteral("excludeCredentials"), QJsonArray{QJsonObject{{QStringLiteral("id"), challenge}}});
    // A get ignores rp, user and excludeCredentials, and its default rpId is the whole origin
    // host, not its registrable domain.
    EXPECT_EQ(readOrFail(message(QStringLiteral("get"), get, QStringLiteral("https://a.login.example.com"))).rpId,
              QStringLiteral("a.login.example.com"));
    get.insert(QStringLiteral("rpId"), QStringLiteral("example.com"));
    const Request request = readOrFail(message(QStringLiteral("get"), get));
    EXPECT_EQ(request.rpId, QStringLiteral("example.com"));
    // A get reads only allowCredentials, so the exclude list adds nothing.
    EXPECT_TRUE(request.credentials.isEmpty());
}

TEST(PasskeyRequest, ReadsResidentKeyAndUserVerification)
{
    const auto selection = [](const QJsonObject &value) {
        return readOrFail(message(QStringLiteral("create"),
                                  with(createOptions(), QStringLiteral("authenticatorSelection"), value)));
    };
    // requireResidentKey true gives "required" when residentKey is absent, and false leaves it
    // empty.
    EXPECT_EQ(selection({{QStringLiteral("requireResidentKey"), true}}).residentKey, QStringLiteral("required"));
    EXPECT_EQ(selection({{QStringLiteral("requireResidentKey"), false}}).residentKey, QString());
    EXPECT_EQ(selection({{QStringLiteral("requireResidentKey"), true},
                         {QStringLiteral("residentKey"), QStringLiteral("discouraged")}})
                  .residentKey,
              QStringLiteral("discouraged"));
    // authenticatorAttachment is taken as given, even an unknown value.
    EXPECT_EQ(selection({{QStringLiteral("authenticatorAttachment"), QStringLiteral("anything")}}).attachment,
              QStringLiteral("anything"));

    QJsonObject get = getOptions();
    get.insert(QStringLiteral("userVerification"), QStringLiteral("discouraged"));
    EXPECT_EQ(readOrFail(message(QStringLiteral("get"), get)).userVerification, QStringLiteral("discouraged"));
    get.insert(QStringLiteral("authenticatorSelection"),
               QJsonObject{{QStringLiteral("userVerification"), QStringLiteral("required")}});
    // authenticatorSelection's userVerification also wins for a get.
    EXPECT_EQ(readOrFail(message(QStringLiteral("get"), get)).userVerification, QStringLiteral("required"));
}

TEST(PasskeyRequest, ReadsExtensions)
{
    const QJsonObject salts{{QStringLiteral("first"), Base64URL::encode("one")},
                            {QStringLiteral("second"), Base64URL::encode("two")}};
    const QJsonObject extensions{
        {QStringLiteral("credProps"), true},
        {QStringLiteral("largeBlob"), QJsonObject{{QStringLiteral("support"), QStringLiteral("Required")},
                                                  {QStringLiteral("read"), true},
                                                  {QStringLiteral("write"), Base64URL::encode("blob")}}},
        {QStringLiteral("prf"),
         QJsonObject{{QStringLiteral("eval"), QJsonObject{{QStringLiteral("first"), Base64URL::encode("e")}}},
                     {QStringLiteral("evalByCredential"),
                      QJsonObject{{Base64URL::encode("cred"), salts}, {QStringLiteral("Y3JlZA=="), salts}}}}},
    };
    // credProps and largeBlob are read as given, with "Required" keeping its capital. eval has no
    // second salt, so second is nullopt. The expected map has one entry, so the two
    // evalByCredential keys give one credential.
    const Request request =
        readOrFail(message(QStringLiteral("get"), with(getOptions(), QStringLiteral("extensions"), extensions)));
    Extensions expected;
    expected.credProps = true;
    expected.largeBlob = LargeBlob{QStringLiteral("Required"), true, QByteArray("blob")};
    expected.prf = PRF{Salts{"e", std::nullopt}, {{"cred", Salts{"one", QByteArray("two")}}}};
    EXPECT_EQ(request.extensions, expected);

    const Request plain = readOrFail(message(
        QStringLiteral("get"),
        with(getOptions(), QStringLiteral("extensions"),
             QJsonObject{{QStringLiteral("credProps"), false},
                         {QStringLiteral("largeBlob"), QJsonObject{}},
                         {QStringLiteral("prf"), QJsonObject{}}})));
    // Empty largeBlob and prf objects read as their defaults, the same as leaving them out.
    EXPECT_FALSE(plain.extensions.credProps);
    EXPECT_EQ(plain.extensions.largeBlob, LargeBlob());
    EXPECT_EQ(plain.extensions.prf, PRF());
}

TEST(PasskeyRequest, KeepsOriginsToTheirOwnSite)
{
    // The origin must be https. Its host must equal rpId or lie under it at a dot, in any letter
    // case. rpId must be a lower-case ASCII domain that is not a public suffix and not an IP
    // address, and a trailing dot on the host is refused.
    const struct
    {
        const char *rpId;
        const char *origin;
        bool allowed;
    } cases[] = {
        {"example.com", "https://example.com", true},
        {"example.com", "https://login.example.com", true},
        {"example.com", "https://login.example.com:8443", true},
        {"example.com", "HTTPS://Login.Example.COM", true},
        {"example.co.uk", "https://www.example.co.uk", true},
        {"xn--bcher-kva.example", "https://www.bücher.example", true},
        {"xn--bcher-kva.example", "https://xn--bcher-kva.example", true},
        {"login.example.com", "https://example.com", false},
        {"example.com", "https://badexample.com", false},
        {"example.com", "http://example.com", false},
        {"example.com", "wss://example.com", false},
        {"Example.com", "https://example.com", false},
        {"com", "https://example.com", false},
        {"co.uk", "https://example.co.uk", false},
        {"github.io", "https://me.github.io", false},
        {"bücher.example", "https://bücher.example", false},
        {"1.2.3.4", "https://1.2.3.4", false},
        {"3.4", "https://1.2.3.4", false},
        {"example.com", "https://[::1]", false},
        {"example.com", "https://example.com.", false},
        {"example.com", "https://", false},
        {"example.com", "example.com", false},
        {"localhost", "https://localhost", false},
        {"localhost", "http://localhost:8080", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(mayUse(QString::fromUtf8(c.rpId), QString::fromUtf8(c.origin), false), c.allowed)
            << c.rpId << " for " << c.origin;
    }
    // allowLocalhost lets localhost use http or https, but no other scheme and no other rpId.
    EXPECT_TRUE(mayUse(QStringLiteral("localhost"), QStringLiteral("http://localhost:8080"), true));
    EXPECT_TRUE(mayUse(QStringLiteral("localhost"), QStringLiteral("https://localhost"), true));
    EXPECT_FALSE(mayUse(QStringLiteral("localhost"), QStringLiteral("ftp://localhost"), true));
    EXPECT_FALSE(mayUse(QStringLiteral("example.com"), QStringLiteral("https://localhost"), true));

    // read runs the same check against the default rpId, so an IP host, in dotted or hex form,
    // gives SecurityError.
    EXPECT_EQ(failureOf(message(QStringLiteral("get"), getOptions(), QStringLiteral("http://localhost")), true),
              std::nullopt);
    EXPECT_EQ(failureOf(message(QStringLiteral("get"), getOptions(), QStringLiteral("http://localhost"))),
              Failure::security);
    EXPECT_EQ(failureOf(message(QStringLiteral("get"), getOptions(), QStringLiteral("https://192.168.1.1"))),
              Failure::security);
    EXPECT_EQ(failureOf(message(QStringLiteral("get"), getOptions(), QStringLiteral("https://0x7f.1"))),
              Failure::security);
}

TEST(PasskeyRequest, KeepsIdentifiersOutOfTheHostsOwnPublicSuffix)
{
    // Under a wildcard rule a host's public suffix has more labels than any
    // listed rule: a name above the host's registrable domain stays refused.
    const struct
    {
        const char *rpId;
        const char *origin;
        bool allowed;
    } cases[] = {
        {"amazonaws.com", "https://ec2-1-2-3-4.compute-1.amazonaws.com", false},
        {"compute-1.amazonaws.com", "https://ec2-1-2-3-4.compute-1.amazonaws.com", false},
        {"ec2-1-2-3-4.compute-1.amazonaws.com", "https://ec2-1-2-3-4.compute-1.amazonaws.com", false},
        {"www.ec2-1-2-3-4.compute-1.amazonaws.com", "https://www.ec2-1-2-3-4.compute-1.amazonaws.com", true},
        {"kobe.jp", "https://a.foo.kobe.jp", false},
        {"foo.kobe.jp", "https://a.foo.kobe.jp", false},
        {"a.foo.kobe.jp", "https://a.foo.kobe.jp", true},
        {"a.foo.kobe.jp", "https://login.a.foo.kobe.jp", true},
        // An exception is registrable; its parent is then the public suffix.
        {"city.kobe.jp", "https://city.kobe.jp", true},
        {"city.kobe.jp", "https://www.city.kobe.jp", true},
        {"kobe.jp", "https://city.kobe.jp", false},
        {"kobe.jp", "https://kobe.jp", true},
        {"www.ck", "https://login.www.ck", true},
        {"ck", "https://www.ck", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(mayUse(QString::fromUtf8(c.rpId), QString::fromUtf8(c.origin), false), c.allowed)
            << c.rpId << " for " << c.origin;
    }

    // Every wildcard rule of the shipped list.
    const PublicSuffixList *list = PublicSuffixList::shared();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->wildcards.isEmpty());
    // Under a wildcard rule for parent, site.parent is itself a public suffix, so
    // login.site.parent is the highest identifier allowed. The inner loop strips one label at a
    // time, checking site.parent, then each name above it while a dot remains; for parent "a.b" it
    // checks site.a.b and a.b, all refused.
    for (const QString &parent : list->wildcards) {
        const QString host = QStringLiteral("login.site.") + parent;
        const QString from = QStringLiteral("https://") + host;
        EXPECT_TRUE(mayUse(host, from, false)) << qPrintable(host);
        for (QString above = QStringLiteral("site.") + parent; above.contains(u'.');
             above = above.mid(above.indexOf(u'.') + 1)) {
            EXPECT_FALSE(mayUse(above, from, false)) << qPrintable(above) << " for " << qPrintable(host);
        }
    }
}

TEST(PasskeyRequest, TellsDomainNames)
{
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("example.com"), true},
        {QStringLiteral("1.2.3.a"), true},
        {QStringLiteral("-a.example"), true},
        {QStringLiteral("xn--bcher-kva.example"), true},
        {QStringLiteral("a"), true},
        {QString(63, u'a') + QStringLiteral(".com"), true},
        {QString(), false},
        {QStringLiteral("a..b"), false},
        {QStringLiteral("example.com."), false},
        {QStringLiteral(".example.com"), false},
        {QStringLiteral("1.2.3.4"), false},
        {QStringLiteral("12"), false},
        {QStringLiteral("-1.+2"), false},
        {QString(64, u'a') + QStringLiteral(".com"), false},
        {QStringLiteral("Example.com"), false},
        {QStringLiteral("ex_ample.com"), false},
        {QStringLiteral("bücher.example"), false},
        {(QString(63, u'a') + u'.').repeated(3) + QString(61, u'a'), true},
        {(QString(63, u'a') + u'.').repeated(3) + QString(62, u'a'), false},
    };
    for (const auto &[name, accepted] : cases)
        EXPECT_EQ(isDomainName(name), accepted) << name.toStdString();
}
