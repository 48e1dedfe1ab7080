/*
 * Replaces a scroll bar's look with a floating capsule thumb, with no track or arrows drawn. The
 * geometry comes from a proxy style that sets the bar's breadth and shortest thumb, and lays out
 * the slider, the page areas and the groove along the full track. paintEvent asks that style for
 * the thumb rectangle and draws a capsule inside it. The capsule is wider and in a stronger ink
 * while the mouse is over the bar or the thumb is being dragged.
 */
#include "HarbrixUI/controls/GlassScrollBar.h"

#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/SharedStyle.h"
#include "HarbrixUI/look/Tokens.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace HarbrixUI {

namespace {

// Lays the bar out for hit testing and dragging: the whole track is the
// groove, the thumb's length is the visible share of the content, and there
// are no step arrows.
class BarStyle final : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_ScrollBarExtent)
            return GlassScrollBar::breadth;
        if (metric == PM_ScrollBarSliderMin)
            return GlassScrollBar::shortestThumb;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect track = bar->rect;
        const bool vertical = bar->orientation == Qt::Vertical;
        const int length = vertical ? track.height() : track.width();
        // Computed in 64 bits so that a range from INT_MIN to INT_MAX, and the product below, do
        // not overflow.
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        // With nothing to scroll, the thumb fills the whole track.
        int thumb = length;
        if (range > 0) {
            // The thumb's share of the track is the page divided by the page plus the range: a
            // 1000-point track with page 200 and range 800 gives 200 points.
            const auto share = int(qint64(bar->pageStep) * length / (range + bar->pageStep));
            // The thumb is no shorter than the minimum length unless the track itself is shorter.
            thumb = std::clamp(share, std::min(GlassScrollBar::shortestThumb, length), length);
        }
        // The position maps over the track minus the thumb, so at the maximum the thumb's end
        // meets the track's end.
        const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumb,
                                                  bar->upsideDown);
        const auto along = [&](int from, int size) {
            return vertical ? QRect(track.left(), track.top() + from, track.width(), size)
                            : QRect(track.left() + from, track.top(), size, track.height());
        };
        switch (part) {
        case SC_ScrollBarSlider:
            return along(start, thumb);
        case SC_ScrollBarSubPage:
            return along(0, start);
        case SC_ScrollBarAddPage:
            return along(start + thumb, length - start - thumb);
        case SC_ScrollBarGroove:
            return track;
        default:
            // Arrow parts get an empty rectangle, so they are never hit.
            return {};
        }
    }
};

// The thumb keeps this far from the ends of the track.
constexpr qreal endGap = 2;
// At rest the thumb shows this share of the tertiary ink.
constexpr qreal restingShare = 0.6;

} // namespace

GlassScrollBar::GlassScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
    setStyle(sharedStyle<BarStyle>());
}

void GlassScrollBar::install(QAbstractScrollArea *area)
{
    // Both bars are made without a parent; the area's setters reparent them into the area.
    area->setVerticalScrollBar(new GlassScrollBar(Qt::Vertical));
    area->setHorizontalScrollBar(new GlassScrollBar(Qt::Horizontal));
}

QRect GlassScrollBar::thumbRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

QColor GlassScrollBar::thumbColor(Appearance appearance, bool active)
{
    if (active)
        return Ink::secondary().resolve(appearance);
    QColor ink = Ink::tertiary().resolve(appearance);
    // A resting thumb takes 60 percent of the tertiary ink's own alpha, so an alpha of 0.5 becomes
    // 0.3.
    ink.setAlphaF(ink.alphaF() * restingShare);
    return ink;
}

bool GlassScrollBar::active() const
{
    return underMouse() || isSliderDown();
}

bool GlassScrollBar::event(QEvent *event)
{
    // Hovering changes the thumb's width and colour, so entering and leaving trigger a repaint.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
        update();
    return QScrollBar::event(event);
}

void GlassScrollBar::paintEvent(QPaintEvent *)
{
    // With nothing to scroll, nothing is drawn and the bar stays empty.
    if (maximum() <= minimum())
        return;
    const bool vertical = orientation() == Qt::Vertical;
    const qreal across = active() ? activeThumbBreadth : thumbBreadth;
    const QRectF thumb(thumbRect());
    // The capsule is centred across the thumb rectangle and pulled in by the end gap at both ends.
    const QRectF shape = vertical
        ? QRectF(thumb.center().x() - across / 2, thumb.top() + endGap, across, thumb.height() - 2 * endGap)
        : QRectF(thumb.left() + endGap, thumb.center().y() - across / 2, thumb.width() - 2 * endGap, across);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Shapes::capsule(shape), thumbColor(appearanceOf(this), active()));
}

} // namespace HarbrixUI
