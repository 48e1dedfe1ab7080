#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// The desktop's own settings programs, standing in for System Settings panes.
namespace HarbrixUI::SettingsPrograms {

struct Command
{
    QString program;
    QStringList arguments;

    bool operator==(const Command &) const = default;
};

// The full path of an installed program by name, empty when there is none.
using Find = std::function<QString(const QString &name)>;

// Looks programs up on PATH.
[[nodiscard]] QString installed(const QString &name);

// The program that shows the pane nearest to a System Settings address, or
// none when the address names no pane known here or nothing is installed.
[[nodiscard]] std::optional<Command> forPane(const QUrl &address, const Find &find);

// The desktop's autostart settings, or none.
[[nodiscard]] std::optional<Command> loginItems(const Find &find);

// Starts the command on its own; false when there is none or it cannot start.
bool run(const std::optional<Command> &command);

} // namespace HarbrixUI::SettingsPrograms
