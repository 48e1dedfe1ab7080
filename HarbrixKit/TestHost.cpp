/*
 * Detects a test host: when gate is false nothing else is looked at; otherwise the flag or the
 * variable's presence decides.
 */
#include "HarbrixKit/TestHost.h"

#include <QProcessEnvironment>

namespace HarbrixKit::TestHost {

bool detect(const QProcessEnvironment &environment, bool flag, bool gate)
{
    if (!gate)
        return false;
    return flag || environment.contains(QStringLiteral("XCTestConfigurationFilePath"));
}

} // namespace HarbrixKit::TestHost
