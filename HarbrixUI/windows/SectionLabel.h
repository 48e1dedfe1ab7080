#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QWidget>

namespace HarbrixUI {

// The small capitalised heading above a group of rows or cards.
class SectionLabel final : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    explicit SectionLabel(const QString &text, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    // What it shows: the text in capitals.
    [[nodiscard]] QString shownText() const { return m_text.toUpper(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Heading; }
    [[nodiscard]] QString accessibleLabel() const override { return shownText(); }

    // Its font: the label font, spaced out by 0.6 points.
    [[nodiscard]] static const QFont &font();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace HarbrixUI
