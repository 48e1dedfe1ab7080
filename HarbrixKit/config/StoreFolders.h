#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace HarbrixKit {

// Where an app of the kit keeps its state: its own folder, the folder shared
// with the maker's other apps, and optionally a defaults suite of its own.
struct StoreFolders
{
    QString app;
    std::optional<QString> shared;
    std::optional<QString> defaultsSuite;

    // The maker's app-group identifier.
    [[nodiscard]] static QString appGroup();

    // The first rule that applies wins: "--state-dir <folder>" (only with
    // honourStateDir), a fresh test folder under the caches (only with
    // testing; it is wiped on every call), else the user's folders. Creates
    // no folder.
    [[nodiscard]] static StoreFolders resolve(const QString &name, const QStringList &arguments,
                                              bool honourStateDir, bool testing);

    bool operator==(const StoreFolders &) const = default;
};

} // namespace HarbrixKit
