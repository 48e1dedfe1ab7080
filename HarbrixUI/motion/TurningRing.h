#pragma once

#include "HarbrixUI/look/DynamicColor.h"
#include "HarbrixUI/motion/LoopLayerView.h"

namespace HarbrixUI {

// A dashed ring, ten dashes round, that turns clockwise once every 2.4 s for
// at most `turnsFor` seconds after it is first shown, and only while its
// window can be seen and motion is allowed; otherwise it stands still.
class TurningRing final : public LoopLayerView
{
    Q_OBJECT

public:
    // Without a colour the ring takes the ink of the accent it is drawn in.
    TurningRing(const std::optional<DynamicColor> &color, qreal line, double turnsFor, QWidget *parent = nullptr);

    void setColor(const std::optional<DynamicColor> &color, qreal line);

    // The still ring, as the turning one rests.
    static void paintRing(QPainter &painter, const QRectF &bounds, const QColor &color, qreal line);

private:
    std::optional<DynamicColor> m_color;
    qreal m_line;
};

} // namespace HarbrixUI
