#pragma once

#include <QString>
#include <QStringList>

namespace SiteAppCore {

// The English words of a made app's own shell: menus, the find bar, sheets and
// notices. Builders insert their argument exactly as given.
namespace ShellWords {

// The app menu
[[nodiscard]] QString about(const QString &name);
[[nodiscard]] QString hide(const QString &name);
[[nodiscard]] QString hideOthers();
[[nodiscard]] QString showAll();
[[nodiscard]] QString quit(const QString &name);

// The File and Edit menus
[[nodiscard]] QString file();
[[nodiscard]] QString print();
[[nodiscard]] QString closeWindow();
[[nodiscard]] QString edit();
[[nodiscard]] QString undo();
[[nodiscard]] QString redo();
[[nodiscard]] QString cut();
[[nodiscard]] QString copy();
[[nodiscard]] QString paste();
[[nodiscard]] QString selectAll();
[[nodiscard]] QString find();
[[nodiscard]] QString findNext();
[[nodiscard]] QString findPrevious();

// The View, Go and Window menus
[[nodiscard]] QString view();
[[nodiscard]] QString reload();
[[nodiscard]] QString clearCache();
[[nodiscard]] QString showReader();
[[nodiscard]] QString hideReader();
[[nodiscard]] QString actualSize();
[[nodiscard]] QString zoomIn();
[[nodiscard]] QString zoomOut();
[[nodiscard]] QString go();
[[nodiscard]] QString back();
[[nodiscard]] QString forward();
[[nodiscard]] QString home();
[[nodiscard]] QString copyAddress();
[[nodiscard]] QString window();
[[nodiscard]] QString minimize();
[[nodiscard]] QString zoomWindow();

// The find bar
[[nodiscard]] QString findPlaceholder();
[[nodiscard]] QString notFound();
[[nodiscard]] QString done();

// Notices, the sign-in sheet and its buttons
[[nodiscard]] QString noOptions();
[[nodiscard]] QString signInTo(const QString &host);
[[nodiscard]] QString signInLine();
[[nodiscard]] QString signInFailed();
[[nodiscard]] QString signInPlain();
[[nodiscard]] QString userName();
[[nodiscard]] QString password();
[[nodiscard]] QString signIn();
[[nodiscard]] QString ok();
[[nodiscard]] QString cancel();

// Password fill and strong passwords
[[nodiscard]] QString fillPassword();
[[nodiscard]] QString choosePasswordLine(const QString &host);
[[nodiscard]] QString typePasswordLine(const QString &host);
[[nodiscard]] QString chooseFromPasswords();
[[nodiscard]] QString fill();
[[nodiscard]] QString strongPasswordFor(const QString &host);
[[nodiscard]] QString strongPasswordLine();
[[nodiscard]] QString usePassword();
[[nodiscard]] QString passwordCopied();
[[nodiscard]] QString openPasswords();

// Window and app items
[[nodiscard]] QString showWindow();
[[nodiscard]] QString hideWindow();
[[nodiscard]] QString alwaysOnTop();
[[nodiscard]] QString alwaysOnTopItem();
[[nodiscard]] QString zoom();
[[nodiscard]] QString editThisApp();
[[nodiscard]] QString acknowledgements();

// The login-item and shortcut notices
[[nodiscard]] QString loginApproval(const QString &name);
[[nodiscard]] QString openLoginItems();
[[nodiscard]] QString notNow();
[[nodiscard]] QString keyTaken(const QString &name);

// Every word once, in menu order, builders filled with sample arguments.
[[nodiscard]] QStringList all();

} // namespace ShellWords
} // namespace SiteAppCore
