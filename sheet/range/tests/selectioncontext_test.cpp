// The selection context's decision rules: the transition tables' examples, and the item text,
// request bits, templates and final state of a few changes of the selection's kind.
#include "sheet/range/shselectioncontext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the selection rules as plain functions, with no engine or document. The two tables turn a
// pair of selection states into request bits, the first matching pair winning and 0 meaning no
// match. SHPlanSelectionContext combines such bits with the item text, the runs and the final
// state for a change of kind.
TEST(SelectionContext, TransitionTablesGiveTheFirstMatchingPair)
{
    EXPECT_EQ(SHSelectionTableA(0, 0x10000), 0x210u) << "list A7 before A1 and A4";
    EXPECT_EQ(SHSelectionTableA(0x40000, 0), 0x120u);
    EXPECT_EQ(SHSelectionTableA(0xC0000, 0x3000), 0x120u) << "an entry as another";
    EXPECT_EQ(SHSelectionTableA(0x40000, 0x40000), 0u) << "no pair";
    EXPECT_EQ(SHSelectionTableA(0x20000, 0), 0u) << "no entry";
    EXPECT_EQ(SHSelectionTableB(0x80000000, 0x20000000), 0x4022000u);
    EXPECT_EQ(SHSelectionTableB(0x10000, 0x1000000), 0x20000u);
    EXPECT_EQ(SHSelectionTableB(0x1000000, 0x2000000), 0x8000000u) << "list B2";
    EXPECT_EQ(SHSelectionTableB(0x10000 | 0x400000, 0x1000000 | 0x100), 0x20000u) << "other bits masked off";
}

TEST(SelectionContext, PlansOfKindChanges)
{
    // Here the next state comes before the previous one, while the tables take them the other way
    // round: the first case has the 0x210 of SHSelectionTableA(0, 0x10000). Extra bits are carried
    // into the requests, and 0x80000000 also changes the second run from 0x61541 to 0x61032.
    const struct {
        const char* id;
        uint32_t next, previous, extra;
        uint32_t itemText, requests;
        std::vector<uint32_t> handles;
        int32_t finalState;
    } cases[] = {
        {"cells to whole columns", 0x10000, 0, 0, 0, 0x210, {0x6148D, 0x61500}, -1},
        {"the protected kind ends", 0, 0x100, 0x20, 0, 0x20, {0x60A56, 0x61541}, 7},
        {"the protected kind ends with the sign bit",
         0,
         0x100,
         0x80000000,
         0,
         0x80000000,
         {0x60A56, 0x61032},
         7},
        {"one cell to several blocks",
         0x40000000 | 0x400000,
         0x20000000,
         0,
         0x2F86,
         0x2040000,
         {0x61122, 0x610F9, 0x6134A},
         -1},
        {"columns to the whole sheet", 0x80000000, 0x10000, 0, 0, 0x1120, {0x613A8, 0x61474, 0x61541}, -1},
        {"a protected selection", 0x100, 0, 0, 0, 0, {0x60A70}, 0},
        {"a picture kind", 0x41, 0x1, 0, 0x2F89, 0, {}, -1},
    };
    for (const auto& c : cases) {
        SHSelectionContextPlan plan = SHPlanSelectionContext(c.next, c.previous, c.extra);
        EXPECT_EQ(plan.itemText, c.itemText) << c.id;
        EXPECT_EQ(plan.requests, c.requests) << c.id;
        std::vector<uint32_t> handles;
        // Only the first count entries of runs belong to the plan, so the comparison also checks
        // their number and order.
        for (uint32_t i = 0; i < plan.count; ++i) handles.push_back(plan.runs[i].handle);
        EXPECT_EQ(handles, c.handles) << c.id;
        EXPECT_EQ(plan.finalState, c.finalState) << c.id;
    }
    SHSelectionContextPlan plan = SHPlanSelectionContext(0, 0x100, 0x80000000);
    EXPECT_EQ(plan.runs[1].argument, 1u) << "0x61032 runs with 1";
}

}  // namespace
