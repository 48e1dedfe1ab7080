#pragma once

class QProcessEnvironment;

namespace Platform {

// Process-wide switch: true inside test executables, false in the shipped build.
// Live system calls check it and stop rather than touch the real machine.
namespace TestHost {

[[nodiscard]] bool isActive();
void setActive(bool active);

// Stops the process with "<what> under the test host: a test reached the live
// system calls" when the test host is active.
void stopIfActive(const char *what);

// False unless gate; then true when flag is set or the environment names an
// XCTestConfigurationFilePath (any value). Nothing in this build calls it.
[[nodiscard]] bool detect(const QProcessEnvironment &environment, bool flag, bool gate);

} // namespace TestHost
} // namespace Platform
