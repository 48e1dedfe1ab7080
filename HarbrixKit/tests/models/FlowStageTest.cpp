/*
 * Checks after(), the stage transition function, against a table of twelve allowed moves, and
 * checks the Onboarding step counter. Every pair of stage and move that is missing from the table
 * must yield no next stage.
 */
#include "HarbrixKit/models/FlowStage.h"

#include <gtest/gtest.h>

using namespace HarbrixKit;

TEST(FlowStage, OnlyTheTableMovesLead)
{
    using S = FlowStage;
    using M = FlowMove;
    const std::tuple<S, M, S> moves[] = {
        {S::start, M::scan, S::scanning},
        {S::scanning, M::finish, S::results},
        {S::scanning, M::stop, S::results},
        {S::results, M::scan, S::scanning},
        {S::results, M::review, S::review},
        {S::results, M::startOver, S::start},
        {S::review, M::back, S::results},
        {S::review, M::run, S::working},
        {S::working, M::finish, S::done},
        {S::working, M::stop, S::done},
        {S::done, M::back, S::results},
        {S::done, M::next, S::results},
    };
    // Counts the pairs that have a next stage; it can reach 12 only if the table has no repeated
    // pair of stage and move and after() allows nothing beyond the table.
    int leading = 0;
    for (S stage : allFlowStages()) {
        for (M move : allFlowMoves()) {
            std::optional<S> expected;
            for (const auto &[from, by, to] : moves) {
                if (from == stage && by == move)
                    expected = to;
            }
            EXPECT_EQ(after(stage, move), expected) << int(stage) << " " << int(move);
            leading += after(stage, move).has_value();
        }
    }
    EXPECT_EQ(leading, 12);
}

TEST(Onboarding, StepsForwardUntilFinishedAndBackToZero)
{
    // Three steps means step runs from 0 to 2; advancing from the last step reports finished and
    // leaves step at 2.
    Onboarding three(3);
    using O = Onboarding::Outcome;
    EXPECT_EQ(three.advance(), O::moved);
    EXPECT_EQ(three.advance(), O::moved);
    EXPECT_EQ(three.advance(), O::finished);
    EXPECT_EQ(three.advance(), O::finished);
    EXPECT_EQ(three.step, 2);

    // A count of zero or below becomes one step, so the first advance finishes, and back() from
    // step 0 stays at 0.
    for (int count : {0, -4}) {
        Onboarding one(count);
        EXPECT_EQ(one.steps, 1);
        EXPECT_EQ(one.advance(), O::finished);
        one.back();
        EXPECT_EQ(one.step, 0);
    }
}
