#pragma once

#include <QString>

namespace HarbrixUI {

// Opening at login, for the application and for helper apps in its bundle
// (Contents/Library/LoginItems), as XDG autostart entries named by bundle
// identifier.
namespace LoginItem {

enum class Status { on, off, needsApproval };

// The application's own entry.
[[nodiscard]] Status status();
// Opens the desktop's autostart settings; false when none is installed.
bool openSettings();
[[nodiscard]] bool helperIsOn(const QString &bundleId);

// Both stop the process under the test host and throw Platform::SystemError.
void setHelper(const QString &bundleId, bool on);
void setMainApp(bool on);

} // namespace LoginItem
} // namespace HarbrixUI
