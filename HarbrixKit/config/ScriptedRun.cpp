/*
 * Keeps a process-wide flag for scripted interface runs in an atomic so any thread can read or set
 * it, and checks the flag, the environment and the arguments for signs of such a run.
 */
#include "HarbrixKit/config/ScriptedRun.h"

#include <QProcessEnvironment>

#include <atomic>

namespace HarbrixKit::ScriptedRun {

namespace {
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

bool detect(const QProcessEnvironment &environment, const QStringList &arguments, bool flag)
{
    if (flag)
        return true;
    // Only the exact value "1" counts; "true" or "yes" do not.
    if (environment.value(QStringLiteral("HARBRIX_TEST_DESKTOP")) == QLatin1String("1"))
        return true;
    if (environment.value(QStringLiteral("HARBRIX_NEEDS_SCREEN")) == QLatin1String("1"))
        return true;
    return arguments.contains(QStringLiteral("--state-dir"));
}

} // namespace HarbrixKit::ScriptedRun
