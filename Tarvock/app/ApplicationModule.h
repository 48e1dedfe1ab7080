#pragma once

#include <QString>

namespace Tarvock {

// The application and the passkey prompt live in a module inside the bundle,
// so the executable itself carries only what the passkey agent needs. Loads
// the module and runs it; when it cannot be loaded, says so on standard error
// and returns 1.
int runApplication(int argc, char **argv);
// The application module of this bundle: Contents/Frameworks/TarvockApp.so.
[[nodiscard]] QString applicationModulePath();

// The module's one entry, given main's arguments.
using ApplicationEntry = int (*)(int argc, char **argv);
inline constexpr char applicationEntryName[] = "tarvockApplicationMain";

} // namespace Tarvock
