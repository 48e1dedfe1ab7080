#pragma once

#include "HarbrixUI/controls/CapsuleButton.h"

namespace HarbrixUI {

// The button of destructive actions: a capsule in the danger colour.
class DangerButton final : public CapsuleButton
{
    Q_OBJECT

public:
    explicit DangerButton(const QString &text, QWidget *parent = nullptr);

protected:
    QFont labelFont() const override;
    QColor labelColor(Appearance appearance) const override;
    QSizeF padding() const override;
    void paintCapsule(QPainter &painter, const QRectF &capsule, Appearance appearance,
                      qreal pressed) const override;
};

} // namespace HarbrixUI
