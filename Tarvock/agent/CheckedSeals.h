#pragma once

#include "Platform/Seal.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <functional>
#include <optional>

namespace Tarvock {

// Seal checks of caller bundles, kept while no file of the bundle changed.
// Each call still looks at every file's identity and change time, which no
// write, rename or permission change leaves alone; only the hashing of the
// files is saved for a bundle that is as it was. Only the most recently
// checked bundles are kept, each as a digest, so no caller grows the cache
// without bound. Checks may run on several threads at once.
class CheckedSeals
{
public:
    // Hashes a bundle's files: its seal when the seal holds, else absent.
    using Hash = std::function<std::optional<Platform::Seal::Info>(const QString &bundle)>;

    explicit CheckedSeals(qsizetype capacity = 16, Hash hash = liveHash);

    // The seal of a bundle whose seal holds; absent otherwise.
    [[nodiscard]] std::optional<Platform::Seal::Info> check(const QString &bundle);

    [[nodiscard]] qsizetype size() const;

    // The files' identities and change times, in path order.
    [[nodiscard]] static QByteArray fingerprint(const QString &bundle);
    [[nodiscard]] static std::optional<Platform::Seal::Info> liveHash(const QString &bundle);

private:
    struct Entry
    {
        QByteArray digest; // of the fingerprint
        std::optional<Platform::Seal::Info> seal;
    };

    qsizetype m_capacity;
    Hash m_hash;
    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    QList<QString> m_recent; // least recently checked first
};

} // namespace Tarvock
