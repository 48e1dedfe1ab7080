#pragma once

#include <QString>
#include <QStringList>

namespace SiteAppCore {

// Style-sheet selectors of page parts a made app hides. Only selectors that
// cannot break out of their rule or hide the whole page are used.
namespace HideRule {

[[nodiscard]] bool isSafe(const QString &selector);

// One "<selector> { display: none !important; }" line per safe selector, in
// order, without a final line feed; empty when none is safe.
[[nodiscard]] QString css(const QStringList &selectors);

} // namespace HideRule
} // namespace SiteAppCore
