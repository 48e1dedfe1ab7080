#pragma once

#include <QString>

#include <optional>

namespace HarbrixUI {

// How far a running area task has got: a share done, or unknown.
struct AreaBusy
{
    enum class Kind { fraction, unknown };

    Kind kind = Kind::unknown;
    double share = 0; // fraction only, 0 to 1

    [[nodiscard]] static constexpr AreaBusy fraction(double share) { return {Kind::fraction, share}; }
    [[nodiscard]] static constexpr AreaBusy unknown() { return {Kind::unknown}; }

    constexpr bool operator==(const AreaBusy &other) const
    {
        return kind == other.kind && (kind == Kind::unknown || share == other.share);
    }
};

// One work area of a flow shell window, as its sidebar tile shows it.
struct FlowArea
{
    QString id; // unique among the areas of one sidebar
    QString title;
    QString symbol;
    std::optional<AreaBusy> busy; // none while its task is idle
    std::optional<int> count;     // shown beside the title from 1 up
    QString countSpoken;          // what assistive technologies say for a shown count
    int bumps = 0;                // a new value pulses the tile once

    bool operator==(const FlowArea &) const = default;
};

} // namespace HarbrixUI
