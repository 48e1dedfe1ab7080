#pragma once

#include "HarbrixKit/models/Permission.h"
#include "HarbrixKit/models/PermissionGrant.h"

#include <QObject>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class QSettings;

namespace Platform {
class NotificationCenter;
}

namespace HarbrixUI {

struct MacCalls;

// The system settings pane that holds a permission.
[[nodiscard]] QUrl settingsURL(const HarbrixKit::Permission &permission);

// Watches one privacy permission: checks it once a second while it is not
// granted, again shortly after the desktop announces an accessibility
// change, and remembers a grant it has seen so that a lost one is told once.
class PermissionMonitor final : public QObject
{
    Q_OBJECT

public:
    using Check = std::function<bool()>;

    // Without a check the built-in probe of the permission is used; without
    // a memory no grant is remembered.
    explicit PermissionMonitor(HarbrixKit::Permission permission, Check check = {}, QSettings *memory = nullptr,
                               Platform::NotificationCenter *center = nullptr, QObject *parent = nullptr);
    ~PermissionMonitor() override;

    [[nodiscard]] const HarbrixKit::Permission &permission() const { return m_permission; }
    [[nodiscard]] bool granted() const { return m_granted; }
    [[nodiscard]] bool isPolling() const { return m_timer.isActive(); }

    // Told when the state flips after the first check.
    std::function<void(HarbrixKit::GrantWatch::Change)> onChange;

    // Checks now; announces only a real change.
    void refresh();
    // True once after a remembered grant went away; false without a memory.
    [[nodiscard]] bool lostGrant();
    // Asks the system about the permission where it can, then opens its
    // settings pane through the calls; false when the pane did not open.
    bool open(const MacCalls &calls);

    // The built-in check: no desktop here gates accessibility; screen capture
    // is open to X11 clients and asked for per capture under Wayland; full
    // disk access by its probe files; any other permission is not granted.
    [[nodiscard]] static bool probe(const HarbrixKit::Permission &permission);

signals:
    void grantedChanged(bool granted);

private:
    void poll();

    HarbrixKit::Permission m_permission;
    Check m_check;
    QSettings *m_memory;
    HarbrixKit::GrantWatch m_watch;
    bool m_granted = false;
    QTimer m_timer;
    std::unique_ptr<QObject> m_observer;
};

} // namespace HarbrixUI
