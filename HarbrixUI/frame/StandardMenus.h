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
// Help. Key equivalents use Control, the desktop's command key. The keys of
// Settings…, Quit, Minimize, Close and Help work in every window of the
// application, as a desktop's menu bar serves them all. Editing items
// go to the focused widget or the nearest parent that answers them (undo(),
// cut(), selectAll() and so on), as a responder chain would, and are enabled
// only while it can act on them: a text editor by its undo history,
// selection, text, the clipboard and whether it may be changed, any other
// by answering at all. Find posts the kit's find request for the active
// window.
namespace HarbrixUI::StandardMenus {

// A new menu bar; the caller installs it. `help` empty leaves Help out.
[[nodiscard]] QMenuBar *build(const QString &name, std::function<void()> settings, std::function<void()> help,
                              QWidget *parent = nullptr);

// Gives each of the bar's menus an Alt letter of its title, the first
// letter of a word where it can: no two menus share one, and none takes a
// letter that the bar's window has an Alt shortcut or button letter for. A
// letter the title's author marked ("&File") is kept while it is free.
// build() calls it; call it again when the bar or its window gains a menu
// or shortcut.
void markLetters(QMenuBar *bar);

// Settings…, Quit, Find and Close as actions of the whole application, for
// a window without a menu bar; add them to any shown window.
[[nodiscard]] QList<QAction *> commands(const QString &name, std::function<void()> settings, QObject *parent);

// Sends `method` (a slot without arguments, such as "selectAll") to the
// focused widget or the first parent, or helper object of one, that has it.
// False when none has.
bool sendToFocus(const char *method);

} // namespace HarbrixUI::StandardMenus
