/*
 * Moves an item into a freedesktop Trash. It first creates the item's .trashinfo record with an
 * exclusive open, then renames the item into the files folder under the matching name, and removes
 * the record again if the rename fails. move checks canTrash, cleans the path and tries
 * trashWithRecord. On EACCES or EPERM it falls back to a bare move, with no record, into a
 * writable files folder on the item's device. trashFor uses the home Trash when it shares the
 * item's device, else a per-user Trash under the top folder found by topFolderOf.
 */
#include "HarbrixKit/utilities/TrashMove.h"

#include "HarbrixKit/utilities/Failure.h"
#include "HarbrixKit/utilities/PathName.h"
#include "Platform/FileTree.h"
#include "Platform/SystemError.h"
#include "Platform/UserFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <optional>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace HarbrixKit::TrashMove {

namespace {

using Thrown = HarbrixKit::Failure<TrashMove::Failure>;
using Platform::FileTree::encoded;

// Covers names lost to other writers between the free-name check and the exclusive create or
// rename.
constexpr int attempts = 128;

// One freedesktop Trash: the user's own, or a volume's; the records of a
// volume's Trash name their items relative to the volume's top folder.
struct Trash
{
    QString root;
    QString top; // empty for the user's own Trash

    QString files() const { return root + QStringLiteral("/files"); }
    QString info() const { return root + QStringLiteral("/info"); }
    QString recordFor(const QString &target) const
    {
        return info() + u'/' + QFileInfo(target).fileName() + QStringLiteral(".trashinfo");
    }
    QString recordedPath(const QString &item) const
    {
        // For a volume Trash the record holds a path relative to the top folder: top "/media/usb"
        // and item "/media/usb/docs/a.txt" give "docs/a.txt".
        return top.isEmpty() ? item : QDir(top).relativeFilePath(item);
    }
};

Trash homeTrash()
{
    return {Platform::UserFolders::trash(), {}};
}

bool isFolder(const QString &path)
{
    struct stat status;
    return ::stat(encoded(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The Trash and its two folders, made owner-only when missing.
bool ensureTrash()
{
    const Trash trash = homeTrash();
    try {
        // mkdir results are ignored, since an existing folder gives EEXIST. The final isFolder
        // checks decide, and they follow links.
        Platform::FileTree::makeFolders(QFileInfo(trash.root).path());
    } catch (const Platform::SystemError &) {
        return false;
    }
    for (const QString &folder : {trash.root, trash.files(), trash.info()})
        ::mkdir(encoded(folder).constData(), 0700);
    return isFolder(trash.files()) && isFolder(trash.info());
}

// A real folder, not a link to one, that this user may add entries to.
bool isWritableFolder(const QString &path)
{
    struct stat status;
    // lstat rejects a symbolic link to a folder, and W_OK|X_OK is what creating entries inside the
    // folder needs.
    return ::lstat(encoded(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && ::access(encoded(path).constData(), W_OK | X_OK) == 0;
}

// The top folder of the file system the item lies on: its real parent folder,
// walked up while the device stays the same.
std::optional<QString> topFolderOf(const QString &item)
{
    struct stat status;
    // Links in the folders above are resolved, while the item itself is read with lstat, so a link
    // item counts on its own device.
    const QString parent = QFileInfo(QFileInfo(item).path()).canonicalFilePath();
    if (parent.isEmpty() || ::lstat(encoded(item).constData(), &status) != 0)
        return std::nullopt;
    QString top = parent;
    // Example: with /media/usb on device 9 and /media on device 1, the walk stops at "/media/usb".
    // The walk ends at "/" because QFileInfo("/x").path() is "/".
    while (top != QStringLiteral("/")) {
        const QString above = QFileInfo(top).path();
        struct stat aboveStatus;
        if (::stat(encoded(above).constData(), &aboveStatus) != 0 || aboveStatus.st_dev != status.st_dev)
            break;
        top = above;
    }
    return top;
}

// A Trash folder of this user's own, made when missing, with its two folders.
bool ensureOwnTrash(const QString &root)
{
    ::mkdir(encoded(root).constData(), 0700);
    struct stat status;
    // Checked after mkdir: the root must be a real folder owned by this user, so a link or another
    // user's folder at that name is refused.
    if (::lstat(encoded(root).constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return false;
    const Trash trash{root, {}};
    for (const QString &folder : {trash.files(), trash.info()})
        ::mkdir(encoded(folder).constData(), 0700);
    return isWritableFolder(trash.files()) && isWritableFolder(trash.info());
}

// The Trash for an item: the user's own when it shares the item's file
// system, else the volume's: $top/.Trash/$uid when $top/.Trash is a real
// folder with the sticky bit, else $top/.Trash-$uid.
std::optional<Trash> trashFor(const QString &item)
{
    const Trash home = homeTrash();
    if (sameVolume(item, home.files()))
        return home;
    const std::optional<QString> top = topFolderOf(item);
    if (!top)
        return std::nullopt;
    // For the root volume the base is empty, which gives "/.Trash" rather than "//.Trash".
    const QString base = *top == QStringLiteral("/") ? QString() : *top;
    const QString uid = QString::number(::getuid());
    const QString shared = base + QStringLiteral("/.Trash");
    struct stat status;
    // The shared .Trash is used only with the sticky bit set. If it fails any check,
    // $top/.Trash-$uid is tried next.
    if (::lstat(encoded(shared).constData(), &status) == 0 && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX)
        && ensureOwnTrash(shared + u'/' + uid))
        return Trash{shared + u'/' + uid, *top};
    const QString own = base + QStringLiteral("/.Trash-") + uid;
    if (ensureOwnTrash(own))
        return Trash{own, *top};
    return std::nullopt;
}

bool deniedWrite(int code)
{
    // Only these permission refusals lead move to the recordless fallback.
    return code == EACCES || code == EPERM;
}

Failure failureOf(int code)
{
    if (code == EEXIST)
        return Failure::of(Failure::Kind::occupied);
    if (code == EXDEV)
        return Failure::of(Failure::Kind::otherVolume);
    return Failure::failed(code);
}

[[noreturn]] void throwErrno(int code, const QString &action, const QString &path)
{
    // fromErrno reads errno, so the code is stored there first.
    errno = code;
    throw Platform::SystemError::fromErrno(action, path);
}

QByteArray trashInfo(const QString &original)
{
    // The path is percent-encoded with slashes kept, and the deletion date is local time without a
    // zone.
    return QByteArrayLiteral("[Trash Info]\nPath=") + encoded(original).toPercentEncoding("/")
        + QByteArrayLiteral("\nDeletionDate=")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + '\n';
}

// Creates the record only when no other one has the name, so the name is ours.
bool writeRecord(const QString &record, const QByteArray &text)
{
    // O_EXCL makes the open fail with EEXIST when a record of that name exists, and false tells
    // the caller to pick another name.
    const int fd = ::open(encoded(record).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        throwErrno(errno, QStringLiteral("record in the Trash"), record);
    }
    const ssize_t written = ::write(fd, text.constData(), size_t(text.size()));
    // A short write counts as EIO. A close error is reported only when the write itself succeeded.
    int code = written == text.size() ? 0 : (written < 0 ? errno : EIO);
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code != 0) {
        ::unlink(encoded(record).constData());
        throwErrno(code, QStringLiteral("record in the Trash"), record);
    }
    return true;
}

// The freedesktop move: the record is made first, then the item follows it.
QString trashWithRecord(const QString &item)
{
    if (!exists(item))
        throwErrno(ENOENT, QStringLiteral("move to the Trash"), item);
    const std::optional<Trash> trash = trashFor(item);
    // The rename can't cross devices, so a Trash whose files folder lies elsewhere is refused as
    // otherVolume.
    if (!trash || !sameVolume(item, trash->files()))
        throw Thrown(Failure::of(Failure::Kind::otherVolume));

    const QString files = trash->files();
    const QString name = QFileInfo(item).fileName();
    const QByteArray text = trashInfo(trash->recordedPath(item));
    // A name counts as taken when either the item or its record exists, which keeps files and info
    // paired: a taken "a.txt" leads to "a 2.txt" and "a 2.txt.trashinfo".
    const auto taken = [&trash](const QString &candidate) {
        return exists(candidate) || exists(trash->recordFor(candidate));
    };
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const QString target = freeName(files, name, taken);
        const QString record = trash->recordFor(target);
        // Another record took the name first; the next attempt recomputes it.
        if (!writeRecord(record, text))
            continue;
        const int code = Platform::FileTree::renameExclusive(item, target);
        if (code == 0)
            return target;
        ::unlink(encoded(record).constData());
        if (code == EEXIST)
            continue;
        if (code == EXDEV)
            throw Thrown(Failure::of(Failure::Kind::otherVolume));
        throwErrno(code, QStringLiteral("move to the Trash"), item);
    }
    throw Thrown(Failure::of(Failure::Kind::occupied));
}

// Where an item goes when the Trash cannot record it: the files folder of
// the user's Trash, else of the Trash for the item, when that is a real,
// writable folder on the item's own device.
std::optional<QString> fallbackFolder(const QString &item)
{
    const QString files = homeTrash().files();
    // Creates the home Trash when its files folder isn't usable yet; the checks below decide
    // whether the attempt worked.
    if (!isWritableFolder(files))
        ensureTrash();
    if (isWritableFolder(files) && sameVolume(item, files))
        return files;
    const std::optional<Trash> trash = trashFor(item);
    if (trash && isWritableFolder(trash->files()) && sameVolume(item, trash->files()))
        return trash->files();
    return std::nullopt;
}

QString moveInto(const QString &item, const QString &folder)
{
    if (!sameVolume(item, folder))
        throw Thrown(Failure::of(Failure::Kind::otherVolume));
    const QString name = QFileInfo(item).fileName();
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const QString target = freeName(folder, name, &exists);
        const int code = Platform::FileTree::renameExclusive(item, target);
        if (code == 0)
            return target;
        // EEXIST maps to occupied and is retried with a new name. Any other failure is thrown.
        const Failure failure = failureOf(code);
        if (failure.kind != Failure::Kind::occupied)
            throw Thrown(failure);
    }
    throw Thrown(Failure::of(Failure::Kind::occupied));
}

QString moveIntoReporting(const QString &item, const QString &folder)
{
    try {
        return moveInto(item, folder);
    } catch (const Thrown &thrown) {
        // otherVolume and occupied pass through as they are. Only an errno failure becomes a
        // SystemError, matching what trashWithRecord throws.
        if (thrown.error().kind != Failure::Kind::failed)
            throw;
        throwErrno(thrown.error().code, QStringLiteral("move to the Trash"), item);
    }
}

} // namespace

QString move(const QString &path)
{
    // Runs before anything is touched. It also creates the home Trash when missing.
    if (!canTrash(path))
        throw Thrown(Failure::of(Failure::Kind::noTrash));
    // cleanPath drops a trailing slash, so "dir/" names "dir". "/" leaves an empty file name and
    // gets EINVAL.
    const QString item = QDir::cleanPath(path);
    if (QFileInfo(item).fileName().isEmpty())
        throwErrno(EINVAL, QStringLiteral("move to the Trash"), item);
    try {
        return trashWithRecord(item);
    } catch (const Platform::SystemError &error) {
        if (!deniedWrite(error.code()))
            throw;
        const std::optional<QString> folder = fallbackFolder(item);
        // `throw;` rethrows the original SystemError, keeping its errno.
        if (!folder)
            throw;
        return moveIntoReporting(item, *folder);
    }
}

bool canTrash(const QString &path)
{
    const QString parent = QFileInfo(QDir::cleanPath(path)).path();
    struct statvfs volume;
    // Checks the volume of the item's folder rather than the item itself, and refuses read-only
    // volumes.
    if (::statvfs(encoded(parent).constData(), &volume) != 0 || (volume.f_flag & ST_RDONLY))
        return false;
    return ensureTrash();
}

bool sameVolume(const QString &item, const QString &folder)
{
    struct stat itemStatus;
    struct stat folderStatus;
    // The item is read with lstat so a link is judged by itself; the folder is read with stat,
    // which follows links.
    return ::lstat(encoded(item).constData(), &itemStatus) == 0
        && ::stat(encoded(folder).constData(), &folderStatus) == 0 && itemStatus.st_dev == folderStatus.st_dev;
}

bool exists(const QString &path)
{
    return Platform::FileTree::exists(path);
}

QString freeName(const QString &folder, const QString &name, const std::function<bool(const QString &)> &taken)
{
    const QString first = folder + u'/' + name;
    if (!taken(first))
        return first;
    const PathName parts = PathName::split(name);
    // The loop ends at the first name `taken` rejects: "report.pdf" gives "report 2.pdf", then
    // "report 3.pdf", and "Notes" gives "Notes 2".
    for (int number = 2;; ++number) {
        const QString candidate = folder + u'/' + parts.numbered(number);
        if (!taken(candidate))
            return candidate;
    }
}

void place(const QString &item, const QString &destination)
{
    // Reports occupied early; renameExclusive still refuses a name taken after this check.
    if (exists(destination))
        throw Thrown(Failure::of(Failure::Kind::occupied));
    // May throw Platform::SystemError when a folder can't be made.
    Platform::FileTree::makeFolders(QFileInfo(destination).path());
    const int code = Platform::FileTree::renameExclusive(item, destination);
    if (code != 0)
        throw Thrown(failureOf(code));
}

} // namespace HarbrixKit::TrashMove
