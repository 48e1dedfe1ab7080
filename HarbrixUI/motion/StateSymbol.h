#pragma once

#include "HarbrixUI/look/AccessibleControl.h"
#include "HarbrixUI/motion/StateFace.h"

#include <QPointer>
#include <QWidget>

namespace HarbrixUI {

class CheckDraw;
class Transition;
class TurningRing;

// The round glyph of a StateFace, `size` points square. Faces cross-fade
// into each other; while working a dashed ring turns for at most `turnsFor`
// seconds, and a face that turns done while the glyph lives draws its check
// once. Drawn off screen it is still. The row that holds it speaks for it.
class StateSymbol final : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    StateSymbol(StateFace face, qreal size, double turnsFor, QWidget *parent = nullptr);

    [[nodiscard]] StateFace face() const { return m_face; }
    void setFace(StateFace face);

    // The ring width at `size`.
    [[nodiscard]] static qreal lineWidth(qreal size);
    // The count's point size of found(`count`) at `size`.
    [[nodiscard]] static qreal countPoints(int count, qreal size);

    // True while the face is done and became done during the glyph's life.
    [[nodiscard]] bool drawsDone() const { return m_drawDone; }
    [[nodiscard]] TurningRing *ring() const;
    [[nodiscard]] CheckDraw *check() const;
    // How far the cross-fade to the current face has come, 0 to 1.
    [[nodiscard]] double fade() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    void addAccessibleState(QAccessible::State &state) const override { state.invisible = true; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void sync();
    void paintFace(QPainter &painter, StateFace face, bool moving) const;

    StateFace m_face;
    StateFace m_previous;
    qreal m_size;
    double m_turnsFor;
    bool m_drawDone = false;
    Transition *m_fade;
    QPointer<TurningRing> m_ring;
    QPointer<CheckDraw> m_check;
};

} // namespace HarbrixUI
