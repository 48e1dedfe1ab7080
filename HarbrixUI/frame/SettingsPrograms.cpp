/*
 * Maps System Settings addresses and the autostart setting to desktop programs found through the
 * given Find, then starts them detached.
 */
#include "HarbrixUI/frame/SettingsPrograms.h"

#include <QProcess>
#include <QStandardPaths>

namespace HarbrixUI::SettingsPrograms {

namespace {

std::optional<Command> gnomeSettings(const QString &panel, const Find &find)
{
    const QString program = find(QStringLiteral("gnome-control-center"));
    if (program.isEmpty())
        return std::nullopt;
    return Command{program, {panel}};
}

} // namespace

QString installed(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

// Only the scheme is checked, then the path is compared exactly. For example,
// "x-apple.systempreferences:com.apple.preference.security" has the path
// "com.apple.preference.security", which opens gnome-control-center with "privacy".
std::optional<Command> forPane(const QUrl &address, const Find &find)
{
    if (address.scheme() != QLatin1String("x-apple.systempreferences"))
        return std::nullopt;
    const QString pane = address.path();
    if (pane == QLatin1String("com.apple.Notifications-Settings.extension"))
        return gnomeSettings(QStringLiteral("notifications"), find);
    if (pane == QLatin1String("com.apple.preference.security"))
        return gnomeSettings(QStringLiteral("privacy"), find);
    return std::nullopt;
}

// Tries gnome-tweaks first, then kcmshell6 with kcm_autostart, then kcmshell5 with autostart, and
// takes the first one found.
std::optional<Command> loginItems(const Find &find)
{
    if (const QString tweaks = find(QStringLiteral("gnome-tweaks")); !tweaks.isEmpty())
        return Command{tweaks, {}};
    if (const QString kcm = find(QStringLiteral("kcmshell6")); !kcm.isEmpty())
        return Command{kcm, {QStringLiteral("kcm_autostart")}};
    if (const QString kcm = find(QStringLiteral("kcmshell5")); !kcm.isEmpty())
        return Command{kcm, {QStringLiteral("autostart")}};
    return std::nullopt;
}

bool run(const std::optional<Command> &command)
{
    // The short-circuit means that an empty optional never reaches startDetached.
    return command && QProcess::startDetached(command->program, command->arguments);
}

} // namespace HarbrixUI::SettingsPrograms
