#pragma once

#include "SiteAppCore/making/AppBuilder.h"
#include "SiteAppCore/record/MadeApp.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace SiteAppCore {

class Files;

// The made apps in an apps folder: the bundles this application made for
// this kind of build, with their current settings, sorted by name. The
// folder itself is the record; nothing here throws.
struct Library
{
    std::shared_ptr<Files> files;
    AppBuilder builder;

    [[nodiscard]] QList<MadeApp> apps(const QString &folder) const;
    // The made app in the bundle, or absent when it is not one of ours or
    // its settings cannot be read.
    [[nodiscard]] std::optional<MadeApp> load(const QString &bundle) const;
    // The apps made from an older template than the current one, in order.
    [[nodiscard]] QList<MadeApp> outdated(const QList<MadeApp> &apps) const;

    // Stable, by name in the order a file manager shows names.
    static void sortByName(QList<MadeApp> &apps);
};

// Outdated apps split into those to rebuild now and those left alone
// because they run.
struct UpdatePlan
{
    QList<MadeApp> update;
    QList<MadeApp> skipped;

    [[nodiscard]] static UpdatePlan make(const QList<MadeApp> &apps, const QSet<QString> &running);

    bool operator==(const UpdatePlan &) const = default;
};

// The set of running made apps, by bundle identifier.
namespace RunningApps {

// The set after an app launched (`isRunning` true) or quit (`isRunning`
// whether another copy still runs); absent when nothing changes or the app
// is not one of `ours`.
[[nodiscard]] std::optional<QSet<QString>> apply(const QSet<QString> &running, const std::optional<QString> &bundleId,
                                                 bool isRunning, const QSet<QString> &ours);

// The bundle identifiers of the apps whose executables run now.
[[nodiscard]] QSet<QString> scan(const QList<MadeApp> &apps);

} // namespace RunningApps
} // namespace SiteAppCore
