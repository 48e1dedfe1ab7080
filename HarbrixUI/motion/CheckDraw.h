#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QWidget>

namespace HarbrixUI {

class Transition;

// A check drawn into a round accent disc, once, right after it is first
// shown: the disc springs up from 60 % while the check line draws itself
// from its left end; under reduced motion the finished check only fades in.
// Drawn off screen it is a still check disc. It only decorates.
class CheckDraw final : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    explicit CheckDraw(qreal size, QWidget *parent = nullptr);

    // True once played: its final look is set, whatever still moves.
    [[nodiscard]] bool isDrawn() const { return m_drawn; }
    // Sets the final look and moves towards it once.
    void play();

    [[nodiscard]] QSize sizeHint() const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    void addAccessibleState(QAccessible::State &state) const override { state.invisible = true; }

    // The disc's scale, the drawn share of the check line and the disc's
    // opacity as they are now.
    [[nodiscard]] qreal scale() const;
    [[nodiscard]] qreal stroke() const;
    [[nodiscard]] qreal opacity() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    qreal m_size;
    bool m_drawn = false;
    bool m_scheduled = false;
    Transition *m_scale;
    Transition *m_stroke;
    Transition *m_opacity;
};

// The still check disc of `side` points in `box`: an accent disc carrying the
// check symbol at `symbolScale` of its side.
void paintCheckDisc(QPainter &painter, const QRectF &box, qreal symbolScale, const QWidget *widget);

} // namespace HarbrixUI
