#pragma once

#include <QString>

namespace SiteAppCore {

// The first `count` user-perceived characters (grapheme clusters) of the
// text, so a cut never splits one.
[[nodiscard]] QString leftCharacters(const QString &text, qsizetype count);

} // namespace SiteAppCore
