#pragma once

#include <QList>

#include <functional>

class QAction;
class QMenuBar;
class QObject;
class QString;
class QWidget;

// The standard menus of an app on the kit, in one call: Settings… and Quit
// in the app menu, the Edit menu with Find, the Window menu and, when asked,
// Help. Key equivalents use Control, the desktop's command key. Editing items
// go to the focused widget or the nearest parent that answers them (undo(),
// cut(), selectAll() and so on), as a responder chain would; Find posts the
// kit's find request for the active window.
namespace HarbrixUI::StandardMenus {

// A new menu bar; the caller installs it. `help` empty leaves Help out.
[[nodiscard]] QMenuBar *build(const QString &name, std::function<void()> settings, std::function<void()> help,
                              QWidget *parent = nullptr);

// Settings…, Quit, Find and Close as actions of the whole application, for
// a window without a menu bar; add them to any shown window.
[[nodiscard]] QList<QAction *> commands(const QString &name, std::function<void()> settings, QObject *parent);

// Sends `method` (a slot without arguments, such as "selectAll") to the
// focused widget or the first parent, or helper object of one, that has it.
// False when none has.
bool sendToFocus(const char *method);

} // namespace HarbrixUI::StandardMenus
