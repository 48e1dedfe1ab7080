/*
 * Keeps one JSON store's file on disk: reads it whole, writes it by creating the folder chain and
 * committing a QSaveFile, removes it, and renames an undecodable file aside with a timestamp while
 * logging the outcome. Write failures become Platform::SystemError with errno, the action, a
 * detail and the path.
 */
#include "HarbrixKit/store/JSONFileStore.h"

#include "Platform/FileTree.h"
#include "Platform/Log.h"
#include "Platform/SystemError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace HarbrixKit {

namespace {

// "settings.json" -> "settings"; a name without an extension, or one whose
// only dot leads it, is its own stem.
QString stem(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // dot > 0 keeps ".json" whole, and "a.b.json" gives "a.b".
    return dot > 0 ? name.left(dot) : name;
}

[[noreturn]] void failWrite(const QString &action, const QString &path, const QString &detail)
{
    // Read before the message is formatted, since that may make calls that overwrite errno.
    const int code = errno;
    throw Platform::SystemError(code, QStringLiteral("%1: %2").arg(action, detail), path);
}

} // namespace

JSONFile::JSONFile(QString path, QString subsystem)
    : m_path(std::move(path))
    , m_subsystem(std::move(subsystem))
{}

std::optional<QByteArray> JSONFile::read() const
{
    return Platform::FileTree::read(m_path);
}

void JSONFile::write(const QByteArray &data) const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    // Cleared so that a failure which sets no errno reports 0, not an older value.
    errno = 0;
    if (!QDir().mkpath(folder))
        failWrite(QStringLiteral("couldn't create the folder"), folder, QString::fromLocal8Bit(strerror(errno)));
    QSaveFile file(m_path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        failWrite(QStringLiteral("couldn't write the file"), m_path, file.errorString());
    // A failed write makes commit fail, and until commit the old file stays in place.
    file.write(data);
    if (!file.commit())
        failWrite(QStringLiteral("couldn't write the file"), m_path, file.errorString());
}

void JSONFile::remove() const
{
    QFile::remove(m_path);
}

void JSONFile::quarantine(const QString &decodeError) const
{
    const QFileInfo info(m_path);
    // A format string is rendered with the C locale: ASCII digits, 24-hour clock.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // "settings.json" becomes "settings.unreadable-<stamp>.json" beside it. Two calls in the same
    // second aim at the same name, and rename does not overwrite, so the second one logs "not
    // moved".
    const QString target = stem(info.fileName()) + QStringLiteral(".unreadable-") + stamp + QStringLiteral(".json");
    QFile file(m_path);
    const Platform::Log log(m_subsystem, QStringLiteral("store"));
    if (file.rename(info.dir().filePath(target))) {
        log.error(QStringLiteral("%1 unreadable, moved to %2: %3").arg(info.fileName(), target, decodeError));
    } else {
        log.error(QStringLiteral("%1 unreadable (%2) and not moved: %3")
                      .arg(info.fileName(), decodeError, file.errorString()));
    }
}

} // namespace HarbrixKit
