#pragma once

#include <functional>

class QWidget;

namespace HarbrixUI {

class EmptyState;

// The empty state of a search that finds nothing, with a prominent button
// that runs `clear` to empty the search.
[[nodiscard]] EmptyState *nothingMatches(std::function<void()> clear, QWidget *parent = nullptr);

} // namespace HarbrixUI
