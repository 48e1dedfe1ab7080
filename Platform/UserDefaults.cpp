#include "Platform/UserDefaults.h"

#include "Platform/UserFolders.h"

#include <QFile>
#include <QSettings>

namespace Platform::UserDefaults {

QString path(const QString &domain)
{
    if (domain.isEmpty() || domain == u"." || domain == u".." || domain.contains(u'/') || domain.contains(QChar(0)))
        return {};
    return UserFolders::preferences() + u'/' + domain + QStringLiteral(".ini");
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
    QFile::remove(file);
    return true;
}

} // namespace Platform::UserDefaults
