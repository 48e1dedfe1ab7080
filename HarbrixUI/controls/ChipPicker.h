#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QList>
#include <QWidget>

class QAbstractButton;

namespace HarbrixUI {

class Transition;

// One choice out of a short list: a capsule row of text chips in which the
// chosen chip is lit with the accent; the light glides to a newly chosen
// chip. Options are told apart by their place in the list. Space, Return
// and Enter choose the focused chip.
class ChipPicker final : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    static constexpr qreal chipHeight = 24;
    static constexpr qreal inset = 2; // around the chips and between them
    static constexpr qreal chipPadding = 10;

    // `title` names the row for assistive technologies.
    ChipPicker(const QString &title, const QStringList &labels, QWidget *parent = nullptr);

    [[nodiscard]] QStringList labels() const { return m_labels; }
    [[nodiscard]] int selectedIndex() const { return m_selected; }
    // Lights the chip at `index`; the light glides there. -1 lights none.
    void setSelectedIndex(int index);

    [[nodiscard]] QAbstractButton *chip(int index) const;
    // Where the light is now, in the picker's coordinates; empty when no
    // chip is lit.
    [[nodiscard]] QRectF litRect() const;
    [[nodiscard]] bool isGliding() const;
    // How far the chip at `index` shows as chosen, from 0 to 1.
    [[nodiscard]] qreal chipLight(int index) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    [[nodiscard]] QString accessibleLabel() const override { return m_title; }

signals:
    // Each time the user picks a chip, the chosen one again included.
    void chosen(int index);
    void selectedIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void placeChips();
    void updateBackground();
    [[nodiscard]] QRectF chipRect(int index) const;

    QString m_title;
    QStringList m_labels;
    QList<QAbstractButton *> m_chips;
    int m_selected = -1;
    QRectF m_litFrom;
    Transition *m_lit;
};

} // namespace HarbrixUI
