/*
 * Keeps a process-wide test-host switch and stops the process when a live call runs while it is
 * on.
 */
#include "Platform/TestHost.h"

#include <QProcessEnvironment>
#include <QtGlobal>

#include <atomic>

namespace Platform::TestHost {

namespace {
// Atomic so threads can read it while another sets it.
std::atomic_bool active{false};
}

bool isActive()
{
    return active.load();
}

void setActive(bool value)
{
    active.store(value);
}

void stopIfActive(const char *what)
{
    if (isActive())
        qFatal("%s under the test host: a test reached the live system calls", what);
}

bool detect(const QProcessEnvironment &environment, bool flag, bool gate)
{
    // With gate false the result is false whatever the flag or the environment says.
    if (!gate)
        return false;
    return flag || environment.contains(QStringLiteral("XCTestConfigurationFilePath"));
}

} // namespace Platform::TestHost
