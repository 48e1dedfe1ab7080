/*
 * Paints a single line of three runs for a gallery entry: the name in a medium weight, the short
 * address and the entry's description, each in its own ink. laidOut decides each run's text and
 * left edge from the widget's width. Both paintEvent and texts use it, so the reported texts match
 * what is drawn.
 */
#include "Tarvock/windows/GalleryLine.h"

#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "SiteAppCore/record/SiteAddress.h"

#include <QPainter>

#include <cmath>

namespace Tarvock {

using namespace HarbrixUI;

namespace {

// The gap after each run, counted after the last one too.
constexpr qreal spacing = 8;

QFont nameFont()
{
    QFont font = Font::body13();
    font.setWeight(QFont::Medium);
    return font;
}

// One run of text with the font and ink it is drawn in; ink points at one of the Ink colours.
struct Run
{
    QString text;
    QFont font;
    const DynamicColor *ink;
};

// The runs as they fit in `width`: each takes what it needs of what is
// left, and the one that reaches the end is cut with an ellipsis.
QList<std::pair<Run, qreal>> laidOut(const SiteAppCore::GalleryPack::Entry &entry, qreal width)
{
    const Run runs[] = {{entry.name, nameFont(), &Ink::primary()},
                        {SiteAppCore::displayAddress(entry.address), Font::body13(), &Ink::tertiary()},
                        {entry.line, Font::body13(), &Ink::secondary()}};
    QList<std::pair<Run, qreal>> placed;
    qreal left = 0;
    for (const Run &run : runs) {
        // Runs that would start at or past the width are dropped, so fewer than three may come
        // back.
        if (left >= width)
            break;
        const QFontMetricsF metrics(run.font);
        // Each run may use all that is left. In 300 pixels a 60-wide name leaves 232 for the
        // address after the 8-pixel gap; an address that needs more is cut to fit, and no
        // description follows it.
        const QString shown = metrics.elidedText(run.text, Qt::ElideRight, width - left);
        placed.append({Run{shown, run.font, run.ink}, left});
        left += metrics.horizontalAdvance(shown) + spacing;
    }
    return placed;
}

} // namespace

GalleryLine::GalleryLine(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GalleryLine::setEntry(const std::optional<SiteAppCore::GalleryPack::Entry> &entry)
{
    if (entry == m_entry)
        return;
    m_entry = entry;
    update();
}

QStringList GalleryLine::texts() const
{
    QStringList shown;
    if (!m_entry)
        return shown;
    for (const auto &[run, left] : laidOut(*m_entry, width()))
        shown.append(run.text);
    return shown;
}

QSize GalleryLine::sizeHint() const
{
    // One name-font line high with no width of its own; the Expanding policy gives it the layout's
    // width.
    return {0, int(std::ceil(QFontMetricsF(nameFont()).height()))};
}

QSize GalleryLine::minimumSizeHint() const
{
    return sizeHint();
}

void GalleryLine::paintEvent(QPaintEvent *)
{
    // Without an entry nothing is drawn, but the height stays.
    if (!m_entry)
        return;
    QPainter painter(this);
    for (const auto &[run, left] : laidOut(*m_entry, width())) {
        painter.setFont(run.font);
        painter.setPen(run.ink->resolve(this));
        painter.drawText(QRectF(left, 0, width() - left, height()), Qt::AlignLeft | Qt::AlignVCenter, run.text);
    }
}

} // namespace Tarvock
