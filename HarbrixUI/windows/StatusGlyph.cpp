/*
 * Copies a menu-bar image and cuts a status mark into its lower right: a cleared circle with
 * either a dot or two pause bars drawn inside it. The copy's description text is extended to name
 * the state.
 */
#include "HarbrixUI/windows/StatusGlyph.h"

#include "HarbrixKit/text/Copy.h"

#include <QPainter>

namespace HarbrixUI::StatusGlyph {

QImage image(const QImage &base, std::optional<Mark> mark)
{
    if (!mark)
        return base;
    QImage marked = base.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal h = marked.height() / marked.devicePixelRatio();
    // Sizes are in units of the logical height over 18, so an 18-point icon gives u = 1 and a
    // 36-point one gives u = 2.
    const qreal u = h / 18;
    // Drawn from the bottom edge up, as the mark sits low on the icon.
    const auto low = [h](qreal x, qreal y, qreal width, qreal height) {
        return QRectF(x, h - y - height, width, height);
    };
    QPainter painter(&marked);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Clear mode erases a 9u disc that reaches 0.5u below the bottom edge, leaving a transparent
    // gap around the mark; the black brush stays set for the mark.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setBrush(Qt::black);
    painter.drawEllipse(low(9.5 * u, -0.5 * u, 9 * u, 9 * u));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (*mark == Mark::attention) {
        painter.drawEllipse(low(11.5 * u, u, 5.5 * u, 5.5 * u));
    } else {
        painter.drawRoundedRect(low(11.5 * u, u, 1.8 * u, 5.5 * u), 0.9 * u, 0.9 * u);
        painter.drawRoundedRect(low(14.5 * u, u, 1.8 * u, 5.5 * u), 0.9 * u, 0.9 * u);
    }
    painter.end();
    marked.setText(QString::fromLatin1(descriptionKey),
                   HarbrixKit::Copy::MenuBar::status(base.text(QString::fromLatin1(descriptionKey)),
                                                     *mark == Mark::paused));
    return marked;
}

} // namespace HarbrixUI::StatusGlyph
