#pragma once

#include <QSizeF>

namespace HarbrixKit {

// Sizes of the panel that hangs from a notch of the given size, in points.
struct NotchLayout
{
    QSizeF notch;

    [[nodiscard]] QSizeF widened(double side) const;
    [[nodiscard]] QSizeF capsuleSize(bool wide) const;
    [[nodiscard]] QSizeF listSize(int rows) const;

    bool operator==(const NotchLayout &) const = default;
};

namespace NotchRule {

// The bar's height for a notch height: rounded up with 14 points to spare,
// kept within 40 to 48.
[[nodiscard]] double barHeight(double height);
[[nodiscard]] bool shows(bool first, bool second);

} // namespace NotchRule
} // namespace HarbrixKit
