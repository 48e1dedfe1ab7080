#pragma once

#include "HarbrixUI/look/DynamicColor.h"
#include "HarbrixUI/motion/LoopLayerView.h"

namespace HarbrixUI {

// A disc in the accent's top colour, `size` points across, that fades to
// 0.35 and back every 0.9 s while it can be seen.
class PulseDot final : public LoopLayerView
{
    Q_OBJECT

public:
    explicit PulseDot(qreal size, QWidget *parent = nullptr);
};

// A symbol at `size` points that swells from 0.94 to 1.08 and brightens from
// 0.75 every 1.1 s while it can be seen; it keeps 1.4 times its size for
// room. An unknown symbol shows nothing.
class PulseGlyph final : public LoopLayerView
{
    Q_OBJECT

public:
    PulseGlyph(const QString &symbol, qreal size, const DynamicColor &color, QWidget *parent = nullptr);
};

} // namespace HarbrixUI
