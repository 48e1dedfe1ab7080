/*
 * File operations on raw POSIX calls that throw SystemError built from errno. copy duplicates
 * files, links and folders recursively with their mode, times and user attributes, and removes
 * what it made if it fails. remove deletes a tree without following links. writeAtomically writes
 * to a random sibling, syncs it and renames it over the target. renameExclusive and exchange
 * return an errno code instead of throwing. entries and walk skip whatever they cannot read.
 */
#include "Platform/FileTree.h"

#include "Platform/SystemError.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Platform::FileTree {

namespace {

// Takes errno at the moment of the throw, which is why callers save and restore it around close.
[[noreturn]] void fail(const QString &action, const QString &path)
{
    throw SystemError::fromErrno(action, path);
}

QString parentOf(const QString &path)
{
    return QFileInfo(path).path();
}

QString child(const QString &folder, const QString &name)
{
    // Example: "/" with "a" gives "/a", and "/tmp" with "a" gives "/tmp/a".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Entry names without "." and "..": false, with errno set, when the folder
// cannot be read to its end.
bool readNames(const QString &folder, QStringList *names)
{
    DIR *dir = ::opendir(encoded(folder).constData());
    if (!dir)
        return false;
    for (;;) {
        // readdir returns null both at the end and on an error; only a cleared errno tells the two
        // apart.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        const QString name = QFile::decodeName(entry->d_name);
        if (name != u"." && name != u"..")
            names->append(name);
    }
    // closedir may change errno, so the reading error is kept and restored for the caller.
    const int code = errno;
    ::closedir(dir);
    errno = code;
    return code == 0;
}

// Writes all bytes, going on after short writes and interruptions.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            // A write interrupted before it wrote anything is retried.
            if (errno == EINTR)
                continue;
            return false;
        }
        // Example: with 10 bytes and 6 written, the next call writes the remaining 4 starting at
        // offset 6.
        data += written;
        size -= written;
    }
    return true;
}

// User attributes only: the other namespaces belong to the system.
void copyUserAttributes(const QByteArray &from, const QByteArray &to)
{
    // The first call only asks for the list's size; no attributes or an error means nothing to
    // copy, since attributes are copied on a best-effort basis.
    const ssize_t size = ::llistxattr(from.constData(), nullptr, 0);
    if (size <= 0)
        return;
    QByteArray names(size, '\0');
    const ssize_t listed = ::llistxattr(from.constData(), names.data(), size_t(names.size()));
    if (listed <= 0)
        return;
    // The list is names separated by NULs; the empty piece after the last NUL fails the prefix
    // check.
    for (const QByteArray &name : names.left(listed).split('\0')) {
        if (!name.startsWith("user."))
            continue;
        const ssize_t length = ::lgetxattr(from.constData(), name.constData(), nullptr, 0);
        if (length < 0)
            continue;
        QByteArray value(length, '\0');
        const ssize_t read = ::lgetxattr(from.constData(), name.constData(), value.data(), size_t(value.size()));
        // A failure to set one attribute is ignored, and the copy goes on.
        if (read >= 0)
            ::lsetxattr(to.constData(), name.constData(), value.constData(), size_t(read), 0);
    }
}

void copyFile(const QString &from, const QString &to, const struct stat &status, bool *created)
{
    const int in = ::open(encoded(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        fail(QStringLiteral("copy"), from);
    // O_EXCL never overwrites an existing destination; the file stays owner-only until the
    // source's mode is applied.
    const int out = ::open(encoded(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        errno = code;
        fail(QStringLiteral("copy to"), to);
    }
    *created = true;
    // A 128 KiB buffer on the stack.
    char buffer[128 * 1024];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || !writeAll(out, buffer, got)) {
            const int code = errno;
            ::close(in);
            ::close(out);
            errno = code;
            fail(QStringLiteral("copy to"), to);
        }
    }
    ::close(in);
    // Attributes, mode and times come after the content, since writing would change the
    // modification time; their failures are ignored.
    copyUserAttributes(encoded(from), encoded(to));
    ::fchmod(out, status.st_mode & 07777);
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    ::futimens(out, times);
    // close can report a delayed write error, so it is checked.
    if (::close(out) != 0)
        fail(QStringLiteral("copy to"), to);
}

void copyItem(const QString &from, const QString &to, bool *created)
{
    struct stat status;
    if (::lstat(encoded(from).constData(), &status) != 0)
        fail(QStringLiteral("copy"), from);

    if (S_ISREG(status.st_mode)) {
        copyFile(from, to, status, created);
        return;
    }
    if (S_ISLNK(status.st_mode)) {
        // A link's size is its target's length and readlink adds no NUL; 4096 covers file systems
        // that report zero.
        QByteArray target(status.st_size > 0 ? status.st_size + 1 : 4096, '\0');
        const ssize_t length = ::readlink(encoded(from).constData(), target.data(), size_t(target.size()));
        if (length < 0)
            fail(QStringLiteral("copy"), from);
        target.truncate(length);
        if (::symlink(target.constData(), encoded(to).constData()) != 0)
            fail(QStringLiteral("copy to"), to);
        *created = true;
        // AT_SYMLINK_NOFOLLOW sets the times on the link itself, not on its target.
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        ::utimensat(AT_FDCWD, encoded(to).constData(), times, AT_SYMLINK_NOFOLLOW);
        return;
    }
    if (!S_ISDIR(status.st_mode)) {
        // Sockets, FIFOs and devices are refused with ENOTSUP.
        errno = ENOTSUP;
        fail(QStringLiteral("copy (not a file, folder or link)"), from);
    }

    // Owner access while filling the folder; its own mode comes last.
    if (::mkdir(encoded(to).constData(), 0700) != 0)
        fail(QStringLiteral("copy to"), to);
    *created = true;
    QStringList names;
    if (!readNames(from, &names))
        fail(QStringLiteral("copy"), from);
    for (const QString &name : std::as_const(names)) {
        // The folder's own created flag already covers its children, since removing the folder
        // clears everything inside it.
        bool inner = false;
        copyItem(child(from, name), child(to, name), &inner);
    }
    copyUserAttributes(encoded(from), encoded(to));
    ::chmod(encoded(to).constData(), status.st_mode & 07777);
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    ::utimensat(AT_FDCWD, encoded(to).constData(), times, 0);
}

void removeItem(const QString &path)
{
    struct stat status;
    if (::lstat(encoded(path).constData(), &status) != 0)
        fail(QStringLiteral("remove"), path);
    // Links and other non-folders are unlinked, so a link to a folder is removed rather than
    // followed.
    if (!S_ISDIR(status.st_mode)) {
        if (::unlink(encoded(path).constData()) != 0)
            fail(QStringLiteral("remove"), path);
        return;
    }
    QStringList names;
    if (!readNames(path, &names))
        fail(QStringLiteral("remove"), path);
    // Children go first, because rmdir only removes an empty folder.
    for (const QString &name : std::as_const(names))
        removeItem(child(path, name));
    if (::rmdir(encoded(path).constData()) != 0)
        fail(QStringLiteral("remove"), path);
}

void walkItem(const QString &path, const std::function<void(const QString &, const struct stat &)> &visit)
{
    struct stat status;
    // An item that vanished or cannot be examined is skipped silently.
    if (::lstat(encoded(path).constData(), &status) != 0)
        return;
    visit(path, status);
    if (!S_ISDIR(status.st_mode))
        return;
    // entries gives an empty list for an unreadable folder, so the walk skips its contents.
    for (const QString &name : entries(path))
        walkItem(child(path, name), visit);
}

} // namespace

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

std::optional<QByteArray> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.readAll();
    // A read error after the open also reports the file as absent.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

bool exists(const QString &path)
{
    struct stat status;
    // lstat means a broken link still counts as existing.
    return ::lstat(encoded(path).constData(), &status) == 0;
}

void makeFolders(const QString &path)
{
    struct stat status;
    // stat follows links, so a link to a folder counts as the folder.
    if (::stat(encoded(path).constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return;
        errno = ENOTDIR;
        fail(QStringLiteral("create folder"), path);
    }
    const QString parent = parentOf(path);
    // The recursion ends where a path is its own parent, as "/" is.
    if (parent != path)
        makeFolders(parent);
    // EEXIST is tolerated, for a folder made by someone else in the meantime.
    if (::mkdir(encoded(path).constData(), 0777) != 0 && errno != EEXIST)
        fail(QStringLiteral("create folder"), path);
}

void copy(const QString &from, const QString &to)
{
    // An existing destination is refused before anything is created, so cleanup never deletes
    // something that was already there.
    if (exists(to)) {
        errno = EEXIST;
        fail(QStringLiteral("copy to"), to);
    }
    bool created = false;
    try {
        copyItem(from, to, &created);
    } catch (const SystemError &) {
        // Only output this call created is removed, and a cleanup error is swallowed so the
        // original error is rethrown.
        if (created) {
            try {
                removeItem(to);
            } catch (const SystemError &) {
            }
        }
        throw;
    }
}

void remove(const QString &path)
{
    removeItem(path);
}

void writeAtomically(const QByteArray &data, const QString &path)
{
    QString temporary;
    int fd = -1;
    // Up to 100 random names are tried; only a name clash (EEXIST) leads to another try.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = temporarySibling(path, QStringLiteral("write"));
        // The temporary file sits in the target's folder, so the rename stays within one file
        // system.
        fd = ::open(encoded(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        fail(QStringLiteral("write"), path);

    // fsync before the rename, so the data is on disk before the name points to it.
    const bool written = writeAll(fd, data.constData(), data.size()) && ::fsync(fd) == 0;
    const int code = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(encoded(temporary).constData(), encoded(path).constData()) != 0) {
        // A write or sync failure keeps its own errno; otherwise the close or rename errno is
        // reported.
        const int failure = !written ? code : errno;
        ::unlink(encoded(temporary).constData());
        errno = failure;
        fail(QStringLiteral("write"), path);
    }
}

int renameExclusive(const QString &from, const QString &to)
{
    if (::renameat2(AT_FDCWD, encoded(from).constData(), AT_FDCWD, encoded(to).constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL or ENOSYS mean the flag is unsupported; any other error, such as EEXIST, is returned
    // as it is.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: the check and the rename are two steps.
    if (exists(to))
        return EEXIST;
    return ::rename(encoded(from).constData(), encoded(to).constData()) == 0 ? 0 : errno;
}

int exchange(const QString &a, const QString &b)
{
    // There is no fallback: without RENAME_EXCHANGE support the errno is returned.
    if (::renameat2(AT_FDCWD, encoded(a).constData(), AT_FDCWD, encoded(b).constData(), RENAME_EXCHANGE) == 0)
        return 0;
    return errno;
}

QStringList entries(const QString &folder)
{
    QStringList names;
    // A listing that stopped partway is discarded, not returned in part.
    if (!readNames(folder, &names))
        names.clear();
    return names;
}

void walk(const QString &path, const std::function<void(const QString &, const struct stat &)> &visit)
{
    walkItem(path, visit);
}

QString temporarySibling(const QString &path, const QString &tag)
{
    const QFileInfo info(path);
    // Example: "/d/f.txt" with the tag "write" gives "/d/.f.txt.write-" followed by 8 zero-padded
    // hex digits.
    return child(info.path(), QStringLiteral(".%1.%2-%3")
                                  .arg(info.fileName(), tag)
                                  .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
}

} // namespace Platform::FileTree
