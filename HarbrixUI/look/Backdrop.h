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

    // Rounds the corners, smoothly, leaving what lies outside them unpainted.
    void setCornerRadius(qreal radius);
    [[nodiscard]] qreal cornerRadius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius = 0;
};

} // namespace HarbrixUI
