/*
 * Works out panel sizes by adding fixed margins to the notch size.
 */
#include "HarbrixKit/models/NotchLayout.h"

#include <algorithm>
#include <cmath>

namespace HarbrixKit {

QSizeF NotchLayout::widened(double side) const
{
    // The side margin is added on both sides: a 200×32 notch widened by 10 gives 220×32.
    return {notch.width() + 2 * side, notch.height()};
}

QSizeF NotchLayout::capsuleSize(bool wide) const
{
    // For a 200×32 notch, wide gives 420×62 and narrow gives 356×62.
    return {notch.width() + (wide ? 220 : 156), notch.height() + 30};
}

QSizeF NotchLayout::listSize(int rows) const
{
    // For a 200×32 notch with 3 rows: width max(400, 380) = 400, height 32 + 24 + 60 + 44 = 160. A
    // narrower notch never makes the list narrower than 380.
    return {std::max(notch.width() + 200, 380.0), notch.height() + 24 + 20.0 * rows + 44};
}

double NotchRule::barHeight(double height)
{
    // Height 30 gives ceil(44) = 44; 20 gives 34, raised to 40; 40.5 gives 55, cut to 48.
    return std::clamp(std::ceil(height + 14), 40.0, 48.0);
}

bool NotchRule::shows(bool first, bool second)
{
    return first && second;
}

} // namespace HarbrixKit
