/*
 * Tracks grant changes in two ways. GrantWatch compares each reading with the previous one held in
 * memory, and GrantMemory compares it with a QSettings flag that outlives launches. grantButtons
 * picks the buttons for a permission step.
 */
#include "HarbrixKit/models/PermissionGrant.h"

#include "HarbrixKit/models/Permission.h"

#include <QSettings>

namespace HarbrixKit {

std::optional<GrantWatch::Change> GrantWatch::update(bool nowGranted)
{
    const std::optional<bool> before = granted;
    granted = nowGranted;
    // Example: readings true, true, false give nothing, nothing, lost.
    if (!before || *before == nowGranted)
        return std::nullopt;
    return nowGranted ? Change::landed : Change::lost;
}

namespace GrantMemory {

QString key(const Permission &permission)
{
    return QStringLiteral("grant.") + permission.id + QStringLiteral(".seen");
}

void note(const Permission &permission, bool granted, QSettings &defaults)
{
    if (granted)
        defaults.setValue(key(permission), true);
}

bool wasLost(const Permission &permission, bool granted, QSettings &defaults)
{
    if (granted) {
        defaults.setValue(key(permission), true);
        return false;
    }
    // Removing the flag makes the next call return false until a grant sets it again.
    if (defaults.value(key(permission)).toBool()) {
        defaults.remove(key(permission));
        return true;
    }
    return false;
}

} // namespace GrantMemory

QList<GrantButton> grantButtons(bool granted)
{
    // Once granted, only quitting and reopening remains to offer.
    if (granted)
        return {GrantButton::quitAndReopen};
    return {GrantButton::quitAndReopen, GrantButton::openSettings};
}

} // namespace HarbrixKit
