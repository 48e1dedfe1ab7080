#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QAbstractButton>
#include <QFont>

namespace HarbrixUI {

// A button without chrome: its title in the accent's ink, like a link, with
// the pointing hand over it.
class TextButton final : public QAbstractButton, public AccessibleControl
{
    Q_OBJECT

public:
    TextButton(const QString &title, const QFont &font, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Link; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont m_font;
};

} // namespace HarbrixUI
