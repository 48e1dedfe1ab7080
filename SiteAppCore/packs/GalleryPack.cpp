/*
 * Decodes, checks and writes the signed gallery manifest and answers queries on its entries.
 * decode accepts a manifest only when every entry decodes, the format is 1, ids are distinct and
 * every entry passes isGoodEntry, which bounds ids, addresses, text lengths, icons and each
 * entry's fix. listed, groups and search work on the entries marked show. entry matches a page
 * address to the same-host entry with the longest covering path, and icon reads an entry's icon
 * through the list that files builds.
 */
#include "HarbrixKit/utilities/NameOrder.h"
#include "SiteAppCore/packs/GalleryPack.h"
#include "SiteAppCore/packs/GallerySearch.h"

#include "SiteAppCore/ResourceBundle.h"
#include "SiteAppCore/packs/PackConfig.h"
#include "SiteAppCore/packs/PackJson.h"
#include "SiteAppCore/record/HideRule.h"

#include "Platform/Bundle.h"

#include <QCollator>
#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace SiteAppCore {

namespace {

// An optional key: absent or null is absent; any other value must decode.
template<typename T, typename Read>
bool readOptional(const QJsonObject &object, const QString &key, std::optional<T> &into, Read read)
{
    // An absent or null value leaves into untouched and succeeds. A present value that read
    // rejects makes the whole object fail.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    std::optional<T> decoded = read(value);
    if (!decoded)
        return false;
    into = std::move(*decoded);
    return true;
}

// Any element that is not a number makes the whole array absent; an empty array gives an empty
// list.
std::optional<QList<double>> numbers(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<double> list;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isDouble())
            return std::nullopt;
        list.append(item.toDouble());
    }
    return list;
}

// Every key of a fix is optional, but a present key of the wrong type rejects the fix and so its
// entry.
std::optional<GalleryPack::Fix> decodeFix(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    std::optional<QStringList> keep, hide;
    std::optional<QString> userAgent;
    GalleryPack::Fix fix;
    if (!readOptional(object, QStringLiteral("keep"), keep, PackJson::texts)
        || !readOptional(object, QStringLiteral("userAgent"), userAgent, PackJson::text)
        || !readOptional(object, QStringLiteral("size"), fix.size, numbers)
        || !readOptional(object, QStringLiteral("hide"), hide, PackJson::texts))
        return std::nullopt;
    // Missing keep, userAgent and hide become empty values, while size stays absent so that
    // isGoodFix skips its bounds.
    fix.keep = keep.value_or(QStringList());
    fix.userAgent = userAgent.value_or(QString());
    fix.hide = hide.value_or(QStringList());
    return fix;
}

// id, v, name, group, address, line and show are required; icon, iconSha256 and fix are optional.
std::optional<GalleryPack::Entry> decodeEntry(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto id = PackJson::text(object.value(u"id"));
    const auto v = PackJson::integer(object.value(u"v"));
    const auto name = PackJson::text(object.value(u"name"));
    const auto group = PackJson::text(object.value(u"group"));
    const auto address = PackJson::text(object.value(u"address"));
    const auto line = PackJson::text(object.value(u"line"));
    const auto show = PackJson::boolean(object.value(u"show"));
    if (!id || !v || !name || !group || !address || !line || !show)
        return std::nullopt;
    GalleryPack::Entry entry{*id, *v, *name, *group, *address, *line, {}, {}, *show, {}};
    if (!readOptional(object, QStringLiteral("icon"), entry.icon, PackJson::text)
        || !readOptional(object, QStringLiteral("iconSha256"), entry.iconSha256, PackJson::text)
        || !readOptional(object, QStringLiteral("fix"), entry.fix, decodeFix))
        return std::nullopt;
    return entry;
}

// Counts Unicode code points rather than UTF-16 units, so a character outside the basic plane,
// such as an emoji, counts as 1, not 2.
qsizetype scalarCount(const QString &text)
{
    return text.toUcs4().size();
}

// Covers line feed, vertical tab, form feed, carriage return, next line, and the line and
// paragraph separators.
bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0a && u <= 0x0d) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Ids use only lower-case ASCII letters, digits and '-'.
bool isIdCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
}

// A keep host is 1 to 253 ASCII letters, digits, dots or hyphens, with at least one dot. Upper
// case is allowed here, unlike in ids.
bool isKeepHost(const QString &host)
{
    if (host.isEmpty() || host.size() > 253 || !host.contains(u'.'))
        return false;
    return std::all_of(host.cbegin(), host.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.'
               || c == u'-';
    });
}

// Every hide rule must pass HideRule::isSafe and every keep entry must pass isKeepHost. The user
// agent may hold no line break and at most 399 code points. A size, when present, has exactly two
// numbers: the first from 360 to 10000, the second from 240 to 10000. So [1280, 800] passes and
// [300, 800] fails.
bool isGoodFix(const GalleryPack::Fix &fix)
{
    if (!std::all_of(fix.hide.cbegin(), fix.hide.cend(), HideRule::isSafe))
        return false;
    if (!std::all_of(fix.keep.cbegin(), fix.keep.cend(), isKeepHost))
        return false;
    if (std::any_of(fix.userAgent.cbegin(), fix.userAgent.cend(), isLineBreak) || scalarCount(fix.userAgent) > 399)
        return false;
    if (!fix.size)
        return true;
    const QList<double> &size = *fix.size;
    return size.size() == 2 && size[0] >= 360 && size[0] <= 10000 && size[1] >= 240 && size[1] <= 10000;
}

bool isGoodEntry(const GalleryPack::Entry &entry)
{
    if (entry.id.isEmpty() || !std::all_of(entry.id.cbegin(), entry.id.cend(), isIdCharacter))
        return false;
    // v must be positive.
    if (entry.v <= 0)
        return false;
    // An icon needs a safe file name and a digest, and a digest without an icon is also rejected.
    if (entry.icon ? !isSafePackFileName(*entry.icon) || !entry.iconSha256 : entry.iconSha256.has_value())
        return false;
    // The scheme is compared as written: "HTTPS:" does not count.
    const QUrl address(entry.address, QUrl::StrictMode);
    // The address must also parse in strict mode and have a host.
    if (!entry.address.startsWith(QStringLiteral("https:")) || !address.isValid()
        || address.host(QUrl::FullyEncoded).isEmpty())
        return false;
    const qsizetype name = scalarCount(entry.name);
    const qsizetype line = scalarCount(entry.line);
    // name holds 1 to 120 code points and line holds 1 to 200.
    if (name < 1 || name > 120 || line < 1 || line > 200)
        return false;
    return !entry.fix || isGoodFix(*entry.fix);
}

QString withoutWww(const QString &host)
{
    return host.startsWith(QStringLiteral("www.")) ? host.mid(4) : host;
}

// keep, userAgent and hide are always written, even when empty; size is written only when present,
// matching what decodeFix reads.
QJsonObject fixJson(const GalleryPack::Fix &fix)
{
    QJsonObject object{{QStringLiteral("keep"), QJsonArray::fromStringList(fix.keep)},
                       {QStringLiteral("userAgent"), fix.userAgent},
                       {QStringLiteral("hide"), QJsonArray::fromStringList(fix.hide)}};
    if (fix.size) {
        QJsonArray size;
        for (const double number : *fix.size)
            size.append(number);
        object.insert(QStringLiteral("size"), size);
    }
    return object;
}

// Optional keys are left out when absent, matching how decodeEntry treats a missing key.
QJsonObject entryJson(const GalleryPack::Entry &entry)
{
    QJsonObject object{{QStringLiteral("id"), entry.id},       {QStringLiteral("v"), entry.v},
                       {QStringLiteral("name"), entry.name},   {QStringLiteral("group"), entry.group},
                       {QStringLiteral("address"), entry.address}, {QStringLiteral("line"), entry.line},
                       {QStringLiteral("show"), entry.show}};
    if (entry.icon)
        object.insert(QStringLiteral("icon"), *entry.icon);
    if (entry.iconSha256)
        object.insert(QStringLiteral("iconSha256"), *entry.iconSha256);
    if (entry.fix)
        object.insert(QStringLiteral("fix"), fixJson(*entry.fix));
    return object;
}

} // namespace

QString GalleryPack::Entry::host() const
{
    return withoutWww(QUrl(address).host(QUrl::FullyEncoded).toLower());
}

const PackKey &GalleryPack::key()
{
    return PackConfig::key();
}

QUrl GalleryPack::address()
{
    return PackConfig::address(QStringLiteral("/static/brimcask/tarvock/gallery/gallery-manifest.json"));
}

std::optional<GalleryPack> GalleryPack::decode(const QByteArray &manifest)
{
    const auto object = PackJson::object(manifest);
    if (!object)
        return std::nullopt;
    const auto format = PackJson::integer(object->value(u"format"));
    const auto version = PackJson::integer(object->value(u"version"));
    const auto date = PackJson::text(object->value(u"date"));
    const QJsonValue entries = object->value(u"entries");
    if (!format || !version || !date || !entries.isArray())
        return std::nullopt;
    GalleryPack pack{*format, *version, *date, {}};
    for (const QJsonValue &value : entries.toArray()) {
        std::optional<Entry> entry = decodeEntry(value);
        if (!entry)
            return std::nullopt;
        pack.entries.append(std::move(*entry));
    }
    // Format is checked only after all entries decode. Ids must then be distinct, so a single
    // repeated id rejects the manifest.
    if (pack.format != 1)
        return std::nullopt;
    QSet<QString> ids;
    for (const Entry &entry : std::as_const(pack.entries))
        ids.insert(entry.id);
    if (ids.size() != pack.entries.size())
        return std::nullopt;
    // A single entry failing isGoodEntry rejects the whole manifest.
    if (!std::all_of(pack.entries.cbegin(), pack.entries.cend(), isGoodEntry))
        return std::nullopt;
    return pack;
}

// Only entries with both an icon and its digest contribute, in entry order; decode already
// requires the two to come together.
QList<PackFile> GalleryPack::files() const
{
    QList<PackFile> files;
    for (const Entry &entry : entries) {
        if (entry.icon && entry.iconSha256)
            files.append({*entry.icon, *entry.iconSha256});
    }
    return files;
}

QJsonObject GalleryPack::toJson() const
{
    QJsonArray entryArray;
    for (const Entry &entry : entries)
        entryArray.append(entryJson(entry));
    return {{QStringLiteral("format"), format},
            {QStringLiteral("version"), version},
            {QStringLiteral("date"), date},
            {QStringLiteral("entries"), entryArray}};
}

QString GalleryPack::sharedFolder(const QString &support)
{
    return support + QStringLiteral("/Tarvock/Gallery");
}

QString GalleryPack::builtInFolder()
{
    return resourceBundle().resource(QStringLiteral("Gallery"), QString());
}

// Keeps only entries with show set, ordered by the name collator. The sort is stable, so equal
// names keep their manifest order.
QList<GalleryPack::Entry> GalleryPack::listed() const
{
    QList<Entry> shown;
    std::copy_if(entries.cbegin(), entries.cend(), std::back_inserter(shown), [](const Entry &e) { return e.show; });
    const QCollator collator = HarbrixKit::nameCollator();
    std::stable_sort(shown.begin(), shown.end(),
                     [&collator](const Entry &a, const Entry &b) { return collator.compare(a.name, b.name) < 0; });
    return shown;
}

// Rank is the position in the fixed list, so "ai" is 0 and "chat" is 4; any other group ranks 99,
// after all known ones.
int GalleryPack::groupOrder(const QString &group)
{
    static const QStringList known = {QStringLiteral("ai"),     QStringLiteral("work"),   QStringLiteral("tasks"),
                                      QStringLiteral("mail"),   QStringLiteral("chat"),   QStringLiteral("social"),
                                      QStringLiteral("media"),  QStringLiteral("reading"), QStringLiteral("code")};
    const qsizetype rank = known.indexOf(group);
    return rank < 0 ? 99 : int(rank);
}

// Distinct groups of the shown entries: known groups in their fixed order, then the rest by code
// point. So "news" and "art" both rank 99 and "art" comes first.
QStringList GalleryPack::groups() const
{
    QStringList found;
    for (const Entry &entry : listed()) {
        if (!found.contains(entry.group))
            found.append(entry.group);
    }
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) {
        const int rankA = groupOrder(a);
        const int rankB = groupOrder(b);
        if (rankA != rankB)
            return rankA < rankB;
        const QList<uint> codeA = a.toUcs4();
        const QList<uint> codeB = b.toUcs4();
        return std::lexicographical_compare(codeA.cbegin(), codeA.cend(), codeB.cbegin(), codeB.cend());
    });
    return found;
}

QList<GalleryPack::Entry> GalleryPack::search(const QString &query, const std::optional<QString> &group) const
{
    return GallerySearch(*this).find(query, group);
}

std::optional<GalleryPack::Entry> GalleryPack::entry(const QUrl &matching) const
{
    const QString host = withoutWww(matching.host(QUrl::FullyEncoded).toLower());
    const QString path = matching.path(QUrl::FullyEncoded);
    const Entry *best = nullptr;
    qsizetype bestLength = -1;
    for (const Entry &candidate : entries) {
        if (candidate.host() != host)
            continue;
        const QUrl address(candidate.address);
        if (!address.isValid())
            continue;
        const QString own = address.path(QUrl::FullyEncoded);
        const QString folder = own.endsWith(u'/') ? own : own + u'/';
        const bool covers = own.isEmpty() || own == QStringLiteral("/") || own == path || path.startsWith(folder);
        if (covers && own.size() > bestLength) {
            best = &candidate;
            bestLength = own.size();
        }
    }
    if (!best)
        return std::nullopt;
    return *best;
}

// Absent when the entry has no icon; otherwise the read goes through PackDisk::readListed with the
// list that files builds.
std::optional<QByteArray> GalleryPack::icon(const Entry &of, const QString &folder) const
{
    if (!of.icon)
        return std::nullopt;
    return PackDisk::readListed(files(), *of.icon, folder);
}

} // namespace SiteAppCore
