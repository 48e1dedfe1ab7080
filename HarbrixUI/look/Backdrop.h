#pragma once

#include <QWidget>

namespace HarbrixUI {

// The background of the kit's glass look: a vertical gradient of the two
// window colours and a soft glow of the accent falling in from just above the
// top edge. Put content on it as on any widget.
//
// Nothing blurs what lies behind a window here, so the gradient is always
// drawn opaque, as the look is drawn off screen or with reduced transparency.
class Backdrop final : public QWidget
{
    Q_OBJECT

public:
    // The glow reaches this far from its centre and is clear beyond.
    static constexpr qreal glowReach = 420;

    explicit Backdrop(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace HarbrixUI
