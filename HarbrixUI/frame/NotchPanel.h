#pragma once

#include <QWidget>

#include <functional>

namespace HarbrixUI {

// Holds a panel's content and reports the pointer entering, leaving and
// moving over it, the content's own widgets included.
class NotchContainer final : public QWidget
{
    Q_OBJECT

public:
    explicit NotchContainer(QWidget *content, QWidget *parent = nullptr);

    std::function<void(bool inside)> onHover;
    // Points in the container's own coordinates.
    std::function<void(QPointF point)> onMove;

    [[nodiscard]] bool isInside() const { return m_inside; }
    void enter();
    void exit();
    // Forgets the pointer without telling onHover.
    void clearInside() { m_inside = false; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_inside = false;
    QPointF m_lastMove{-1e9, -1e9};
};

// A borderless, transparent window above the desktop's panels that hosts a
// view around the top centre of a display. It never takes keyboard focus,
// so a click in it leaves the focused application as it was. Showing,
// placing and hiding it are the host's.
//
// Its level is the main-menu level plus an offset. The desktop keeps windows
// in three layers rather than numbered levels, so the level picks the layer:
// from the floating level up the panel stays above ordinary windows, from
// the normal level up to there it is stacked among them, and below the
// normal level it stays beneath them.
class NotchPanel final : public QWidget
{
    Q_OBJECT

public:
    // The main-menu level, which the level offset is added to.
    static constexpr int mainMenuLevel = 24;
    static constexpr int floatingLevel = 3;
    static constexpr int normalLevel = 0;

    NotchPanel(QWidget *content, int levelOffset, bool joinsAllSpaces);

    [[nodiscard]] NotchContainer *container() const { return m_container; }
    [[nodiscard]] int level() const { return m_level; }
    [[nodiscard]] bool joinsAllSpaces() const { return m_joinsAllSpaces; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    NotchContainer *m_container;
    int m_level;
    bool m_joinsAllSpaces;
};

// Shows an X11 window on every workspace (_NET_WM_DESKTOP 0xFFFFFFFF).
void showOnAllWorkspaces(void *xcbConnection, quint32 window);

} // namespace HarbrixUI
