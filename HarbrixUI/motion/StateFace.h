#pragma once

namespace HarbrixUI {

// Where one item of a list stands, as its state glyph shows it.
struct StateFace
{
    enum class Kind { found, waiting, working, done, needsAction, off };

    Kind kind = Kind::waiting;
    int count = 0; // things found; found only

    [[nodiscard]] static constexpr StateFace found(int count) { return {Kind::found, count}; }
    [[nodiscard]] static constexpr StateFace waiting() { return {Kind::waiting}; }
    [[nodiscard]] static constexpr StateFace working() { return {Kind::working}; }
    [[nodiscard]] static constexpr StateFace done() { return {Kind::done}; }
    [[nodiscard]] static constexpr StateFace needsAction() { return {Kind::needsAction}; }
    [[nodiscard]] static constexpr StateFace off() { return {Kind::off}; }

    // The count counts only for found.
    constexpr bool operator==(const StateFace &other) const
    {
        return kind == other.kind && (kind != Kind::found || count == other.count);
    }
};

} // namespace HarbrixUI
