/*
 * Connects a made app's pages to its password filling. The page script reports up to 500 input
 * fields on load and on each focus. scan decodes that report, detect assigns user, current and new
 * roles per form, and scanAnswer sends them back keyed by position. When the page asks to fill,
 * ask decodes the kind and the new-password limits, and mayFill decides whether a login may go to
 * that frame's origin at all.
 */
#include "SiteAppCore/webcontent/PasswordPage.h"

#include "SiteAppCore/links/LinkRules.h"
#include "SiteAppCore/links/PublicSuffixList.h"
#include "SiteAppCore/webcontent/PageScript.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace SiteAppCore {

namespace {

// Each scan is numbered, and an answer older than the last applied one is dropped, so a slow reply
// can't overwrite newer roles. Role keys must be the exact decimal index of a found input. A fill
// uses the starting field's form: new if any new field exists, else current if any password field,
// else user. The user name is not filled for new, and the password goes into every new field, or
// every password field for current. Only trusted autofill request events count.
const char *const scriptBody = R"js(
var inputs = [];
var roles = new Map();
var scans = 0;
var applied = 0;

function isVisible(input) {
    if (input.type === 'hidden' || input.getClientRects().length === 0)
        return false;
    var style = window.getComputedStyle(input);
    return style.visibility !== 'hidden' && style.visibility !== 'collapse' && style.opacity !== '0';
}

function record(input) {
    return {
        type: String(input.type || '').toLowerCase() || 'text',
        autocomplete: input.getAttribute('autocomplete') || '',
        name: String(input.name || ''),
        id: String(input.id || ''),
        form: input.form ? Array.prototype.indexOf.call(document.forms, input.form) : -1,
        visible: isVisible(input),
        maxLength: input.maxLength,
        minLength: input.minLength,
        rules: input.getAttribute('passwordrules') || ''
    };
}

function setButton(input, kind) {
    if (typeof input.setAutofillButtonType === 'function')
        input.setAutofillButtonType(kind);
}

function scan(start) {
    var number = ++scans;
    var found = Array.prototype.slice.call(document.getElementsByTagName('input'), 0, 500);
    post({fields: found.map(record), start: start}).then(function (answer) {
        if (number < applied || !answer || typeof answer !== 'object')
            return;
        applied = number;
        inputs = found;
        roles = new Map();
        var given = answer.roles && typeof answer.roles === 'object' ? answer.roles : {};
        Object.keys(given).forEach(function (key) {
            var role = given[key];
            var input = found[Number(key)];
            if (input && String(Number(key)) === key && (role === 'user' || role === 'current' || role === 'new'))
                roles.set(input, role);
        });
        found.forEach(function (input) {
            var role = roles.get(input);
            setButton(input, role === 'new' ? 'strong-password' : role ? 'credentials' : 'none');
        });
        if (answer.auto === true)
            ask(null);
    }, function () {});
}

function lengthOf(input, name) {
    var value = input ? input[name] : -1;
    return typeof value === 'number' && value > 0 ? value : -1;
}

function setValue(input, value) {
    if (!input.isConnected)
        return;
    input.value = value;
    if (typeof input.setAutofilled === 'function')
        input.setAutofilled(true);
    input.dispatchEvent(new Event('input', {bubbles: true}));
    input.dispatchEvent(new Event('change', {bubbles: true}));
}

function ask(field) {
    var start = field && roles.has(field) ? field : null;
    for (var i = 0; !start && i < inputs.length; i++) {
        if (roles.has(inputs[i]))
            start = inputs[i];
    }
    if (!start)
        return false;
    var group = inputs.filter(function (input) { return roles.has(input) && input.form === start.form; });
    var user = group.filter(function (input) { return roles.get(input) === 'user'; })[0] || null;
    var passwords = group.filter(function (input) { return roles.get(input) !== 'user'; });
    var fresh = passwords.filter(function (input) { return roles.get(input) === 'new'; });
    var kind = fresh.length ? 'new' : passwords.length ? 'current' : 'user';
    var first = fresh[0] || null;
    post({
        ask: kind,
        rules: first ? first.getAttribute('passwordrules') || '' : '',
        minLength: lengthOf(first, 'minLength'),
        maxLength: lengthOf(first, 'maxLength')
    }).then(function (answer) {
        if (!answer || typeof answer !== 'object')
            return;
        if (typeof answer.user === 'string' && answer.user !== '' && user && kind !== 'new')
            setValue(user, answer.user);
        if (typeof answer.password === 'string' && answer.password !== '') {
            (kind === 'new' ? fresh : passwords).forEach(function (input) { setValue(input, answer.password); });
        }
    }, function () {});
    return true;
}

document.addEventListener('focus', function (event) {
    if (event.target instanceof HTMLInputElement)
        scan(false);
}, true);

document.addEventListener('webkitautofillrequest', function (event) {
    if (event.isTrusted && roles.has(event.target))
        ask(event.target);
}, true);

window.tarvockPasswordsAsk = function () {
    var focused = document.activeElement;
    return ask(focused instanceof HTMLInputElement ? focused : null);
};

scan(true);
)js";

bool isTextEntry(const QString &type)
{
    // Only these types can hold a user name; a type the page left empty arrives as text.
    return type == u"text" || type == u"email" || type == u"tel";
}

QStringList tokens(const QString &autocomplete)
{
    // Lower-cased and split on spaces, so 'section-a Username' yields 'section-a' and 'username'.
    return autocomplete.toLower().split(u' ', Qt::SkipEmptyParts);
}

std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Integers only, at most 2,147,483,647 either way; 12.5 or a string gives nothing. The page
    // sends -1 for an unset length or a field outside a form, which passes.
    if (std::trunc(number) != number || std::abs(number) > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint64(number);
}

// Roles within one form's visible fields, given as positions in page order.
void detectGroup(const QList<PasswordPage::Field> &fields, const QList<qsizetype> &group, QMap<qsizetype, PasswordPage::Role> &roles)
{
    using Role = PasswordPage::Role;
    QList<qsizetype> passwords;
    for (const qsizetype at : group) {
        if (fields.at(at).type == u"password")
            passwords.append(at);
    }

    // With no password field, the first text-like field marked username becomes the user field, if
    // any.
    if (passwords.isEmpty()) {
        for (const qsizetype at : group) {
            if (isTextEntry(fields.at(at).type) && tokens(fields.at(at).autocomplete).contains(u"username")) {
                roles.insert(at, Role::user);
                break;
            }
        }
        return;
    }

    // Example: a single password field is current unless marked new-password. Two unmarked ones,
    // as in a sign-up with a confirm box, are both new, and current-password marks the one the
    // user already knows.
    for (const qsizetype at : passwords) {
        const QStringList words = tokens(fields.at(at).autocomplete);
        if (words.contains(u"new-password"))
            roles.insert(at, Role::new_);
        else if (passwords.size() == 1 || words.contains(u"current-password"))
            roles.insert(at, Role::current);
        else
            roles.insert(at, Role::new_);
    }

    // User name candidates are text-like fields that come before the first password field in page
    // order.
    QList<qsizetype> candidates;
    for (const qsizetype at : group) {
        if (at == passwords.first())
            break;
        if (isTextEntry(fields.at(at).type))
            candidates.append(at);
    }
    if (candidates.isEmpty())
        return;
    // The candidate nearest the password that says username or email wins. Example: fields 0
    // marked username, 1 unmarked text, 2 password give field 0 the user role.
    for (qsizetype i = candidates.size() - 1; i >= 0; --i) {
        const QStringList words = tokens(fields.at(candidates.at(i)).autocomplete);
        if (words.contains(u"username") || words.contains(u"email")) {
            roles.insert(candidates.at(i), Role::user);
            return;
        }
    }
    // With no marked candidate, the text-like field nearest before the password is taken.
    roles.insert(candidates.last(), Role::user);
}

} // namespace

QJsonObject PasswordPage::Field::encode() const
{
    // Keys match the script's record, so a Field round-trips through decode.
    return {{QStringLiteral("type"), type},
            {QStringLiteral("autocomplete"), autocomplete},
            {QStringLiteral("name"), name},
            {QStringLiteral("id"), id},
            {QStringLiteral("form"), form},
            {QStringLiteral("visible"), visible},
            {QStringLiteral("maxLength"), maxLength},
            {QStringLiteral("minLength"), minLength},
            {QStringLiteral("rules"), rules}};
}

std::optional<PasswordPage::Field> PasswordPage::Field::decode(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    Field field;
    // Every key must be present with the right type; one missing or mistyped entry rejects the
    // field, and scan then rejects the whole message.
    for (const auto &[key, text] : {std::pair{"type", &field.type}, std::pair{"autocomplete", &field.autocomplete},
                                    std::pair{"name", &field.name}, std::pair{"id", &field.id},
                                    std::pair{"rules", &field.rules}}) {
        const QJsonValue entry = object.value(QLatin1String(key));
        if (!entry.isString())
            return std::nullopt;
        *text = entry.toString();
    }
    for (const auto &[key, number] : {std::pair{"form", &field.form}, std::pair{"maxLength", &field.maxLength},
                                      std::pair{"minLength", &field.minLength}}) {
        const std::optional<qint64> entry = wholeNumber(object.value(QLatin1String(key)));
        if (!entry)
            return std::nullopt;
        *number = *entry;
    }
    const QJsonValue visible = object.value(QStringLiteral("visible"));
    if (!visible.isBool())
        return std::nullopt;
    field.visible = visible.toBool();
    return field;
}

QString PasswordPage::handler()
{
    return QStringLiteral("tarvockPasswords");
}

const QString &PasswordPage::script()
{
    // Built on first use and kept for the program's life, so the returned reference stays valid.
    static const QString text = pageScript(handler(), QString::fromUtf8(scriptBody));
    return text;
}

QMap<qsizetype, PasswordPage::Role> PasswordPage::detect(const QList<Field> &fields)
{
    QMap<qint64, QList<qsizetype>> groups;
    for (qsizetype at = 0; at < fields.size(); ++at) {
        // Hidden fields get no role. Fields are grouped by form index, with -1 for those outside
        // any form, and each group is judged separately. Roles keep positions in the full list,
        // which is what the script's keys index.
        if (fields.at(at).visible)
            groups[fields.at(at).form].append(at);
    }
    QMap<qsizetype, Role> roles;
    for (const QList<qsizetype> &group : std::as_const(groups))
        detectGroup(fields, group, roles);
    return roles;
}

bool PasswordPage::mayFill(const QString &scheme, const QString &host, bool mainFrame,
                           const std::optional<QUrl> &page, const LinkRules &rules, bool signingIn,
                           bool testBuild)
{
    const QString askingScheme = scheme.toLower();
    const QString askingHost = host.toLower();
    // Only a main frame with a known page URL may fill.
    if (!mainFrame || !page)
        return false;
    const QString pageScheme = page->scheme().toLower();
    const QString pageHost = page->host(QUrl::FullyEncoded).toLower();
    if (pageScheme.isEmpty() || pageHost.isEmpty())
        return false;
    // The asking origin must be the page's own, compared lower-cased with the page host fully
    // encoded.
    if (pageScheme != askingScheme || pageHost != askingHost)
        return false;
    // Example: http on localhost counts only in a test build; http anywhere else is refused.
    const bool secure = askingScheme == u"https"
        || (testBuild && askingScheme == u"http" && askingHost == u"localhost");
    if (!secure)
        return false;

    // A login never goes to a public suffix, nor through a kept entry that is
    // one: that would offer it to every site under the suffix. An app whose
    // own home is such a name (localhost, an intranet name) still fills there.
    const QString normal = LinkRules::normalHost(askingHost);
    if (isPublicSuffix(normal) && normal != LinkRules::normalHost(rules.home))
        return false;
    // Kept entries that are public suffixes are dropped before the inside check, so they can't
    // widen it.
    QStringList kept;
    for (const QString &entry : rules.kept) {
        if (!isPublicSuffix(entry))
            kept.append(entry);
    }

    bool underWildcard = false;
    for (const LinkRules::SignInEntry &entry : LinkRules::signIn()) {
        // '*.example.com'.mid(1) is '.example.com', so login.example.com is under the wildcard but
        // example.com is not.
        if (entry.host.startsWith(QStringLiteral("*.")) && normal.endsWith(entry.host.mid(1)))
            underWildcard = true;
    }
    // Hosts inside the app's home or kept entries fill whatever the sign-in state.
    if (LinkRules::isInside(askingHost, rules.home, kept))
        return true;
    if (!LinkRules::isSignIn(*page) && !rules.standIns.contains(LinkRules::normalHost(pageHost)))
        return false;
    // Under a wildcard sign-in entry, filling also needs signingIn.
    return !underWildcard || signingIn;
}

std::optional<PasswordPage::Scan> PasswordPage::scan(const QJsonValue &message)
{
    if (!message.isObject())
        return std::nullopt;
    const QJsonObject object = message.toObject();
    const QJsonValue fields = object.value(QStringLiteral("fields"));
    const QJsonValue start = object.value(QStringLiteral("start"));
    // The field count is checked against fieldLimit before any entry is decoded.
    if (!fields.isArray() || !start.isBool() || fields.toArray().size() > fieldLimit)
        return std::nullopt;
    Scan scan{{}, start.toBool()};
    for (const QJsonValue &entry : fields.toArray()) {
        const std::optional<Field> field = Field::decode(entry);
        if (!field)
            return std::nullopt;
        scan.fields.append(*field);
    }
    return scan;
}

std::optional<PasswordPage::Ask> PasswordPage::ask(const QJsonValue &message)
{
    if (!message.isObject())
        return std::nullopt;
    const QJsonObject object = message.toObject();
    // A non-string ask gives an empty text, which no role matches.
    const std::optional<Role> kind = roleFromRaw(object.value(QStringLiteral("ask")).toString());
    const QJsonValue rules = object.value(QStringLiteral("rules"));
    const std::optional<qint64> minLength = wholeNumber(object.value(QStringLiteral("minLength")));
    const std::optional<qint64> maxLength = wholeNumber(object.value(QStringLiteral("maxLength")));
    // All four parts are required; the lengths are whole numbers, -1 when the page has none.
    if (!kind || !rules.isString() || !minLength || !maxLength)
        return std::nullopt;
    return Ask{*kind, rules.toString(), *minLength, *maxLength};
}

QJsonObject PasswordPage::scanAnswer(const QMap<qsizetype, Role> &roles, bool autoFill)
{
    QJsonObject byPosition;
    // Keys become decimal strings, the form the script checks with String(Number(key)) === key.
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        byPosition.insert(QString::number(it.key()), rawValue(it.value()));
    return {{QStringLiteral("roles"), byPosition}, {QStringLiteral("auto"), autoFill}};
}

QString PasswordPage::rawValue(Role role)
{
    switch (role) {
    case Role::user:
        return QStringLiteral("user");
    case Role::current:
        return QStringLiteral("current");
    case Role::new_:
        // new_ leaves the switch, so a value outside the cases also gives 'new'.
        break;
    }
    return QStringLiteral("new");
}

std::optional<PasswordPage::Role> PasswordPage::roleFromRaw(const QString &raw)
{
    for (const Role role : {Role::user, Role::current, Role::new_}) {
        // Exact match only: 'User' gives no role.
        if (rawValue(role) == raw)
            return role;
    }
    return std::nullopt;
}

} // namespace SiteAppCore
