#pragma once

#include <QString>

namespace SiteAppCore {

// A made app's identity on disk. `test` marks a developer build of the maker,
// whose apps carry ".test" and " (Test)".
namespace AppIdentity {

// maker + ".app." + id, then ".test" in a developer build.
[[nodiscard]] QString bundleId(const QString &maker, const QString &id, bool test);

// The bundle's folder name: the name made safe for a file name, then
// " (Test)" in a developer build, then ".app".
[[nodiscard]] QString appFileName(const QString &name, bool test);

// The bundle name and shown name: the name, then " (Test)" in a developer build.
[[nodiscard]] QString displayName(const QString &name, bool test);

} // namespace AppIdentity
} // namespace SiteAppCore
