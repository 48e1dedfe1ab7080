#pragma once

#include "HarbrixUI/look/AccessibleControl.h"
#include "HarbrixUI/look/Appearance.h"
#include "HarbrixUI/look/Shadow.h"

#include <QAbstractButton>

#include <optional>

namespace HarbrixUI {

class Transition;

// A button drawn as a capsule around its text: it takes clicks inside the
// capsule only, fades to 0.85 and shrinks to 0.97 while pressed (keeping its
// size under reduced motion), shows at 0.4 when disabled and draws its focus
// ring in the accent. Subclasses give the look.
class CapsuleButton : public QAbstractButton, public AccessibleControl
{
    Q_OBJECT

public:
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Button; }

    // How far the button is pressed, from 0 to 1, as it animates.
    [[nodiscard]] qreal pressAmount() const;

    // A symbol drawn before the text in the text's colour; empty for none.
    [[nodiscard]] QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);

protected:
    CapsuleButton(const QString &text, QWidget *parent);

    [[nodiscard]] virtual QFont labelFont() const = 0;
    [[nodiscard]] virtual QColor labelColor(Appearance appearance) const = 0;
    [[nodiscard]] virtual QSizeF padding() const = 0; // horizontal, vertical
    // Fills and rims the capsule; `pressed` runs from 0 to 1.
    virtual void paintCapsule(QPainter &painter, const QRectF &capsule, Appearance appearance,
                              qreal pressed) const = 0;
    // The glow behind the capsule while the button is enabled.
    [[nodiscard]] virtual std::optional<Shadow> glow(Appearance appearance) const;

    // The button's capsule in its own coordinates.
    [[nodiscard]] QPainterPath capsule() const;

    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateModifiers();
    [[nodiscard]] qreal symbolRoom() const;

    Transition *m_press;
    QString m_symbol;
};

} // namespace HarbrixUI
