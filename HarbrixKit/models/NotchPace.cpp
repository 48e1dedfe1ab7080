/*
 * A pacer holding the shown value, when it was shown, and at most one waiting value. Callers pass
 * each new value to `request`. When that refuses, they schedule a check at `dueDate` and call
 * `due` then.
 */
#include "HarbrixKit/models/NotchPace.h"

namespace HarbrixKit {

// With no earlier show, `at` is empty, so the first request is never too soon.
bool NotchPace::tooSoon(const QDateTime &now) const
{
    // A clock that went backwards stays too soon until it passes at + gap again.
    return at && at->msecsTo(now) < gap.count();
}

qint64 NotchPace::show(qint64 value, const QDateTime &now)
{
    shown = value;
    at = now;
    // Showing a value drops any waiting one, so an older pending value can never replace a newer
    // shown one.
    pending.reset();
    return value;
}

std::optional<qint64> NotchPace::request(qint64 value, const QDateTime &now)
{
    // Asking again for the shown value, even inside the gap, cancels what was waiting. Example: 5
    // shown at 0 s, 6 asked at 0.4 s and held, 5 asked at 0.6 s: nothing is pending any more.
    if (shown == value) {
        pending.reset();
        return std::nullopt;
    }
    if (tooSoon(now)) {
        pending = value;
        return std::nullopt;
    }
    return show(value, now);
}

std::optional<qint64> NotchPace::due(const QDateTime &now)
{
    if (!pending)
        return std::nullopt;
    if (shown == pending) {
        pending.reset();
        return std::nullopt;
    }
    if (tooSoon(now))
        return std::nullopt;
    return show(*pending, now);
}

std::optional<QDateTime> NotchPace::dueDate() const
{
    if (!pending || !at)
        return std::nullopt;
    // The time `due` first accepts the pending value: one second after the last show.
    return at->addMSecs(gap.count());
}

// Goes back to the default state, so the next request shows at once.
void NotchPace::reset()
{
    *this = NotchPace{};
}

} // namespace HarbrixKit
