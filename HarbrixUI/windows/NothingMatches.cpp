/*
 * Builds the search's empty state: a magnifying glass, the find texts and a prominent clear
 * button.
 */
#include "HarbrixUI/windows/NothingMatches.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/windows/EmptyState.h"

namespace HarbrixUI {

EmptyState *nothingMatches(std::function<void()> clear, QWidget *parent)
{
    namespace Find = HarbrixKit::Copy::Find;
    return new EmptyState(QStringLiteral("magnifyingglass"), Find::nothing(), Find::nothingLine(),
                          EmptyState::Action{Find::clear(), std::move(clear)}, true, parent);
}

} // namespace HarbrixUI
