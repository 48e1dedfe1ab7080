/*
 * Fades and scales a panel through two Transitions that attach creates for it. Whenever either
 * changes, their combined value is written into the panel's Modifiers entry, keyed by this object.
 * show and dismiss both bump m_generation. dismiss records that number as a ticket and holds the
 * motion clock, and tick hides the panel after orderOutDelay only if no later show or dismissal
 * has changed the generation. stopWaiting drops the clock hold and runs before any new wait and
 * whenever the panel changes.
 */
#include "HarbrixUI/windows/PanelMotion.h"

#include "HarbrixKit/models/MotionSpec.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/MotionClock.h"
#include "HarbrixUI/motion/Transition.h"

#include <QWidget>

namespace HarbrixUI {

namespace MS = HarbrixKit::MotionSpec;

PanelMotion::PanelMotion(QObject *parent)
    : QObject(parent)
{}

PanelMotion::~PanelMotion()
{
    // Releases any clock hold and removes this object's part, so the panel does not keep a stale
    // opacity or scale.
    stopWaiting();
    if (m_panel)
        Modifiers::of(m_panel)->remove(this);
}

void PanelMotion::show(QWidget *panel, qreal scale, QPointF anchor, bool makeKey, bool reduceMotion)
{
    // The generation is bumped even for a null panel, so a pending hide from an earlier dismissal
    // is cancelled either way.
    ++m_generation;
    if (!panel)
        return;
    attach(panel);
    const bool wasVisible = panel->isVisible();
    // A visible panel caught mid fade-out fades back in from its current opacity. A panel that is
    // visible and not fading only has its current values applied.
    const bool needsFade = !wasVisible || m_fadingOut;
    m_fadingOut = false;
    if (!wasVisible)
        m_opacity->animateTo(0, std::nullopt);
    panel->show();
    panel->raise();
    if (makeKey)
        panel->activateWindow();
    if (!needsFade) {
        apply();
        return;
    }
    // From what is on screen when a fade-out is cut short, so nothing flashes.
    const std::optional<Animation> fade = reduceMotion
        ? Motion::animation(MS::Timing{0.1, MS::Curve::easeOut()})
        : Motion::quick();
    m_opacity->animateTo(1, fade);
    if (reduceMotion) {
        m_grow->animateTo(1, std::nullopt);
    } else {
        m_from = scale;
        m_anchor = anchor;
        // The grow value restarts at 0 and pops to 1; scale() maps 0 to m_from, so with scale 0.9
        // the panel starts at 90 percent.
        m_grow->animateTo(0, std::nullopt);
        m_grow->animateTo(1, Motion::pop());
    }
    apply();
}

void PanelMotion::dismiss(QWidget *panel, bool reduceMotion)
{
    // The ticket is taken before the null check, so even a null dismissal supersedes older waits.
    const qint64 ticket = ++m_generation;
    if (!panel)
        return;
    attach(panel);
    // A dismissal never shrinks the panel; only its opacity changes.
    m_grow->animateTo(1, std::nullopt);
    // Without a fade to wait for, the panel is hidden at once and its opacity reset to 1, ready
    // for the next show.
    if (reduceMotion || !panel->isVisible()) {
        stopWaiting();
        m_fadingOut = false;
        panel->hide();
        m_opacity->animateTo(1, std::nullopt);
        apply();
        return;
    }
    m_fadingOut = true;
    m_opacity->animateTo(0, Motion::exit());
    apply();
    stopWaiting();
    m_clock = &MotionClock::current();
    m_ticket = ticket;
    m_dismissedAt = m_clock->now();
    m_waiting = connect(m_clock, &MotionClock::frame, this, &PanelMotion::tick);
    // This hold is matched by the release in stopWaiting.
    m_clock->hold();
}

qreal PanelMotion::opacity() const
{
    return m_opacity ? m_opacity->value() : 1;
}

qreal PanelMotion::scale() const
{
    // With m_from 0.9 and a grow value of 0.5, the scale is 0.9 + 0.1 × 0.5 = 0.95.
    return m_grow ? m_from + (1 - m_from) * m_grow->value() : 1;
}

bool PanelMotion::isFadingIn() const
{
    return m_opacity && m_opacity->isRunning() && m_opacity->target() == 1;
}

bool PanelMotion::isGrowing() const
{
    return m_grow && m_grow->isRunning();
}

void PanelMotion::attach(QWidget *panel)
{
    if (m_panel == panel)
        return;
    stopWaiting();
    if (m_panel)
        Modifiers::of(m_panel)->remove(this);
    delete m_opacity;
    delete m_grow;
    m_panel = panel;
    m_fadingOut = false;
    m_opacity = new Transition(panel, 1);
    m_grow = new Transition(panel, 1);
    connect(m_opacity, &Transition::valueChanged, this, &PanelMotion::apply);
    connect(m_grow, &Transition::valueChanged, this, &PanelMotion::apply);
}

void PanelMotion::apply()
{
    if (!m_panel)
        return;
    const qreal s = scale();
    const QPointF centre = QRectF(m_panel->rect()).center();
    const QPointF anchor(m_anchor.x() * m_panel->width(), m_anchor.y() * m_panel->height());
    Modifiers::Part part;
    part.opacity = opacity();
    part.scaleX = s;
    part.scaleY = s;
    // Scaling about the centre, shifted so the anchor stays where it is.
    part.offset = (1 - s) * (anchor - centre);
    Modifiers::of(m_panel)->set(this, part);
}

void PanelMotion::tick()
{
    // Waits until 220 clock units, orderOutDelay × 1000, have passed since the dismissal.
    if (m_clock->now() - m_dismissedAt < qint64(orderOutDelay * 1000))
        return;
    // The ticket is copied first because stopWaiting resets m_ticket to -1.
    const qint64 ticket = m_ticket;
    stopWaiting();
    // A show or dismissal after this one changed the generation, so its hide is skipped.
    if (!m_panel || m_generation != ticket)
        return;
    m_panel->hide();
    m_fadingOut = false;
    m_opacity->animateTo(1, std::nullopt);
    apply();
}

void PanelMotion::stopWaiting()
{
    if (!m_waiting)
        return;
    disconnect(m_waiting);
    m_waiting = {};
    m_ticket = -1;
    if (m_clock)
        m_clock->release();
    m_clock.clear();
}

} // namespace HarbrixUI
