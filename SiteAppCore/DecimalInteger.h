#pragma once

#include <QString>

#include <optional>

namespace SiteAppCore {

// A text read as a whole number: one optional "+" or "-", then ASCII digits
// only, within the signed 64-bit range; absent for anything else.
[[nodiscard]] std::optional<qint64> decimalInteger(const QString &text);

} // namespace SiteAppCore
