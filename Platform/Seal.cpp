/*
 * Builds and checks an ad-hoc seal over a bundle's Contents folder. sign refuses a bundle without
 * a readable Info.plist, without a main executable, or with anything beside Contents. It then
 * walks Contents, hashing each regular file and recording each symbolic link's target, and writes
 * those maps with the identifier, entitlements and flags to CodeResources. Only after that write
 * does it compute the cdhash, because the cdhash covers CodeResources' own bytes. problem walks
 * the tree again and compares it with the stored maps, while read and identifier parse
 * CodeResources without checking files.
 */
#include "Platform/Seal.h"

#include "Platform/PropertyList.h"
#include "Platform/SystemError.h"
#include "Platform/Utf8.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <filesystem>

namespace Platform::Seal {

namespace {

// walk skips this folder; otherwise writing CodeResources would change the very tree it records.
const QString sealFolder = QStringLiteral("_CodeSignature");

// What lies below Contents, by path relative to it: the SHA-256 of each
// regular file and the target text of each symbolic link.
struct Tree
{
    // Relative path to the raw 32-byte SHA-256 of that file.
    QVariantMap files;
    QVariantMap links;
    // Non-empty when walk stopped early, in which case both maps are incomplete and must not be
    // used.
    QString problem;
};

QString contentsOf(const QString &bundle)
{
    return bundle + QStringLiteral("/Contents");
}

// Streams the file through the hash rather than loading it whole; absent when it cannot be opened
// or a read fails part way.
std::optional<QByteArray> hashOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result();
}

// Returns at the first entry it cannot seal. Folders themselves are not recorded, so an empty
// folder is neither sealed nor noticed when added.
Tree walk(const QString &bundle)
{
    Tree tree;
    // Made absolute so that relativeFilePath works from the same root as the paths the iterator
    // yields.
    const QDir contents(QFileInfo(contentsOf(bundle)).absoluteFilePath());
    QDirIterator it(contents.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = contents.relativeFilePath(path);
        // The trailing '/' keeps siblings that merely share the prefix sealed:
        // "_CodeSignature/CodeResources" is skipped, "_CodeSignatureOld" is not.
        if (relative == sealFolder || relative.startsWith(sealFolder + u'/'))
            continue;
        const QFileInfo info = it.fileInfo();
        // Tested first because isDir and isFile follow links; without FollowSymlinks the iterator
        // does not descend into a linked folder, so such a link is sealed as its target text only.
        if (info.isSymLink()) {
            std::error_code error;
            const auto target = std::filesystem::read_symlink(QFile::encodeName(path).toStdString(), error);
            // Targets are sealed as text: bytes that are not UTF-8 would read
            // alike with other targets.
            const std::optional<QString> text = Utf8::decode(QByteArray::fromStdString(target.string()));
            if (!text) {
                tree.problem = QStringLiteral("symbolic link unreadable: ") + relative;
                return tree;
            }
            tree.links.insert(relative, *text);
        } else if (info.isDir()) {
            continue;
        } else if (info.isFile()) {
            const std::optional<QByteArray> hash = hashOf(path);
            if (!hash) {
                tree.problem = QStringLiteral("file unreadable: ") + relative;
                return tree;
            }
            tree.files.insert(relative, *hash);
        } else {
            tree.problem = QStringLiteral("unsupported file type: ") + relative;
            return tree;
        }
    }
    return tree;
}

// Only Contents may lie in the bundle's top folder.
bool rootIsClean(const QString &bundle)
{
    // Hidden and System make entries such as ".DS_Store" count, so the list equals {"Contents"}
    // only when nothing else is there; a bundle without Contents fails too.
    const QStringList entries = QDir(bundle).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                       | QDir::NoDotAndDotDot);
    return entries == QStringList{QStringLiteral("Contents")};
}

std::optional<QVariantMap> infoOf(const QString &bundle)
{
    return PropertyList::readDictionary(contentsOf(bundle) + QStringLiteral("/Info.plist"));
}

// The main executable named by Info.plist, when it is a file inside MacOS.
QString executableOf(const QVariantMap &info, const QString &bundle)
{
    const QVariant name = info.value(QStringLiteral("CFBundleExecutable"));
    if (name.typeId() != QMetaType::QString)
        return {};
    const QString text = name.toString();
    // Refuses names that would point outside MacOS, e.g. "../Info.plist" or "..".
    if (text.isEmpty() || text.contains(u'/') || text == QLatin1String("..") || text == QLatin1String("."))
        return {};
    const QString path = contentsOf(bundle) + QStringLiteral("/MacOS/") + text;
    const QFileInfo file(path);
    // A link is refused so the hashed executable is a real file inside the bundle.
    return file.isFile() && !file.isSymLink() ? path : QString();
}

QString identifierOf(const QVariantMap &info, const QString &bundle)
{
    const QVariant identifier = info.value(QStringLiteral("CFBundleIdentifier"));
    if (identifier.typeId() == QMetaType::QString && !identifier.toString().isEmpty())
        return identifier.toString();
    // Fallback when Info.plist gives no usable identifier: "/Apps/Example.app" yields "Example"; a
    // name without ".app" is kept whole.
    QString name = QFileInfo(bundle).fileName();
    if (name.endsWith(QLatin1String(".app")))
        name.chop(4);
    return name;
}

QByteArray cdhashOf(const QString &identifier, const QVariantMap &entitlements, const QByteArray &executable,
                 const QByteArray &info, const QByteArray &resources)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(identifier.toUtf8());
    // The NUL bytes mark where the identifier and the entitlements end; the three hashes after
    // them are each 32 bytes, so they need no separator.
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(PropertyList::toXml(entitlements));
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(executable);
    hash.addData(info);
    hash.addData(resources);
    // The first 20 of the 32 digest bytes.
    return hash.result().left(20);
}

// Info.plist is hashed as raw bytes, so rewriting it with the same values but different formatting
// changes the cdhash.
std::optional<QByteArray> cdhashOfBundle(const QString &bundle, const QString &identifier,
                                      const QVariantMap &entitlements)
{
    const std::optional<QVariantMap> info = infoOf(bundle);
    if (!info)
        return std::nullopt;
    const QString executable = executableOf(*info, bundle);
    if (executable.isEmpty())
        return std::nullopt;
    const auto executableHash = hashOf(executable);
    const auto infoHash = hashOf(contentsOf(bundle) + QStringLiteral("/Info.plist"));
    const auto resourcesHash = hashOf(resourcesPath(bundle));
    if (!executableHash || !infoHash || !resourcesHash)
        return std::nullopt;
    return cdhashOf(identifier, entitlements, *executableHash, *infoHash, *resourcesHash);
}

// Sealed entries are scanned first, so a missing or changed entry is reported before an added one;
// QVariantMap iterates in key order. Example: sealed {a, b}, now {b, c} gives "file missing: a".
QString firstDifference(const QVariantMap &sealed, const QVariantMap &now, const QString &kind)
{
    for (auto it = sealed.cbegin(); it != sealed.cend(); ++it) {
        if (!now.contains(it.key()))
            return kind + QStringLiteral(" missing: ") + it.key();
        if (now.value(it.key()) != it.value())
            return kind + QStringLiteral(" modified: ") + it.key();
    }
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (!sealed.contains(it.key()))
            return kind + QStringLiteral(" added: ") + it.key();
    }
    return {};
}

} // namespace

QString resourcesPath(const QString &bundle)
{
    return contentsOf(bundle) + u'/' + sealFolder + QStringLiteral("/CodeResources");
}

Info sign(const QString &bundle, const QVariantMap &entitlements, const QStringList &flags, bool replace)
{
    const std::optional<QVariantMap> info = infoOf(bundle);
    if (!info)
        throw SystemError(ENOENT, QStringLiteral("not an application bundle (no readable Contents/Info.plist)"), bundle);
    if (executableOf(*info, bundle).isEmpty())
        throw SystemError(ENOENT, QStringLiteral("the bundle has no main executable"), bundle);
    // Only the existing CodeResources decides "already signed"; with replace the old seal is
    // overwritten, and walk ignores it either way.
    if (!replace && QFileInfo::exists(resourcesPath(bundle)))
        throw SystemError(EEXIST, QStringLiteral("is already signed"), bundle);
    if (!rootIsClean(bundle))
        throw SystemError(EINVAL, QStringLiteral("unsealed contents present in the bundle root"), bundle);

    const Tree tree = walk(bundle);
    if (!tree.problem.isEmpty())
        throw SystemError(EINVAL, tree.problem, bundle);

    const QString identifier = identifierOf(*info, bundle);
    const QVariantMap resources{
        {QStringLiteral("identifier"), identifier},
        {QStringLiteral("entitlements"), entitlements},
        {QStringLiteral("flags"), flags},
        {QStringLiteral("files"), tree.files},
        {QStringLiteral("symlinks"), tree.links},
    };
    const QString path = resourcesPath(bundle);
    if (!QDir().mkpath(QFileInfo(path).path()))
        throw SystemError::fromErrno(QStringLiteral("cannot create the seal folder in"), bundle);
    // QSaveFile writes to a temporary file and renames on commit, so a failed write leaves any
    // earlier seal in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(PropertyList::toXml(resources)) < 0 || !file.commit())
        throw SystemError(EIO, QStringLiteral("cannot write the seal: ") + file.errorString(), path);

    // Computed after commit so the cdhash covers the CodeResources just written.
    const std::optional<QByteArray> cdhash = cdhashOfBundle(bundle, identifier, entitlements);
    if (!cdhash)
        throw SystemError(EIO, QStringLiteral("cannot read back the seal"), bundle);
    return Info{identifier, entitlements, flags, *cdhash};
}

std::optional<QString> problem(const QString &bundle)
{
    // Checked apart from parsing so an unsigned bundle and a damaged seal get different messages.
    if (!QFileInfo::exists(resourcesPath(bundle)))
        return QStringLiteral("code object is not signed at all");
    const std::optional<QVariantMap> resources = PropertyList::readDictionary(resourcesPath(bundle));
    if (!resources || resources->value(QStringLiteral("files")).typeId() != QMetaType::QVariantMap
        || resources->value(QStringLiteral("symlinks")).typeId() != QMetaType::QVariantMap)
        return QStringLiteral("the seal is damaged");
    // read fails when the identifier, entitlements or flags are not well typed, or when the
    // executable, Info.plist or CodeResources cannot be read.
    if (!read(bundle))
        return QStringLiteral("the bundle has no main executable");
    if (!rootIsClean(bundle))
        return QStringLiteral("unsealed contents present in the bundle root");

    const Tree tree = walk(bundle);
    if (!tree.problem.isEmpty())
        return tree.problem;
    // Files are compared before links, and only the first difference found is returned.
    QString difference = firstDifference(resources->value(QStringLiteral("files")).toMap(), tree.files,
                                         QStringLiteral("file"));
    if (difference.isEmpty())
        difference = firstDifference(resources->value(QStringLiteral("symlinks")).toMap(), tree.links,
                                     QStringLiteral("symbolic link"));
    if (!difference.isEmpty())
        return difference;
    return std::nullopt;
}

// Reads CodeResources alone; the bundle's other files need not exist.
std::optional<QString> identifier(const QString &bundle)
{
    const std::optional<QVariantMap> resources = PropertyList::readDictionary(resourcesPath(bundle));
    if (!resources)
        return std::nullopt;
    const QVariant identifier = resources->value(QStringLiteral("identifier"));
    if (identifier.typeId() != QMetaType::QString)
        return std::nullopt;
    return identifier.toString();
}

std::optional<Info> read(const QString &bundle)
{
    const std::optional<QVariantMap> resources = PropertyList::readDictionary(resourcesPath(bundle));
    if (!resources)
        return std::nullopt;
    const QVariant identifier = resources->value(QStringLiteral("identifier"));
    const QVariant entitlements = resources->value(QStringLiteral("entitlements"));
    const QVariant flags = resources->value(QStringLiteral("flags"));
    // Each field must have its exact type; a seal without flags or with a non-list flags is
    // refused whole.
    if (identifier.typeId() != QMetaType::QString || entitlements.typeId() != QMetaType::QVariantMap
        || flags.typeId() != QMetaType::QVariantList)
        return std::nullopt;

    Info info{identifier.toString(), entitlements.toMap(), {}, {}};
    for (const QVariant &flag : flags.toList()) {
        // A single non-string flag refuses the whole seal rather than dropping that flag.
        if (flag.typeId() != QMetaType::QString)
            return std::nullopt;
        info.flags.append(flag.toString());
    }
    const std::optional<QByteArray> cdhash = cdhashOfBundle(bundle, info.identifier, info.entitlements);
    if (!cdhash)
        return std::nullopt;
    info.cdhash = *cdhash;
    return info;
}

} // namespace Platform::Seal
