/*
 * Supplies CapsuleButton's hooks for the kit's pill button. The two flags of the Style given at
 * construction pick the label font, label colour, padding, fill, rim and glow each time one of
 * these overrides is called.
 */
#include "HarbrixUI/controls/PillButton.h"

#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"

#include <QPainter>
#include <QPainterPath>

namespace HarbrixUI {

PillButton::PillButton(const QString &text, Style style, QWidget *parent)
    : CapsuleButton(text, parent)
    , m_style(style)
{}

QFont PillButton::labelFont() const
{
    if (m_style.large)
        return Font::title13();
    QFont font = Font::button12();
    font.setWeight(QFont::DemiBold);
    return font;
}

QColor PillButton::labelColor(Appearance appearance) const
{
    return (m_style.prominent ? Ink::onAccent() : Ink::primary()).resolve(appearance);
}

QSizeF PillButton::padding() const
{
    return m_style.large ? QSizeF(20, 9) : QSizeF(14, 6);
}

void PillButton::paintCapsule(QPainter &painter, const QRectF &rect, Appearance appearance, qreal pressed) const
{
    // Half the shorter side, so the ends are full semicircles whatever the width.
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    if (m_style.prominent) {
        painter.setBrush(accentOf(this).gradient(rect, appearance));
    } else {
        // The neutral fill blends from the control surface toward its pressed shade by `pressed`.
        painter.setBrush(mixed(Surface::control().resolve(appearance),
                               Surface::controlPressed().resolve(appearance), pressed));
    }
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(rect, radius, radius);

    // The prominent rim is a faint translucent white over the accent gradient; the neutral one
    // uses the control stroke.
    const QColor rim = m_style.prominent ? colorFromHex(0xFFFFFF, 0.28) : Surface::controlStroke().resolve(appearance);
    painter.setPen(QPen(rim, 1));
    painter.setBrush(Qt::NoBrush);
    // Inset by half a pixel so the one-pixel rim lies on whole pixels inside the fill; the radius
    // shrinks by the same half pixel to stay concentric.
    const QRectF inside = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(inside, radius - 0.5, radius - 0.5);
}

std::optional<Shadow> PillButton::glow(Appearance appearance) const
{
    // Only prominent buttons glow, in the accent's top colour.
    if (!m_style.prominent)
        return std::nullopt;
    return Shadow::glowSoft(accentOf(this).top.resolve(appearance));
}

} // namespace HarbrixUI
