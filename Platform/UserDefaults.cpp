/*
 * Maps defaults domains and suites to INI files under the preferences folder and removes a
 * domain's values and file.
 */
#include "Platform/UserDefaults.h"

#include "Platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace Platform::UserDefaults {

QString path(const QString &domain)
{
    // An empty result tells callers that the name is refused; removeDomain relies on this.
    if (domain.isEmpty() || domain == u"." || domain == u".." || domain.contains(u'/') || domain.contains(QChar(0)))
        return {};
    return UserFolders::preferences() + u'/' + domain + QStringLiteral(".ini");
}

QString suitePath(const QString &suite)
{
    if (QDir::isAbsolutePath(suite))
        return QDir::cleanPath(suite) + QStringLiteral(".ini");
    return path(suite);
}

bool removeDomain(const QString &domain)
{
    const QString file = path(domain);
    if (file.isEmpty())
        return false;
    {
        // Clearing through QSettings also empties this process's cached copy.
        QSettings settings(file, QSettings::IniFormat);
        settings.clear();
        settings.sync();
    }
    // The result is ignored, so a domain that never had a file still returns true.
    QFile::remove(file);
    return true;
}

} // namespace Platform::UserDefaults
