/*
 * Tests how SystemShortcuts turns desktop shortcut settings into Shortcut values, each a key code
 * and a set of modifiers: single GNOME accelerator strings, a gsettings listing, and a KDE global
 * shortcuts file, read both from text and from the user's config folder through taken().
 */
#include "HarbrixUI/frame/SystemShortcuts.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace HarbrixUI;
using HarbrixKit::Shortcut;
using M = Shortcut::Modifiers;

TEST(SystemShortcuts, ReadsGnomeAccelerators)
{
    struct Case
    {
        const char *accelerator;
        std::optional<Shortcut> expected;
    } cases[] = {
        {"<Primary><Alt>t", Shortcut{0x11, {M::control, M::option}}},
        {"<Super>Up", Shortcut{0x7E, {M::command}}},
        {"<Shift><Super>Page_Up", Shortcut{0x74, {M::shift, M::command}}},
        {"<Control><Alt>Delete", Shortcut{0x75, {M::control, M::option}}},
        {"<Super>space", Shortcut{0x31, {M::command}}},
        {"<Alt>F4", Shortcut{0x76, {M::option}}},
        {"<Super>grave", Shortcut{0x32, {M::command}}},
        {"Print", std::nullopt},
        {"XF86AudioPlay", std::nullopt},
        {"disabled", std::nullopt},
        {"", std::nullopt},
        {"<Hyper>a", std::nullopt},
        {"a<Super>b", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SystemShortcuts::fromAccelerator(QString::fromLatin1(c.accelerator)), c.expected) << c.accelerator;

    // A line with two accelerators adds both, and the empty "@as []" list adds nothing.
    const QString listing = QStringLiteral(
        "org.gnome.desktop.wm.keybindings close ['<Alt>F4']\n"
        "org.gnome.desktop.wm.keybindings maximize ['<Super>Up', '<Primary><Super>Up']\n"
        "org.gnome.desktop.wm.keybindings minimize @as []\n");
    EXPECT_EQ(SystemShortcuts::fromGSettings(listing),
              (QSet<Shortcut>{{0x76, {M::option}}, {0x7E, {M::command}}, {0x7E, {M::control, M::command}}}));
}

TEST(SystemShortcuts, ReadsKdeGlobalShortcutsAndTheUsersFiles)
{
    // In each KDE line the first comma field holds the active shortcuts, separated by tabs; "none"
    // gives nothing even though the second field names a shortcut, and the friendly-name line adds
    // nothing.
    const QString config = QStringLiteral(
        "[kwin]\n"
        "_k_friendly_name=KWin\n"
        "Expose=Ctrl+F9,Ctrl+F9,Toggle Present Windows\n"
        "Window Close=Alt+F4\tMeta+Q,Alt+F4,Close Window\n"
        "Kill Window=none,Meta+Ctrl+Esc,Kill a Window\n");
    const QSet<Shortcut> expected{{0x65, {M::control}}, {0x76, {M::option}}, {0x0C, {M::command}}};
    EXPECT_EQ(SystemShortcuts::fromKdeConfig(config), expected);

    // Writes the same text as kglobalshortcutsrc in the generic config location so taken() reads
    // it; contains checks only these three, because other sources may add more.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/kglobalshortcutsrc"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(config.toUtf8());
    file.close();
    EXPECT_TRUE(SystemShortcuts::taken().contains(expected));
    file.remove();
}
