/*
 * Reads, checks and writes the signed block-list manifest, finds its list files on disk and picks
 * which versions a made app may use. decode builds a BlockPack only when every field and list
 * decodes, the format is 1, there is at least one list and every file name passes
 * isSafePackFileName. data then reads one list by index, checks its digest and decompresses it.
 * choices merges compiled identifiers, shared version folders and the built-in copy into one
 * choice per version. lockStore and unlockStore bracket work on the shared rule store with an
 * exclusive file lock.
 */
#include "SiteAppCore/packs/BlockPack.h"

#include "Platform/FileTree.h"
#include "SiteAppCore/packs/PackConfig.h"
#include "SiteAppCore/packs/PackJson.h"
#include "SiteAppCore/packs/Xz.h"

#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QSet>

#include <openssl/evp.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace SiteAppCore {

namespace {

// Age in seconds after which isLeftover treats a store temporary file as abandoned.
constexpr qint64 leftoverAge = 3600;

// One element of the manifest's "lists" array. Any missing or mistyped field makes it absent, and
// decode then rejects the whole manifest.
std::optional<BlockPack::List> decodeList(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto file = PackJson::text(object.value(u"file"));
    const auto rules = PackJson::integer(object.value(u"rules"));
    const auto sha256 = PackJson::text(object.value(u"sha256"));
    if (!file || !rules || !sha256)
        return std::nullopt;
    return BlockPack::List{*file, *rules, *sha256};
}

// Builds "<prefix><version>-<index>of<count>": version 12, index 0 and count 3 give the prefix
// followed by "12-0of3". readCompiled parses exactly this shape back.
QString identifierOf(qint64 version, qint64 index, qint64 count)
{
    return BlockPack::identifierPrefix.toString() + QString::number(version) + u'-' + QString::number(index)
           + QStringLiteral("of") + QString::number(count);
}

// Every identifier of a version, from index 0 to count minus one, in order. A count of zero or
// less gives an empty list.
QStringList identifiersOf(qint64 version, qint64 count)
{
    QStringList identifiers;
    for (qint64 i = 0; i < count; ++i)
        identifiers.append(identifierOf(version, i, count));
    return identifiers;
}

// The lists of one version found among compiled identifiers: the count they announce and the
// distinct indices seen.
struct CompiledVersion
{
    qint64 count = 0;
    QSet<qint64> indices;
};

// "tarvock-blocks-<version>-<index>of<count>" read apart; anything else is
// not a pack version's rule list.
void readCompiled(const QString &identifier, QMap<qint64, CompiledVersion> &versions)
{
    if (!identifier.startsWith(BlockPack::identifierPrefix))
        return;
    // The text after the prefix must split on '-' into a version and "<index>of<count>". A
    // BlockList hash suffix has no '-', so it gives one piece and is skipped here.
    const QStringList pieces = identifier.mid(BlockPack::identifierPrefix.size()).split(u'-', Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return;
    const auto version = packNumber(pieces[0]);
    // Splitting "0of3" on 'o' gives "0" and "f3"; the count is what follows the 'f'. Any other 'o'
    // gives the wrong number of pieces and the identifier is skipped.
    const QStringList parts = pieces[1].split(u'o', Qt::SkipEmptyParts);
    if (!version || parts.size() != 2 || !parts[1].startsWith(u'f'))
        return;
    const auto index = packNumber(parts[0]);
    const auto count = packNumber(parts[1].mid(1));
    // An index must lie below its count, so the index set reaches the count only when every index
    // from 0 up is present.
    if (!index || !count || *index >= *count)
        return;
    // The first identifier seen for a version sets its count; later ones only add their index.
    auto found = versions.find(*version);
    if (found == versions.end())
        found = versions.insert(*version, CompiledVersion{*count, {}});
    found->indices.insert(*index);
}

} // namespace

const PackKey &BlockPack::key()
{
    return PackConfig::key();
}

QUrl BlockPack::address()
{
    return PackConfig::address(QStringLiteral("/static/brimcask/tarvock/filters/block-list-manifest.json"));
}

std::optional<BlockPack> BlockPack::decode(const QByteArray &manifest)
{
    const auto object = PackJson::object(manifest);
    if (!object)
        return std::nullopt;
    const auto format = PackJson::integer(object->value(u"format"));
    const auto version = PackJson::integer(object->value(u"version"));
    const auto date = PackJson::text(object->value(u"date"));
    const auto rules = PackJson::integer(object->value(u"rules"));
    const QJsonValue lists = object->value(u"lists");
    if (!format || !version || !date || !rules || !lists.isArray())
        return std::nullopt;
    BlockPack pack{*format, *version, *date, *rules, {}};
    for (const QJsonValue &value : lists.toArray()) {
        const auto list = decodeList(value);
        if (!list)
            return std::nullopt;
        pack.lists.append(*list);
    }
    // Format and list count are checked only after every list decodes. A manifest with no lists or
    // another format is absent.
    if (pack.format != 1 || pack.lists.isEmpty())
        return std::nullopt;
    // data joins each file name onto a folder path, so every name must pass isSafePackFileName.
    for (const List &list : std::as_const(pack.lists)) {
        if (!isSafePackFileName(list.file))
            return std::nullopt;
    }
    return pack;
}

QList<PackFile> BlockPack::files() const
{
    QList<PackFile> files;
    for (const List &list : lists)
        files.append({list.file, list.sha256});
    return files;
}

QJsonObject BlockPack::toJson() const
{
    QJsonArray listArray;
    for (const List &list : lists)
        listArray.append(QJsonObject{{QStringLiteral("file"), list.file},
                                     {QStringLiteral("rules"), list.rules},
                                     {QStringLiteral("sha256"), list.sha256}});
    return {{QStringLiteral("format"), format},
            {QStringLiteral("version"), version},
            {QStringLiteral("date"), date},
            {QStringLiteral("rules"), rules},
            {QStringLiteral("lists"), listArray}};
}

QString BlockPack::sharedFolder(const QString &support)
{
    return support + QStringLiteral("/Tarvock/BlockList");
}

// Absent when the index is out of range, the file cannot be read or its digest differs. The digest
// covers the bytes as stored, so it is checked before decompressing. A name ending in ".xz" gives
// whatever Xz::decompress returns.
std::optional<QByteArray> BlockPack::data(qint64 index, const QString &folder) const
{
    if (index < 0 || index >= lists.size())
        return std::nullopt;
    const List &list = lists[index];
    std::optional<QByteArray> bytes = Platform::FileTree::read(folder + u'/' + list.file);
    if (!bytes || sha256(*bytes) != list.sha256)
        return std::nullopt;
    if (list.file.endsWith(QStringLiteral(".xz")))
        return Xz::decompress(*bytes);
    return bytes;
}

QString BlockPack::identifier(qint64 index) const
{
    return identifierOf(version, index, lists.size());
}

QList<BlockPack::Choice> BlockPack::choices(const QString &shared, const QString &bundled,
                                            const QStringList &compiled, const PackKey &key)
{
    // Only identifiers of the pack-version shape are counted; other names in compiled are ignored.
    QMap<qint64, CompiledVersion> compiledVersions;
    for (const QString &identifier : compiled)
        readCompiled(identifier, compiledVersions);

    // Keyed by version, so each version appears once and a later insert replaces an earlier one. A
    // compiled-only choice is replaced by a shared folder's, and either is replaced by the
    // built-in copy of the same version.
    QMap<qint64, Choice> byVersion;
    for (auto it = compiledVersions.cbegin(); it != compiledVersions.cend(); ++it) {
        // A version is offered from compiled lists alone only when all its lists are compiled. For
        // example, indices {0, 2} with a count of 3 are not enough. Such a choice has no pack and
        // no folder.
        if (it->indices.size() == it->count)
            byVersion.insert(it.key(), Choice{it.key(), identifiersOf(it.key(), it->count), {}, {}});
    }
    const auto offer = [&byVersion](const BlockPack &pack, const QString &folder) {
        byVersion.insert(pack.version, Choice{pack.version, identifiersOf(pack.version, pack.lists.size()), pack, folder});
    };
    if (!shared.isEmpty()) {
        for (const PackDisk::VersionFolder &entry : PackDisk::versionFolders(shared)) {
            const auto manifest = Platform::FileTree::read(entry.path + u'/' + manifestName());
            // A folder missing either the manifest or its signature is skipped.
            const auto signature = manifest ? Platform::FileTree::read(entry.path + u'/' + signatureName()) : std::nullopt;
            if (!signature)
                continue;
            const auto pack = verified<BlockPack>(*manifest, *signature, key);
            // The signed manifest's version must equal the folder entry's number; otherwise the
            // folder is ignored.
            if (pack && pack->version == entry.number)
                offer(*pack, entry.path);
        }
    }
    // The built-in copy is read with decode alone, with no signature file, and is offered whenever
    // it decodes. An empty shared or bundled path skips that source.
    if (!bundled.isEmpty()) {
        if (const auto manifest = Platform::FileTree::read(bundled + u'/' + manifestName())) {
            if (const auto pack = decode(*manifest))
                offer(*pack, bundled);
        }
    }

    // QMap values come in ascending key order; reversing them puts the highest version first.
    QList<Choice> ordered = byVersion.values();
    std::reverse(ordered.begin(), ordered.end());
    return ordered;
}

QString BlockPack::storeFolder(const QString &support)
{
    return support + QStringLiteral("/Tarvock/RuleStore");
}

// Trailing slashes are removed but a lone "/" is kept. So "/a/RuleStore/" gives
// "/a/RuleStore.lock", a file beside the folder rather than inside it.
QString BlockPack::lockFile(const QString &storeFolder)
{
    QString folder = storeFolder;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder + QStringLiteral(".lock");
}

// Opens or creates the lock file and blocks until it holds an exclusive flock, retrying when a
// signal interrupts the wait. On success, the open descriptor is the lock; the caller passes it to
// unlockStore, whose close releases it. The result is absent when the file cannot be opened or
// locked, and in the second case the descriptor is closed.
std::optional<int> BlockPack::lockStore(const QString &lockFile)
{
    // O_CLOEXEC keeps the descriptor, and with it the lock, out of programs this process starts.
    const int descriptor = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return std::nullopt;
    int result;
    do {
        result = ::flock(descriptor, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(descriptor);
        return std::nullopt;
    }
    return descriptor;
}

void BlockPack::unlockStore(int descriptor)
{
    ::close(descriptor);
}

// A leftover is named "ContentRuleList" plus exactly six ASCII letters or digits and was modified
// more than an hour before now. Such a name modified 3601 seconds earlier qualifies; one modified
// exactly 3600 seconds earlier does not.
bool BlockPack::isLeftover(const QString &name, const QDateTime &modified, const QDateTime &now)
{
    const QString prefix = QStringLiteral("ContentRuleList");
    if (!name.startsWith(prefix) || name.size() != prefix.size() + 6)
        return false;
    for (const QChar c : name.mid(prefix.size())) {
        const bool asciiAlnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!asciiAlnum)
            return false;
    }
    // QDateTime::msecsTo gives 0 when either date is invalid, so a file with an invalid time is
    // never a leftover.
    return modified.msecsTo(now) > leftoverAge * 1000;
}

QString BlockPack::sha256(const QByteArray &data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // Gives empty text when OpenSSL cannot compute the digest.
    if (EVP_Digest(data.constData(), size_t(data.size()), digest, &size, EVP_sha256(), nullptr) != 1)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(size)).toHex());
}

} // namespace SiteAppCore
