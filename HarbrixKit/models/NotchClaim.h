#pragma once

#include <QString>

namespace HarbrixKit {

// Names by which the maker's applications tell each other who holds the notch.
// A claim and a release carry the poster's process id in decimal as object.
namespace NotchClaim {

[[nodiscard]] const QString &claimName();
[[nodiscard]] const QString &releaseName();
[[nodiscard]] const QString &queryName();
[[nodiscard]] QString sender(qint32 processId);

} // namespace NotchClaim
} // namespace HarbrixKit
