/*
 * Lays plain text out in lines. wrappedLines breaks text at a width with QTextLayout and cuts it
 * at a line limit; naturalWidth measures its widest unwrapped line. TextBlock uses both for its
 * size hint, its height for a width and its painting, always going through lines(). Setters that
 * can change the lines call changed(), which has layouts ask for the size again and repaints; ink
 * and alignment only repaint.
 */
#include "HarbrixUI/controls/TextBlock.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace HarbrixUI {

QStringList wrappedLines(const QString &text, const QFont &font, qreal width, int maximumLines)
{
    QString laid = text;
    // Each explicit break is turned into a line separator so the layout starts a new line there.
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    // Breaks at word boundaries, and inside a word only when the word alone is wider than the
    // line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);

    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A width of 0 or less is laid out as 1.
        line.setLineWidth(std::max(width, 1.0));
        // At the last allowed line (the third with a limit of 3), if another line or a break
        // follows, the whole rest is joined with spaces and elided to one line ending in an
        // ellipsis; otherwise this line is kept as laid out.
        if (maximumLines > 0 && lines.size() == maximumLines - 1) {
            QString rest = laid.mid(line.textStart());
            const bool more = layout.createLine().isValid() || rest.contains(QChar::LineSeparator);
            if (more) {
                rest.replace(QChar::LineSeparator, QLatin1Char(' '));
                // Keep the ellipsis visible even when the rest is one long word.
                rest = QFontMetricsF(font).elidedText(rest.trimmed() + QStringLiteral(" \u2026"), Qt::ElideRight,
                                                      width);
                lines.append(rest);
            } else {
                lines.append(laid.mid(line.textStart(), line.textLength()));
            }
            break;
        }
        lines.append(laid.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    // Each returned line loses the separator kept with it and the trailing spaces left at a wrap.
    for (QString &line : lines) {
        line.remove(QChar::LineSeparator);
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    }
    return lines;
}

qreal naturalWidth(const QString &text, const QFont &font)
{
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // As many columns as the text has characters, so no line wraps and only explicit breaks
        // split it.
        line.setNumColumns(int(laid.size()));
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest;
}

TextBlock::TextBlock(const QString &text, const QFont &font, const DynamicColor &ink, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_ink(ink)
{
    AccessibleControl::installAccessibility();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TextBlock::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    changed();
}

void TextBlock::setFont(const QFont &font)
{
    m_font = font;
    changed();
}

void TextBlock::setInk(const DynamicColor &ink)
{
    m_ink = ink;
    update();
}

void TextBlock::setMaximumLines(int lines)
{
    // A negative limit becomes 0, which shows every line.
    m_maximumLines = std::max(0, lines);
    changed();
}

void TextBlock::setElideMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
    changed();
}

void TextBlock::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TextBlock::setHeading(bool heading)
{
    // Only accessibleRole reads this, so no repaint is needed.
    m_heading = heading;
}

QStringList TextBlock::lines(qreal width) const
{
    // A single line cut in the middle is elided whole, with its breaks as spaces, instead of
    // wrapped.
    if (m_maximumLines == 1 && m_elideMode == Qt::ElideMiddle) {
        QString line = m_text;
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return {QFontMetricsF(m_font).elidedText(line, Qt::ElideMiddle, std::max(width, 1.0))};
    }
    return wrappedLines(m_text, m_font, width, m_maximumLines);
}

qreal TextBlock::lineHeight() const
{
    return QFontMetricsF(m_font).lineSpacing();
}

QSize TextBlock::sizeHint() const
{
    // Text 300 wide in a block with a maximum width of 200 asks for 200, and for the height of its
    // lines wrapped at 200.
    const int width = std::min(int(std::ceil(naturalWidth(m_text, m_font))), maximumWidth());
    return {width, heightForWidth(width)};
}

QSize TextBlock::minimumSizeHint() const
{
    // No least width, so layouts may narrow it; the least height is one line.
    return {0, int(std::ceil(lineHeight()))};
}

int TextBlock::heightForWidth(int width) const
{
    // Layouts ask with the width they have, which may pass the widest the
    // block takes.
    const qsizetype count = std::max<qsizetype>(1, lines(std::min(width, maximumWidth())).size());
    // Empty text still takes one line; three lines at a spacing of 15.6 give ceil(46.8) = 47.
    return int(std::ceil(count * lineHeight()));
}

QAccessible::Role TextBlock::accessibleRole() const
{
    return m_heading ? QAccessible::Heading : QAccessible::StaticText;
}

void TextBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_ink.resolve(this));
    const qreal height = lineHeight();
    qreal y = 0;
    // Only the horizontal part of the alignment is used; each line is centred vertically in its
    // own band.
    const Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
    for (const QString &line : lines(width())) {
        painter.drawText(QRectF(0, y, width(), height), int(horizontal | Qt::AlignVCenter), line);
        y += height;
    }
}

void TextBlock::changed()
{
    // Layouts ask again for sizeHint and heightForWidth.
    updateGeometry();
    update();
}

} // namespace HarbrixUI
