#pragma once

#include <QString>

#include <functional>

namespace HarbrixKit {

// Moving files and folders to the freedesktop Trash: the item goes into a
// Trash's "files" folder and a matching "<name>.trashinfo" in its "info"
// folder records where it came from and when. The Trash is the user's own
// (Platform::UserFolders::trash()) for items on its file system, else the
// item's volume's: $top/.Trash/$uid or $top/.Trash-$uid. Items on a volume
// where neither can be used are refused as otherVolume.
namespace TrashMove {

// Thrown as HarbrixKit::Failure<TrashMove::Failure>.
struct Failure
{
    enum class Kind { failed, noTrash, otherVolume, occupied };

    Kind kind = Kind::failed;
    int code = 0; // the errno value of `failed`, else 0

    [[nodiscard]] static Failure failed(int code) { return {Kind::failed, code}; }
    [[nodiscard]] static Failure of(Kind kind) { return {kind, 0}; }

    bool operator==(const Failure &) const = default;
};

// Moves the item into the Trash and returns its path there. Throws
// Failure<TrashMove::Failure> (noTrash before anything is touched, otherVolume,
// occupied) or Platform::SystemError for the system's own refusals.
QString move(const QString &path);

// Whether the item's folder is on a writable volume and the user has a Trash.
[[nodiscard]] bool canTrash(const QString &path);

// Whether both exist on the same device; the item itself may be a link.
[[nodiscard]] bool sameVolume(const QString &item, const QString &folder);

// Whether anything, a dangling symbolic link included, is at the path.
[[nodiscard]] bool exists(const QString &path);

// folder/name, or the first of "<stem> 2.<ext>", "<stem> 3.<ext>", ... that
// `taken` does not claim.
[[nodiscard]] QString freeName(const QString &folder, const QString &name,
                               const std::function<bool(const QString &)> &taken);

// Renames the item to exactly `destination`, creating the folders above it;
// never replaces what is there. Throws Failure<TrashMove::Failure> or, for a
// folder that cannot be made, Platform::SystemError.
void place(const QString &item, const QString &destination);

} // namespace TrashMove
} // namespace HarbrixKit
