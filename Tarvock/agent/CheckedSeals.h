#pragma once

#include "Platform/Seal.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace Tarvock {

// Seal checks of caller bundles, kept while no file of the bundle changed.
// Each call still looks at every file's identity and change time, which no
// write, rename or permission change leaves alone; only the hashing of the
// files is saved for a bundle that is as it was.
class CheckedSeals
{
public:
    // The seal of a bundle whose seal holds; absent otherwise.
    [[nodiscard]] std::optional<Platform::Seal::Info> check(const QString &bundle);

    // The files' identities and change times, in path order.
    [[nodiscard]] static QByteArray fingerprint(const QString &bundle);

private:
    struct Entry
    {
        QByteArray fingerprint;
        std::optional<Platform::Seal::Info> seal;
    };
    QHash<QString, Entry> m_entries;
};

} // namespace Tarvock
