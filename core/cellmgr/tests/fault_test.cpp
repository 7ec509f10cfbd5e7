// Every allocation of a command failed in turn: the store stays consistent and leaks nothing.
#include "core/cellmgr/tests/store_cells.h"
#include "testsupport/store/store_fixture.h"

#include "framework/kernel/tkframe.h"

#include <algorithm>

namespace {

// One command of puts and erases; answers the first error.
uint32_t Command()
{
    double v = 12.5;
    const uint32_t steps[] = {
        CMPutLabel(CMAddrMake(0, 1, 0), "'replaces a number", 0),
        CMPutNumber(CMAddrMake(0, 2, 0), &v),
        CMPutLabel(CMAddrMake(9, 30000, 1), "'a new column and span", 0),
        CMPutError(CMAddrMake(0, 40, 0), kCMValueNA),
        CMCellErase(CMAddrMake(1, 600, 0), 1),
        CMPutPacked(CMAddrMake(1, 599, 0), 4),
    };
    for (uint32_t rc : steps)
        if (rc) return rc;
    return 0;
}

void Settle()
{
    uint32_t old = CMSetUndoEnabled(0);
    double v = 1;
    ASSERT_EQ(CMPutNumber(CMAddrMake(0, 1, 0), &v), 0u);
    ASSERT_EQ(CMPutLabel(CMAddrMake(0, 2, 0), "'old", 0), 0u);
    ASSERT_EQ(CMPutPacked(CMAddrMake(1, 600, 0), 3), 0u);
    CMSetUndoEnabled(old);
}

// Erases every cell with journalling off and compacts: what the pools still hold is the
// structure alone.
size_t Emptied()
{
    CMSetUndoEnabled(0);
    for (const std::string& cell : Cells()) EXPECT_EQ(CMCellErase(std::stoul(cell), 1), 0u);
    for (int i = 0; i < 16 && CMCompactPending(); ++i) EXPECT_EQ(CMCompact(0), 0u);
    CMSetUndoEnabled(1);
    size_t bytes = 0;
    for (uint32_t f = 0; f < CMStore().fileCapacity; ++f)
        if (CMStore().files[f].sheetHeap) bytes += TKPoolBytesInUse(CMStore().files[f].sheetHeap);
    return bytes;
}

// The command is run with the nth allocation and every later one failing. Each run either
// succeeds or reports out of memory; every cell then holds its old or its new contents,
// and once the cells are erased nothing is left behind in the pools.
TEST_F(StoreTest, EveryAllocationFailureOfACommandLeavesAConsistentStore)
{
    Settle();
    Begin();
    ASSERT_EQ(Command(), 0u);
    TKUndoEndStep();
    const std::vector<std::string> after = Cells();
    EndAndUndo();
    const std::vector<std::string> before = Cells();
    const size_t structure = Emptied();
    uint32_t failures = 0;
    for (uint32_t n = 1; n < 400; ++n) {
        Settle();
        Begin();
        SvcFailAllocation(n, true);
        uint32_t rc = Command();
        bool injected = SvcFailuresInjected() > 0;
        SvcFailAllocation(0);
        TKUndoEndStep();
        if (TKUndoNewestStep()) CMUndoDiscardStep();
        EXPECT_TRUE(rc == 0 || rc == kCMErrOutOfMemory) << n << " " << rc;
        failures += rc != 0;
        for (const std::string& cell : Cells()) {
            bool known = std::find(before.begin(), before.end(), cell) != before.end() ||
                         std::find(after.begin(), after.end(), cell) != after.end();
            EXPECT_TRUE(known) << "allocation " << n << ": " << cell;
        }
        EXPECT_LE(Emptied(), structure) << "allocation " << n;
        if (!injected) break;
    }
    EXPECT_GT(failures, 3u);
}

// A command that runs out of memory half-way keeps its undo step: what it did before the
// failure can still be undone; raised, the failure rolls the step back.
TEST_F(StoreTest, CommandOutOfMemoryHalfWayKeepsItsStep)
{
    const CMCellAddr first = CMAddrMake(0, 0, 0), second = CMAddrMake(0, 1, 0);
    auto command = [&] {
        double one = 1, two = 2;
        Begin();
        EXPECT_EQ(CMPutNumber(first, &one), 0u);
        EXPECT_EQ(CMPutNumber(second, &two), 0u);
        SvcFailAllocation(1);
        uint32_t rc = CMPutLabel(CMAddrMake(200, 60000, 2), "'far away", 0);
        EXPECT_EQ(SvcFailuresInjected(), 1u);
        SvcFailAllocation(0);
        return rc;
    };
    EXPECT_EQ(command(), kCMErrOutOfMemory);
    TKUndoEndStep();
    EXPECT_EQ(Cells().size(), 2u);
    ASSERT_TRUE(TKUndoCanUndo());
    TKUndoPerform(nullptr);
    EXPECT_TRUE(Cells().empty());
    TKCaught caught = TKCatch([&] {
        if (uint32_t rc = command()) TKThrow(rc);
        TKUndoEndStep();
    });
    EXPECT_EQ(caught.code, kCMErrOutOfMemory);
    EXPECT_TRUE(Cells().empty());
    EXPECT_EQ(TKUndoNewestStep(), nullptr);
}

}  // namespace
