#pragma once

#include "HarbrixUI/look/AccessibleControl.h"
#include "HarbrixUI/look/DynamicColor.h"

#include <QAbstractButton>

namespace HarbrixUI {

// A button that is only a symbol, without chrome: the clear button of a
// field, for one. It takes no keyboard focus, so pressing it leaves the
// focus where it was; one given a focus policy shows its focus as a ring.
class SymbolButton final : public QAbstractButton, public AccessibleControl
{
    Q_OBJECT

public:
    SymbolButton(const QString &symbol, qreal side, const DynamicColor &ink, const QString &label,
                 QWidget *parent = nullptr);

    [[nodiscard]] QString symbol() const { return m_symbol; }

    [[nodiscard]] QSize sizeHint() const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    [[nodiscard]] QString accessibleLabel() const override { return m_label; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    qreal m_side;
    DynamicColor m_ink;
    QString m_label;
};

} // namespace HarbrixUI
