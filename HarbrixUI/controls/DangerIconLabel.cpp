/*
 * Draws a danger-coloured symbol followed by wrapping body text, and sizes itself by height for
 * width. The symbol's side is the body font's line height. textRect gives the text area for a
 * given width, and both heightForWidth and paintEvent use it, so the height given to layouts and
 * the drawing agree.
 */
#include "HarbrixUI/controls/DangerIconLabel.h"

#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"

#include <QPainter>

#include <cmath>

namespace HarbrixUI {

namespace {

constexpr qreal iconSpacing = 6;
constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

DangerIconLabel::DangerIconLabel(const QString &symbol, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_title(title)
{
    AccessibleControl::installAccessibility();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DangerIconLabel::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    updateGeometry();
    update();
}

qreal DangerIconLabel::iconSide() const
{
    return QFontMetricsF(Font::body13()).height();
}

QRectF DangerIconLabel::textRect(qreal width) const
{
    const qreal left = iconSide() + iconSpacing;
    const QFontMetricsF metrics(Font::body13());
    // The text is measured in a very tall box so that only the width limits the wrapping, and the
    // width stays at least 1 even when the icon takes the whole width.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, std::max(1.0, width - left), 1e6), textFlags, m_title);
    // The height never falls below one line, so an empty title still takes one line.
    return {left, 0, std::max(1.0, width - left), std::max(bounds.height(), metrics.height())};
}

QSize DangerIconLabel::sizeHint() const
{
    const QFontMetricsF metrics(Font::body13());
    // This is the single-line width; narrower widths wrap, and heightForWidth then gives the
    // taller height.
    const qreal width = iconSide() + iconSpacing + metrics.horizontalAdvance(m_title);
    return QSize(int(std::ceil(width)), int(std::ceil(metrics.height())));
}

QSize DangerIconLabel::minimumSizeHint() const
{
    return QSize(int(std::ceil(iconSide() * 3)), int(std::ceil(iconSide())));
}

int DangerIconLabel::heightForWidth(int width) const
{
    return int(std::ceil(textRect(width).height()));
}

void DangerIconLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = iconSide();
    // The symbol is inset by 1 on each side within the line-high square.
    Symbol::paint(painter, m_symbol, QRectF(0, 0, side, side).adjusted(1, 1, -1, -1), Ink::danger().resolve(this));
    painter.setFont(Font::body13());
    painter.setPen(Ink::primary().resolve(this));
    painter.drawText(textRect(width()), textFlags, m_title);
}

} // namespace HarbrixUI
