/*
 * Resolves the user's folders from the XDG variables with fallbacks under home; the other folders
 * are built as fixed subpaths of these.
 */
#include "Platform/UserFolders.h"

#include <QDir>

namespace Platform::UserFolders {

namespace {

// An XDG variable counts only when it holds an absolute path.
QString xdg(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    // A relative value such as XDG_CONFIG_HOME=config is ignored, giving "<home>/.config" instead.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    // cleanPath drops any trailing separator of the home path and folds "." and "..".
    return QDir::cleanPath(home() + u'/' + fallback);
}

} // namespace

QString home()
{
    return QDir::cleanPath(QDir::homePath());
}

QString applicationSupport()
{
    return xdg("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString caches()
{
    return xdg("XDG_CACHE_HOME", QStringLiteral(".cache"));
}

QString preferences()
{
    return xdg("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString library(const QString &name)
{
    // No check is made on name, so a name holding "/" or ".." reaches other folders.
    return applicationSupport() + u'/' + name;
}

QString appGroupContainer(const QString &groupId)
{
    return applicationSupport() + u'/' + groupId;
}

QString applications()
{
    return home() + QStringLiteral("/Applications");
}

QString trash()
{
    return applicationSupport() + QStringLiteral("/Trash");
}

QString autostart()
{
    return preferences() + QStringLiteral("/autostart");
}

} // namespace Platform::UserFolders
