/*
 * Draws a chrome-less button as a symbol centred in its widget, dimmed while pressed, with an
 * accent ellipse just inside its edge when FocusRing says its focus shows. Events go to ReturnKey
 * before the ordinary button handling.
 */
#include "HarbrixUI/controls/SymbolButton.h"

#include "HarbrixUI/controls/ReturnKey.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Symbol.h"

#include <QPainter>

#include <cmath>

namespace HarbrixUI {

namespace {

constexpr qreal focusRingWidth = 1.5;

} // namespace

SymbolButton::SymbolButton(const QString &symbol, qreal side, const DynamicColor &ink, const QString &label,
                           QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_side(side)
    , m_ink(ink)
    , m_label(label)
{
    AccessibleControl::installAccessibility();
    FocusRing::watch(this);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SymbolButton::sizeHint() const
{
    // Rounded up so a fractional side still fits: a side of 12.5 gives a hint of 13 by 13.
    const int side = int(std::ceil(m_side));
    return {side, side};
}

void SymbolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box((width() - m_side) / 2, (height() - m_side) / 2, m_side, m_side);
    QColor ink = m_ink.resolve(this);
    if (isDown())
        ink.setAlphaF(ink.alphaF() * 0.7f);
    Symbol::paint(painter, m_symbol, box, ink);
    if (FocusRing::shows(this)) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(accentOf(this).top.resolve(this), focusRingWidth));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen width so the whole stroke lies inside the widget rather than being
        // clipped at its edge.
        const qreal inset = focusRingWidth / 2;
        painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
}

bool SymbolButton::event(QEvent *event)
{
    // QAbstractButton sees the event only when ReturnKey::pressButton returns false.
    return ReturnKey::pressButton(*this, event) || QAbstractButton::event(event);
}

} // namespace HarbrixUI
