#pragma once

#include "HarbrixUI/look/DynamicColor.h"
#include "HarbrixUI/motion/LoopLayerView.h"

#include <functional>
#include <optional>

namespace HarbrixUI {

// Round dashes, 3 points on and 11 off, from `from` to `to` (unit points of
// the view, y downwards) that march along at `cyclesPerSecond` dash periods a
// second while they can be seen; still at 0 or below. Without a colour they
// take the top colour of the accent they are drawn in.
class FlowDashes final : public LoopLayerView
{
    Q_OBJECT

public:
    FlowDashes(QPointF from, QPointF to, const std::optional<DynamicColor> &color, double cyclesPerSecond,
               qreal lineWidth, QWidget *parent = nullptr);

    // Replaces the loop only when the rate really changes.
    void setCyclesPerSecond(double cyclesPerSecond);
    void setColor(const std::optional<DynamicColor> &color);

private:
    void redraw();

    QPointF m_from;
    QPointF m_to;
    std::optional<DynamicColor> m_color;
    qreal m_lineWidth;
};

// Dashes of `size` points with `gap` between them along a path made for the
// view's bounds, moving forward at 20 points a second while `running`, faded
// in at the leading and out at the trailing edge. The dash pattern is taken
// once, when the stream is made.
class FlowStream final : public LoopLayerView
{
    Q_OBJECT

public:
    using Path = std::function<QPainterPath(const QRectF &bounds)>;

    static constexpr qreal dash = 6;
    static constexpr qreal gap = 18;

    // Without a `width` the stroke is `size` wide.
    FlowStream(const DynamicColor &color, bool running, qreal size, qreal gap, std::optional<qreal> width,
               Path path, QWidget *parent = nullptr);

    void setRunning(bool running);

private:
    [[nodiscard]] Loop streaming() const;

    DynamicColor m_color;
    qreal m_size;
    qreal m_gap;
    qreal m_width;
    Path m_path;
};

} // namespace HarbrixUI
