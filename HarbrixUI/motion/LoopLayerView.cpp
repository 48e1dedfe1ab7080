/*
 * Runs a looping drawing only while it can be seen. It watches its own show, hide and parent
 * changes, and filters its top-level window and that window's QWindow. Each such change leads to
 * refresh, which attaches the view to the shared MotionClock when mayRun allows it and detaches it
 * otherwise. While attached, the view redraws on clock frames at no more than the loop's frame
 * rate. Each paint applies the loop's values, measured from the moment of attaching, about the
 * view's centre.
 */
#include "HarbrixUI/motion/LoopLayerView.h"

#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/motion/MotionClock.h"
#include "HarbrixUI/motion/ReduceMotion.h"

#include <QPainter>
#include <QWindow>

#include <cmath>

namespace HarbrixUI {

LoopLayerView::LoopLayerView(const std::optional<Loop> &loop, QWidget *parent)
    : QWidget(parent)
    , m_loop(loop)
{
    AccessibleControl::installAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The deadline fires once; being expired makes mayRun fail, so refresh detaches for good until
    // setLoop.
    connect(&m_deadline, &ClockTimer::timeout, this, [this] {
        m_expired = true;
        refresh(false);
    });
}

LoopLayerView::~LoopLayerView()
{
    detach();
}

void LoopLayerView::setLoop(const std::optional<Loop> &loop)
{
    m_loop = loop;
    m_expired = false;
    refresh(true);
}

bool LoopLayerView::reduceMotion() const
{
    return ReduceMotion::of(this).value();
}

void LoopLayerView::setDraw(Draw draw)
{
    m_draw = std::move(draw);
    update();
}

double LoopLayerView::presented(Loop::Property property) const
{
    // Detached, every property shows its rest value, so the drawing stands still.
    if (!isLooping())
        return Loop::rest(property);
    // Clock milliseconds become the seconds that Loop::value expects.
    return m_loop->value(property, (m_clock->now() - m_attachedAt) / 1000.0);
}

bool LoopLayerView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        // A show or a new parent may put the view in another window, so the filters move first.
        rewatch();
        refresh(false);
        break;
    default:
        if (event->type() == Env::changeEvent())
            refresh(false);
        break;
    }
    return QWidget::event(event);
}

bool LoopLayerView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // The window's handle exists from its first show on.
        rewatch();
        // Queued, so the check runs from the event loop after the window has handled this event.
        refreshLater();
        break;
    case QEvent::Expose:
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::WindowStateChange:
        refreshLater();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void LoopLayerView::paintEvent(QPaintEvent *)
{
    if (!m_draw)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Remembered for frame, which skips redraws that come sooner than the loop's spacing.
    m_drawnAt = m_clock ? m_clock->now() : 0;
    painter.setOpacity(presented(Loop::Property::opacity));
    const QPointF centre = QRectF(rect()).center();
    const double scale = presented(Loop::Property::scale);
    // Subtracted because translationY points upwards and painter y grows downwards.
    painter.translate(centre.x(), centre.y() - presented(Loop::Property::translationY));
    // QPainter rotates in degrees, while the loop gives radians.
    painter.rotate(qRadiansToDegrees(presented(Loop::Property::rotation)));
    painter.scale(scale, scale);
    painter.translate(-centre);
    m_draw(painter, *this);
}

void LoopLayerView::refresh(bool restart)
{
    // Cached for mayRun, which cannot query the environment itself.
    m_reduce = reduceMotion();
    // A restart drops the current attachment and the pending deadline, so the loop begins again
    // from its start.
    if (restart) {
        detach();
        m_deadline.stop();
    }
    if (!mayRun()) {
        detach();
        return;
    }
    // Already attached: the loop keeps its phase instead of jumping back to its start.
    if (isLooping())
        return;
    attach();
    // A deadline still pending is left alone, so detaching and attaching again does not extend it.
    if (m_stopsAfter && !m_deadline.isActive())
        m_deadline.start(*m_stopsAfter);
}

void LoopLayerView::refreshLater()
{
    QMetaObject::invokeMethod(this, [this] { refresh(false); }, Qt::QueuedConnection);
}

void LoopLayerView::rewatch()
{
    QWidget *now = window();
    QWindow *handle = now->windowHandle();
    // Same window and handle: no filters are touched.
    if (now == m_window && handle == m_handle)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_handle)
        m_handle->removeEventFilter(this);
    m_window = now;
    m_handle = handle;
    // The QWindow is watched as well, since expose events are sent to it.
    m_window->installEventFilter(this);
    if (m_handle)
        m_handle->installEventFilter(this);
}

bool LoopLayerView::mayRun() const
{
    if (!m_loop || m_reduce || m_expired || isOffscreen(this) || !isVisible())
        return false;
    const QWidget *top = window();
    // Before the first show the window has no handle, so the loop does not run.
    return !top->isMinimized() && top->windowHandle() && top->windowHandle()->isExposed();
}

void LoopLayerView::attach()
{
    m_clock = &MotionClock::current();
    m_attachedAt = m_clock->now();
    m_frames = connect(m_clock, &MotionClock::frame, this, &LoopLayerView::frame);
    // The first hold starts the clock's frames; detach gives the hold back.
    m_clock->hold();
    update();
}

void LoopLayerView::detach()
{
    if (!m_clock)
        return;
    disconnect(m_frames);
    m_clock->release();
    // Clearing the pointer is what makes isLooping false.
    m_clock.clear();
    update();
}

void LoopLayerView::frame()
{
    // A rate of 0 or below counts as 1. At 30 a second the spacing is 33.3 ms; with 16 ms ticks,
    // 16 + 8 falls short and 32 + 8 passes.
    const double spacing = 1000.0 / std::max(m_loop->framesPerSecond, 1);
    // Half a frame of slack, so a 30-a-second loop keeps every second frame.
    if (m_clock->now() - m_drawnAt + 8 >= spacing)
        update();
}

} // namespace HarbrixUI
