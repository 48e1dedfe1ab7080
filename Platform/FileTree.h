#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct stat;

namespace Platform {

// Files, folders and symbolic links on the local disk, the way the platform's
// file manager treats them. Symbolic links are never followed inside a tree.
// Changing operations throw SystemError with the failing call's errno.
namespace FileTree {

// The whole file, or absent when it cannot be opened or read.
[[nodiscard]] std::optional<QByteArray> read(const QString &path);

// Whether anything, a dangling symbolic link included, is at the path.
[[nodiscard]] bool exists(const QString &path);

// Creates the folder and every missing folder above it.
void makeFolders(const QString &path);

// Copies an item and everything inside it to `to`, which must not exist
// (EEXIST): modes, modification times, symbolic links and user extended
// attributes are kept. A failed copy leaves nothing at `to`.
void copy(const QString &from, const QString &to);

// Removes an item and everything inside it; ENOENT when nothing is there.
void remove(const QString &path);

// Writes the whole file through a temporary file beside it that is then
// renamed into place, so readers see the old file or the new one, never a part.
void writeAtomically(const QByteArray &data, const QString &path);

// Renames without replacing: 0, or the errno value (EEXIST when `to` is taken).
[[nodiscard]] int renameExclusive(const QString &from, const QString &to);

// Swaps two existing items in one step: 0, or the errno value.
[[nodiscard]] int exchange(const QString &a, const QString &b);

// Entry names of a folder in the order the file system keeps them, hidden ones
// included; empty when the folder cannot be read.
[[nodiscard]] QStringList entries(const QString &folder);

// Visits the item and every item below it (its own status first); nothing when
// the path is missing, and folders that cannot be read are passed over.
void walk(const QString &path, const std::function<void(const QString &, const struct stat &)> &visit);

// A sibling path for temporary work: ".<name>.<tag>-<random>" beside `path`.
[[nodiscard]] QString temporarySibling(const QString &path, const QString &tag);

[[nodiscard]] QByteArray encoded(const QString &path);

} // namespace FileTree
} // namespace Platform
