/*
 * Draws the kit's tick boxes. paintTickMark paints a box in one state; paintChange fades from the
 * state before into the state now as a Transition runs to 1. TickBox shows the state its owner
 * sets and keeps the one before it for the fade. TickBoxStyle is a checkable button that takes
 * both states from isChecked(). Both hand their focus ring to the widget's Modifiers through
 * followFocus on each focus change and on each FocusRing callback, because the ring reaches past
 * the widget's edge.
 */
#include "HarbrixUI/controls/TickBox.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using HarbrixKit::TickState;

namespace HarbrixUI {

namespace {

constexpr qreal cornerRadius = 5;
constexpr qreal checkSide = 10;
constexpr qreal ringGap = 1.5;
constexpr qreal ringWidth = 1.5;

// The box of a widget `size` big: centred, or at the leading edge beside a label.
QRectF boxIn(QSizeF size, bool leading)
{
    const qreal side = TickBox::side;
    // In a 20 by 30 widget a centred box starts at (1.5, 6.5); a leading box starts at x 0 and is
    // centred only vertically.
    return {leading ? 0 : (size.width() - side) / 2, (size.height() - side) / 2, side, side};
}

// The focus ring reaches past the box and so, for a box that fills its
// widget, past the widget's edge: the widget's modifiers draw it over the
// widget with room around it.
void followFocus(QWidget *widget, bool leading)
{
    // When no ring shows, the part is still set, with its defaults.
    Modifiers::Part part;
    if (FocusRing::shows(widget)) {
        // The ring stands 1.5 off the box and is 1.5 wide, so it reaches 3 past the box on every
        // side.
        const qreal reach = ringGap + ringWidth;
        part.reach = QMarginsF(reach, reach, reach, reach);
        part.over = [widget, leading](QPainter &painter, const QRectF &rect) {
            // The box is found again inside the rect Modifiers passes and moved to that rect's top
            // left.
            const QRectF box = boxIn(rect.size(), leading).translated(rect.topLeft());
            painter.setRenderHint(QPainter::Antialiasing);
            Shapes::strokeRounded(painter, box.adjusted(-ringGap, -ringGap, ringGap, ringGap), cornerRadius + ringGap,
                                  accentOf(widget).top.resolve(widget), ringWidth);
        };
    }
    Modifiers::of(widget)->set(widget, part);
}

// Draws `from` fading out under `to` fading in.
void paintChange(QPainter &painter, const QRectF &box, TickState from, TickState to, qreal amount, bool enabled,
                 const QWidget *widget)
{
    const qreal shown = std::clamp(amount, 0.0, 1.0);
    // The old state shows only while it differs and the fade is unfinished: at 0.3 it is drawn at
    // opacity 0.7, under the new state at 0.3.
    if (from != to && shown < 1) {
        painter.setOpacity(1 - shown);
        paintTickMark(painter, box, from, enabled, widget);
    }
    // With nothing to fade from, the state is drawn fully opaque whatever the amount.
    painter.setOpacity(from != to ? shown : 1);
    paintTickMark(painter, box, to, enabled, widget);
    // Reset so the caller's later drawing, such as a label, is opaque.
    painter.setOpacity(1);
}

} // namespace

void paintTickMark(QPainter &painter, const QRectF &box, TickState state, bool enabled, const QWidget *widget)
{
    const Appearance appearance = appearanceOf(widget);
    // On and mixed both fill the box with the accent; only off draws an empty box.
    const bool filled = state != TickState::off;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = Shapes::rounded(box, cornerRadius);
    if (filled) {
        painter.fillPath(shape, accentOf(widget).gradient(box, appearance));
        // A rim of white at 25% over the accent fill.
        Shapes::strokeRounded(painter, box, cornerRadius, colorFromHex(0xFFFFFF, 0.25), 1);
    } else {
        painter.fillPath(shape, Surface::control().resolve(appearance));
        // A disabled box takes the stronger primary ink.
        QColor rim = (enabled ? Ink::tertiary() : Ink::primary()).resolve(appearance);
        // The rim is drawn at three quarters of the ink's alpha.
        rim.setAlphaF(rim.alphaF() * 0.75f);
        Shapes::strokeRounded(painter, box, cornerRadius, rim, 1.25);
    }
    const QColor mark = Ink::onAccent().resolve(appearance);
    if (state == TickState::on) {
        // The checkmark is a 10 by 10 square centred in the box.
        const QRectF check(box.center() - QPointF(checkSide / 2, checkSide / 2), QSizeF(checkSide, checkSide));
        Symbol::paint(painter, QStringLiteral("checkmark"), check, mark);
    } else if (state == TickState::mixed) {
        // The mixed bar is 8 by 2, centred in the box.
        const QRectF bar(box.center() - QPointF(4, 1), QSizeF(8, 2));
        painter.fillPath(Shapes::capsule(bar), mark);
    }
    painter.restore();
}

// The state starts as its own previous state, so nothing fades before the first setState.
TickBox::TickBox(const std::optional<QString> &label, TickState state, QWidget *parent)
    : QAbstractButton(parent)
    , m_label(label)
    , m_state(state)
    , m_previous(state)
    , m_change(new Transition(this, 1))
{
    AccessibleControl::installAccessibility();
    // The ring part is set again on each FocusRing callback.
    FocusRing::watch(this, [this] { followFocus(this, false); });
    // Tab reaches the box; a click does not focus it.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TickBox::TickBox(bool on, QWidget *parent)
    : TickBox(std::nullopt, on ? TickState::on : TickState::off, parent)
{}

void TickBox::setState(TickState state)
{
    // Setting the same state starts no fade.
    if (state == m_state)
        return;
    m_previous = m_state;
    m_state = state;
    // Jumping to 0 without motion, then animating to 1, restarts the fade from the old state even
    // if a fade is still running.
    m_change->animateTo(0, std::nullopt);
    m_change->animateTo(1, Motion::snappy(ReduceMotion::of(this).value()));
    update();
}

qreal TickBox::changeAmount() const
{
    return m_change->value();
}

QSize TickBox::sizeHint() const
{
    return QSizeF(side, side).toSize();
}

QString TickBox::accessibleValue() const
{
    return HarbrixKit::Copy::Ticks::state(m_state);
}

void TickBox::addAccessibleState(QAccessible::State &state) const
{
    state.checkable = true;
    // Only on counts as checked and selected; mixed is reported through checkStateMixed alone.
    state.checked = m_state == TickState::on;
    state.checkStateMixed = m_state == TickState::mixed;
    state.selected = m_state == TickState::on;
}

void TickBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Centred, since TickBox draws no label.
    paintChange(painter, boxIn(size(), false), m_previous, m_state, m_change->value(), isEnabled(), this);
}

void TickBox::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    // Set after the base class has handled the focus change, so the ring follows the new focus.
    followFocus(this, false);
}

void TickBox::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    followFocus(this, false);
}

TickBoxStyle::TickBoxStyle(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , m_change(new Transition(this, 1))
{
    AccessibleControl::installAccessibility();
    FocusRing::watch(this, [this] { followFocus(this, true); });
    setText(label);
    // A click toggles it and emits toggled, which starts the fade.
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::toggled, this, [this] {
        m_change->animateTo(0, std::nullopt);
        m_change->animateTo(1, Motion::snappy(ReduceMotion::of(this).value()));
    });
}

void TickBoxStyle::setLabelsHidden(bool hidden)
{
    if (hidden == m_labelsHidden)
        return;
    m_labelsHidden = hidden;
    updateGeometry();
    update();
}

QSize TickBoxStyle::sizeHint() const
{
    if (m_labelsHidden)
        return QSizeF(TickBox::side, TickBox::side).toSize();
    const QFontMetricsF metrics(Font::body13());
    // A label 60 wide gives 17 + 8 + 60 = 85; the height is the larger of 17 and the font's
    // height.
    const qreal width = TickBox::side + spacing + metrics.horizontalAdvance(text());
    return QSizeF(std::ceil(width), std::ceil(std::max(TickBox::side, metrics.height()))).toSize();
}

QSize TickBoxStyle::minimumSizeHint() const
{
    return sizeHint();
}

QString TickBoxStyle::accessibleValue() const
{
    return isChecked() ? HarbrixKit::Copy::switchOn() : HarbrixKit::Copy::switchOff();
}

void TickBoxStyle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const TickState now = isChecked() ? TickState::on : TickState::off;
    // The state before is taken as the opposite of now and is used only while the transition runs,
    // so a box at rest draws its current state alone.
    const TickState before = isChecked() ? TickState::off : TickState::on;
    paintChange(painter, boxIn(size(), true), m_change->isRunning() ? before : now, now, m_change->value(), true,
                this);
    if (m_labelsHidden)
        return;
    painter.setFont(Font::body13());
    painter.setPen(Ink::primary().resolve(this));
    // The label takes the width right of the box and spacing and is elided at its end when it does
    // not fit.
    const QRectF room(TickBox::side + spacing, 0, width() - TickBox::side - spacing, height());
    const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(room.width()));
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void TickBoxStyle::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    // As in TickBox, the ring part is set again after the base class.
    followFocus(this, true);
}

void TickBoxStyle::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    followFocus(this, true);
}

} // namespace HarbrixUI
