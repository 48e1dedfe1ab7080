/*
 * Carries out file operations on the real file system through Platform::FileTree and turns
 * failures into Platform::SystemError. move does the most work: it refuses a move onto itself,
 * then either swaps the new item over an existing one or renames it into a free place, and finally
 * stamps the modification time. An existing item is replaced by an atomic exchange, by a staged
 * copy when the two lie on different volumes, or by setting the old item aside where exchange is
 * unsupported. trash uses HarbrixKit::TrashMove when m_trashes is set and maps its failure kinds
 * to errno codes; otherwise it removes.
 */
#include "SiteAppCore/files/DiskFiles.h"

#include "HarbrixKit/utilities/Failure.h"
#include "HarbrixKit/utilities/TrashMove.h"
#include "Platform/FileTree.h"
#include "Platform/SystemError.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace SiteAppCore {

namespace FileTree = Platform::FileTree;

namespace {

[[noreturn]] void throwErrno(int code, const QString &action, const QString &path)
{
    // errno is set first because fromErrno builds the error from it.
    errno = code;
    throw Platform::SystemError::fromErrno(action, path);
}

QString parentOf(const QString &path)
{
    return QFileInfo(path).path();
}

// Whether two paths name one directory entry, also through linked folders.
bool sameEntry(const QString &a, const QString &b)
{
    // cleanPath makes "/x/Apps/" and "/x/./Apps" compare equal to "/x/Apps".
    const QFileInfo first(QDir::cleanPath(a));
    const QFileInfo second(QDir::cleanPath(b));
    if (first.filePath() == second.filePath())
        return true;
    // Only the parent is made canonical, so links in the folders above are resolved but the entry
    // itself is not. "/link/App" and "/real/App" match when link leads to real. A missing parent
    // gives an empty path and no match.
    const QString parent = QFileInfo(first.path()).canonicalFilePath();
    return !parent.isEmpty() && first.fileName() == second.fileName()
        && parent == QFileInfo(second.path()).canonicalFilePath();
}

void removeQuietly(const QString &path)
{
    // Failures are ignored because this only clears leftovers once the real step has succeeded.
    try {
        FileTree::remove(path);
    } catch (const Platform::SystemError &) {
    }
}

// Puts `from` in the place of the existing `to` in one step and removes the
// item it replaced.
void replace(const QString &from, const QString &to)
{
    // exchange returns an errno code, 0 on success. After the swap, from holds the old item, which
    // is then removed.
    int code = FileTree::exchange(from, to);
    if (code == 0) {
        removeQuietly(from);
        return;
    }
    // Across volumes the item is first copied into a temporary sibling of to, so the exchange
    // happens on one volume. The staged path then holds either the old item or the unused copy,
    // and is removed in either case.
    if (code == EXDEV) {
        const QString staged = FileTree::temporarySibling(to, QStringLiteral("move"));
        FileTree::copy(from, staged);
        code = FileTree::exchange(staged, to);
        removeQuietly(staged);
        if (code != 0)
            throwErrno(code, QStringLiteral("move to"), to);
        removeQuietly(from);
        return;
    }
    // Only EINVAL and ENOSYS mean the file system lacks exchange; any other code is a real
    // failure.
    if (code != EINVAL && code != ENOSYS)
        throwErrno(code, QStringLiteral("move"), from);

    // No exchange on this file system: set the old item aside, put the new one
    // in, and bring the old one back when that fails.
    const QString aside = FileTree::temporarySibling(to, QStringLiteral("old"));
    // The old item moves aside first, so a failure here leaves to untouched.
    code = FileTree::renameExclusive(to, aside);
    if (code != 0)
        throwErrno(code, QStringLiteral("move to"), to);
    code = FileTree::renameExclusive(from, to);
    if (code != 0) {
        (void) FileTree::renameExclusive(aside, to);
        throwErrno(code, QStringLiteral("move"), from);
    }
    removeQuietly(aside);
}

void moveToFreePlace(const QString &from, const QString &to)
{
    const int code = FileTree::renameExclusive(from, to);
    if (code == 0)
        return;
    // Across volumes the item is copied and the source removed; there is no single step, and a
    // failure to remove leaves the source in place.
    if (code != EXDEV)
        throwErrno(code, QStringLiteral("move"), from);
    FileTree::copy(from, to);
    removeQuietly(from);
}

void touch(const QString &path)
{
    // UTIME_OMIT keeps the access time and UTIME_NOW sets the modification time; a failure here is
    // ignored.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    ::utimensat(AT_FDCWD, FileTree::encoded(path).constData(), times, 0);
}

int trashErrno(const HarbrixKit::TrashMove::Failure &failure)
{
    using Kind = HarbrixKit::TrashMove::Failure::Kind;
    // Each failure kind maps to one errno code, for example occupied to EEXIST; a kind outside the
    // switch gives EIO.
    switch (failure.kind) {
    case Kind::failed:
        return failure.code;
    case Kind::noTrash:
        return ENOTSUP;
    case Kind::otherVolume:
        return EXDEV;
    case Kind::occupied:
        return EEXIST;
    }
    return EIO;
}

} // namespace

bool DiskFiles::exists(const QString &path) const
{
    struct stat status;
    // stat follows symbolic links, so a link whose target is gone reports false here.
    return ::stat(FileTree::encoded(path).constData(), &status) == 0;
}

std::optional<QByteArray> DiskFiles::read(const QString &path) const
{
    return FileTree::read(path);
}

void DiskFiles::write(const QByteArray &data, const QString &path)
{
    // Missing parent folders are made before the write.
    FileTree::makeFolders(parentOf(path));
    FileTree::writeAtomically(data, path);
}

void DiskFiles::copy(const QString &from, const QString &to)
{
    FileTree::makeFolders(parentOf(to));
    FileTree::copy(from, to);
}

void DiskFiles::move(const QString &from, const QString &to)
{
    // Replacing an item with itself would remove it.
    if (sameEntry(from, to))
        throwErrno(EINVAL, QStringLiteral("move onto itself"), from);
    // The self-move check runs before the existence check, so a move onto itself reports EINVAL
    // even when the item is missing.
    if (!FileTree::exists(from))
        throwErrno(ENOENT, QStringLiteral("move"), from);
    if (FileTree::exists(to)) {
        replace(from, to);
    } else {
        FileTree::makeFolders(parentOf(to));
        moveToFreePlace(from, to);
    }
    // The moved item's modification time becomes the time of the move, whichever path above was
    // taken.
    touch(to);
}

void DiskFiles::remove(const QString &path)
{
    // A missing path is not an error.
    if (FileTree::exists(path))
        FileTree::remove(path);
}

QStringList DiskFiles::list(const QString &folder) const
{
    const QString base = QDir::cleanPath(folder);
    QStringList paths;
    for (const QString &name : FileTree::entries(base))
        paths.append(base == u"/" ? base + name : base + u'/' + name);
    return paths;
}

void DiskFiles::clearQuarantine(const QString &path)
{
    // lremovexattr acts on links themselves and not their targets. Its result is ignored, so items
    // that lack the attribute are passed over.
    FileTree::walk(path, [](const QString &item, const struct stat &) {
        ::lremovexattr(FileTree::encoded(item).constData(), quarantineAttribute);
    });
}

qint64 DiskFiles::allocatedSize(const QString &path) const
{
    if (!exists(path))
        return 0;
    qint64 total = 0;
    FileTree::walk(path, [&total](const QString &, const struct stat &status) {
        // st_blocks counts 512-byte units, so the total is the space allocated on disk, not the
        // logical length; a missing path gives 0.
        total += qint64(status.st_blocks) * 512;
    });
    return total;
}

void DiskFiles::trash(const QString &path)
{
    // With m_trashes unset, trash behaves like remove and a missing path is no error; the Trash
    // path below throws ENOENT for it.
    if (!m_trashes) {
        remove(path);
        return;
    }
    if (!FileTree::exists(path))
        throwErrno(ENOENT, QStringLiteral("move to the Trash"), path);
    try {
        HarbrixKit::TrashMove::move(path);
    } catch (const HarbrixKit::Failure<HarbrixKit::TrashMove::Failure> &failure) {
        throwErrno(trashErrno(failure.error()), QStringLiteral("move to the Trash"), path);
    }
}

void DiskFiles::removeDefaults(const QString &domain, const QString &propertyListPath)
{
    // The defaults domain goes first; when removeDomain fails, EINVAL is thrown and the property
    // list file is left in place.
    if (!Platform::UserDefaults::removeDomain(domain))
        throwErrno(EINVAL, QStringLiteral("remove defaults domain"), domain);
    remove(propertyListPath);
}

} // namespace SiteAppCore
