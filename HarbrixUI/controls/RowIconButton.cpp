/*
 * Paints a round icon button and limits its clicks to the disc. The constructor fixes the size
 * from sizeHint, so painting can place the symbol from the side constants alone. event() lets
 * ReturnKey take Return and Enter before the base class sees them.
 */
#include "HarbrixUI/controls/RowIconButton.h"

#include "HarbrixUI/controls/ReturnKey.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"

#include <QPainter>

namespace HarbrixUI {

RowIconButton::RowIconButton(const QString &symbol, const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_label(label)
{
    installAccessibility();
    FocusRing::watch(this);
    // Fixed at 24 by 24; the symbol box in paintEvent assumes this side.
    setFixedSize(sizeHint());
    setToolTip(label);
}

void RowIconButton::paintEvent(QPaintEvent *)
{
    const Appearance appearance = appearanceOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // When disabled, the disc, the symbol and any ring all draw at 40 % opacity.
    if (!isEnabled())
        painter.setOpacity(0.4);
    QPainterPath disc;
    disc.addEllipse(QRectF(rect()));
    painter.fillPath(disc, Surface::control().resolve(appearance));
    // Centred: (24 − 11) / 2 = 6.5, so the box runs from 6.5 to 17.5 on each axis.
    const QRectF box((side - symbolSide) / 2, (side - symbolSide) / 2, symbolSide, symbolSide);
    Symbol::paint(painter, m_symbol, box, Ink::secondary().resolve(appearance));
    if (FocusRing::shows(this)) {
        QPainterPath ring;
        // Inset by half the 1.5 pen width so the ring's stroke stays inside the widget.
        ring.addEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
        painter.strokePath(ring, QPen(accentOf(this).top.resolve(appearance), 1.5));
    }
}

bool RowIconButton::hitButton(const QPoint &pos) const
{
    QPainterPath disc;
    disc.addEllipse(QRectF(rect()));
    // Presses in the corners outside the circle do not count as hits.
    return disc.contains(pos);
}

bool RowIconButton::event(QEvent *event)
{
    return ReturnKey::pressButton(*this, event) || QAbstractButton::event(event);
}

} // namespace HarbrixUI
