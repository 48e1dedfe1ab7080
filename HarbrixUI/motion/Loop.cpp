/*
 * Evaluates a loop at a moment: the first track naming the property is eased through the curve,
 * and an untracked property sits at rest.
 */
#include "HarbrixUI/motion/Loop.h"

#include <cmath>

namespace HarbrixUI {

double Loop::rest(Property property)
{
    return property == Property::opacity || property == Property::scale ? 1 : 0;
}

double Loop::value(Property property, double seconds) const
{
    for (const Track &track : tracks) {
        if (track.property != property)
            continue;
        if (duration <= 0)
            return track.from;
        const double passes = std::max(seconds, 0.0) / duration;
        double time = passes - std::floor(passes);
        // At 1.25 s of a 1 s loop, time is 0.25, then 0.75 on this odd pass.
        if (autoreverses && int(std::floor(passes)) % 2 == 1)
            time = 1 - time;
        return track.from + (track.to - track.from) * curve.valueAt(time);
    }
    return rest(property);
}

} // namespace HarbrixUI
