/*
 * Paints a chromeless, link-like button: its title in a chosen ink or the accent's, dimmed when
 * disabled, and underlined in the accent while keyboard focus shows. The size hint is exactly the
 * title's text extent. Events go first to ReturnKey, which may press the button, and only
 * otherwise to QAbstractButton.
 */
#include "HarbrixUI/flows/TextButton.h"

#include "HarbrixUI/controls/ReturnKey.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/FocusRing.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace HarbrixUI {

namespace {

constexpr qreal disabledOpacity = 0.4;
constexpr qreal focusLineWidth = 1.5;

} // namespace

TextButton::TextButton(const QString &title, const QFont &font, QWidget *parent)
    : QAbstractButton(parent)
    , m_font(font)
{
    AccessibleControl::installAccessibility();
    FocusRing::watch(this);
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TextButton::setInk(const DynamicColor &ink)
{
    m_ink = ink;
    update();
}

QSize TextButton::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    // Both sizes are rounded up, so a text 52.3 wide asks for 53 and is never clipped.
    return {int(std::ceil(metrics.horizontalAdvance(text()))), int(std::ceil(metrics.height()))};
}

void TextButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    // Without an ink of its own the title takes the accent's ink, resolved at each paint so it
    // follows the current look.
    painter.setPen(m_ink ? m_ink->resolve(this) : accentOf(this).ink.resolve(this));
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (FocusRing::shows(this)) {
        // A link shows the keyboard's focus as an underline, in the accent.
        const QFontMetricsF metrics(m_font);
        const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
        // The underline sits one line width below the font's underline position, but it is clamped
        // so the line still fits above the bottom edge. In a short widget it lands at height minus
        // 0.75.
        const qreal y = std::min(baseline + metrics.underlinePos() + focusLineWidth, height() - focusLineWidth / 2);
        // Restores full opacity so the focus line is not dimmed along with a disabled title.
        painter.setOpacity(1);
        painter.setPen(QPen(accentOf(this).top.resolve(this), focusLineWidth));
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }
}

bool TextButton::event(QEvent *event)
{
    return ReturnKey::pressButton(*this, event) || QAbstractButton::event(event);
}

} // namespace HarbrixUI
