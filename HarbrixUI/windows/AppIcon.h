#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QWidget>

namespace HarbrixUI {

// The running application's icon in a square; it only decorates, so
// assistive technologies pass over it.
class AppIcon final : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    explicit AppIcon(int side, QWidget *parent = nullptr);

    // Whether the application has an icon to show.
    [[nodiscard]] static bool exists();

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    void addAccessibleState(QAccessible::State &state) const override { state.invisible = true; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace HarbrixUI
