#pragma once

#include "HarbrixKit/utilities/Failure.h"

#include <QString>

#include <optional>

namespace SiteAppCore::Passkey {

// The one error of the passkey path; its name is the web exception the page sees.
enum class Failure { notAllowed, invalidState, security, notSupported, type };

// Thrown as HarbrixKit::Failure<Passkey::Failure>.
using Error = HarbrixKit::Failure<Failure>;

[[nodiscard]] QString failureName(Failure failure);
// Exact, case-sensitive; absent for any other text.
[[nodiscard]] std::optional<Failure> failureFromName(const QString &name);
// An authorization error's code: a matched excluded credential (1006) is
// invalidState, everything else notAllowed.
[[nodiscard]] Failure failureFromAuthorizationCode(qint64 code);

} // namespace SiteAppCore::Passkey
