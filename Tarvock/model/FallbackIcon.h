#pragma once

#include <QByteArray>

#include <optional>

namespace SiteAppCore {
struct AppSpec;
}

namespace Tarvock {

// The letter icon, as icns data, that a new app gets when no other icon is at
// hand: the first letter of its name, coloured by its address's host. An
// address that does not parse still gives a letter, from the name alone.
[[nodiscard]] std::optional<QByteArray> fallbackIconData(const SiteAppCore::AppSpec &spec);

} // namespace Tarvock
