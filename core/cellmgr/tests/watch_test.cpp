// Range watchers: told once per change of their cells after the recalculation and not for other
// cells, one notice per target, undo of additions and removals, deferred notices, notices for a
// range.
#include "core/cellmgr/cmref_internal.h"
#include "core/cellmgr/cmwatch.h"
#include "testsupport/store/formula_fixture.h"

namespace {

// The hook gets the base pointer and casts it back to this type, so every target watched in these
// tests must be a Target.
struct Target : CMWatchTarget {
    uint32_t notices = 0;
    uint32_t lastValue = 0;
};

uint32_t gBusyOn = 0;
// The busy state copied at the moment of a notice. The test can look only after the recalculation,
// when gBusy is off again.
bool gBusyDuringNotice = false;
bool gBusy = false;

// The hooks are plain function pointers, so the lambdas capture nothing and keep their state in
// the target or in the globals above.
const CMWatchHooks kHooks = {
    .notifyTarget =
        [](CMWatchTarget* target, uint32_t value) {
            auto* t = static_cast<Target*>(target);
            ++t->notices;
            t->lastValue = value;
            gBusyDuringNotice = gBusy;
        },
    .recalcTaskBusy =
        [](uint32_t on) {
            gBusy = on != 0;
            if (on) ++gBusyOn;
        },
};

class WatchTest : public FormulaTest {
protected:
    // The globals outlive a test, so they are cleared before each one.
    void SetUp() override
    {
        FormulaTest::SetUp();
        CMWatchSetHooks(&kHooks);
        gBusyOn = 0;
        gBusy = gBusyDuringNotice = false;
    }
    // The hooks go first: targets declared in a test body are already destroyed here, while
    // watchers on them may still be registered.
    void TearDown() override
    {
        CMWatchSetHooks(nullptr);
        FormulaTest::TearDown();
    }
    // A counted range record of its own (one use).
    static CMRefHandle Counted(CMCellAddr first, CMCellAddr last)
    {
        CMRefRecord r;
        CMRefMakeRange(&r, first, last);
        r.kind = kCMRefCell;
        return CMRefNewCounted(&r);
    }
    // A watcher over a range of sheet 0; the watcher holds its own use of the record.
    static void Watch(Target* t, CMCellAddr first, CMCellAddr last, uint32_t subKey = 0, uint32_t key = 1,
                      uint32_t journal = 0)
    {
        CMRefHandle h = Counted(first, last);
        ASSERT_EQ(CMWatchAdd(t, 40 + subKey, key, subKey, h, journal), 0u);
        // Dropped only after the watcher has taken its own use, so the record never runs out of
        // uses in between.
        CMRefUse(h, 0);
    }
};

TEST_F(WatchTest, AWatcherIsToldOncePerChangeOfItsCellsAndNotForOthers)
{
    Target t;
    Watch(&t, A(0, 0), A(0, 9));
    PutNumber(A(1, 5), 1);  // beside the range
    RunRecalc();
    EXPECT_EQ(t.notices, 0u);
    PutNumber(A(0, 5), 2);
    RunRecalc();
    EXPECT_EQ(t.notices, 1u);
    EXPECT_EQ(t.lastValue, 40u);
    EXPECT_TRUE(gBusyDuringNotice) << "the Recalc task is busy while watchers are told";
    EXPECT_FALSE(gBusy);
    PutNumber(A(0, 1), 3);
    // Row 9 is the range's last row and belongs to it.
    PutNumber(A(0, 9), 4);
    RunRecalc();
    EXPECT_EQ(t.notices, 2u) << "two stores of one recalculation: one notice";
    // Nothing was stored since the last recalculation, so the notice is not repeated.
    RunRecalc();
    EXPECT_EQ(t.notices, 2u);
}

TEST_F(WatchTest, AFormulaOfTheRangeWhoseValueChangesTellsItsWatcher)
{
    PutNumber(A(1, 0), 1);
    Put(A(0, 0), Formula({Cell(A(1, 0)), Num(2), Op(17)}));
    Put(A(0, 1), Formula({Num(5)}));
    // The formulas settle before the watcher exists, so their first evaluation cannot count as a
    // notice.
    RunRecalc();
    Target t;
    Watch(&t, A(0, 0), A(0, 1));
    // Both formulas of a watched range carry the marking flag, even the one that reads no cell.
    EXPECT_TRUE(Flags(A(0, 0)) & kCMFormulaMarking);
    EXPECT_TRUE(Flags(A(0, 1)) & kCMFormulaMarking);
    // The stored cell is outside the range. The notice comes from the formula at (0, 0), whose
    // value becomes 8.
    PutNumber(A(1, 0), 4);
    RunRecalc();
    EXPECT_EQ(Value(A(0, 0)), 8);
    EXPECT_EQ(t.notices, 1u);
    PutNumber(A(2, 0), 4);  // read by nothing in the range
    RunRecalc();
    EXPECT_EQ(t.notices, 1u) << "a recalculation that changes no cell of the range tells nobody";
}

TEST_F(WatchTest, OnlyTheFirstWatcherOfATargetIsToldAndTheSecondTakesOver)
{
    Target t;
    // The same target twice, with subKeys 1 and 2 over separate cells. Both cells change, yet only
    // the first watcher speaks, with 41.
    Watch(&t, A(0, 0), A(0, 0), 1);
    Watch(&t, A(3, 0), A(3, 0), 2);
    PutNumber(A(0, 0), 1);
    PutNumber(A(3, 0), 1);
    RunRecalc();
    EXPECT_EQ(t.notices, 1u);
    EXPECT_EQ(t.lastValue, 41u);
    PutNumber(A(3, 0), 2);  // only the second's range
    RunRecalc();
    EXPECT_EQ(t.notices, 1u) << "a duplicate is not told";
    // The second argument picks the watcher by its subKey. With the first gone, the next change in
    // the second's range is told with 42; an unknown subKey, as 7 below, still answers 0.
    ASSERT_EQ(CMWatchRemove(&t, 1, 0), 0u);
    PutNumber(A(3, 0), 3);
    RunRecalc();
    EXPECT_EQ(t.notices, 2u);
    EXPECT_EQ(t.lastValue, 42u);
    EXPECT_EQ(CMWatchRemove(&t, 7, 0), 0u) << "no such watcher";
}

TEST_F(WatchTest, RemovingByOwnerAndKey)
{
    int owner = 0, other = 0;
    Target a, b, c;
    // Two targets share an owner under keys 1 and 2, while the third has another owner but also
    // key 1. Owners are matched by address, so the integers' values do not matter.
    a.owner = b.owner = &owner;
    c.owner = &other;
    Watch(&a, A(0, 0), A(0, 0), 0, 1);
    Watch(&b, A(0, 0), A(0, 0), 0, 2);
    Watch(&c, A(0, 0), A(0, 0), 0, 1);
    // Owner and key must both match, so only b goes, and the change reaches a and c: 2 notices.
    ASSERT_EQ(CMWatchRemoveAll(&owner, 2, 0), 0u);
    PutNumber(A(0, 0), 1);
    RunRecalc();
    EXPECT_EQ(a.notices + b.notices + c.notices, 2u);
    EXPECT_EQ(b.notices, 0u);
    // Key 0 stands for any key of the owner. It takes a away, while c, with the same key but
    // another owner, is told again.
    ASSERT_EQ(CMWatchRemoveAll(&owner, 0, 0), 0u);
    PutNumber(A(0, 0), 2);
    RunRecalc();
    EXPECT_EQ(a.notices, 1u);
    EXPECT_EQ(c.notices, 2u);
}

TEST_F(WatchTest, UndoTakesAnAddedWatcherAwayAndBringsARemovedOneBack)
{
    CMSetUndoEnabled(1);
    // The count before any watcher exists; later checks return to it to show that no use of a
    // range record is left over.
    uint32_t live = CMRefLiveCount();
    Target t;
    Begin();
    Watch(&t, A(0, 0), A(0, 0), 0, 1, 1);
    EndAndUndo();
    PutNumber(A(0, 0), 1);
    RunRecalc();
    EXPECT_EQ(t.notices, 0u);
    EXPECT_EQ(CMRefLiveCount(), live) << "the watcher's use went with it";

    Watch(&t, A(0, 0), A(0, 0));
    Begin();
    // The last argument journals the removal, so undoing the step restores the watcher.
    ASSERT_EQ(CMWatchRemove(&t, 0, 1), 0u);
    EndAndUndo();
    PutNumber(A(0, 0), 2);
    RunRecalc();
    EXPECT_EQ(t.notices, 1u) << "the removed watcher is back";

    Begin();
    ASSERT_EQ(CMWatchRemove(&t, 0, 1), 0u);
    TKUndoEndStep();
    TKUndoFlush();  // the step can no longer be undone: the watcher and its use go
    EXPECT_EQ(CMRefLiveCount(), live);
    PutNumber(A(0, 0), 3);
    RunRecalc();
    EXPECT_EQ(t.notices, 1u);
}

TEST_F(WatchTest, WithoutNoticeNowAWatcherIsToldAtTheNextRecalcStep)
{
    Target t;
    Watch(&t, A(0, 0), A(0, 3));
    PutNumber(A(0, 2), 1);
    CMRecalcFlush();  // the cell's mark set
    // Cleared so that a nonzero value afterwards can only come from the finish call.
    gEngine.recalcReady = 0;
    CMRecalcFinish(1);
    EXPECT_EQ(t.notices, 0u);
    EXPECT_GT(gEngine.recalcReady, 0u) << "the Recalc task is made ready for the pending watcher";
    CMRecalcTaskStep();
    EXPECT_EQ(t.notices, 1u);
    // The first step delivered the pending notice, so a second step has nothing left to tell.
    CMRecalcTaskStep();
    EXPECT_EQ(t.notices, 1u);
}

TEST_F(WatchTest, AChangedReferenceTellsItsWatchers)
{
    Target t;
    CMRefHandle h = Counted(A(5, 5), A(5, 6));
    ASSERT_EQ(CMWatchAdd(&t, 1, 1, 0, h, 0), 0u);
    // No cell is stored; the change of the reference alone leads to the notice. The test's use is
    // dropped before the recalculation, so the watcher's own use has to keep the record.
    CMRefChanged(h);
    CMRefUse(h, 0);
    RunRecalc();
    EXPECT_EQ(t.notices, 1u);
}

TEST_F(WatchTest, NoticesForARangeReachTheWatchersItMeets)
{
    Target inside, outside;
    Watch(&inside, A(2, 2), A(4, 4));
    Watch(&outside, A(8, 8), A(9, 9));
    CMRefRecord r;
    // The range shares just the corner cell (4, 4) with the first watcher and ends at (6, 6),
    // short of the second. The notice arrives without a recalculation.
    CMRefMakeRange(&r, A(4, 4), A(6, 6));
    ASSERT_EQ(CMWatchersNotifyRange(&r), 0u);
    EXPECT_EQ(inside.notices, 1u);
    EXPECT_EQ(outside.notices, 0u);
    ASSERT_EQ(CMWatchersNotifyRange(nullptr), 0u) << "no watcher reads an unloaded link";
    EXPECT_EQ(inside.notices + outside.notices, 1u);
}

// A target that removes itself and the next watcher while it is told.
TEST_F(WatchTest, ATargetMayRemoveWatchersWhileItIsTold)
{
    // Static because the hook's lambda captures nothing and could not name ordinary locals. They
    // are reset below since they would keep their counts if the test ran again.
    static Target first, second;
    first = Target{};
    second = Target{};
    Watch(&first, A(0, 0), A(0, 0));
    Watch(&second, A(0, 0), A(0, 0));
    static const CMWatchHooks removing = {
        .notifyTarget =
            [](CMWatchTarget* target, uint32_t) {
                ++static_cast<Target*>(target)->notices;
                // Both watchers go during the first notice, so the walk over the watchers must not
                // depend on the current or the next one still being there. The second is removed
                // before its turn and is never told.
                CMWatchRemove(&first, 0, 0);
                CMWatchRemove(&second, 0, 0);
            },
    };
    CMWatchSetHooks(&removing);
    PutNumber(A(0, 0), 1);
    RunRecalc();
    EXPECT_EQ(first.notices, 1u);
    EXPECT_EQ(second.notices, 0u);
    // Neither watcher is left, so another change adds no notice.
    PutNumber(A(0, 0), 2);
    RunRecalc();
    EXPECT_EQ(first.notices, 1u);
}

TEST_F(WatchTest, FormulasReadThroughNamesAreMarkedDirtyByTheRecheck)
{
    Put(A(0, 0), Formula({Num(1)}), kCMFormulaByName);
    Put(A(0, 1), Formula({Num(2)}));
    // Recalculating first clears the dirty flags, so a flag seen after the recheck was set by the
    // recheck.
    RunRecalc();
    ASSERT_EQ(CMFormulasRecheck(), 0u);
    EXPECT_TRUE(Flags(A(0, 0)) & kCMFormulaDirty);
    EXPECT_FALSE(Flags(A(0, 1)) & kCMFormulaDirty);
}

}  // namespace
