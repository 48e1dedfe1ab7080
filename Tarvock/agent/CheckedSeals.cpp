#include "Tarvock/agent/CheckedSeals.h"

#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

#include <algorithm>

namespace Tarvock {

namespace {

constexpr qsizetype maxEntries = 100000;

void appendStat(QByteArray &out, const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        out += "?";
        return;
    }
    const qint64 fields[] = {qint64(info.st_dev), qint64(info.st_ino), qint64(info.st_mode),
                             qint64(info.st_size), qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec),
                             qint64(info.st_ctim.tv_sec), qint64(info.st_ctim.tv_nsec)};
    out.append(reinterpret_cast<const char *>(fields), sizeof fields);
}

} // namespace

QByteArray CheckedSeals::fingerprint(const QString &bundle)
{
    QStringList paths;
    QDirIterator it(bundle, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext() && paths.size() < maxEntries)
        paths.append(it.next());
    std::sort(paths.begin(), paths.end());
    QByteArray out;
    appendStat(out, bundle);
    for (const QString &path : paths) {
        out += path.toUtf8();
        out += '\0';
        appendStat(out, path);
    }
    return out;
}

std::optional<Platform::Seal::Info> CheckedSeals::check(const QString &bundle)
{
    const QByteArray now = fingerprint(bundle);
    const auto found = m_entries.constFind(bundle);
    if (found != m_entries.constEnd() && found->fingerprint == now)
        return found->seal;
    std::optional<Platform::Seal::Info> seal;
    if (!Platform::Seal::problem(bundle))
        seal = Platform::Seal::read(bundle);
    // The bundle must not have changed while it was hashed.
    if (fingerprint(bundle) != now)
        return std::nullopt;
    m_entries.insert(bundle, {now, seal});
    return seal;
}

} // namespace Tarvock
