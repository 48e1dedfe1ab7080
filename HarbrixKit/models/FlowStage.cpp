/*
 * Defines the task flow as a table of allowed moves between stages, and a step counter for
 * onboarding screens. Each `after` call is a pure lookup and keeps no state. `Onboarding` keeps
 * its step within 0 to steps − 1, so callers can step back and forth without their own bounds
 * checks.
 */
#include "HarbrixKit/models/FlowStage.h"

#include <algorithm>

namespace HarbrixKit {

const QList<FlowStage> &allFlowStages()
{
    using enum FlowStage;
    // Built once on first call and listed in enum declaration order, so the returned reference
    // stays valid and callers may iterate it repeatedly.
    static const QList<FlowStage> stages{start, scanning, results, review, working, done};
    return stages;
}

const QList<FlowMove> &allFlowMoves()
{
    using enum FlowMove;
    static const QList<FlowMove> moves{scan, finish, stop, review, back, run, next, startOver};
    return moves;
}

std::optional<FlowStage> after(FlowStage stage, FlowMove move)
{
    using S = FlowStage;
    using M = FlowMove;
    // Any stage/move pair not handled below falls through to nullopt. For example, `run` from
    // `results` is refused, because running only follows `review`.
    switch (stage) {
    case S::start:
        if (move == M::scan) return S::scanning;
        break;
    case S::scanning:
        if (move == M::finish || move == M::stop) return S::results;
        break;
    case S::results:
        if (move == M::scan) return S::scanning;
        if (move == M::review) return S::review;
        if (move == M::startOver) return S::start;
        break;
    case S::review:
        if (move == M::back) return S::results;
        if (move == M::run) return S::working;
        break;
    case S::working:
        // Finish and stop both end the run in `done`; the flow does not tell them apart.
        if (move == M::finish || move == M::stop) return S::done;
        break;
    case S::done:
        if (move == M::back || move == M::next) return S::results;
        break;
    }
    return std::nullopt;
}

Onboarding::Onboarding(int stepCount)
    : steps(std::max(stepCount, 1))
{}

Onboarding::Outcome Onboarding::advance()
{
    // With 3 steps, `advance` moves from 0 to 1 and then to 2, then returns finished and leaves
    // the step at 2.
    if (step + 1 < steps) {
        ++step;
        return Outcome::moved;
    }
    return Outcome::finished;
}

void Onboarding::back()
{
    // Going back from the first step stays at 0.
    step = std::max(step - 1, 0);
}

} // namespace HarbrixKit
