#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace HarbrixKit {

// The bundle identifiers of the common web browsers and the family each
// belongs to. A fixed table; nothing is read from the system.
namespace BrowserIDs {

enum class Family { chromium, firefox, safari, other };

[[nodiscard]] QString toString(Family family);
// Exactly one of "chromium", "firefox", "safari", "other", or nothing.
[[nodiscard]] std::optional<Family> familyFromString(const QString &raw);

[[nodiscard]] const QStringList &safari();
[[nodiscard]] const QStringList &chromium();
[[nodiscard]] const QStringList &firefox();

// The family of a listed identifier, compared exactly; `other` for the rest.
[[nodiscard]] Family family(const QString &bundleIdentifier);

} // namespace BrowserIDs
} // namespace HarbrixKit
