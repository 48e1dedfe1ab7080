/*
 * Draws a key cap: a rounded fill in the control colour, a one-point stroke, a thin lip in the
 * stroke colour along the bottom edge, and the key's text centred in secondary ink. Its size
 * follows the text's width in the shared font and never falls below minimumSide in either
 * direction.
 */
#include "HarbrixUI/controls/KeyCap.h"

#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"

#include <QPainter>

#include <cmath>

namespace HarbrixUI {

namespace {

constexpr qreal lipHeight = 1.5;
constexpr qreal lipInset = 3;

} // namespace

KeyCap::KeyCap(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    AccessibleControl::installAccessibility();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont KeyCap::font()
{
    return Font::system(11, QFont::DemiBold, Font::Design::rounded);
}

QSize KeyCap::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // For example, a label 7.3 wide gives ceil(7.3 + 10) = 18, which is raised to 20; a label 16
    // wide gives 26.
    const qreal width = std::max(minimumSide, std::ceil(metrics.horizontalAdvance(m_text) + 2 * padding));
    const qreal height = std::max(minimumSide, std::ceil(metrics.height()));
    return QSizeF(width, height).toSize();
}

void KeyCap::paintEvent(QPaintEvent *)
{
    const Appearance appearance = appearanceOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF cap(rect());
    painter.fillPath(Shapes::rounded(cap, cornerRadius), Surface::control().resolve(appearance));
    const QColor stroke = Surface::controlStroke().resolve(appearance);
    Shapes::strokeRounded(painter, cap, cornerRadius, stroke, 1);
    // The lip is 1.5 high, inset 3 from each side and flush with the bottom edge; its radius is
    // capped at half its height so the rounding fits.
    const QRectF lip(cap.left() + lipInset, cap.bottom() - lipHeight, cap.width() - 2 * lipInset, lipHeight);
    painter.fillPath(Shapes::rounded(lip, std::min(cornerRadius, lipHeight / 2)), stroke);

    painter.setFont(font());
    painter.setPen(Ink::secondary().resolve(appearance));
    painter.drawText(cap.adjusted(padding, 0, -padding, 0), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

} // namespace HarbrixUI
