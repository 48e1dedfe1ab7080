#pragma once

#include <QString>
#include <QUrl>

namespace HarbrixKit {
struct OwnerConfig;
}

namespace SiteAppCore {

class PackKey;

// Where packs come from and the key they are signed with, both set by the
// maker in the application's Info.plist ("TarvockContentHost" and
// "TarvockPackKey") and unset by default (empty or "PLACEHOLDER").
namespace PackConfig {

// The feed address of `path` on the content server: https on the host from
// Info.plist, read once. Empty when no host is set.
[[nodiscard]] QUrl address(const QString &path);

// The pack key from Info.plist, made once; a null key when none is set. A key
// text that is set but does not decode to a key stops the process.
[[nodiscard]] const PackKey &key();

// The same two rules on given Info.plist entries.
[[nodiscard]] QUrl addressOn(const HarbrixKit::OwnerConfig &config, const QString &path);
[[nodiscard]] PackKey keyFrom(const HarbrixKit::OwnerConfig &config);

} // namespace PackConfig
} // namespace SiteAppCore
