#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace HarbrixKit {

// Prepares the command line that runs one of the user's shortcuts through the
// system's shortcuts tool, and reads the tool's listing of shortcut names. It
// starts no process: the caller runs the command without a shell.
namespace ShortcutRun {

inline constexpr QStringView executable = u"/usr/bin/shortcuts";

struct Command
{
    QString executable;
    QStringList arguments;

    bool operator==(const Command &) const = default;
};

// "run" and the trimmed name, or nothing for a name that is blank or still
// holds a line break, so one argument never becomes two lines for the tool.
[[nodiscard]] std::optional<Command> command(const QString &name);

// The listing's names, one per line, trimmed, blank ones dropped, sorted the
// way the file manager sorts names (letter case ignored, numbers by value).
[[nodiscard]] QStringList parseList(const QString &output);

} // namespace ShortcutRun
} // namespace HarbrixKit
