#pragma once

#include <QString>

namespace SiteAppCore {

// RFC 3492 encoding of one label, lower-case digits, without the "xn--"
// prefix (the caller adds it).
[[nodiscard]] QString punycodeEncode(const QString &label);

} // namespace SiteAppCore
