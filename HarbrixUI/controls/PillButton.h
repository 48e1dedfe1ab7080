#pragma once

#include "HarbrixUI/controls/CapsuleButton.h"

namespace HarbrixUI {

// The kit's button: a neutral capsule, or a prominent one filled with the
// accent that glows softly; in a regular or a large size.
class PillButton final : public CapsuleButton
{
    Q_OBJECT

public:
    struct Style // {} is neutral and regular
    {
        bool prominent;
        bool large;
    };

    explicit PillButton(const QString &text, Style style = {}, QWidget *parent = nullptr);

    [[nodiscard]] Style style() const { return m_style; }

protected:
    QFont labelFont() const override;
    QColor labelColor(Appearance appearance) const override;
    QSizeF padding() const override;
    void paintCapsule(QPainter &painter, const QRectF &capsule, Appearance appearance,
                      qreal pressed) const override;
    std::optional<Shadow> glow(Appearance appearance) const override;

private:
    Style m_style;
};

} // namespace HarbrixUI
