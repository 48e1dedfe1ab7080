#pragma once

#include <QStringList>

class QApplication;
class QMainWindow;

namespace Tarvock {

class AppDelegate;

// The application in its normal mode: one running copy, the delegate, the
// main window with its menu commands, and the launch sequence once the event
// loop runs.
namespace TarvockApp {

// The main window's identifier.
inline constexpr const char *mainWindowId = "main";

// Runs the application; a later start hands its arguments to the running
// copy and ends with status 0.
int run(QApplication &app);

// The main window over the delegate's model, with the menu commands.
[[nodiscard]] QMainWindow *makeMainWindow(AppDelegate &delegate);

// Shows the main window; the launch sequence runs once it has painted or,
// for a window that is not shown yet, shortly after start.
void showMainWindow(AppDelegate &delegate, QMainWindow &window);

} // namespace TarvockApp
} // namespace Tarvock
