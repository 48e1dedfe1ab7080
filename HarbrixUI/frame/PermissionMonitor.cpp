/*
 * Keeps one permission's granted state current by running a check function: once at construction,
 * each second while it is not granted, and 400 ms after each accessibility notice from the
 * notification center. Every refresh records the result in the optional settings memory, feeds the
 * GrantWatch, and emits grantedChanged only when the value differs. poll ties the timer to the
 * state, starting it when not granted and stopping it once granted. settingsURL and probe map
 * permissions by comparing ids.
 */
#include "HarbrixUI/frame/PermissionMonitor.h"

#include "HarbrixKit/config/ScriptedRun.h"
#include "HarbrixKit/utilities/FullDiskAccess.h"
#include "HarbrixUI/frame/Links.h"
#include "HarbrixUI/frame/MacCalls.h"
#include "Platform/NotificationCenter.h"

#include <QSettings>

namespace HarbrixUI {

namespace {

using HarbrixKit::Permission;

const QString accessibilityNotice = QStringLiteral("com.apple.accessibility.api");
constexpr int afterNoticeMs = 400;
constexpr int pollMs = 1000;

// Either WAYLAND_DISPLAY being set or XDG_SESSION_TYPE equal to "wayland" counts as a Wayland
// session.
bool waylandSession()
{
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
           || qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

} // namespace

// Unknown permissions fall back to the general security pane address rather than to an empty URL.
QUrl settingsURL(const Permission &permission)
{
    if (permission.id == Permission::accessibility().id)
        return Links::accessibilityPane();
    if (permission.id == Permission::screenRecording().id)
        return Links::screenCapturePane();
    if (permission.id == Permission::fullDiskAccess().id)
        return Links::allFilesPane();
    if (permission.id == Permission::photos().id)
        return Links::photosPane();
    return QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security"));
}

// The default check captures a copy of m_permission, which works because m_permission is declared
// before m_check and so is already initialised here.
PermissionMonitor::PermissionMonitor(Permission permission, Check check, QSettings *memory,
                                     Platform::NotificationCenter *center, QObject *parent)
    : QObject(parent)
    , m_permission(std::move(permission))
    , m_check(check ? std::move(check) : Check([p = m_permission] { return probe(p); }))
    , m_memory(memory)
{
    // The first check sets the state without emitting grantedChanged, and the GrantWatch result is
    // dropped, so this initial state is never reported as a change.
    m_granted = m_check();
    if (m_memory)
        HarbrixKit::GrantMemory::note(m_permission, m_granted, *m_memory);
    m_watch.update(m_granted);

    m_timer.setInterval(pollMs);
    connect(&m_timer, &QTimer::timeout, this, &PermissionMonitor::refresh);
    Platform::NotificationCenter &notices = center ? *center : Platform::NotificationCenter::live();
    // m_observer owns the observation. The singleShot takes this as its context, so the delayed
    // refresh is dropped if the monitor is destroyed first.
    m_observer = notices.observe(accessibilityNotice, [this](const QString &) {
        QTimer::singleShot(afterNoticeMs, this, &PermissionMonitor::refresh);
    });
    poll();
}

PermissionMonitor::~PermissionMonitor() = default;

void PermissionMonitor::refresh()
{
    // The grant is noted in memory on every refresh, not only on a change.
    const bool now = m_check();
    if (now != m_granted) {
        m_granted = now;
        emit grantedChanged(now);
    }
    if (m_memory)
        HarbrixKit::GrantMemory::note(m_permission, now, *m_memory);
    if (const auto change = m_watch.update(now); change && onChange)
        onChange(*change);
    // Restarts polling if a grant was lost, and stops it once granted.
    poll();
}

bool PermissionMonitor::lostGrant()
{
    if (!m_memory)
        return false;
    // Runs the check afresh instead of trusting m_granted.
    return HarbrixKit::GrantMemory::wasLost(m_permission, m_check(), *m_memory);
}

bool PermissionMonitor::open(const MacCalls &calls)
{
    // The system prompts of the original platform have no counterpart here:
    // the desktop asks, if at all, when the capability is used.
    return calls.open(settingsURL(m_permission));
}

bool PermissionMonitor::probe(const Permission &permission)
{
    if (permission.id == Permission::accessibility().id)
        return true;
    if (permission.id == Permission::screenRecording().id)
        return !waylandSession();
    if (permission.id == Permission::fullDiskAccess().id)
        return HarbrixKit::FullDiskAccess::isGranted(HarbrixKit::FullDiskAccess::open,
                                                     HarbrixKit::ScriptedRun::isActive());
    return false;
}

void PermissionMonitor::poll()
{
    if (m_granted)
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();
}

} // namespace HarbrixUI
