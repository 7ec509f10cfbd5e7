// Recalculation settings: defaults, manual and automatic, and their undo.
#include "testsupport/store/store_fixture.h"

namespace {

// The hook lambdas capture nothing and report through these variables. SetUp clears the counters;
// the flag is written only when the loop runs, so its reader checks the loop count first.
uint32_t loops = 0;
bool flushHeldInLoop = false;
uint32_t readied = 0;
std::vector<std::pair<uint32_t, bool>> modes;

const CMStoreHooks kHooks = {
    .readyTask = [](uint32_t task) { readied |= 1u << task; },
    .appSetMode = [](uint32_t mode, bool on) { modes.emplace_back(mode, on); },
};

// The engine's loop, counted.
const CMFormulaHooks kLoop = {
    .elementLength = [](const uint8_t*) { return 1u; },
    .recalcLoop = [](uint32_t) -> uint32_t {
        ++loops;
        // Sampled here because the hold is expected only while the loop runs and is gone once the
        // recalculation returns.
        flushHeldInLoop = TKUndoFlushHeld();
        return 0;
    },
};

class SettingsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        loops = 0;
        readied = 0;
        modes.clear();
        CMStoreSetHooks(&kHooks);
        CMFormulaSetHooks(&kLoop);
    }
    // The hooks come off before the base teardown, so that work no longer reaches this test's
    // counters.
    void TearDown() override
    {
        CMFormulaSetHooks(nullptr);
        CMStoreSetHooks(nullptr);
        StoreTest::TearDown();
    }
};

TEST_F(SettingsTest, DefaultsAndAnUnchangedOrderJournalNothing)
{
    CMRecalcSettingsView v = CMRecalcSettingsNow();
    EXPECT_EQ(v.order, 0u);
    EXPECT_EQ(v.iterations, 1u);
    EXPECT_EQ(v.automatic, 1u);
    Begin();
    // Setting the order it already has must succeed even so, which shows that no record is asked
    // for.
    SvcFailAllocation(1, true);  // a journal record could not be had
    EXPECT_EQ(CMSetOrderNatural(), 0u);
    SvcFailAllocation(0);
    // Task n sets bit n, so equality also proves that no other task was readied.
    EXPECT_EQ(readied, 1u << 1);  // the driver is still scheduled
    TKUndoEndStep();
}

TEST_F(SettingsTest, ManualWithDirtyCellsRecalculatesFirst)
{
    CMRecalcMarkDirty();
    // Leaving automatic mode with dirty cells runs the loop once and clears the need. Going back
    // to automatic below runs nothing by itself: the need stays until the explicit call.
    ASSERT_EQ(CMSetRecalcManual(), 0u);
    EXPECT_EQ(loops, 1u);
    EXPECT_EQ(CMRecalcPending(), 0u);
    CMRecalcMarkDirty();
    EXPECT_EQ(CMRecalcPending(), 1u);
    ASSERT_EQ(CMSetRecalcAutomatic(), 0u);
    EXPECT_EQ(CMRecalcPending(), 1u);
    ASSERT_EQ(CMRecalcIfNeeded(0), 0u);
    EXPECT_EQ(loops, 2u);
    EXPECT_EQ(CMRecalcPending(), 0u);
}

TEST_F(SettingsTest, TheUndoLogIsNotFlushedWhileARecalculationRuns)
{
    CMRecalcMarkDirty();
    ASSERT_EQ(CMRecalcIfNeeded(0), 0u);
    EXPECT_EQ(loops, 1u);
    EXPECT_TRUE(flushHeldInLoop);
    EXPECT_FALSE(TKUndoFlushHeld());
    TKUndoHoldFlush();  // a hold from outside stays in force
    CMRecalcMarkDirty();
    ASSERT_EQ(CMRecalcIfNeeded(0), 0u);
    EXPECT_TRUE(TKUndoFlushHeld());
    // Releases the test's own hold, so it does not outlast the test.
    TKUndoAllowFlush();
}

TEST_F(SettingsTest, WithoutALoopNothingIsRecalculatedAndTheNeedStays)
{
    CMFormulaSetHooks(nullptr);
    CMRecalcMarkDirty();
    ASSERT_EQ(CMRecalcIfNeeded(0), 0u);
    ASSERT_EQ(CMSetRecalcManual(), 0u);
    EXPECT_EQ(CMRecalcPending(), 1u);  // still dirty: nothing ran
}

TEST_F(SettingsTest, SettersAreUndoneWithoutRecalculating)
{
    Begin();
    ASSERT_EQ(CMSetRecalcManual(), 0u);
    ASSERT_EQ(CMSetIterations(7), 0u);
    ASSERT_EQ(CMSetOrder2(), 0u);
    CMRecalcSettingsView v = CMRecalcSettingsNow();
    EXPECT_EQ(v.order, 2u);
    EXPECT_EQ(v.iterations, 7u);
    EXPECT_EQ(v.automatic, 0u);
    // Dirty cells give an undo something to recalculate; without them the unchanged loop count
    // would prove nothing.
    CMRecalcMarkDirty();
    uint32_t before = loops;
    EndAndUndo();
    v = CMRecalcSettingsNow();
    EXPECT_EQ(v.order, 0u);
    EXPECT_EQ(v.iterations, 1u);
    EXPECT_EQ(v.automatic, 1u);
    EXPECT_EQ(loops, before);
    EXPECT_EQ(CMSetRecalcMode(5, 42), 42u);
}

TEST_F(SettingsTest, AJournalFailureChangesNothing)
{
    Begin();
    SvcFailAllocation(1, true);
    uint32_t rc = 0;
    // The first calls may succeed while the log still has room, so the loop goes on until a record
    // needs memory. Values start at 2, away from the default 1, and differ each time, so each call
    // is a real change.
    for (int i = 0; i < 2000 && !rc; ++i) rc = CMSetIterations(uint32_t(i + 2));
    SvcFailAllocation(0);
    EXPECT_EQ(rc, kCMErrOutOfMemory);
    uint32_t kept = CMRecalcSettingsNow().iterations;
    SvcFailAllocation(1, true);
    // Order 1 differs from the current 0, so this call needs a record, cannot get one and must
    // leave both settings alone.
    EXPECT_EQ(CMSetOrder1(), kCMErrOutOfMemory);
    SvcFailAllocation(0);
    EXPECT_EQ(CMRecalcSettingsNow().order, 0u);
    EXPECT_EQ(CMRecalcSettingsNow().iterations, kept);
    TKUndoEndStep();
}

}  // namespace
