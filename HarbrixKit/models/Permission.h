#pragma once

#include <QString>
#include <QStringList>

namespace HarbrixKit {

// A privacy permission only the user can grant, and the path a user clicks
// through in the system settings to reach its pane.
struct Permission
{
    QString id;
    QStringList pane;

    [[nodiscard]] static const Permission &screenRecording();
    // Named after the running system's version (see accessibilityFor).
    [[nodiscard]] static const Permission &accessibility();
    [[nodiscard]] static const Permission &fullDiskAccess();
    [[nodiscard]] static const Permission &photos();
    [[nodiscard]] static const Permission &microphone();
    [[nodiscard]] static const Permission &camera();
    [[nodiscard]] static const Permission &inputMonitoring();

    // The accessibility pane is "Accessibility" up to macOS 26 and "Device
    // Control and Data Access" from 27 on.
    [[nodiscard]] static Permission accessibilityFor(int macOSMajorVersion);

    // The pane elements joined with " > ".
    [[nodiscard]] QString panePath() const;

    bool operator==(const Permission &) const = default;
};

} // namespace HarbrixKit
