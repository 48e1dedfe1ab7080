#pragma once

#include "Platform/TestHost.h"

class QProcessEnvironment;

namespace HarbrixKit::TestHost {

using Platform::TestHost::isActive;

// False unless gate; then true when flag is set or the environment names an
// XCTestConfigurationFilePath (any value). Nothing in this build calls it.
[[nodiscard]] bool detect(const QProcessEnvironment &environment, bool flag, bool gate);

} // namespace HarbrixKit::TestHost
