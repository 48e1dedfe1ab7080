/*
 * Reads and writes an app's settings record as JSON and makes app identifiers. decode requires
 * string id, name and address, and an integer version when one is given. Every other key is read
 * leniently: a missing or wrongly typed value leaves the member's default. encode writes every
 * member back, but writes the optional shortcut and offerPasskeys only when set, so their absence
 * survives a round trip. newID builds identifiers from a site's host plus random characters, in
 * the form isValidID accepts.
 */
#include "SiteAppCore/record/AppSpec.h"

#include "SiteAppCore/JsonText.h"
#include "SiteAppCore/record/SiteAddress.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QVariant>

#include <cmath>
#include <limits>

namespace SiteAppCore {

using namespace Qt::StringLiterals;

namespace {

std::optional<QString> textOf(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// A JSON number with a whole value that fits the range; 7 and 7.0 both count.
std::optional<qint64> integerOf(const QJsonValue &value, qint64 lowest, qint64 highest)
{
    // The variant's type is LongLong only for a whole number held as an integer; a fraction such
    // as 7.5 comes back as Double and is refused.
    if (!value.isDouble())
        return std::nullopt;
    const QVariant variant = value.toVariant();
    if (variant.userType() != QMetaType::LongLong)
        return std::nullopt;
    const qint64 number = variant.toLongLong();
    if (number < lowest || number > highest)
        return std::nullopt;
    return number;
}

std::optional<qint64> integerOf(const QJsonValue &value)
{
    return integerOf(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

std::optional<QStringList> textsOf(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isString())
            return std::nullopt;
        texts.append(element.toString());
    }
    return texts;
}

// Both members must be present and in range. The ranges match the quint16 and quint32 casts below,
// so those casts never truncate; anything else gives nullopt.
std::optional<AppSpec::GlobalKey> globalKeyOf(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto keyCode = integerOf(object.value(u"keyCode"), 0, std::numeric_limits<quint16>::max());
    const auto modifiers = integerOf(object.value(u"carbonModifiers"), 0,
                                     std::numeric_limits<quint32>::max());
    if (!keyCode || !modifiers)
        return std::nullopt;
    return AppSpec::GlobalKey{quint16(*keyCode), quint32(*modifiers)};
}

QJsonArray arrayOf(const QStringList &texts)
{
    return QJsonArray::fromStringList(texts);
}

// The read helpers change the field only when the value has the right type; otherwise the default
// the caller set stays.
void readText(const QJsonObject &object, QStringView key, QString &field)
{
    if (const auto text = textOf(object.value(key)))
        field = *text;
}

void readBool(const QJsonObject &object, QStringView key, bool &field)
{
    const QJsonValue value = object.value(key);
    if (value.isBool())
        field = value.toBool();
}

void readTexts(const QJsonObject &object, QStringView key, QStringList &field)
{
    if (const auto texts = textsOf(object.value(key)))
        field = *texts;
}

// A number outside [lowest, highest] leaves the default, not the nearest bound.
void readBounded(const QJsonObject &object, QStringView key, double lowest, double highest,
                 double &field)
{
    // Example: a width of 300 is below 360, so the default width stays; non-finite numbers are
    // refused too.
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return;
    const double number = value.toDouble();
    if (std::isfinite(number) && number >= lowest && number <= highest)
        field = number;
}

// Keeps ASCII letters and digits and turns every other character, dots included, into '-':
// "my.site" becomes "my-site".
QString mappedHost(const QString &host)
{
    QString mapped;
    mapped.reserve(host.size());
    for (const QChar c : host) {
        const char16_t u = c.unicode();
        const bool keep = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
                          || (u >= u'0' && u <= u'9');
        mapped += keep ? c : QChar(u'-');
    }
    return mapped;
}

// One of 36 characters, drawn from the system's random source; bytes of 252
// and above are drawn again so that every character is equally likely.
QChar randomIdCharacter()
{
    static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    // 256 - 256 % 36 = 252; by modulo, bytes 0 to 251 map onto each of the 36 characters exactly 7
    // times.
    const quint32 limit = 256 - 256 % quint32(alphabet.size());
    for (;;) {
        // Only the low byte of each 32-bit draw is used.
        const quint32 byte = QRandomGenerator::system()->generate() & 0xff;
        if (byte < limit)
            return alphabet.at(byte % alphabet.size());
    }
}

} // namespace

AppSpec::AppSpec(const QString &id, const QString &name, const QString &address)
    : id(id)
    , name(name)
    , address(address)
{}

std::optional<AppSpec> AppSpec::decode(const QJsonObject &object)
{
    // Each required string is looked up only when the one before it was found; any missing or
    // non-string one rejects the record.
    const auto id = textOf(object.value(u"id"));
    const auto name = id ? textOf(object.value(u"name")) : std::nullopt;
    const auto address = name ? textOf(object.value(u"address")) : std::nullopt;
    if (!address)
        return std::nullopt;

    AppSpec spec(*id, *name, *address);
    // A version that is present must be an integer, or the whole record is refused, unlike the
    // lenient members below.
    const QJsonValue version = object.value(u"version");
    if (!version.isUndefined() && !version.isNull()) {
        const auto number = integerOf(version);
        if (!number)
            return std::nullopt;
        spec.version = *number;
    }

    // toString gives an empty text for a non-string, which matches no Home, so a bad livesIn keeps
    // the default.
    if (const auto home = homeFromRaw(object.value(u"livesIn").toString()))
        spec.livesIn = *home;
    readBounded(object, u"width", 360, 10000, spec.width);
    readBounded(object, u"height", 240, 10000, spec.height);
    readBounded(object, u"zoom", 0.1, 10, spec.zoom);
    readText(object, u"userAgent", spec.userAgent);
    readText(object, u"css", spec.css);
    readText(object, u"script", spec.script);
    readBool(object, u"rememberLastPage", spec.rememberLastPage);
    readBool(object, u"privateMode", spec.privateMode);
    readBool(object, u"hideTitleBar", spec.hideTitleBar);
    readBool(object, u"navigationButtons", spec.navigationButtons);
    readTexts(object, u"keptSites", spec.keptSites);
    readBool(object, u"allLinksInside", spec.allLinksInside);
    readText(object, u"downloadsFolder", spec.downloadsFolder);
    readBool(object, u"letterIcon", spec.letterIcon);
    // Assigned directly: a missing or malformed shortcut becomes nullopt instead of keeping an
    // earlier value.
    spec.shortcut = globalKeyOf(object.value(u"shortcut"));
    readBool(object, u"alwaysOnTop", spec.alwaysOnTop);
    readBool(object, u"openAtLogin", spec.openAtLogin);
    readBool(object, u"startHidden", spec.startHidden);
    readBool(object, u"blockAds", spec.blockAds);
    readBool(object, u"showUnreadCount", spec.showUnreadCount);
    readText(object, u"starter", spec.starter);
    // Any qint64 is accepted here, with no range check.
    if (const auto starterVersion = integerOf(object.value(u"starterVersion")))
        spec.starterVersion = *starterVersion;
    readText(object, u"fixAgent", spec.fixAgent);
    readTexts(object, u"fixKeep", spec.fixKeep);
    readTexts(object, u"hide", spec.hide);
    // Only a bool sets it, so an absent value stays distinct from false.
    const QJsonValue offerPasskeys = object.value(u"offerPasskeys");
    if (offerPasskeys.isBool())
        spec.offerPasskeys = offerPasskeys.toBool();
    readBool(object, u"claimLinks", spec.claimLinks);
    readBool(object, u"fillPasswords", spec.fillPasswords);
    return spec;
}

std::optional<AppSpec> AppSpec::fromJson(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // A parse error or a top-level array gives nullopt.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return decode(document.object());
}

QJsonObject AppSpec::encode() const
{
    // Every plain member is written, defaults included.
    QJsonObject object{
        {u"version"_s, version},
        {u"id"_s, id},
        {u"name"_s, name},
        {u"address"_s, address},
        {u"livesIn"_s, rawValue(livesIn)},
        {u"width"_s, width},
        {u"height"_s, height},
        {u"zoom"_s, zoom},
        {u"userAgent"_s, userAgent},
        {u"css"_s, css},
        {u"script"_s, script},
        {u"rememberLastPage"_s, rememberLastPage},
        {u"privateMode"_s, privateMode},
        {u"hideTitleBar"_s, hideTitleBar},
        {u"navigationButtons"_s, navigationButtons},
        {u"keptSites"_s, arrayOf(keptSites)},
        {u"allLinksInside"_s, allLinksInside},
        {u"downloadsFolder"_s, downloadsFolder},
        {u"letterIcon"_s, letterIcon},
        {u"alwaysOnTop"_s, alwaysOnTop},
        {u"openAtLogin"_s, openAtLogin},
        {u"startHidden"_s, startHidden},
        {u"blockAds"_s, blockAds},
        {u"showUnreadCount"_s, showUnreadCount},
        {u"starter"_s, starter},
        {u"starterVersion"_s, starterVersion},
        {u"fixAgent"_s, fixAgent},
        {u"fixKeep"_s, arrayOf(fixKeep)},
        {u"hide"_s, arrayOf(hide)},
        {u"claimLinks"_s, claimLinks},
        {u"fillPasswords"_s, fillPasswords},
    };
    // keyCode and modifiers are written as integers, which integerOf reads back within their
    // ranges.
    if (shortcut) {
        object.insert(u"shortcut", QJsonObject{
                                       {u"keyCode"_s, qint64(shortcut->keyCode)},
                                       {u"carbonModifiers"_s, qint64(shortcut->carbonModifiers)},
                                   });
    }
    // Left out when unset, so decode leaves it unset too.
    if (offerPasskeys)
        object.insert(u"offerPasskeys", *offerPasskeys);
    return object;
}

std::optional<QByteArray> AppSpec::toJson() const
{
    return JsonText::pretty(encode());
}

// Accepts only lowercase ASCII letters, digits and '-', and refuses an empty ID; it sets no length
// limit and no rule on where hyphens go.
bool AppSpec::isValidID(const QString &id)
{
    if (id.isEmpty())
        return false;
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-'))
            return false;
    }
    return true;
}

QString AppSpec::idStem(const QString &address)
{
    const QString fallback = QStringLiteral("site");
    const std::optional<QUrl> url = parseURL(address);
    if (!url)
        return fallback;
    QString host = encodedHost(*url).toLower();
    if (host.startsWith(u"www."))
        host.remove(0, 4);
    const QString stem = mappedHost(host).split(u'-', Qt::SkipEmptyParts).join(u'-');
    if (stem.isEmpty())
        return fallback;
    return stem.left(30);
}

// The stem, a '-', then six random characters, such as "my-site-com-k3x9qa". Each result passes
// isValidID, because after toLower and mapping the stem holds only lowercase letters, digits and
// '-'.
QString AppSpec::newID(const QString &address)
{
    QString id = idStem(address) + u'-';
    for (int i = 0; i < 6; ++i)
        id += randomIdCharacter();
    return id;
}

QList<AppSpec::Home> AppSpec::allHomes()
{
    return {Home::dock, Home::menuBar};
}

// The return after the switch covers a Home value outside the listed cases, giving an empty text.
QString AppSpec::rawValue(Home home)
{
    switch (home) {
    case Home::dock: return QStringLiteral("dock");
    case Home::menuBar: return QStringLiteral("menuBar");
    }
    return {};
}

// Matches raw texts exactly, case included; any text rawValue does not produce gives nullopt.
std::optional<AppSpec::Home> AppSpec::homeFromRaw(const QString &raw)
{
    for (const Home home : allHomes()) {
        if (rawValue(home) == raw)
            return home;
    }
    return std::nullopt;
}

// Combines both members with the seed, so keys equal in both fields hash alike.
size_t qHash(const AppSpec::GlobalKey &key, size_t seed)
{
    return qHashMulti(seed, key.keyCode, key.carbonModifiers);
}

} // namespace SiteAppCore
