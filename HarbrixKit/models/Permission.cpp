/*
 * Describes each privacy permission by an id and a three-part path to its System Settings pane.
 * Each one is built once on first call through `privacy`. Only the accessibility pane's name
 * depends on the running macOS version, which is read once when `accessibility()` is first called.
 */
#include "HarbrixKit/models/Permission.h"

#include <QOperatingSystemVersion>

namespace HarbrixKit {

namespace {

Permission privacy(const char *id, const char *pane)
{
    // The pane list is always "System Settings", then "Privacy & Security", then the given pane
    // name.
    return {QLatin1String(id),
            {QStringLiteral("System Settings"), QStringLiteral("Privacy & Security"), QString::fromUtf8(pane)}};
}

// The running macOS major version; elsewhere there is none, and the pane
// keeps the name it has always had.
int macOSMajorVersion()
{
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    return current.type() == QOperatingSystemVersion::MacOS ? current.majorVersion() : 0;
}

} // namespace

const Permission &Permission::screenRecording()
{
    static const Permission permission = privacy("screenRecording", "Screen & System Audio Recording");
    return permission;
}

const Permission &Permission::accessibility()
{
    // The version is read only on the first call; later calls return the same result even if the
    // version check would now give another answer.
    static const Permission permission = accessibilityFor(macOSMajorVersion());
    return permission;
}

const Permission &Permission::fullDiskAccess()
{
    static const Permission permission = privacy("fullDiskAccess", "Full Disk Access");
    return permission;
}

const Permission &Permission::photos()
{
    static const Permission permission = privacy("photos", "Photos");
    return permission;
}

const Permission &Permission::microphone()
{
    static const Permission permission = privacy("microphone", "Microphone");
    return permission;
}

const Permission &Permission::camera()
{
    static const Permission permission = privacy("camera", "Camera");
    return permission;
}

const Permission &Permission::inputMonitoring()
{
    static const Permission permission = privacy("inputMonitoring", "Input Monitoring");
    return permission;
}

Permission Permission::accessibilityFor(int macOSMajorVersion)
{
    // Version 27 or later gives "Device Control and Data Access"; 26, or 0 when not on macOS,
    // gives "Accessibility". The id stays "accessibility" in both cases.
    return privacy("accessibility", macOSMajorVersion >= 27 ? "Device Control and Data Access" : "Accessibility");
}

QString Permission::panePath() const
{
    // For the camera this gives "System Settings > Privacy & Security > Camera".
    return pane.join(QStringLiteral(" > "));
}

} // namespace HarbrixKit
