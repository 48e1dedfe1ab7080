/*
 * Works out the folders an app of the kit uses by picking one of three layouts. Under a
 * --state-dir root or a test root, the app, shared and defaults folders all sit side by side
 * inside that root.
 */
#include "HarbrixKit/config/StoreFolders.h"

#include "Platform/UserFolders.h"

#include <QDir>

namespace HarbrixKit {

namespace {

StoreFolders inside(const QString &root, const QString &name)
{
    return {root + u'/' + name, root + QStringLiteral("/shared"), root + QStringLiteral("/defaults")};
}

std::optional<QString> stateDirArgument(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--state-dir"));
    // When the flag is the last argument and no folder follows it, it is ignored and the next rule
    // applies.
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    // A relative folder resolves against the working directory: "--state-dir run/a" started from
    // /tmp gives /tmp/run/a.
    return QDir::cleanPath(QDir::current().absoluteFilePath(arguments.at(at + 1)));
}

} // namespace

QString StoreFolders::appGroup()
{
    return QStringLiteral("Q4HX7R2TVK.com.quelmerid.harbrix");
}

StoreFolders StoreFolders::resolve(const QString &name, const QStringList &arguments,
                                   bool honourStateDir, bool testing)
{
    if (honourStateDir) {
        if (const std::optional<QString> root = stateDirArgument(arguments))
            return inside(*root, name);
    }
    if (testing) {
        const QString root = Platform::UserFolders::caches() + QStringLiteral("/Harbrix/state-apptest-") + name;
        // Wiping first gives each resolve an empty test state; nothing is recreated here.
        QDir(root).removeRecursively();
        return inside(root, name);
    }
    return {Platform::UserFolders::applicationSupport() + u'/' + name,
            Platform::UserFolders::appGroupContainer(appGroup()), std::nullopt};
}

} // namespace HarbrixKit
