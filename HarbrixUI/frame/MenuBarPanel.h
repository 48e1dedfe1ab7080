#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <optional>

class QSystemTrayIcon;
class QWidget;

namespace HarbrixUI {

class MenuWindow;
class PanelMotion;
class WorkspaceWatch;

// A drop-down window under an app's status icon: shown by the host (from the
// icon's activation, say), it hangs 6 points under the icon, grows downwards
// from that top edge as its content grows, and closes when it loses focus,
// when the desktop switches workspace, or on Escape. Where the tray runs
// along the bottom of the screen it opens 6 points above the icon instead
// and grows upwards from that bottom edge.
class MenuBarPanel final : public QObject
{
    Q_OBJECT

public:
    MenuBarPanel(QSystemTrayIcon *item, QWidget *content, QObject *parent = nullptr);
    ~MenuBarPanel() override;

    // Places the panel under the icon, or above it when there is no room
    // below (at the top right of the screen when the desktop tells no icon
    // geometry), inside the screen's free area, and moves it in.
    void show();
    void close();
    void escape();

    [[nodiscard]] bool isShown() const { return m_shown; }
    // The panel while shown.
    [[nodiscard]] QWidget *shownPanel() const;

    // Told after every close that found the panel shown.
    std::function<void()> onClose;
    // Where the status icon is on screen; by default what the tray reports.
    std::function<std::optional<QRect>()> iconGeometry;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] int topFor(int height) const;

    QPointer<QSystemTrayIcon> m_item;
    MenuWindow *m_panel;
    PanelMotion *m_motion;
    WorkspaceWatch *m_spaces = nullptr;
    // The edge that stays where it is while the content changes size: the
    // top edge under the icon, the bottom edge above it.
    int m_edge = 0;
    bool m_above = false;
    bool m_shown = false;
};

} // namespace HarbrixUI
