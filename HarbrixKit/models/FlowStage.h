#pragma once

#include <QList>

#include <optional>

namespace HarbrixKit {

// A task flow: scan, look at the results, review a choice, run it, see it done.
enum class FlowStage { start, scanning, results, review, working, done };
enum class FlowMove { scan, finish, stop, review, back, run, next, startOver };

[[nodiscard]] const QList<FlowStage> &allFlowStages();
[[nodiscard]] const QList<FlowMove> &allFlowMoves();

// The stage a move leads to, or nothing when the move does not apply there.
[[nodiscard]] std::optional<FlowStage> after(FlowStage stage, FlowMove move);

// Counts the steps of an onboarding sequence.
struct Onboarding
{
    enum class Outcome { moved, finished };

    explicit Onboarding(int stepCount = 1);

    int steps = 1;
    int step = 0;

    Outcome advance();
    void back();

    bool operator==(const Onboarding &) const = default;
};

} // namespace HarbrixKit
