#pragma once

#include "HarbrixUI/look/AccessibleControl.h"
#include "HarbrixUI/motion/ClockTimer.h"
#include "HarbrixUI/motion/Loop.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QWindow;

namespace HarbrixUI {

class MotionClock;

// The view behind every looping drawing of the kit. Its loop runs only while
// a loop is set, motion is not reduced, the loop has not expired, it is not
// drawn off screen, and it is visible in a window that is shown, exposed and
// not minimized; otherwise it is taken off and the drawing rests, so a hidden
// window costs no frames at all. Clicks pass through it; it only decorates.
//
// The drawing comes from a closure; the view draws it with the loop's
// opacity, scale, rotation and rise applied about its centre, and hands the
// dash phase to the closure.
class LoopLayerView : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    using Draw = std::function<void(QPainter &painter, const LoopLayerView &view)>;

    explicit LoopLayerView(const std::optional<Loop> &loop, QWidget *parent = nullptr);
    ~LoopLayerView() override;

    [[nodiscard]] const std::optional<Loop> &loop() const { return m_loop; }
    // Always starts over: clears the expiry, and attaches it from its start
    // when it may run.
    void setLoop(const std::optional<Loop> &loop);

    // Run time after which the loop stops for good, counted from the first
    // attach after the last start over, hidden time included. Takes effect
    // the next time the loop is attached with no stop pending.
    [[nodiscard]] std::optional<double> stopsAfter() const { return m_stopsAfter; }
    void setStopsAfter(std::optional<double> seconds) { m_stopsAfter = seconds; }
    [[nodiscard]] bool isExpired() const { return m_expired; }

    // Reduced motion as the environment says now.
    [[nodiscard]] bool reduceMotion() const;

    void setDraw(Draw draw);

    [[nodiscard]] bool isLooping() const { return !m_clock.isNull(); }
    // The value of a looped property as drawn now.
    [[nodiscard]] double presented(Loop::Property property) const;
    // The window whose showing and hiding the view follows.
    [[nodiscard]] QWidget *watchedWindow() const { return m_window; }

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    void addAccessibleState(QAccessible::State &state) const override { state.invisible = true; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh(bool restart);
    void refreshLater();
    void rewatch();
    [[nodiscard]] bool mayRun() const;
    void attach();
    void detach();
    void frame();

    std::optional<Loop> m_loop;
    std::optional<double> m_stopsAfter;
    bool m_expired = false;
    ClockTimer m_deadline;
    bool m_reduce = false;
    Draw m_draw;
    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    QPointer<MotionClock> m_clock; // set while the loop is attached
    QMetaObject::Connection m_frames;
    qint64 m_attachedAt = 0;
    qint64 m_drawnAt = 0;
};

} // namespace HarbrixUI
