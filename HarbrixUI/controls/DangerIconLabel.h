#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QWidget>

namespace HarbrixUI {

// A line of text led by a symbol drawn in the danger colour, for warning
// lines; the text keeps the ordinary ink and wraps.
class DangerIconLabel final : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    DangerIconLabel(const QString &symbol, const QString &title, QWidget *parent = nullptr);

    [[nodiscard]] QString symbol() const { return m_symbol; }
    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString &title);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    [[nodiscard]] QString accessibleLabel() const override { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] qreal iconSide() const;
    [[nodiscard]] QRectF textRect(qreal width) const;

    QString m_symbol;
    QString m_title;
};

} // namespace HarbrixUI
