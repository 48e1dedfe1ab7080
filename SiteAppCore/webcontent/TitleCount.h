#pragma once

#include <QString>

#include <optional>

namespace SiteAppCore {

// The unread count a page puts at the start of its title, as a made app's
// badge shows it.
namespace TitleCount {

// "•" for a leading "* " or "• ", "1" to "99" or "99+" for a leading "(n)" or
// "[n]" (thousands marks dropped; a lone year is no count); absent otherwise.
[[nodiscard]] std::optional<QString> badge(const QString &title);

} // namespace TitleCount
} // namespace SiteAppCore
