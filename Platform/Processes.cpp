#include "Platform/Processes.h"

#include <QDir>
#include <QFile>

#include <signal.h>

#include <limits>

namespace Platform::Processes {

QString bundleOfExecutable(const QString &executable)
{
    if (!QDir::isAbsolutePath(executable))
        return {};
    const QStringList parts = QDir::cleanPath(executable).split(u'/');
    const qsizetype n = parts.size();
    if (n < 5 || parts.at(n - 2) != QLatin1String("MacOS") || parts.at(n - 3) != QLatin1String("Contents")
        || !parts.at(n - 4).endsWith(QLatin1String(".app")))
        return {};
    return parts.mid(0, n - 3).join(u'/');
}

QString executableOf(qint64 pid)
{
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    // The kernel marks an executable that was replaced or removed since it started.
    const QLatin1String deleted(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

QSet<QString> runningBundles()
{
    QSet<QString> bundles;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        const QString bundle = bundleOfExecutable(executableOf(pid));
        if (!bundle.isEmpty())
            bundles.insert(bundle);
    }
    return bundles;
}

bool canSignal(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), 0) == 0;
}

} // namespace Platform::Processes
