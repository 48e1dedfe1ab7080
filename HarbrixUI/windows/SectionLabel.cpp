/*
 * Draws a one-line heading in capitals with the spaced-out label font, sized to its text; when
 * given less width it cuts the end with an ellipsis rather than growing.
 */
#include "HarbrixUI/windows/SectionLabel.h"

#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"

#include <QPainter>

#include <cmath>

namespace HarbrixUI {

SectionLabel::SectionLabel(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    AccessibleControl::installAccessibility();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

const QFont &SectionLabel::font()
{
    // Built once on first use and shared by every label, so sizeHint and paintEvent measure with
    // the same font.
    static const QFont font = [] {
        QFont font = Font::label();
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        return font;
    }();
    return font;
}

QSize SectionLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSizeF(std::ceil(metrics.horizontalAdvance(shownText())), std::ceil(metrics.height())).toSize();
}

QSize SectionLabel::minimumSizeHint() const
{
    // A zero minimum width lets layouts squeeze the label, and paintEvent then elides the text.
    return {0, sizeHint().height()};
}

void SectionLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(Ink::tertiary().resolve(this));
    const QString shown = painter.fontMetrics().elidedText(shownText(), Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace HarbrixUI
