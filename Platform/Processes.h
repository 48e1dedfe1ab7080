#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace Platform {

// Processes of this machine, read from /proc: the stand-in for asking the
// system which applications run and for probing a process id.
namespace Processes {

// The application bundle ("X.app") whose Contents/MacOS holds the
// executable, or an empty text when it lies in none.
[[nodiscard]] QString bundleOfExecutable(const QString &executable);

// The executable a process runs, or an empty text when it cannot be read
// (no such process, or one of another user).
[[nodiscard]] QString executableOf(qint64 pid);

// The bundles whose executables this user's processes run now.
[[nodiscard]] QSet<QString> runningBundles();

// The ids of this user's processes whose executables lie in the bundle.
[[nodiscard]] QList<qint64> processesOf(const QString &bundle);

// Whether a process of that id exists and this user may signal it.
[[nodiscard]] bool canSignal(qint64 pid);

} // namespace Processes
} // namespace Platform
