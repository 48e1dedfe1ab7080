#pragma once

#include <optional>

class QWidget;

namespace HarbrixUI {

// Whether a widget may move: the environment's override where one is set,
// else the desktop's setting.
struct ReduceMotion
{
    bool system = false;
    std::optional<bool> override;

    [[nodiscard]] bool value() const { return override.value_or(system); }

    [[nodiscard]] static ReduceMotion of(const QWidget *widget);
};

// Overrides the desktop's setting for `widget` and its descendants; false lets
// them move even when the desktop asks for reduced motion.
void reduceMotion(QWidget *widget, bool reduce);

} // namespace HarbrixUI
