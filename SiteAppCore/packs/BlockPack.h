#pragma once

#include "SiteAppCore/packs/BlockList.h"
#include "SiteAppCore/packs/SignedPack.h"

#include <QDateTime>
#include <QJsonObject>

namespace SiteAppCore {

// The block-list manifest: the lists that made apps compile into content
// rule lists. Its version folders live in "Tarvock/BlockList".
struct BlockPack
{
    struct List
    {
        QString file; // an ".xz" ending marks an xz-compressed file
        qint64 rules = 0;
        QString sha256; // of the file as stored

        bool operator==(const List &) const = default;
    };

    struct Choice;

    qint64 format = 1;
    qint64 version = 0;
    QString date;
    qint64 rules = 0;
    QList<List> lists;

    bool operator==(const BlockPack &) const = default;

    [[nodiscard]] static QString manifestName() { return QStringLiteral("block-list-manifest.json"); }
    [[nodiscard]] static QString signatureName() { return QStringLiteral("block-list-manifest.sig"); }
    [[nodiscard]] static const PackKey &key();
    [[nodiscard]] static QUrl address();
    [[nodiscard]] static std::optional<BlockPack> decode(const QByteArray &manifest);
    [[nodiscard]] QList<PackFile> files() const;
    [[nodiscard]] QJsonObject toJson() const;

    [[nodiscard]] static QString sharedFolder(const QString &support);

    // A list's rule text, after checking its digest and decompressing it.
    [[nodiscard]] std::optional<QByteArray> data(qint64 index, const QString &folder) const;

    static constexpr QStringView identifierPrefix = BlockList::identifierPrefix;
    // The rule-list identifier of the list at `index`: "tarvock-blocks-12-0of3".
    [[nodiscard]] QString identifier(qint64 index) const;

    // The block-list versions a made app may use, highest first: the ones it
    // has compiled whole, the signed version folders of `shared` and the
    // built-in copy, each version once.
    [[nodiscard]] static QList<Choice> choices(const QString &shared, const QString &bundled,
                                               const QStringList &compiled, const PackKey &key);

    // The compiled rule store, shared by every made app, and its lock file
    // beside it. Holders serialise their work on the store with the lock.
    [[nodiscard]] static QString storeFolder(const QString &support);
    [[nodiscard]] static QString lockFile(const QString &storeFolder);
    [[nodiscard]] static std::optional<int> lockStore(const QString &lockFile);
    static void unlockStore(int descriptor);

    // A temporary file an interrupted compile left in the store over an hour ago.
    [[nodiscard]] static bool isLeftover(const QString &name, const QDateTime &modified, const QDateTime &now);

    // Digest text: 64 lower-case hexadecimal digits of the SHA-256 of the bytes.
    [[nodiscard]] static QString sha256(const QByteArray &data);
};

struct BlockPack::Choice
{
    qint64 version = 0;
    QStringList identifiers;
    std::optional<BlockPack> pack;
    std::optional<QString> folder;

    bool operator==(const Choice &) const = default;
};

} // namespace SiteAppCore
