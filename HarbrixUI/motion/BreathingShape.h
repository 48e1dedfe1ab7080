#pragma once

#include "HarbrixUI/look/DynamicColor.h"
#include "HarbrixUI/motion/LoopLayerView.h"

#include <functional>
#include <optional>

namespace HarbrixUI {

// A filled shape that rises 2 points and dims to 0.7 and back every 3 s, for
// `stopsAfter` seconds after each new `play` value, then rests.
class BreathingShape final : public LoopLayerView
{
    Q_OBJECT

public:
    using Shape = std::function<QPainterPath(const QRectF &bounds)>;

    BreathingShape(Shape shape, const DynamicColor &color, int play, double stopsAfter, QWidget *parent = nullptr);

    // A new value breathes again, with a fresh stop time; the same one
    // changes nothing.
    void setPlay(int play);

private:
    std::optional<int> m_played;
};

} // namespace HarbrixUI
