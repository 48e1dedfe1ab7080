#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QWidget>

namespace HarbrixUI {

// One key name or key symbol on a small key cap with a lower lip; a
// one-character key is a 20-point square, longer names widen it.
class KeyCap final : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    static constexpr qreal minimumSide = 20;
    static constexpr qreal padding = 5;
    static constexpr qreal cornerRadius = 5;

    explicit KeyCap(const QString &text, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    [[nodiscard]] QString accessibleLabel() const override { return m_text; }

    [[nodiscard]] static QFont font();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace HarbrixUI
