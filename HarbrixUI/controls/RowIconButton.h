#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QAbstractButton>

namespace HarbrixUI {

// A small round icon button for list rows: a symbol on a glass disc, named
// by its label for assistive technologies and in its tooltip.
class RowIconButton final : public QAbstractButton, public AccessibleControl
{
    Q_OBJECT

public:
    static constexpr qreal side = 24;
    static constexpr qreal symbolSide = 11;

    RowIconButton(const QString &symbol, const QString &label, QWidget *parent = nullptr);

    [[nodiscard]] QString symbol() const { return m_symbol; }

    [[nodiscard]] QSize sizeHint() const override { return {int(side), int(side)}; }

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    [[nodiscard]] QString accessibleLabel() const override { return m_label; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QString m_symbol;
    QString m_label;
};

} // namespace HarbrixUI
