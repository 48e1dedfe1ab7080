/*
 * Implements a checkable switch with an optional label on the left and a capsule track at the
 * right edge. As the m_on transition moves between 0 and 1, the knob slides and the fill
 * crossfades from the control surface to the accent. toggled drives the transition, and paintEvent
 * reads its value each frame. The track's glow and the focus ring are drawn in a modifier part
 * built by updateModifiers, which may reach beyond the widget. That part is rebuilt on polish,
 * enable, focus, resize and environment changes, and whenever the focus ring's visibility changes.
 */
#include "HarbrixUI/controls/GlowSwitch.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shadow.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace HarbrixUI {

namespace {

// Gap between the track's edge and the knob on each side.
constexpr qreal knobInset = 2.5;
constexpr qreal stackSpacing = 12;
constexpr qreal spacerMinimum = 8;
constexpr qreal focusRingGap = 2;
constexpr qreal focusRingWidth = 2;
constexpr qreal disabledOpacity = 0.4;

QPainterPath capsulePath(const QRectF &rect)
{
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

Shadow trackGlow(const QColor &accentTop, qreal on)
{
    QColor color = accentTop;
    // The glow follows the on amount: alpha 0.4 when fully on, none when off.
    color.setAlphaF(float(0.4 * std::clamp(on, 0.0, 1.0)));
    return {color, 6, {0, 2}};
}

} // namespace

GlowSwitch::GlowSwitch(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , m_on(new Transition(this))
{
    AccessibleControl::installAccessibility();
    // Rebuilds the part whenever the focus ring's visibility changes.
    FocusRing::watch(this, [this] { updateModifiers(); });
    setText(label);
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        // Reduced motion is read at each toggle and passed to the snappy motion.
        m_on->animateTo(on ? 1 : 0, Motion::snappy(ReduceMotion::of(this).value()));
    });
    // Builds the first part before any event arrives.
    updateModifiers();
}

void GlowSwitch::setLabelsHidden(bool hidden)
{
    if (hidden == m_labelsHidden)
        return;
    m_labelsHidden = hidden;
    // Without a label the switch keeps to its track's size.
    setSizePolicy(hidden ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

QRectF GlowSwitch::track() const
{
    // The track is pinned to the right edge and centred vertically.
    return {width() - trackWidth, (height() - trackHeight) / 2, trackWidth, trackHeight};
}

qreal GlowSwitch::onAmount() const
{
    return m_on->value();
}

QSize GlowSwitch::sizeHint() const
{
    if (m_labelsHidden)
        return QSize(int(trackWidth), int(trackHeight));
    const QFontMetricsF metrics(Font::body13());
    // Label, twice the stack spacing, the spacer minimum, then the track. The height is the larger
    // of the track and one text line.
    const qreal width = metrics.horizontalAdvance(text()) + 2 * stackSpacing + spacerMinimum + trackWidth;
    return QSize(int(std::ceil(width)), int(std::ceil(std::max(trackHeight, metrics.height()))));
}

QSize GlowSwitch::minimumSizeHint() const
{
    return sizeHint();
}

QString GlowSwitch::accessibleValue() const
{
    return isChecked() ? HarbrixKit::Copy::switchOn() : HarbrixKit::Copy::switchOff();
}

void GlowSwitch::paintEvent(QPaintEvent *)
{
    const Appearance appearance = appearanceOf(this);
    const qreal on = m_on->value();
    const qreal fade = std::clamp(on, 0.0, 1.0);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (!m_labelsHidden) {
        painter.setFont(Font::body13());
        painter.setPen(Ink::primary().resolve(appearance));
        // The label gets what remains left of the track and spacing. Longer text is elided at the
        // right.
        const QRectF room(0, 0, width() - trackWidth - 2 * stackSpacing - spacerMinimum, height());
        const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(room.width()));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

    const QRectF rect = track();
    const QPainterPath shape = capsulePath(rect);
    painter.setPen(Qt::NoPen);
    // Crossfade: the control surface at 1 - fade, then the accent gradient at fade.
    painter.setOpacity(1 - fade);
    painter.fillPath(shape, Surface::control().resolve(appearance));
    painter.setOpacity(fade);
    painter.fillPath(shape, accentOf(this).gradient(rect, appearance));
    painter.setOpacity(1);
    // The rim blends from the control stroke to translucent white as the switch turns on. It is
    // inset half a pixel so the 1-pixel stroke stays inside the track.
    const QColor rim = mixed(Surface::controlStroke().resolve(appearance), colorFromHex(0xFFFFFF, 0.25), fade);
    painter.strokePath(capsulePath(rect.adjusted(0.5, 0.5, -0.5, -0.5)), QPen(rim, 1));

    const qreal diameter = trackHeight - 2 * knobInset;
    const qreal travel = trackWidth - 2 * knobInset - diameter;
    // The knob's left moves by travel * on, from knobInset when off to the track's far inset when
    // on.
    const QRectF knob(rect.left() + knobInset + travel * on, rect.top() + knobInset, diameter, diameter);
    QPainterPath knobShape;
    knobShape.addEllipse(knob);
    Shadow{colorFromHex(0x000000, 0.25), 2, {0, 1}}.paint(painter, knobShape);
    painter.fillPath(knobShape, Qt::white);
}

bool GlowSwitch::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::EnabledChange:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Resize:
        updateModifiers();
        break;
    default:
        if (event->type() == Env::changeEvent())
            updateModifiers();
        break;
    }
    return QAbstractButton::event(event);
}

void GlowSwitch::updateModifiers()
{
    // Evaluates to 11, the larger of the ring's 4 and 6 * 1.5 + 2.
    const qreal reach = std::max(focusRingGap + focusRingWidth, 6 * 1.5 + 2);
    Modifiers::Part part;
    // A switch that cannot be turned fades, as the kit's buttons do.
    part.opacity = isEnabled() ? 1 : disabledOpacity;
    part.reach = QMarginsF(reach, reach, reach, reach);
    // Reads m_on and the accent each time the part paints, not when it is built.
    part.behind = [this](QPainter &painter, const QRectF &) {
        trackGlow(accentOf(this).top.resolve(this), m_on->value()).paint(painter, capsulePath(track()));
    };
    // The ring part exists only while the focus ring shows, so this must rerun on focus changes to
    // add or drop it.
    if (FocusRing::shows(this)) {
        part.over = [this](QPainter &painter, const QRectF &) {
            // Grows by the gap plus half the pen, so the ring's inner edge sits focusRingGap
            // outside the track.
            const qreal grow = focusRingGap + focusRingWidth / 2;
            painter.setPen(QPen(accentOf(this).top.resolve(this), focusRingWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(capsulePath(track().adjusted(-grow, -grow, grow, grow)));
        };
    }
    Modifiers::of(this)->set(this, part);
}

} // namespace HarbrixUI
