/*
 * Caches seal checks per bundle path, keyed on a SHA-256 digest of the bundle's lstat fingerprint.
 * check hashes the bundle only when the digest is missing or differs, and drops the result if the
 * fingerprint moved during hashing. One mutex guards the entry map and the recency list; the hash
 * itself runs outside it, so several checks proceed together.
 */
#include "Tarvock/agent/CheckedSeals.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QMutexLocker>

#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace Tarvock {

namespace {

constexpr qsizetype maxEntries = 100000;

void appendStat(QByteArray &out, const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        // A path that cannot be stat'ed still leaves a mark, so a vanished file changes the
        // fingerprint.
        out += "?";
        return;
    }
    const qint64 fields[] = {qint64(info.st_dev), qint64(info.st_ino), qint64(info.st_mode),
                             qint64(info.st_size), qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec),
                             qint64(info.st_ctim.tv_sec), qint64(info.st_ctim.tv_nsec)};
    // The fields go in as raw bytes in host order, eight 64-bit values per path.
    out.append(reinterpret_cast<const char *>(fields), sizeof fields);
}

QByteArray digestOf(const QString &bundle)
{
    return QCryptographicHash::hash(CheckedSeals::fingerprint(bundle), QCryptographicHash::Sha256);
}

} // namespace

CheckedSeals::CheckedSeals(qsizetype capacity, Hash hash)
    : m_capacity(std::max<qsizetype>(capacity, 1))
    , m_hash(std::move(hash))
{
}

QByteArray CheckedSeals::fingerprint(const QString &bundle)
{
    QStringList paths;
    QDirIterator it(bundle, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext() && paths.size() < maxEntries)
        paths.append(it.next());
    // Sorting makes the same set of files give the same bytes in any iteration order.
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

std::optional<Platform::Seal::Info> CheckedSeals::liveHash(const QString &bundle)
{
    if (Platform::Seal::problem(bundle))
        return std::nullopt;
    return Platform::Seal::read(bundle);
}

std::optional<Platform::Seal::Info> CheckedSeals::check(const QString &bundle)
{
    const QByteArray now = digestOf(bundle);
    {
        const QMutexLocker lock(&m_mutex);
        const auto found = m_entries.constFind(bundle);
        if (found != m_entries.constEnd() && found->digest == now) {
            m_recent.removeOne(bundle);
            m_recent.append(bundle);
            return found->seal;
        }
    }
    const std::optional<Platform::Seal::Info> seal = m_hash(bundle);
    // The bundle must not have changed while it was hashed.
    if (digestOf(bundle) != now)
        return std::nullopt;
    const QMutexLocker lock(&m_mutex);
    m_recent.removeOne(bundle);
    // Evicts the oldest entries until one slot is free; the bundle was taken out of m_recent
    // first, so a re-check of a changed bundle never evicts itself.
    while (m_recent.size() >= m_capacity)
        m_entries.remove(m_recent.takeFirst());
    m_recent.append(bundle);
    // An absent seal is cached too, so an unchanged failing bundle is not hashed again.
    m_entries.insert(bundle, {now, seal});
    return seal;
}

qsizetype CheckedSeals::size() const
{
    const QMutexLocker lock(&m_mutex);
    return m_entries.size();
}

} // namespace Tarvock
