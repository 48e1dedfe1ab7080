/*
 * Turns one JSON passkey message of kind, origin and options into a Request, throwing
 * Passkey::Error on anything it cannot use. Members wraps each JSON object so that null counts as
 * absent and a wrong type throws a type failure. Options reads and type-checks every member of the
 * options through it. Only then does Request::read apply its rules: size, kind, origin, challenge,
 * the relying-party identifier through mayUse, and then the members only create needs.
 * isDomainName and mayUse decide whether an origin may speak for an identifier, using the public
 * suffix list to keep identifiers off shared suffixes.
 */
#include "SiteAppCore/passkeys/PasskeyRequest.h"

#include "SiteAppCore/links/PublicSuffixList.h"
#include "SiteAppCore/passkeys/Base64URL.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace SiteAppCore::Passkey {

namespace {

// The default is a type failure, which is the answer to any malformed message; rule failures pass
// security or notSupported.
[[noreturn]] void refuse(Failure failure = Failure::type)
{
    throw Error(failure);
}

// One JSON object of the message: a null member counts as absent, a member
// of the wrong type makes the whole message unreadable.
class Members
{
public:
    explicit Members(QJsonObject object)
        : m_object(std::move(object))
    {}

    [[nodiscard]] std::optional<QJsonValue> value(const QString &key) const
    {
        const QJsonValue value = m_object.value(key);
        // Null and a missing member are treated alike, so every reader below returns nullopt for
        // both.
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        return value;
    }

    [[nodiscard]] std::optional<QString> text(const QString &key) const
    {
        const std::optional<QJsonValue> found = value(key);
        if (!found)
            return std::nullopt;
        if (!found->isString())
            refuse();
        return found->toString();
    }

    [[nodiscard]] std::optional<bool> boolean(const QString &key) const
    {
        const std::optional<QJsonValue> found = value(key);
        if (!found)
            return std::nullopt;
        if (!found->isBool())
            refuse();
        return found->toBool();
    }

    [[nodiscard]] std::optional<double> number(const QString &key) const
    {
        const std::optional<QJsonValue> found = value(key);
        if (!found)
            return std::nullopt;
        if (!found->isDouble())
            refuse();
        return found->toDouble();
    }

    [[nodiscard]] std::optional<qint64> integer(const QString &key) const
    {
        const std::optional<double> found = number(key);
        if (!found)
            return std::nullopt;
        const QVariant exact = value(key)->toVariant();
        // An integer in the JSON text comes back as a LongLong variant and is taken exactly;
        // otherwise the double must be whole and below 9.2e18 in size, so 3.5 is refused while -7
        // passes.
        if (exact.userType() == QMetaType::LongLong)
            return exact.toLongLong();
        if (std::trunc(*found) != *found || std::fabs(*found) >= 9.2e18)
            refuse();
        return qint64(*found);
    }

    [[nodiscard]] std::optional<QByteArray> bytes(const QString &key) const
    {
        const std::optional<QString> found = text(key);
        if (!found)
            return std::nullopt;
        // Text that is not valid base64url throws a type failure rather than being read as absent.
        std::optional<QByteArray> decoded = Base64URL::decode(*found);
        if (!decoded)
            refuse();
        return decoded;
    }

    [[nodiscard]] std::optional<Members> object(const QString &key) const
    {
        const std::optional<QJsonValue> found = value(key);
        if (!found)
            return std::nullopt;
        if (!found->isObject())
            refuse();
        return Members(found->toObject());
    }

    [[nodiscard]] std::optional<QJsonArray> array(const QString &key) const
    {
        const std::optional<QJsonValue> found = value(key);
        if (!found)
            return std::nullopt;
        if (!found->isArray())
            refuse();
        return found->toArray();
    }

    template<typename T>
    static T required(std::optional<T> value)
    {
        if (!value)
            refuse();
        return std::move(*value);
    }

    [[nodiscard]] const QJsonObject &json() const { return m_object; }

private:
    QJsonObject m_object;
};

Members objectOf(const QJsonValue &value)
{
    if (!value.isObject())
        refuse();
    return Members(value.toObject());
}

QStringList texts(const QJsonArray &array)
{
    QStringList list;
    for (const QJsonValue &value : array) {
        if (!value.isString())
            refuse();
        list.append(value.toString());
    }
    return list;
}

Salts saltsOf(const Members &members)
{
    // "first" is required and "second" may be absent; both must be base64url text.
    return {Members::required(members.bytes(QStringLiteral("first"))),
            members.bytes(QStringLiteral("second"))};
}

QList<Credential> descriptors(const std::optional<QJsonArray> &array)
{
    QList<Credential> list;
    if (!array)
        return list;
    for (const QJsonValue &value : *array) {
        // Each descriptor must be an object with a base64url "id"; transports are optional but
        // must all be strings.
        const Members descriptor = objectOf(value);
        Credential credential;
        credential.id = Members::required(descriptor.bytes(QStringLiteral("id")));
        if (const std::optional<QJsonArray> transports = descriptor.array(QStringLiteral("transports")))
            credential.transports = texts(*transports);
        list.append(credential);
    }
    return list;
}

struct Param
{
    QString type;
    qint64 alg = 0;
};

struct User
{
    QByteArray id;
    QString name;
    QString displayName;
};

struct Selection
{
    std::optional<QString> residentKey;
    bool requireResidentKey = false;
    std::optional<QString> userVerification;
    std::optional<QString> attachment;
};

struct PRFIn
{
    std::optional<Salts> eval;
    QList<std::pair<QString, Salts>> byCredential;
};

struct Ext
{
    bool credProps = false;
    std::optional<LargeBlob> largeBlob;
    std::optional<PRFIn> prf;
};

// The options object, every member read and type-checked before any rule runs.
struct Options
{
    // Every member is optional at this stage; Request::read decides later which ones the kind of
    // request needs.
    std::optional<QByteArray> challenge;
    std::optional<double> timeout;
    std::optional<QString> rpId;
    // Set when an "rp" object exists even without an id, since create requires the object but not
    // its id.
    bool hasRp = false;
    std::optional<QString> rpIdOfRp;
    std::optional<User> user;
    std::optional<QList<Param>> params;
    QList<Credential> exclude;
    QList<Credential> allow;
    // Carries userVerification from authenticatorSelection, which read() prefers over the
    // top-level member.
    std::optional<Selection> selection;
    std::optional<QString> attestation;
    std::optional<QString> userVerification;
    std::optional<Ext> extensions;

    explicit Options(const Members &options)
    {
        challenge = options.bytes(QStringLiteral("challenge"));
        timeout = options.number(QStringLiteral("timeout"));
        rpId = options.text(QStringLiteral("rpId"));
        if (const std::optional<Members> rp = options.object(QStringLiteral("rp"))) {
            hasRp = true;
            rpIdOfRp = rp->text(QStringLiteral("id"));
        }
        if (const std::optional<Members> member = options.object(QStringLiteral("user"))) {
            user = User{Members::required(member->bytes(QStringLiteral("id"))),
                        member->text(QStringLiteral("name")).value_or(QString()),
                        member->text(QStringLiteral("displayName")).value_or(QString())};
        }
        if (const std::optional<QJsonArray> list = options.array(QStringLiteral("pubKeyCredParams"))) {
            params.emplace();
            for (const QJsonValue &value : *list) {
                const Members param = objectOf(value);
                // Each entry needs a string type and an integer alg, so an entry missing either
                // rejects the whole message.
                params->append({Members::required(param.text(QStringLiteral("type"))),
                                Members::required(param.integer(QStringLiteral("alg")))});
            }
        }
        exclude = descriptors(options.array(QStringLiteral("excludeCredentials")));
        allow = descriptors(options.array(QStringLiteral("allowCredentials")));
        if (const std::optional<Members> member = options.object(QStringLiteral("authenticatorSelection"))) {
            selection = Selection{member->text(QStringLiteral("residentKey")),
                                  member->boolean(QStringLiteral("requireResidentKey")).value_or(false),
                                  member->text(QStringLiteral("userVerification")),
                                  member->text(QStringLiteral("authenticatorAttachment"))};
        }
        attestation = options.text(QStringLiteral("attestation"));
        userVerification = options.text(QStringLiteral("userVerification"));
        if (const std::optional<Members> member = options.object(QStringLiteral("extensions")))
            extensions = readExtensions(*member);
    }

    static Ext readExtensions(const Members &members)
    {
        Ext ext;
        ext.credProps = members.boolean(QStringLiteral("credProps")).value_or(false);
        if (const std::optional<Members> blob = members.object(QStringLiteral("largeBlob"))) {
            ext.largeBlob = LargeBlob{blob->text(QStringLiteral("support")),
                                      blob->boolean(QStringLiteral("read")).value_or(false),
                                      blob->bytes(QStringLiteral("write"))};
        }
        if (const std::optional<Members> prf = members.object(QStringLiteral("prf"))) {
            PRFIn in;
            if (const std::optional<Members> eval = prf->object(QStringLiteral("eval")))
                in.eval = saltsOf(*eval);
            if (const std::optional<Members> each = prf->object(QStringLiteral("evalByCredential"))) {
                // Each key names a credential in base64url; the names are decoded only in
                // Request::read, while each value must hold salts at once.
                for (auto it = each->json().begin(); it != each->json().end(); ++it)
                    in.byCredential.append({it.key(), saltsOf(objectOf(it.value()))});
            }
            ext.prf = in;
        }
        return ext;
    }
};

struct OriginParts
{
    QString scheme;
    QString host;
};

// Scheme and host as the origin's URL gives them, both lower-cased.
std::optional<OriginParts> originParts(const QString &origin)
{
    // A relative or malformed origin fails here; a valid URL without a host yields an empty host,
    // which the callers reject.
    const QUrl url(origin, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return OriginParts{url.scheme().toLower(), url.host(QUrl::FullyEncoded).toLower()};
}

bool isInteger(QStringView label)
{
    QStringView digits = label;
    // One leading sign is allowed, so "+12" and "-3" count as integers, while "1e3" and "0x1" do
    // not.
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.mid(1);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        })) {
        return false;
    }
    bool ok = false;
    (void)label.toLongLong(&ok, 10);
    return ok;
}

double timeoutSeconds(const std::optional<double> &milliseconds)
{
    // The page's milliseconds become seconds, at least 30 and at most 600; 10000 gives 30, 90000
    // gives 90, 900000 gives 600, and no timeout gives 300.
    const double seconds = milliseconds ? std::max(*milliseconds / 1000.0, 30.0) : 300.0;
    return std::min(seconds, 600.0);
}

QList<qint64> algorithmsOf(const std::optional<QList<Param>> &params)
{
    // A missing or empty list gives the two defaults; a list with no "public-key" entries gives an
    // empty list, which read() then refuses.
    if (!params || params->isEmpty())
        return {-7, -257};
    QList<qint64> algorithms;
    for (const Param &param : *params) {
        if (param.type == u"public-key")
            algorithms.append(param.alg);
    }
    return algorithms;
}

} // namespace

QJsonObject Salts::toJson() const
{
    QJsonObject object{{QStringLiteral("first"), Base64URL::encode(first)}};
    if (second)
        object.insert(QStringLiteral("second"), Base64URL::encode(*second));
    return object;
}

std::optional<Salts> Salts::fromJson(const QJsonValue &value)
{
    try {
        // The readers throw on bad input, so the failure is caught here and becomes an absent
        // result.
        return saltsOf(objectOf(value));
    } catch (const Error &) {
        return std::nullopt;
    }
}

QString kindName(Request::Kind kind)
{
    return kind == Request::Kind::create ? QStringLiteral("create") : QStringLiteral("get");
}

bool isDomainName(const QString &text)
{
    // Names longer than 253 characters, or with a label longer than 63, are not domain names.
    if (text.isEmpty() || text.size() > 253)
        return false;
    const QStringList labels = text.split(u'.');
    const bool allNumbers = std::all_of(labels.begin(), labels.end(), [](const QString &label) {
        return isInteger(label);
    });
    if (allNumbers)
        return false;
    return std::all_of(labels.begin(), labels.end(), [](const QString &label) {
        return !label.isEmpty() && label.size() <= 63
            && std::all_of(label.begin(), label.end(), [](QChar c) {
                   // Only lower-case letters, digits and hyphens pass, so "Example.com" fails;
                   // originParts lower-cases hosts, but rpId is compared as given.
                   return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
               });
    });
}

bool mayUse(const QString &rpId, const QString &origin, bool allowLocalhost)
{
    const std::optional<OriginParts> parts = originParts(origin);
    if (!parts || parts->scheme.isEmpty() || parts->host.isEmpty())
        return false;
    if (!isDomainName(rpId))
        return false;
    // Localhost is accepted only when the caller allows it, with the same identifier and over http
    // or https.
    if (parts->host == u"localhost") {
        return allowLocalhost && rpId == u"localhost"
            && (parts->scheme == u"http" || parts->scheme == u"https");
    }
    if (parts->scheme != u"https" || !isDomainName(parts->host))
        return false;
    // The host must equal the identifier or end in a dot and then the identifier, so
    // "login.example.com" passes for "example.com" while "badexample.com" does not.
    if (parts->host != rpId && !parts->host.endsWith(u'.' + rpId))
        return false;
    // An identifier that is itself a public suffix would cover unrelated sites and is refused.
    if (isPublicSuffix(rpId))
        return false;
    // The identifier must also take in the host's registrable domain: under a
    // wildcard rule the host's public suffix is longer than any listed rule,
    // and a name within it would speak for every site that shares it.
    const QString site = registrableDomain(parts->host);
    return rpId == site || rpId.endsWith(u'.' + site);
}

Request Request::read(const QByteArray &message, bool allowLocalhost)
{
    // The size is checked before parsing, so a large message is never parsed.
    if (message.size() > maxMessageSize)
        refuse();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(message, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        refuse();
    const Members top(document.object());
    const QString kindText = Members::required(top.text(QStringLiteral("kind")));
    const QString origin = Members::required(top.text(QStringLiteral("origin")));
    // Options are read whole here, so a type error anywhere in them wins over a wrong kind or a
    // bad origin checked below.
    const Options options(Members::required(top.object(QStringLiteral("options"))));

    if (kindText != u"create" && kindText != u"get")
        refuse();
    const Kind kind = kindText == u"create" ? Kind::create : Kind::get;
    const std::optional<OriginParts> parts = originParts(origin);
    if (!parts || parts->host.isEmpty())
        refuse();
    if (!options.challenge || options.challenge->isEmpty())
        refuse();

    Request request;
    request.kind = kind;
    request.origin = origin;
    // Create takes the identifier from rp.id and get from rpId; when it is absent, the origin's
    // lower-cased host stands in.
    request.rpId = (kind == Kind::create ? options.rpIdOfRp : options.rpId).value_or(parts->host);
    request.challenge = *options.challenge;
    request.timeout = timeoutSeconds(options.timeout);
    // An identifier the origin may not speak for is a security failure, not a type failure.
    if (!mayUse(request.rpId, origin, allowLocalhost))
        refuse(Failure::security);

    // Create carries the credentials to exclude and get those to allow, in the same field.
    request.credentials = kind == Kind::create ? options.exclude : options.allow;
    if (options.selection && options.selection->userVerification)
        request.userVerification = *options.selection->userVerification;
    else if (options.userVerification)
        request.userVerification = *options.userVerification;
    if (options.extensions) {
        request.extensions.credProps = options.extensions->credProps;
        request.extensions.largeBlob = options.extensions->largeBlob;
        if (const std::optional<PRFIn> &in = options.extensions->prf) {
            PRF prf{in->eval, {}};
            for (const auto &[name, salts] : in->byCredential) {
                const std::optional<QByteArray> id = Base64URL::decode(name);
                // The credential names of evalByCredential must decode as base64url, and decoded
                // ids are the map keys.
                if (!id)
                    refuse();
                prf.byCredential.insert(*id, salts);
            }
            request.extensions.prf = prf;
        }
    }
    // Get needs nothing past this point; the rp, user and algorithm rules below apply to create
    // alone.
    if (kind == Kind::get)
        return request;

    if (!options.hasRp || !options.user)
        refuse();
    // The user id must hold 1 to 64 bytes.
    if (options.user->id.isEmpty() || options.user->id.size() > 64)
        refuse();
    request.userId = options.user->id;
    request.userName = options.user->name;
    request.userDisplayName = options.user->displayName;
    request.algorithms = algorithmsOf(options.params);
    // The request must offer the algorithm -7, and a list without it is notSupported rather than a
    // type failure.
    if (!request.algorithms.contains(-7))
        refuse(Failure::notSupported);
    if (options.selection) {
        // An explicit residentKey wins; otherwise a true requireResidentKey means "required", and
        // neither leaves the field as it is.
        if (options.selection->residentKey)
            request.residentKey = *options.selection->residentKey;
        else if (options.selection->requireResidentKey)
            request.residentKey = QStringLiteral("required");
        request.attachment = options.selection->attachment.value_or(QString());
    }
    // No attestation means "none"; the text is not checked against a set of values.
    request.attestation = options.attestation.value_or(QStringLiteral("none"));
    return request;
}

} // namespace SiteAppCore::Passkey
