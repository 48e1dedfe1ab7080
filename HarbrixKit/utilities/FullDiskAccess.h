#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace HarbrixKit::FullDiskAccess {

enum class Opened { opened, refused, missing };

// Files only a process with full disk access may read, in the order they are
// tried. On a system without them every probe is missing, and access is
// never reported as granted.
[[nodiscard]] const QStringList &probePaths();

// Opens the file read-only and closes it again: opened, missing (ENOENT) or
// refused (any other failure).
[[nodiscard]] Opened open(const QString &path);

// The first probe that is not missing decides; false when every one is
// missing, and false without probing when skip is set.
[[nodiscard]] bool isGranted(const std::function<Opened(const QString &)> &probe, bool skip);

} // namespace HarbrixKit::FullDiskAccess
