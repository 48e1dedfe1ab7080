#pragma once

#include "Platform/FileTree.h"
#include "SiteAppCore/packs/PackKey.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <concepts>
#include <optional>

namespace SiteAppCore {

// One file a pack version lists besides its manifest and signature.
struct PackFile
{
    QString name;
    QString sha256;

    bool operator==(const PackFile &) const = default;
};

// The decoded manifest of one kind of signed pack. Version folders of a kind
// live in its shared folder, each named by its version and holding the
// manifest, the signature file and every listed file side by side.
template<typename P>
concept SignedPack = requires(const P &pack, const QByteArray &bytes) {
    { P::manifestName() } -> std::convertible_to<QString>;
    { P::signatureName() } -> std::convertible_to<QString>;
    { P::key() } -> std::convertible_to<const PackKey &>;
    { P::decode(bytes) } -> std::same_as<std::optional<P>>;
    { pack.version } -> std::convertible_to<qint64>;
    { pack.files() } -> std::same_as<QList<PackFile>>;
};

// A signed pack published on the content server.
template<typename P>
concept FeedPack = SignedPack<P> && requires {
    { P::address() } -> std::same_as<QUrl>;
};

// A usable copy of a pack and the folder that holds its files.
template<typename P>
struct PackCopy
{
    P pack;
    QString folder;

    bool operator==(const PackCopy &) const = default;
};

// A name a manifest may list: not empty, no separator, no control character,
// not beginning with "." and fewer than 100 characters, so it always names a
// file directly inside its version folder.
[[nodiscard]] bool isSafePackFileName(const QString &name);

// A version folder's name read as a decimal integer: an optional sign and
// digits only, in the signed 64-bit range.
[[nodiscard]] std::optional<qint64> packNumber(const QString &name);

namespace PackDisk {

// Whether the signature file holds a valid signature of the exact manifest bytes.
[[nodiscard]] bool isSigned(const QByteArray &manifest, const QByteArray &signatureFile, const PackKey &key);

struct VersionFolder
{
    qint64 number = 0;
    QString path;
};

// The entries of a shared folder named by a number of at least 1, in listing
// order; a missing or unreadable folder has none.
[[nodiscard]] QList<VersionFolder> versionFolders(const QString &shared);

// The bytes of `name` in `folder` when the first listed file of that name has
// their digest.
[[nodiscard]] std::optional<QByteArray> readListed(const QList<PackFile> &files, const QString &name,
                                                   const QString &folder);

} // namespace PackDisk

// The pack of a manifest whose signature file holds a valid signature of its
// exact bytes under `key`; the manifest is parsed only after that.
template<SignedPack P>
[[nodiscard]] std::optional<P> verified(const QByteArray &manifest, const QByteArray &signature, const PackKey &key)
{
    if (!PackDisk::isSigned(manifest, signature, key))
        return std::nullopt;
    return P::decode(manifest);
}

// The newest usable copy: signed version folders of the shared folder whose
// pack version equals the folder's number, then the built-in copy, which is
// trusted without a signature. On equal versions the copy found first stays.
template<SignedPack P>
[[nodiscard]] std::optional<PackCopy<P>> newest(const QString &shared, const QString &bundled, const PackKey &key)
{
    std::optional<PackCopy<P>> best;
    const auto consider = [&best](P pack, const QString &folder) {
        if (!best || pack.version > best->pack.version)
            best = PackCopy<P>{std::move(pack), folder};
    };
    if (!shared.isEmpty()) {
        for (const PackDisk::VersionFolder &entry : PackDisk::versionFolders(shared)) {
            const auto manifest = Platform::FileTree::read(entry.path + u'/' + P::manifestName());
            if (!manifest)
                continue;
            const auto signature = Platform::FileTree::read(entry.path + u'/' + P::signatureName());
            if (!signature)
                continue;
            std::optional<P> pack = verified<P>(*manifest, *signature, key);
            if (pack && pack->version == entry.number)
                consider(std::move(*pack), entry.path);
        }
    }
    if (!bundled.isEmpty()) {
        if (const auto manifest = Platform::FileTree::read(bundled + u'/' + P::manifestName())) {
            if (std::optional<P> pack = P::decode(*manifest))
                consider(std::move(*pack), bundled);
        }
    }
    return best;
}

// A listed file's bytes from a version folder, after checking its digest.
template<SignedPack P>
[[nodiscard]] std::optional<QByteArray> listedFile(const P &pack, const QString &name, const QString &folder)
{
    return PackDisk::readListed(pack.files(), name, folder);
}

} // namespace SiteAppCore
