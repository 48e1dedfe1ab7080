/*
 * Checks the names a pack manifest lists, reads version folder names as numbers, and verifies a
 * manifest's detached base64 signature. It also lists a shared folder's numbered version folders
 * and reads one listed file only when its SHA-256 matches the manifest entry. In the header,
 * newest walks versionFolders and checks each manifest through verified, which calls isSigned, and
 * listedFile calls readListed.
 */
#include "SiteAppCore/packs/SignedPack.h"

#include "HarbrixKit/documents/Graphemes.h"
#include "Platform/FileTree.h"
#include "SiteAppCore/DecimalInteger.h"
#include "SiteAppCore/packs/BlockPack.h"

#include <QDir>

namespace SiteAppCore {

namespace {

constexpr int nameLimit = 100;

// Counts the pieces Graphemes yields until it hands back an empty one, so the limit applies to
// those pieces rather than to QString's UTF-16 length.
int perceivedLength(const QString &text)
{
    HarbrixKit::Graphemes characters(text);
    int count = 0;
    while (!characters.next().isEmpty())
        ++count;
    return count;
}

} // namespace

// A leading dot refuses ".", ".." and hidden names, and refusing both slash kinds keeps the name
// inside one folder; the length bound is strict, so 99 pieces pass and 100 fail.
bool isSafePackFileName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    }
    return perceivedLength(name) < nameLimit;
}

std::optional<qint64> packNumber(const QString &name)
{
    return decimalInteger(name);
}

namespace PackDisk {

bool isSigned(const QByteArray &manifest, const QByteArray &signatureFile, const PackKey &key)
{
    // Trimming drops a trailing newline; the multiple-of-four test lets only whole padded quartets
    // reach the strict decoder.
    const QByteArray text = QString::fromUtf8(signatureFile).trimmed().toLatin1();
    if (text.size() % 4 != 0)
        return false;
    const auto signature = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    return signature && key.verify(manifest, *signature);
}

QList<VersionFolder> versionFolders(const QString &shared)
{
    QList<VersionFolder> folders;
    // Hidden and system entries are listed too, so none is skipped by its attributes; files also
    // appear and drop out later when no manifest reads inside them.
    const QStringList names = QDir(shared).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : names) {
        const std::optional<qint64> number = packNumber(name);
        // Zero and negative numbers such as "-2" are skipped.
        if (number && *number >= 1)
            folders.append({*number, shared + u'/' + name});
    }
    return folders;
}

std::optional<QByteArray> readListed(const QList<PackFile> &files, const QString &name, const QString &folder)
{
    // Returns at the first entry of the name, so a later duplicate is never consulted, even when
    // the first fails its digest.
    for (const PackFile &file : files) {
        if (file.name != name)
            continue;
        std::optional<QByteArray> bytes = Platform::FileTree::read(folder + u'/' + name);
        if (!bytes || BlockPack::sha256(*bytes) != file.sha256)
            return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}

} // namespace PackDisk
} // namespace SiteAppCore
