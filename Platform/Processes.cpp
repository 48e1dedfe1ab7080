/*
 * Scans /proc to map running processes to the application bundle that holds their executable.
 * executableOf reads a process's exe link, bundleOfExecutable finds the ".app" folder above
 * Contents/MacOS, and forEachBundleProcess combines the two for runningBundles and processesOf.
 */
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
    // Example: "/Apps/X.app/Contents/MacOS/X" splits into "", Apps, X.app, Contents, MacOS and X
    // (n = 6), and the first three parts join to "/Apps/X.app"; five parts is the shortest match.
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
    // Stripping the marker keeps a process whose executable was replaced mapped to its bundle.
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

namespace {

// Each process of /proc with the bundle its executable lies in, if any.
template<typename Visit>
void forEachBundleProcess(Visit visit)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        const QString bundle = bundleOfExecutable(executableOf(pid));
        if (!bundle.isEmpty())
            visit(pid, bundle);
    }
}

} // namespace

QSet<QString> runningBundles()
{
    QSet<QString> bundles;
    forEachBundleProcess([&bundles](qint64, const QString &bundle) { bundles.insert(bundle); });
    return bundles;
}

QList<qint64> processesOf(const QString &bundle)
{
    // Cleaned the same way as bundleOfExecutable's result, so a trailing slash still matches.
    const QString wanted = QDir::cleanPath(bundle);
    QList<qint64> pids;
    forEachBundleProcess([&](qint64 pid, const QString &found) {
        if (found == wanted)
            pids.append(pid);
    });
    return pids;
}

bool canSignal(qint64 pid)
{
    // kill reads 0 and negative ids as process groups, and a larger value would wrap in the pid_t
    // cast, so both are refused.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 sends nothing; it only checks that the process exists and may be signalled.
    return ::kill(pid_t(pid), 0) == 0;
}

} // namespace Platform::Processes
