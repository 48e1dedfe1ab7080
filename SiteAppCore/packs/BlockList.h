#pragma once

#include <QString>
#include <QStringView>

namespace SiteAppCore::BlockList {

inline constexpr QStringView identifierPrefix = u"tarvock-blocks-";

// The identifier of the rule list compiled from a rule text: the prefix and
// the text's 64-bit FNV-1a hash in lower-case hexadecimal, the same on every
// run and machine. It never reads as a pack version's identifier.
[[nodiscard]] QString identifier(const QString &rules);

} // namespace SiteAppCore::BlockList
