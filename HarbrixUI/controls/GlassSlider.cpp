/*
 * Implements the slider's value handling, geometry, input and painting. Each user change goes
 * through change(): dragTo turns a pointer x into a raw value, the arrow keys and assistive
 * adjustments add or subtract one step, and change() snaps the value with snapped(), stores it,
 * repaints and emits valueChanged. setValue bypasses that path. It stores the value unsnapped and
 * emits nothing. The slider has no paintEvent. The constructor registers paintSlider as a modifier
 * part drawn behind the widget, so the knob's glow can spill past the widget's edges. trackRect,
 * knobOffset and valueWidth give the geometry that painting, the size hints and dragging all
 * share.
 */
#include "HarbrixUI/controls/GlassSlider.h"

#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shadow.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Modifiers.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace HarbrixUI {

namespace {

// Evaluates to 10, the margin on each side that the painted part may reach beyond the widget.
constexpr qreal glowReach = 6 * 1.5 + 1;

} // namespace

// A NaN value starts at the lower bound, and an upper below lower collapses to lower, so m_upper
// >= m_lower holds from here on. The starting value is otherwise neither snapped nor clamped.
GlassSlider::GlassSlider(const QString &title, double value, double lower, double upper, double step,
                         const QString &valueText, bool showsValue, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_value(std::isnan(value) ? lower : value)
    , m_lower(lower)
    , m_upper(std::max(lower, upper))
    , m_step(step)
    , m_valueText(valueText)
    , m_showsValue(showsValue)
{
    AccessibleControl::installAccessibility();
    FocusRing::watch(this);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Drawn as a modifier so the knob's glow may spill beyond the control.
    Modifiers::Part part;
    part.reach = QMarginsF(glowReach, glowReach, glowReach, glowReach);
    // The rect argument is ignored, since paintSlider works in the widget's own coordinates
    // through trackRect.
    part.behind = [this](QPainter &painter, const QRectF &) { paintSlider(painter); };
    Modifiers::of(this)->set(this, part);
}

void GlassSlider::setValue(double value)
{
    // Unlike change(), this neither snaps, clamps nor emits valueChanged. An out-of-range value is
    // only pinned when drawn, by knobOffset's clamp.
    if (std::isnan(value) || value == m_value)
        return;
    m_value = value;
    update();
}

void GlassSlider::setValueText(const QString &text)
{
    if (text == m_valueText)
        return;
    m_valueText = text;
    // valueWidth depends on this text, and it sizes both the hints and the track, so the geometry
    // must be recomputed.
    updateGeometry();
    update();
}

double GlassSlider::snapped(double raw, double lower, double upper, double step)
{
    if (std::isnan(raw))
        return lower;
    double value = raw;
    // Example: raw 0.37 with step 0.25 gives round(1.48) = 1, so 0.25. An infinite or non-positive
    // step skips snapping.
    if (step > 0 && std::isfinite(step))
        value = std::round(raw / step) * step;
    // Falls back to the unsnapped value should the product come out NaN.
    if (std::isnan(value))
        value = raw;
    // The max keeps std::clamp's lower <= upper precondition, and an infinite result lands on a
    // bound.
    return std::clamp(value, lower, std::max(lower, upper));
}

QRectF GlassSlider::trackRect() const
{
    qreal width = this->width();
    if (m_showsValue)
        width -= valueSpacing + valueWidth();
    // The track is the full width less the value column when it is shown, centred at
    // controlHeight. The width is floored at 0, so a narrow slider gets an empty track rather than
    // a negative one.
    return {0, (height() - controlHeight) / 2, std::max(0.0, width), controlHeight};
}

qreal GlassSlider::knobOffset() const
{
    const qreal room = trackRect().width() - knobSize;
    const double span = m_upper - m_lower;
    // !(span > 0) also catches a NaN span. Example: track 200 and knob 16 give room 184, so value
    // 25 in 0..100 puts the knob at 46.
    if (room <= 0 || !(span > 0))
        return 0;
    const double fraction = std::clamp((m_value - m_lower) / span, 0.0, 1.0);
    return room * fraction;
}

QSize GlassSlider::sizeHint() const
{
    qreal width = 160;
    if (m_showsValue)
        width += valueSpacing + valueWidth();
    return QSizeF(width, controlHeight).toSize();
}

QSize GlassSlider::minimumSizeHint() const
{
    // The smallest track that fits the knob. At exactly this width dragTo has no room and ignores
    // the pointer.
    qreal width = knobSize;
    if (m_showsValue)
        width += valueSpacing + valueWidth();
    return QSizeF(width, controlHeight).toSize();
}

void GlassSlider::accessibleAdjust(int direction)
{
    // One step per adjustment. Because change() clamps, a step at a bound does nothing and emits
    // nothing.
    if (direction > 0)
        change(m_value + m_step);
    else if (direction < 0)
        change(m_value - m_step);
}

void GlassSlider::paintSlider(QPainter &painter) const
{
    const Appearance appearance = appearanceOf(this);
    const Accent accent = accentOf(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF track = trackRect();
    const qreal x = knobOffset();
    const QRectF groove(track.left(), track.center().y() - grooveHeight / 2, track.width(), grooveHeight);
    painter.fillPath(Shapes::capsule(groove), Surface::control().resolve(appearance));
    Shapes::strokeCapsule(painter, groove, Surface::controlStroke().resolve(appearance), 1);

    // The accent fill runs to the knob's centre, capped at the groove's width. At the lower bound
    // it is half a knob wide.
    const QRectF fill(groove.left(), groove.top(), std::min(x + knobSize / 2, groove.width()), grooveHeight);
    painter.fillPath(Shapes::capsule(fill), accent.gradient(fill, appearance));

    const QRectF knob(track.left() + x, track.center().y() - knobSize / 2, knobSize, knobSize);
    QPainterPath knobShape;
    knobShape.addEllipse(knob);
    QColor glow = accent.top.resolve(appearance);
    // The stronger glow marks focus from the keyboard, as a ring would.
    const bool focused = FocusRing::shows(this);
    glow.setAlphaF(focused ? 0.7f : 0.3f);
    Shadow{glow, focused ? 6.0 : 4.0, {0, 0}}.paint(painter, knobShape);
    // A soft dark drop shadow under the white knob, one pixel down, painted after the accent glow.
    Shadow{colorFromHex(0x000000, 0.25), 2, {0, 1}}.paint(painter, knobShape);
    painter.fillPath(knobShape, Qt::white);
    Shapes::strokeCircle(painter, knob, colorFromHex(0x000000, 0.08), 1);

    if (m_showsValue) {
        painter.setFont(Font::smallNumber());
        painter.setPen(Ink::secondary().resolve(appearance));
        // The value text is right-aligned in the column after the track, over the full widget
        // height.
        const QRectF text(track.right() + valueSpacing, 0, valueWidth(), height());
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_valueText);
    }
}

void GlassSlider::mousePressEvent(QMouseEvent *event)
{
    // A press with another button, or outside the track (for example on the value text), goes to
    // QWidget. A left press on the track jumps the value there.
    if (event->button() != Qt::LeftButton || !trackRect().contains(event->position())) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragTo(event->position().x());
}

void GlassSlider::mouseMoveEvent(QMouseEvent *event)
{
    // Any move with the left button held drags, even one whose press began outside the track,
    // since no press state is kept.
    if (event->buttons() & Qt::LeftButton)
        dragTo(event->position().x());
}

void GlassSlider::keyPressEvent(QKeyEvent *event)
{
    // Only Left and Right are handled. Other keys go to QWidget unaccepted.
    switch (event->key()) {
    case Qt::Key_Left:
        change(m_value - m_step);
        break;
    case Qt::Key_Right:
        change(m_value + m_step);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void GlassSlider::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Repaints so the knob's glow strength in paintSlider follows focus.
    update();
}

void GlassSlider::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void GlassSlider::change(double raw)
{
    const double value = snapped(raw, m_lower, m_upper, m_step);
    // Comparing after snapping stops pointer moves within one step from emitting repeated signals.
    if (value == m_value)
        return;
    m_value = value;
    update();
    emit valueChanged(value);
}

void GlassSlider::dragTo(qreal x)
{
    const QRectF track = trackRect();
    const qreal room = track.width() - knobSize;
    // A track no wider than the knob has no room to point at a value.
    if (room <= 0)
        return;
    // Centres the knob on the pointer. Example: a track at 0 that is 200 wide, with a 16 knob and
    // the pointer at 100, gives along 92 and room 184, so 0..100 yields a raw 50 before snapping.
    const qreal along = x - track.left() - knobSize / 2;
    change(m_lower + (m_upper - m_lower) * along / room);
}

qreal GlassSlider::valueWidth() const
{
    const QFontMetricsF metrics(Font::smallNumber());
    // The current text's width rounded up, never below valueMinimumWidth.
    return std::max(valueMinimumWidth, std::ceil(metrics.horizontalAdvance(m_valueText)));
}

} // namespace HarbrixUI
