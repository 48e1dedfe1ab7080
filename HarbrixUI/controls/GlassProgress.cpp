/*
 * Draws a progress bar as a capsule track with a glowing accent-gradient fill, painted through a
 * Modifiers part instead of paintEvent. setValue() keeps the raw value and animates a Transition
 * towards the clamped fraction. The painter reads the Transition's current value, so the fill
 * slides between values. Accessibility reports the clamped fraction as a rounded percentage in the
 * widget's locale.
 */
#include "HarbrixUI/controls/GlassProgress.h"

#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Shadow.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace HarbrixUI {

namespace {

constexpr qreal glowRadius = 4;

} // namespace

GlassProgress::GlassProgress(const QString &title, double value, qreal height, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_value(value)
    , m_height(height)
    , m_fill(new Transition(this, clampedFraction(value)))
{
    AccessibleControl::installAccessibility();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Modifiers::Part part;
    // The part reaches 1.5 glow radii plus one point beyond the widget, 4 × 1.5 + 1 = 7 points on
    // each side, so the glow is not cut off.
    const qreal reach = glowRadius * 1.5 + 1;
    part.reach = QMarginsF(reach, reach, reach, reach);
    part.behind = [this](QPainter &painter, const QRectF &) { paintBar(painter); };
    Modifiers::of(this)->set(this, part);
}

void GlassProgress::setValue(double value)
{
    // NaN never equals itself, so two NaNs are matched explicitly to skip a needless animation.
    if (value == m_value || (std::isnan(value) && std::isnan(m_value)))
        return;
    m_value = value;
    m_fill->animateTo(fraction(), Motion::fill(ReduceMotion::of(this).value()));
    update();
}

double GlassProgress::clampedFraction(double value)
{
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

qreal GlassProgress::fillWidth() const
{
    // The fill is never narrower than the bar's height: at 200 wide, 8 high and 0.02 done, it is
    // max(8, 4) = 8.
    return std::max(m_height, width() * m_fill->value());
}

bool GlassProgress::isMoving() const
{
    return m_fill->isRunning();
}

QSize GlassProgress::sizeHint() const
{
    return QSizeF(std::max(160.0, m_height), m_height).toSize();
}

QSize GlassProgress::minimumSizeHint() const
{
    return QSizeF(m_height, m_height).toSize();
}

QString GlassProgress::accessibleValue() const
{
    // Rounded to a whole percent in the widget's locale, so 0.456 reads as 46 followed by the
    // locale's percent sign.
    return locale().toString(std::lround(fraction() * 100)) + locale().percent();
}

void GlassProgress::paintBar(QPainter &painter) const
{
    const Appearance appearance = appearanceOf(this);
    const Accent accent = accentOf(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track is m_height tall and centred in whatever height the layout gives the widget.
    const QRectF track(0, (height() - m_height) / 2, width(), m_height);
    painter.fillPath(Shapes::capsule(track), Surface::control().resolve(appearance));
    Shapes::strokeCapsule(painter, track, Surface::controlStroke().resolve(appearance), 1);

    const QRectF fill(track.left(), track.top(), fillWidth(), m_height);
    const QPainterPath shape = Shapes::capsule(fill);
    QColor glow = accent.top.resolve(appearance);
    glow.setAlphaF(0.45f);
    Shadow{glow, glowRadius, {0, 0}}.paint(painter, shape);
    painter.fillPath(shape, accent.gradient(fill, appearance));
}

} // namespace HarbrixUI
