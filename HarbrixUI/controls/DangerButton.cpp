/*
 * Gives CapsuleButton the danger look: a shared demibold 12-point button font, the danger label
 * colour, 14 by 6 padding, and a capsule filled with the danger ink under a faint white rim. The
 * press amount is ignored here, so pressing shows only through the base class's fade and shrink.
 */
#include "HarbrixUI/controls/DangerButton.h"

#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"

#include <QPainter>

namespace HarbrixUI {

DangerButton::DangerButton(const QString &text, QWidget *parent)
    : CapsuleButton(text, parent)
{}

QFont DangerButton::labelFont() const
{
    // The font is built once and shared by every danger button.
    static const QFont font = [] {
        QFont font = Font::button12();
        font.setWeight(QFont::DemiBold);
        return font;
    }();
    return font;
}

QColor DangerButton::labelColor(Appearance appearance) const
{
    return dangerLabelProvider(appearance);
}

QSizeF DangerButton::padding() const
{
    return {14, 6};
}

void DangerButton::paintCapsule(QPainter &painter, const QRectF &rect, Appearance appearance, qreal) const
{
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink::danger().resolve(appearance));
    painter.drawRoundedRect(rect, radius, radius);
    painter.setPen(QPen(colorFromHex(0xFFFFFF, 0.25), 1));
    painter.setBrush(Qt::NoBrush);
    // The rim is inset half a pixel so the 1-wide stroke lies wholly inside the fill, with the
    // radius reduced to match.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}

} // namespace HarbrixUI
