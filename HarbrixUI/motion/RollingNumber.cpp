/*
 * Shows a number's text that rolls to new text. setValue records the old text and the direction,
 * then restarts a Transition from 0 to 1, and paintEvent slides and cross-fades the two texts by
 * that progress, clipped to the widget. The size follows the current text alone.
 */
#include "HarbrixUI/motion/RollingNumber.h"

#include "HarbrixKit/models/MotionSpec.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace HarbrixUI {

// The roll starts at 1, so the first text shows at rest, with no roll.
RollingNumber::RollingNumber(double value, const QString &text, const QFont &font, const DynamicColor &ink,
                             QWidget *parent)
    : QWidget(parent)
    , m_value(value)
    , m_text(text)
    , m_font(font)
    , m_ink(ink)
    , m_roll(new Transition(this, 1))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RollingNumber::setValue(double value, const QString &text)
{
    if (value == m_value && text == m_text)
        return;
    // An equal value with different text counts as rising.
    m_rising = value >= m_value;
    m_previous = m_text;
    m_value = value;
    m_text = text;
    // The size hint follows the text, and the size policy is fixed, so the layout has to be told.
    updateGeometry();
    // Jumping to 0 without animation stops any roll under way, so each new roll starts from the
    // old text at rest.
    m_roll->animateTo(0, std::nullopt);
    m_roll->animateTo(1, Motion::animation(HarbrixKit::MotionSpec::slow, ReduceMotion::of(this).value()));
}

void RollingNumber::setInk(const DynamicColor &ink)
{
    m_ink = ink;
    update();
}

double RollingNumber::roll() const
{
    return m_roll->value();
}

QSize RollingNumber::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    return {int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height()))};
}

void RollingNumber::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    const QColor ink = m_ink.resolve(this);
    const double roll = std::clamp(m_roll->value(), 0.0, 1.0);
    // For example, with height 20 and a rising value at roll 0.5, the old text sits 10 up at half
    // opacity and the new text 10 below it; the clip hides whatever leaves the widget.
    const qreal travel = height() * (m_rising ? 1 : -1);
    const QRectF area(rect());
    painter.setClipRect(area);
    if (roll < 1) {
        QColor old = ink;
        old.setAlphaF(float(ink.alphaF() * (1 - roll)));
        painter.setPen(old);
        painter.drawText(area.translated(0, -travel * roll), Qt::AlignLeft | Qt::AlignVCenter, m_previous);
    }
    QColor now = ink;
    now.setAlphaF(float(ink.alphaF() * roll));
    painter.setPen(now);
    painter.drawText(area.translated(0, travel * (1 - roll)), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace HarbrixUI
