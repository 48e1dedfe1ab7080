/*
 * Finds this builder's made apps in a folder and reads each one's settings. It also tells which
 * apps were built from an older template and which are running now. An app is listed only when its
 * Info.plist carries a string-only MadeBy dictionary naming this maker. Its identifier must also
 * match the builder's test mode and be one the builder could have made. Its settings must then
 * load from options.json and seed.json. The apps are sorted by name, outdated compares shell
 * versions, UpdatePlan splits them by running state, and RunningApps keeps the running set
 * current.
 */
#include "HarbrixKit/utilities/NameOrder.h"
#include "SiteAppCore/making/Library.h"

#include "SiteAppCore/files/Files.h"
#include "SiteAppCore/record/MadeBy.h"
#include "SiteAppCore/record/ShellConfig.h"

#include "Platform/Processes.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace SiteAppCore {

namespace {

qint64 versionNumber(const QString &text)
{
    // Anchored at the very end: "$" alone would let a final line break through.
    static const QRegularExpression decimal(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    // Text that is not a whole decimal number, including "", gives 0. So does a number that
    // overflows qint64, since toLongLong then reports failure. "+5" gives 5.
    if (!decimal.match(text).hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

QList<MadeApp> Library::apps(const QString &folder) const
{
    QList<MadeApp> result;
    for (const QString &entry : files->list(folder)) {
        // Only entries ending in .app are read; any bundle that fails to load is skipped without
        // error.
        if (QFileInfo(entry).suffix() != QLatin1String("app"))
            continue;
        if (std::optional<MadeApp> app = load(entry))
            result.append(std::move(*app));
    }
    sortByName(result);
    return result;
}

std::optional<MadeApp> Library::load(const QString &bundle) const
{
    const std::optional<QVariantMap> info = files->readPropertyList(bundle + QStringLiteral("/Contents/Info.plist"));
    if (!info)
        return std::nullopt;
    const QVariant madeByValue = info->value(MadeBy::key());
    if (madeByValue.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap madeBy = madeByValue.toMap();
    // Any non-string value in the MadeBy dictionary rejects the app. A missing "shell" later reads
    // as "", which counts as version 0.
    for (const QVariant &value : madeBy) {
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
    }
    if (!madeBy.contains(MadeBy::makerKey()) || madeBy.value(MadeBy::makerKey()).toString() != builder.maker)
        return std::nullopt;
    const QVariant identifierValue = info->value(QStringLiteral("CFBundleIdentifier"));
    if (identifierValue.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString identifier = identifierValue.toString();
    // A test builder sees only identifiers ending in ".test", and a normal builder sees none of
    // them.
    if (identifier.endsWith(QLatin1String(".test")) != builder.test)
        return std::nullopt;
    // The identifier comes from a file anyone can write; it becomes part of
    // paths only when this builder could have made it.
    if (!builder.idOf(identifier))
        return std::nullopt;

    // The settings come from the options file in the support folder and the seed in the bundle.
    // ShellConfig::spec combines them, and its failure hides the app.
    const std::optional<AppSpec> spec =
        ShellConfig::spec(files->read(builder.optionsURL(identifier)),
                          files->read(bundle + QStringLiteral("/Contents/Resources/seed.json")));
    if (!spec)
        return std::nullopt;
    return MadeApp{*spec, bundle, identifier, madeBy.value(QStringLiteral("shell")).toString()};
}

QList<MadeApp> Library::outdated(const QList<MadeApp> &apps) const
{
    // An app whose recorded shell is not a number counts as version 0, so it is outdated whenever
    // the template's version is above 0.
    const qint64 current = versionNumber(builder.shellVersion());
    QList<MadeApp> result;
    for (const MadeApp &app : apps) {
        if (versionNumber(app.shell) < current)
            result.append(app);
    }
    return result;
}

void Library::sortByName(QList<MadeApp> &apps)
{
    const QCollator collator = HarbrixKit::nameCollator();
    // Stable, so apps whose names collate equal keep their listing order.
    std::stable_sort(apps.begin(), apps.end(), [&collator](const MadeApp &a, const MadeApp &b) {
        return collator.compare(a.spec.name, b.spec.name) < 0;
    });
}

UpdatePlan UpdatePlan::make(const QList<MadeApp> &apps, const QSet<QString> &running)
{
    UpdatePlan plan;
    for (const MadeApp &app : apps)
        (running.contains(app.bundleId) ? plan.skipped : plan.update).append(app);
    return plan;
}

namespace RunningApps {

std::optional<QSet<QString>> apply(const QSet<QString> &running, const std::optional<QString> &bundleId,
                                   bool isRunning, const QSet<QString> &ours)
{
    // Absent means nothing changes: the id is missing, is not one of ours, or its state is already
    // recorded.
    if (!bundleId || !ours.contains(*bundleId))
        return std::nullopt;
    QSet<QString> next = running;
    if (isRunning)
        next.insert(*bundleId);
    else
        next.remove(*bundleId);
    if (next == running)
        return std::nullopt;
    return next;
}

QSet<QString> scan(const QList<MadeApp> &apps)
{
    const QSet<QString> bundles = Platform::Processes::runningBundles();
    QSet<QString> running;
    for (const MadeApp &app : apps) {
        // Compares canonical paths with the running bundles. A bundle whose canonical path cannot
        // be resolved falls back to its cleaned path.
        QString path = QFileInfo(app.bundle).canonicalFilePath();
        if (path.isEmpty())
            path = QDir::cleanPath(app.bundle);
        if (bundles.contains(path))
            running.insert(app.bundleId);
    }
    return running;
}

} // namespace RunningApps
} // namespace SiteAppCore
