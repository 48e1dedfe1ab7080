#pragma once

#include <QList>

#include <optional>

class QSettings;

namespace HarbrixKit {

struct Permission;

// Notices when a permission's grant changes between two readings.
struct GrantWatch
{
    enum class Change { landed, lost };

    // Empty before the first reading.
    std::optional<bool> granted;

    // Stores the reading; the first one never reports a change.
    std::optional<Change> update(bool nowGranted);

    bool operator==(const GrantWatch &) const = default;
};

// Remembers in the user defaults ("grant.<id>.seen") that a grant was seen,
// so that a later loss is reported once.
namespace GrantMemory {

[[nodiscard]] QString key(const Permission &permission);
void note(const Permission &permission, bool granted, QSettings &defaults);
// True once after a seen grant went away; re-arms when granted again.
[[nodiscard]] bool wasLost(const Permission &permission, bool granted, QSettings &defaults);

} // namespace GrantMemory

enum class GrantButton { openSettings, quitAndReopen };

// The buttons a permission step offers, in order.
[[nodiscard]] QList<GrantButton> grantButtons(bool granted);

} // namespace HarbrixKit
