#pragma once

#include <QString>

namespace SiteAppCore {

// The made app's Info.plist entry that records who made it: a dictionary of
// texts ("maker", "id", "site", "shell").
namespace MadeBy {

[[nodiscard]] inline QString key()
{
    return QStringLiteral("TarvockMadeBy");
}

// The entry holding the maker application's bundle identifier.
[[nodiscard]] inline QString makerKey()
{
    return QStringLiteral("maker");
}

} // namespace MadeBy
} // namespace SiteAppCore
