/*
 * Saves a caller's output by letting the writer fill a file in a fresh owner-only scratch folder,
 * then moving that file to a free name in the destination with an exclusive rename that never
 * replaces anything. beside and named only build the naming callback. save calls that callback
 * once with nothing taken, to learn the extension, and again before each move with the real
 * existence test. Scraps removes the scratch folder and any staged copy when save leaves, by
 * return or by throw.
 */
#include "HarbrixKit/utilities/SafeWrite.h"

#include "HarbrixKit/utilities/Failure.h"
#include "HarbrixKit/utilities/PathName.h"
#include "Platform/FileTree.h"
#include "Platform/SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <sys/stat.h>

namespace HarbrixKit::SafeWrite {

namespace {

using Naming = std::function<QString(const OutputNaming::ExistenceTest &)>;

// Each attempt recomputes the free name, so 50 EEXIST results in a row end in cantSave.
constexpr int moveAttempts = 50;

[[noreturn]] void cantSave()
{
    throw Failure<SafeWriteError>(SafeWriteError::cantSave);
}

// Removes what a write left behind, however the write ends.
struct Scraps
{
    QStringList paths;

    // Runs on every exit from save, possibly while the writer's exception is in flight, so removal
    // errors are swallowed rather than thrown.
    ~Scraps()
    {
        for (const QString &path : std::as_const(paths)) {
            try {
                if (Platform::FileTree::exists(path))
                    Platform::FileTree::remove(path);
            } catch (const Platform::SystemError &) {
            }
        }
    }
};

// Moves the finished file to `target` without replacing anything: 0 or an
// errno value. Across file systems the file is first copied next to its
// destination, once, and renamed from there.
int moveOut(const QString &scratchFile, const QString &target, QString *staged, Scraps *scraps)
{
    // staged stays empty until a cross-device rename is seen. After that, every retry renames the
    // same staged copy, so the file is copied only once.
    if (staged->isEmpty()) {
        const int code = Platform::FileTree::renameExclusive(scratchFile, target);
        if (code != EXDEV)
            return code;
        *staged = Platform::FileTree::temporarySibling(target, QStringLiteral("saving"));
        scraps->paths.append(*staged);
        try {
            Platform::FileTree::copy(scratchFile, *staged);
        } catch (const Platform::SystemError &error) {
            // A SystemError without an errno becomes EIO, so it can't read as 0, which means
            // success.
            return error.code() ? error.code() : EIO;
        }
    }
    // The staged copy sits beside the target, on its file system, so this rename doesn't cross
    // devices.
    return Platform::FileTree::renameExclusive(*staged, target);
}

QString save(const QString &folder, const Naming &naming, const Writer &write)
{
    Scraps scraps;
    const QString scratch = QDir::tempPath() + QStringLiteral("/harbrix-safe-write-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Owner-only: the system's temporary folder is shared with other users.
    if (::mkdir(Platform::FileTree::encoded(scratch).constData(), 0700) != 0)
        cantSave();
    scraps.paths.append(scratch);

    // The always-false test yields the first candidate, used only for its extension: "photo
    // edited.png" gives "png", so the writer gets ".../out.png".
    const QString planned = naming([](const QString &) { return false; });
    const QString extension = PathName::split(QFileInfo(planned).fileName()).extension;
    const QString scratchFile = PathName::withExtension(scratch + QStringLiteral("/out"), extension);

    // An exception from the writer leaves here unchanged, and Scraps still removes the scratch
    // folder.
    write(scratchFile);
    if (!Platform::FileTree::exists(scratchFile))
        cantSave();
    try {
        // The destination folders are created only after the output exists, so a failed write
        // leaves no new folders behind.
        Platform::FileTree::makeFolders(folder);
    } catch (const Platform::SystemError &) {
        cantSave();
    }

    // Anything at a name, a dangling link too, makes that name taken.
    QString staged;
    for (int attempt = 0; attempt < moveAttempts; ++attempt) {
        const QString target = naming(&Platform::FileTree::exists);
        const int code = moveOut(scratchFile, target, &staged, &scraps);
        if (code == 0)
            return target;
        // Any refusal other than a taken name, such as a denied permission or a failed copy, ends
        // the save.
        if (code != EEXIST)
            cantSave();
    }
    cantSave();
}

} // namespace

QString beside(const QString &input, const QString &extension, const std::optional<QString> &suffix,
               const std::optional<QString> &folder, const Writer &write)
{
    const QString destination = folder.value_or(QFileInfo(input).path());
    return save(destination, [&](const OutputNaming::ExistenceTest &exists) {
        return OutputNaming::beside(input, extension, suffix, destination, exists);
    }, write);
}

QString named(const QString &name, const QString &extension, const QString &folder, const Writer &write)
{
    return save(folder, [&](const OutputNaming::ExistenceTest &exists) {
        return OutputNaming::named(name, extension, folder, exists);
    }, write);
}

} // namespace HarbrixKit::SafeWrite
