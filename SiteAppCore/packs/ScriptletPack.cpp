/*
 * Decodes the scriptlet pack's manifest, which names one file and its SHA-256. content reads that
 * file back from a version folder, checks it, decompresses it with Xz and decodes the JSON inside.
 * The JSON holds a library of code texts, a list of calls, and a host table whose values are index
 * lists into both. script picks the table keys that fit the given hosts and builds one page script
 * from their library texts and calls. That script carries the never-inject list and a host-to-run
 * table. A cache entry keyed by version, digest, hosts and shell stores either a built script or
 * its absence.
 */
#include "SiteAppCore/packs/ScriptletPack.h"

#include "Platform/FileTree.h"
#include "SiteAppCore/links/LinkRules.h"
#include "SiteAppCore/packs/BlockPack.h"
#include "SiteAppCore/packs/PackConfig.h"
#include "SiteAppCore/packs/PackJson.h"
#include "SiteAppCore/packs/Xz.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace SiteAppCore {

namespace {

// Every inner array must hold only whole numbers; one bad item rejects the whole content.
std::optional<QList<QList<qint64>>> indexLists(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<QList<qint64>> lists;
    for (const QJsonValue &inner : value.toArray()) {
        if (!inner.isArray())
            return std::nullopt;
        QList<qint64> indices;
        for (const QJsonValue &index : inner.toArray()) {
            const auto number = PackJson::integer(index);
            if (!number)
                return std::nullopt;
            indices.append(*number);
        }
        lists.append(indices);
    }
    return lists;
}

std::optional<ScriptletPack::Content> decodeContent(const QByteArray &json)
{
    const auto object = PackJson::object(json);
    if (!object)
        return std::nullopt;
    const auto library = PackJson::texts(object->value(u"library"));
    const auto calls = PackJson::texts(object->value(u"calls"));
    // hosts must be an object whose every value is a list of index lists; QMap keeps its keys
    // sorted, not in file order.
    const QJsonValue hosts = object->value(u"hosts");
    if (!library || !calls || !hosts.isObject())
        return std::nullopt;
    ScriptletPack::Content content{*library, *calls, {}};
    const QJsonObject table = hosts.toObject();
    for (auto it = table.begin(); it != table.end(); ++it) {
        const auto lists = indexLists(it.value());
        if (!lists)
            return std::nullopt;
        content.hosts.insert(it.key(), *lists);
    }
    return content;
}

// The name, then what is left after each of its dots: x.y.z, y.z, z.
QStringList suffixChain(const QString &name)
{
    // For "a.b.com" the chain is a.b.com, b.com, com.
    QStringList chain{name};
    for (qsizetype dot = name.indexOf(u'.'); dot >= 0; dot = name.indexOf(u'.', dot + 1))
        chain.append(name.mid(dot + 1));
    return chain;
}

// The table's "<name>.*" key for `name` under the public suffix of `site`.
std::optional<QString> wildcardKey(const QString &name, const QString &site,
                                   const QMap<QString, QList<QList<qint64>>> &hosts)
{
    // Everything from the site's first dot on is taken as the suffix. For site "example.co.uk" and
    // name "shop.example.co.uk", the stems shop.example and example are tried, giving the first of
    // "shop.example.*" or "example.*" that the table holds.
    const qsizetype dot = site.indexOf(u'.');
    // A site without a dot gives no suffix and so no wildcard key.
    if (dot < 0)
        return std::nullopt;
    const QString suffix = site.mid(dot);
    if (!name.endsWith(suffix))
        return std::nullopt;
    for (const QString &stem : suffixChain(name.left(name.size() - suffix.size()))) {
        const QString key = stem + QStringLiteral(".*");
        if (hosts.contains(key))
            return key;
    }
    return std::nullopt;
}

bool selectsAny(const QMap<QString, QString> &selection, const QString &name)
{
    // True when the name or any of its dot suffixes is already a selection key, so a wildcard is
    // added only when no exact or parent key was picked.
    const QStringList chain = suffixChain(name);
    return std::any_of(chain.cbegin(), chain.cend(), [&](const QString &entry) { return selection.contains(entry); });
}

QString jsonText(const QJsonDocument &document)
{
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

QString neverListJson()
{
    QJsonArray list;
    for (const ScriptletPack::NeverEntry &entry : ScriptletPack::neverInject())
        list.append(QJsonArray{entry.host, QJsonArray::fromStringList(entry.paths)});
    return jsonText(QJsonDocument(list));
}

// The fixed text of every page script, cut where the never list, the host
// table, the library text and the runs go in.
const QStringList &scriptPieces()
{
    // In the page code, a page with no hostname takes its host from the first ancestor origin,
    // with a null path that any never-list host match blocks. The host is then trimmed from the
    // front until the table has it, with "*" last: a.b.com tries a.b.com, b.com, com, then "*".
    // Its table keys are the selection keys, page hosts included, and its values index the runs.
    static const QStringList pieces = {
        QStringLiteral("(function () {\nconst neverList = "),
        QStringLiteral(";\nconst hostTable = new Map(Object.entries("),
        QStringLiteral(R"js());
let host = location.hostname;
let path = location.pathname;
if (host === "" && location.ancestorOrigins && location.ancestorOrigins.length > 0) {
    host = String(location.ancestorOrigins[0]).replace(/^[^:]*:\/\//, "").replace(/[:\/].*$/, "");
    path = null;
}
host = host.toLowerCase();
for (const [neverHost, paths] of neverList) {
    if (host !== neverHost && !host.endsWith("." + neverHost))
        continue;
    if (paths.length === 0 || path === null || paths.some((p) => path === p || path.startsWith(p + "/")))
        return;
}
let key = host;
while (!hostTable.has(key) && key.includes("."))
    key = key.slice(key.indexOf(".") + 1);
if (!hostTable.has(key))
    key = "*";
if (!hostTable.has(key))
    return;
const scriptletGlobals = {};
)js"),
        QStringLiteral("const runs = [\n"),
        QStringLiteral("\n];\nruns[hostTable.get(key)]();\n})();\n"),
    };
    return pieces;
}

} // namespace

std::optional<QString> ScriptletPack::Content::script(const QStringList &forHosts) const
{
    // A key is either a table key picked for itself or a page host mapped to a wildcard key.
    QMap<QString, QString> selection; // page host -> table key
    for (const QString &given : forHosts) {
        const QString host = given.toLower();
        // A host for which LinkRules gives no site is skipped.
        const QString site = LinkRules::site(host);
        if (site.isEmpty())
            continue;
        for (auto it = hosts.cbegin(); it != hosts.cend(); ++it) {
            // Every table key equal to the site or under it is picked, not only the page host's
            // own: site example.com picks keys example.com and a.example.com alike.
            if (it.key() == site || it.key().endsWith(u'.' + site))
                selection.insert(it.key(), it.key());
        }
        if (!selectsAny(selection, host)) {
            if (const auto key = wildcardKey(host, site, hosts))
                selection.insert(host, *key);
        }
        if (!selectsAny(selection, site)) {
            if (const auto key = wildcardKey(site, site, hosts))
                selection.insert(site, *key);
        }
    }
    // A "*" key is always picked when present, so such a table yields a script even when no host
    // matches or none is given.
    if (hosts.contains(QStringLiteral("*")))
        selection.insert(QStringLiteral("*"), QStringLiteral("*"));
    if (selection.isEmpty())
        return std::nullopt;

    // Sorted, deduplicated keys number the runs. For example, selection {a.com→a.com, x.a.com→a.*}
    // gives keys [a.*, a.com] and runs 0 and 1.
    QStringList keys = selection.values();
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

    QSet<qint64> libraryIndices;
    QStringList runs;
    for (const QString &key : keys) {
        // List 0 picks library texts and list 1 picks calls; value() gives an empty list when a
        // key has fewer lists, and out-of-range indices are skipped.
        const QList<QList<qint64>> &lists = hosts[key];
        for (const qint64 index : lists.value(0)) {
            if (index >= 0 && index < library.size())
                libraryIndices.insert(index);
        }
        QString run = QStringLiteral("function () {\n");
        for (const qint64 index : lists.value(1)) {
            // Each call gets its own try, so one throwing call does not stop the rest of its run.
            if (index >= 0 && index < calls.size())
                run += QStringLiteral("try {\n") + calls[index] + QStringLiteral("\n} catch ( e ) { }\n");
        }
        runs.append(run + u'}');
    }
    // Each library text goes in once, in ascending index order, however many keys asked for it.
    QList<qint64> ordered(libraryIndices.cbegin(), libraryIndices.cend());
    std::sort(ordered.begin(), ordered.end());
    QString libraryText;
    for (const qint64 index : ordered)
        libraryText += library[index] + u'\n';

    QJsonObject table;
    // Each selection entry maps to its table key's place in the sorted keys, which is the place of
    // that key's run in runs.
    for (auto it = selection.cbegin(); it != selection.cend(); ++it)
        table.insert(it.key(), qint64(keys.indexOf(it.value())));

    const QStringList &pieces = scriptPieces();
    const QString script = pieces[0] + neverListJson() + pieces[1] + jsonText(QJsonDocument(table)) + pieces[2]
                           + libraryText + pieces[3] + runs.join(QStringLiteral(",\n")) + pieces[4];
    // The limit is measured in UTF-8 bytes; a script over it counts as no script.
    if (script.toUtf8().size() > limit)
        return std::nullopt;
    return script;
}

const PackKey &ScriptletPack::key()
{
    return PackConfig::key();
}

QUrl ScriptletPack::address()
{
    return PackConfig::address(QStringLiteral("/static/brimcask/tarvock/scriptlets/scriptlets-manifest.json"));
}

std::optional<ScriptletPack> ScriptletPack::decode(const QByteArray &manifest)
{
    const auto object = PackJson::object(manifest);
    if (!object)
        return std::nullopt;
    const auto format = PackJson::integer(object->value(u"format"));
    const auto version = PackJson::integer(object->value(u"version"));
    const auto date = PackJson::text(object->value(u"date"));
    const auto file = PackJson::text(object->value(u"file"));
    const auto sha256 = PackJson::text(object->value(u"sha256"));
    // Only format 1 is accepted, and the file name must pass isSafePackFileName before it is ever
    // joined to a folder path.
    if (!format || !version || !date || !file || !sha256 || *format != 1 || !isSafePackFileName(*file))
        return std::nullopt;
    return ScriptletPack{*format, *version, *date, *file, *sha256};
}

QList<PackFile> ScriptletPack::files() const
{
    return {{file, sha256}};
}

QJsonObject ScriptletPack::toJson() const
{
    return {{QStringLiteral("format"), format},
            {QStringLiteral("version"), version},
            {QStringLiteral("date"), date},
            {QStringLiteral("file"), file},
            {QStringLiteral("sha256"), sha256}};
}

QString ScriptletPack::sharedFolder(const QString &support)
{
    return support + QStringLiteral("/Tarvock/Scriptlets");
}

const QList<ScriptletPack::NeverEntry> &ScriptletPack::neverInject()
{
    static const QList<NeverEntry> list = [] {
        QList<NeverEntry> entries;
        for (const LinkRules::SignInEntry &entry : LinkRules::signIn()) {
            // A leading "*." is dropped because the page code already matches a host and all its
            // subdomains.
            const QString host = entry.host.startsWith(QStringLiteral("*.")) ? entry.host.mid(2) : entry.host;
            entries.append({host, entry.paths});
        }
        // These hosts get empty path lists, which the page code treats as blocking every path.
        for (const char *host : {"login.yahoo.com", "paypal.com", "checkout.stripe.com", "js.stripe.com",
                                 "pay.google.com", "payments.google.com", "hcaptcha.com",
                                 "challenges.cloudflare.com", "recaptcha.net"})
            entries.append({QString::fromLatin1(host), {}});
        return entries;
    }();
    return list;
}

std::optional<ScriptletPack::Content> ScriptletPack::content(const QString &folder) const
{
    // The stored bytes are checked against the manifest digest before decompression, so a changed
    // or partial file gives nothing.
    const std::optional<QByteArray> stored = Platform::FileTree::read(folder + u'/' + file);
    if (!stored || BlockPack::sha256(*stored) != sha256)
        return std::nullopt;
    const std::optional<QByteArray> json = Xz::decompress(*stored);
    if (!json)
        return std::nullopt;
    return decodeContent(*json);
}

QString ScriptletPack::cacheKey(const QStringList &hosts, const QString &shell) const
{
    // Version, file digest, lower-cased hosts in the given order and shell are joined by newlines
    // and hashed, so a change in any of them, or in host order, misses the cache.
    QStringList parts{QString::number(version), sha256};
    for (const QString &host : hosts)
        parts.append(host.toLower());
    parts.append(shell);
    return BlockPack::sha256(parts.join(u'\n').toUtf8());
}

QByteArray ScriptletPack::cacheFile(const std::optional<QString> &script, const QString &key)
{
    // No script is stored as an empty body, so its absence can be cached too.
    const QByteArray bytes = script.value_or(QString()).toUtf8();
    return key.toUtf8() + '\n' + BlockPack::sha256(bytes).toLatin1() + '\n' + bytes;
}

ScriptletPack::Cached ScriptletPack::cached(const QByteArray &data, const QString &key)
{
    // The layout is a key line, a digest line, then the body. Fewer than two newlines, another
    // key, or a body whose digest differs gives a default-built Cached.
    const qsizetype first = data.indexOf('\n');
    const qsizetype second = first < 0 ? -1 : data.indexOf('\n', first + 1);
    if (second < 0)
        return {};
    const QByteArray body = data.mid(second + 1);
    if (QString::fromUtf8(data.left(first)) != key
        || data.mid(first + 1, second - first - 1) != BlockPack::sha256(body).toLatin1())
        return {};
    // An empty body that passed the checks is a cached absence, as cacheFile writes for no script.
    if (body.isEmpty())
        return {Cached::Kind::noScript, {}};
    return {Cached::Kind::script, QString::fromUtf8(body)};
}

} // namespace SiteAppCore
