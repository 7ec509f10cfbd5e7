// The change report, propagation to dependants, and the "Recalc" task's driver in slices.
#include "testsupport/store/formula_fixture.h"

#include "core/cellmgr/cmiter.h"

#include "framework/kernel/tkframe.h"

namespace {

// Changed addresses wait in a small collection and become cell marks only when it fills. The count
// reads 15, then 15 again after the repeated cell, then 0 once the sixteenth distinct address has
// emptied it.
TEST_F(FormulaTest, FifteenAddressesAreCollectedAndTheSixteenthFlushesThemIntoMarks)
{
    for (uint32_t i = 0; i < 15; ++i) PutNumber(A(i, 0), i);
    EXPECT_EQ(CMChangedCount(), 15u);
    // A collected address carries no mark yet, so a test that needs marks after only a few stores
    // has to flush first, as later ones do with CMRecalcFlush.
    EXPECT_EQ(CMCellMarkTest(A(0, 0)), 0u);
    PutNumber(A(0, 0), 1);  // the same cell again is collected once
    EXPECT_EQ(CMChangedCount(), 15u);
    PutNumber(A(15, 0), 1);
    EXPECT_EQ(CMChangedCount(), 0u);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(CMCellMarkTest(A(i, 0)), 1u) << i;
    // The seventeenth column was never stored, so this catches a flush that marks more than the
    // collected addresses.
    EXPECT_EQ(CMCellMarkTest(A(16, 0)), 0u);
    // The mask keeps the other state bits out of the comparison: the three bits of 0x23 must be
    // set, and nothing is asserted about the rest.
    EXPECT_EQ(CMRecalcState() & 0x23, 0x23u);
    // Fifteen first stores, the repeat and the sixteenth cell make 17, so a repeat is left out of
    // the collection but is still reported.
    EXPECT_EQ(gEngine.contentReports, 17u);
    EXPECT_EQ(gEngine.recalcReady, 1u);  // requested once; the dirty flag holds it
    EXPECT_TRUE(CMRecalcSettingsNow().dirty);
}

TEST_F(FormulaTest, AutomaticRecalculationLeavesATypedFormulaToTheTask)
{
    // Op(17) multiplies, so the result is 2 * 3 = 6. Until the task runs the cell reads 0 and the
    // evaluator has not been called.
    Put(A(0, 0), Formula({Num(2), Num(3), Op(17)}));
    EXPECT_EQ(Value(A(0, 0)), 0);
    EXPECT_EQ(gEngine.evaluations, 0u);
    EXPECT_GE(gEngine.recalcReady, 1u);
    RunRecalc();
    EXPECT_EQ(Value(A(0, 0)), 6);
    EXPECT_EQ(Flags(A(0, 0)) & kCMFormulaDirty, 0);
    EXPECT_FALSE(CMRecalcSettingsNow().dirty);
}

TEST_F(FormulaTest, ManualRecalculationEvaluatesATypedFormulaAtOnceAndNothingElse)
{
    // The mode has to be set before the formula is stored, because it decides whether the store
    // itself evaluates.
    ASSERT_EQ(CMSetRecalcManual(), 0u);
    PutNumber(A(0, 0), 1);
    // Op(15) adds, giving 1 + 1 = 2 from the single evaluation made as the formula is entered.
    Put(A(1, 0), Formula({Cell(A(0, 0)), Num(1), Op(15)}));
    EXPECT_EQ(Value(A(1, 0)), 2);
    EXPECT_EQ(gEngine.evaluations, 1u);
    PutNumber(A(0, 0), 10);
    RunRecalc();
    EXPECT_EQ(Value(A(1, 0)), 2);  // values change only on an explicit recalculation
    EXPECT_EQ(gEngine.evaluations, 1u);
    // The demand picks up the change that the task had left alone: 10 + 1 = 11.
    CMRecalcOnDemand();
    EXPECT_EQ(Value(A(1, 0)), 11);
}

// The dependency pass sets the dirty flag on direct readers only. A formula further down the chain
// stays clean until its precedent is evaluated and yields a new value.
TEST_F(FormulaTest, ChangingAPrecedentMarksExactlyItsDependantsDirty)
{
    ASSERT_EQ(CMSetRecalcManual(), 0u);
    PutNumber(A(0, 0), 1);
    PutNumber(A(0, 1), 1);
    CMRefHandle range = Range(A(0, 0), A(0, 3));
    Put(A(1, 0), Formula({Cell(A(0, 0))}));  // reads A1
    Put(A(1, 1), Formula({Word5(2, range)}));  // reads A1..A4
    Put(A(1, 2), Formula({Cell(A(0, 1))}));  // reads A2 only
    Put(A(1, 3), Formula({Num(5)}));  // reads nothing
    Put(A(1, 4), Formula({Cell(A(1, 0)), Num(1), Op(15)}));  // reads B1, not A1
    // Everything is brought up to date first, so that a dirty flag seen after the next store can
    // only come from that store.
    CMRecalcOnDemand();
    RunRecalc();
    for (uint32_t r = 0; r < 5; ++r) ASSERT_EQ(Flags(A(1, r)) & kCMFormulaDirty, 0) << r;
    PutNumber(A(0, 0), 2);
    RunRecalc();  // manual: the dependency pass only
    EXPECT_EQ(Flags(A(1, 0)) & kCMFormulaDirty, kCMFormulaDirty);
    EXPECT_EQ(Flags(A(1, 1)) & kCMFormulaDirty, kCMFormulaDirty);
    EXPECT_EQ(Flags(A(1, 2)) & kCMFormulaDirty, 0);
    EXPECT_EQ(Flags(A(1, 3)) & kCMFormulaDirty, 0);
    EXPECT_EQ(Flags(A(1, 4)) & kCMFormulaDirty, 0);
    CMRecalcOnDemand();
    EXPECT_EQ(Value(A(1, 0)), 2);
    // The range adds up to 2 + 1 = 3, the two cells without content adding nothing.
    EXPECT_EQ(Value(A(1, 1)), 3);
    EXPECT_EQ(Value(A(1, 4)), 3);  // woken through its precedent
}

// Marks can sit on a reference as well as on a cell. A formula is found through the handle it
// holds, not through the cells that the handle covers.
TEST_F(FormulaTest, AChangedReferenceMarksExactlyTheFormulasThatReadIt)
{
    ASSERT_EQ(CMSetRecalcManual(), 0u);
    CMRefRecord box;
    CMRefHandle name = 0;
    CMRefHandle total = 0;
    ASSERT_EQ(CMNameDefine("TOTAL", CMRefMakeRange(&box, A(0, 0), A(0, 1)), 0, &total, 1), 0u);
    // The definition and its use are separate handles. The formula holds the use, so that is the
    // one reported as changed below.
    name = CMRefInternName(total, 0, 0, 0);  // the formula's use
    CMRefHandle range = Range(A(0, 2), A(0, 3));
    CMRefHandle other = Range(A(0, 4), A(0, 5));
    Put(A(1, 0), Formula({Word5(2, name)}));
    Put(A(1, 1), Formula({Word5(2, range)}));
    Put(A(1, 2), Formula({Word5(2, other)}));
    // No cell is marked in this test, only references, so this formula stays clean although its
    // cell lies inside the changed range. Row 3 is therefore absent from every expected list.
    Put(A(1, 3), Formula({Cell(A(0, 2))}));  // a cell of the range, read directly
    CMRecalcOnDemand();
    RunRecalc();
    struct Case {
        const char* id;
        // Zero selects the case in which both references are reported before a single pass.
        CMRefHandle changed;
        std::vector<uint32_t> dirtyRows;
    } cases[] = {
        {"name", name, {0}},
        {"range", range, {1}},
        {"both", 0, {0, 1}},
    };
    for (const Case& c : cases) {
        if (c.changed) {
            CMRefChanged(c.changed);
        } else {
            CMRefChanged(name);
            CMRefChanged(range);
        }
        EXPECT_EQ(CMRefMarks(c.changed ? c.changed : name) & kCMRefChanged, kCMRefChanged) << c.id;
        RunRecalc();  // manual: the dependency pass only
        std::vector<uint32_t> dirty;
        for (uint32_t r = 0; r < 4; ++r)
            if (Flags(A(1, r)) & kCMFormulaDirty) dirty.push_back(r);
        EXPECT_EQ(dirty, c.dirtyRows) << c.id;
        // The dirty formulas are evaluated and the pass is finished here, so the next case starts
        // with no flags or marks left from this one.
        CMRecalcOnDemand();
        RunRecalc();
        EXPECT_EQ(CMRefMarks(name) | CMRefMarks(range), 0) << c.id;  // cleared once finished
        // The mask 0x3E covers bits 1 to 5. Bit 0 is not part of the check.
        EXPECT_EQ(CMRecalcState() & 0x3E, 0u) << c.id;
    }
}

// The same pass is run twice over the same marks, once whole and once in slices, and both must
// leave the same rows dirty.
TEST_F(FormulaTest, TheDependencyPassSlicedInFiftiesEndsWithTheMarksOfAWholeOne)
{
    ASSERT_EQ(CMSetRecalcManual(), 0u);
    for (uint32_t r = 0; r < 7; ++r) PutNumber(A(0, r), r);
    CMRefHandle low = Range(A(0, 0), A(0, 2));
    CMRefHandle high = Range(A(0, 4), A(0, 6));
    constexpr uint32_t kFormulas = 400;
    for (uint32_t r = 0; r < kFormulas; ++r) {
        // One row in five reads a range, 80 of the 400. Row 3 is odd and takes low, row 8 is even
        // and takes high; the other rows read one cell, chosen by r % 7.
        if (r % 5 == 3)
            Put(A(1, r), Formula({Word5(2, r % 2 ? low : high)}));
        else
            Put(A(1, r), Formula({Cell(A(0, r % 7))}));
    }
    // This must visit the same rows and pick the handle by the same test as the branch above,
    // since the 80 formulas share just two handles.
    for (uint32_t r = 3; r < kFormulas; r += 5) CMRefUse(r % 2 ? low : high, 1);
    CMRecalcOnDemand();
    RunRecalc();
    // Row 1 lies in low and row 5 in high, so all the range formulas become dirty, along with the
    // single-cell ones whose r % 7 is 1 or 5.
    PutNumber(A(0, 1), 10);
    PutNumber(A(0, 5), 10);
    // Two addresses are too few to empty the collection by themselves, and the pass is called
    // directly below, so they are turned into marks by hand.
    CMRecalcFlush();
    auto dirtyRows = [] {
        std::vector<uint32_t> rows;
        for (uint32_t r = 0; r < kFormulas; ++r)
            if (Flags(A(1, r)) & kCMFormulaDirty) rows.push_back(r);
        return rows;
    };
    ASSERT_TRUE(dirtyRows().empty());
    ASSERT_EQ(CMRecalcDependencyPass(0), 0u);
    std::vector<uint32_t> whole = dirtyRows();
    EXPECT_FALSE(whole.empty());
    // Only the formulas' dirty flags are reset. The cell marks stay, so the sliced pass works from
    // the same input as the whole one.
    for (uint32_t r = 0; r < kFormulas; ++r)
        CMFormulaFlags(CMCellFormula(A(1, r))) &= uint8_t(~kCMFormulaDirty);

    gEngine.inputWaiting = 1;
    uint32_t stops = 0;
    for (;;) {
        W32ClockStep(kCMRecalcSlice);  // the slice is over whenever it is asked
        // A nonzero answer means that the pass stopped early and has to be called again; zero
        // means that it reached the end.
        if (!CMRecalcDependencyPass(1)) break;
        ++stops;
        // A pass that made no progress would loop forever, so the number of stops is bounded.
        ASSERT_LT(stops, kFormulas);
    }
    // At 50 formulas a slice, 400 / 50 = 8 calls are needed. The eighth returns zero, which leaves
    // 7 stops.
    EXPECT_EQ(stops, kFormulas / kCMDependencySlice - 1);
    EXPECT_EQ(dirtyRows(), whole);
}

TEST_F(FormulaTest, AnUnchangedValueIsNotReportedUnlessTheFormulaAsksForIt)
{
    Put(A(0, 0), Formula({Num(1)}));
    Put(A(0, 1), Formula({Num(1)}));
    RunRecalc();
    // Both formulas yield 1 again on the second run, so this flag is the only difference between
    // them and accounts for the single report.
    CMFormulaFlags(CMCellFormula(A(0, 1))) |= kCMFormulaReport;
    gEngine.valueReports = 0;
    CMRecalcAll();
    CMRecalcPropagate();
    RunRecalc();
    // The evaluation counter was not reset: two from the first run and two from the full
    // recalculation.
    EXPECT_EQ(gEngine.evaluations, 4u);
    EXPECT_EQ(gEngine.valueReports, 1u);
}

TEST_F(FormulaTest, AKeptDirtyFormulaIsEvaluatedOnEveryPass)
{
    // Nothing this formula reads ever changes, so the second evaluation comes from the kept flag
    // alone, which evaluation does not clear.
    Put(A(0, 0), Formula({Num(1)}), kCMFormulaKeptDirty);
    RunRecalc();
    CMRecalcPropagate();
    RunRecalc();
    EXPECT_EQ(gEngine.evaluations, 2u);
    EXPECT_EQ(Flags(A(0, 0)) & kCMFormulaDirty, kCMFormulaDirty);
}

// A chain walk stopped by the deadline resumes where it stopped and ends as an uninterrupted
// run does.
TEST_F(FormulaTest, ASliceThatRunsOutOfTimeResumesWhereItStopped)
{
    // Each cell adds 1 to the one above, so row r holds r + 1 and the last holds 1000. The formula
    // in the second column sums them: 1000 * 1001 / 2 = 500500.
    auto build = [] {
        PutNumber(A(0, 0), 1);
        for (uint32_t r = 1; r < 1000; ++r) Put(A(0, r), Formula({Cell(A(0, r - 1)), Num(1), Op(15)}));
        Put(A(1, 0), Formula({Word5(2, Range(A(0, 0), A(0, 999)))}));
    };
    build();
    RunRecalc();
    std::vector<double> whole;
    for (uint32_t r = 0; r < 1000; ++r) whole.push_back(Value(A(0, r)));
    double sum = Value(A(1, 0));
    EXPECT_EQ(whole[999], 1000);
    EXPECT_EQ(sum, 500500);

    ASSERT_EQ(CMStoreClear(0), 0u);
    ASSERT_EQ(CMFileAddSheets(0, 1, -1, 0, &file_), 0u);
    // The counters are zeroed after the store is cleared and before it is rebuilt, so the totals
    // below belong to the sliced run alone.
    gEngine = TestEngine{};
    build();
    gEngine.stepPerEvaluation = 1;
    gEngine.inputWaiting = 1;
    uint32_t steps = RunRecalc();
    EXPECT_GT(steps, 5u);  // 1000 evaluations of 1 ms in slices of 150 ms
    // There are 999 chain formulas and one sum. An exact count shows that no formula is evaluated
    // a second time after a stop.
    EXPECT_EQ(gEngine.evaluations, 1000u);
    for (uint32_t r = 0; r < 1000; ++r) ASSERT_EQ(Value(A(0, r)), whole[r]) << r;
    EXPECT_EQ(Value(A(1, 0)), sum);
    EXPECT_FALSE(CMRecalcSettingsNow().dirty);
    EXPECT_EQ(gEngine.valueReports, 1u);  // one extent for the sheet, at the end
}

TEST_F(FormulaTest, AStoreDuringAnInterruptedWalkStartsItAgainFromTheHead)
{
    PutNumber(A(0, 0), 1);
    for (uint32_t r = 1; r < 400; ++r) Put(A(0, r), Formula({Cell(A(0, r - 1)), Num(1), Op(15)}));
    gEngine.stepPerEvaluation = 1;
    gEngine.inputWaiting = 1;
    // With the request count at zero, a nonzero value after one step shows that the step stopped
    // early and asked to be run again. The 399 evaluations of 1 ms do not fit in one slice.
    gEngine.recalcReady = 0;
    CMRecalcTaskStep();
    ASSERT_NE(gEngine.recalcReady, 0u);
    gEngine.stepPerEvaluation = 0;
    PutNumber(A(0, 0), 100);
    RunRecalc();
    // 100 + 399 = 499. Had the walk gone on from its stopping place, the rows already done would
    // have kept values built on the old 1.
    EXPECT_EQ(Value(A(0, 399)), 499);
}

// The error leaves CMRecalcNow in the middle of its work, so whatever it holds while running must
// be released on that path too, or the second call could not succeed.
TEST_F(FormulaTest, AnErrorRaisedByTheEvaluatorLeavesTheNextRecalculationFree)
{
    static const CMFormulaHooks raising = [] {
        // A copy of the usual hooks with one entry replaced, so the evaluator is the only thing
        // that behaves differently.
        CMFormulaHooks h = kTestFormulaHooks;
        h.evaluate = [](const uint8_t*, CMCellAddr, CMEvalValue*) { TKThrow(kCMErrOutOfMemory); };
        return h;
    }();
    Put(A(0, 0), Formula({Num(3)}));
    CMFormulaSetHooks(&raising);
    EXPECT_TRUE(TKCatch([] { CMRecalcNow(0); }));
    CMFormulaSetHooks(&kTestFormulaHooks);
    EXPECT_EQ(CMRecalcNow(0), 0u);
    EXPECT_EQ(Value(A(0, 0)), 3);
}

TEST_F(FormulaTest, FixedOrderEvaluatesEveryFormulaByRows)
{
    ASSERT_EQ(CMSetOrder2(), 0u);
    gEngine.keepOrder = true;
    Put(A(1, 1), Formula({Num(1)}));
    Put(A(0, 1), Formula({Num(1)}));
    Put(A(1, 0), Formula({Num(1)}));
    RunRecalc();
    // The formulas were entered as B2, A2, B1 but run as B1, A2, B2: by row first, then by column
    // within the row.
    EXPECT_EQ(gEngine.evaluated, (std::vector<CMCellAddr>{A(1, 0), A(0, 1), A(1, 1)}));
}

}  // namespace

namespace {

TEST_F(FormulaTest, ARangeIsRecalculatedAtOnceOnDemand)
{
    for (auto recalc : {CMRecalcRangeNow, CMRecalcRangeNowEx}) {
        ASSERT_EQ(CMSetRecalcManual(), 0u);
        PutNumber(A(0, 0), 1);
        for (uint32_t r = 0; r < 3; ++r) Put(A(1, r), Formula({Cell(A(0, 0)), Num(r), Op(15)}));
        PutNumber(A(1, 4), 5);  // a number in the range is left alone
        Put(A(2, 0), Formula({Cell(A(0, 0))}));
        PutNumber(A(0, 0), 10);
        // In manual mode each formula was already evaluated when it was entered, so the counter is
        // reset after the stores and counts the range call alone.
        gEngine.evaluations = 0;
        CMRefRecord range;
        // The box B1..B6 holds three formulas, a number and two cells without content, hence three
        // evaluations. The last formula gives 10 + 2 = 12.
        CMRefMakeRange(&range, A(1, 0), A(1, 5));
        EXPECT_EQ(recalc(&range), 0u);
        EXPECT_EQ(gEngine.evaluations, 3u);
        EXPECT_EQ(Value(A(1, 2)), 12);
        EXPECT_EQ(Value(A(2, 0)), 1);  // outside the range
    }
}

TEST_F(FormulaTest, AUsedCellWalkVisitsTheUsedCellsOfEverySheetOnce)
{
    PutNumber(A(0, 0), 1);
    Put(A(0, 700), Formula({Num(1)}));
    PutNumber(CMAddrMake(3, 2, 1), 1);
    PutNumber(CMAddrMake(9, 2, 1), 1);  // outside the columns
    std::vector<CMCellAddr> seen;
    // The lambda captures nothing, so it can be passed as a plain function; the vector travels
    // through the user pointer. It answers 0 for every cell and the walk goes on.
    auto collect = [](CMCellAddr a, void*, void* user) {
        static_cast<std::vector<CMCellAddr>*>(user)->push_back(a);
        return 0u;
    };
    EXPECT_EQ(CMRangeWalkUsed(A(0, 0), CMAddrMake(5, 65535, 3), 0, collect, &seen), 0u);
    EXPECT_EQ(seen, (std::vector<CMCellAddr>{A(0, 0), A(0, 700), CMAddrMake(3, 2, 1)}));
    seen.clear();
    // With 4 in place of 0 the walk reports only the formula cell and passes over the numbers.
    EXPECT_EQ(CMRangeWalkUsed(A(0, 0), CMAddrMake(5, 65535, 3), 4, collect, &seen), 0u);
    EXPECT_EQ(seen, (std::vector<CMCellAddr>{A(0, 700)}));
}

// The hooks are plain function pointers and cannot capture, so the repaint calls are recorded at
// namespace scope.
std::vector<std::vector<uint32_t>> gRepaints;

TEST_F(FormulaTest, ChangedValuesOfTheRowsInViewAreRepaintedRowByRow)
{
    CMStoreHooks hooks = kTestStoreHooks;
    hooks.visibleRows = [](uint32_t* sheet, uint32_t* first, uint32_t* last) {
        *sheet = 0, *first = 0, *last = 9;
        return true;
    };
    hooks.repaintRow = [](uint32_t sheet, uint32_t row, uint32_t c1, uint32_t c2) {
        gRepaints.push_back({sheet, row, c1, c2});
    };
    CMStoreSetHooks(&hooks);
    gRepaints.clear();
    for (uint32_t c : {1u, 4u}) Put(A(c, 2), Formula({Num(c)}));
    Put(A(0, 20), Formula({Num(1)}));  // below the view: only in the sheet's blocks
    gEngine.valueReports = 0;
    RunRecalc();
    // Columns 1 and 4 of row 2 are joined into one call that spans both, rather than one call for
    // each cell.
    EXPECT_EQ(gRepaints, (std::vector<std::vector<uint32_t>>{{0, 2, 1, 4}}));
    EXPECT_EQ(gEngine.valueReports, 2u) << "rows 2 and 20, far apart, are told as blocks of their own";
    EXPECT_EQ(CMVisibleRowsActive(), 1u);
    // The usual hooks go back before the local table goes out of scope.
    CMStoreSetHooks(&kTestStoreHooks);
}

struct DbState {
    bool rerequest = false;
    CMRefHandle table = 0;
    uint32_t walks = 0, refreshes = 0;
} gDb;

// The table keeps the address of gDb.rerequest, so a test resets the state by assigning to gDb and
// the flag is still seen here.
const CMDbHooks kDbHooks = {
    .rerequest = &gDb.rerequest,
    .refsWalk =
        [](uint32_t (*callback)(uint32_t, void*), void* user) {
            // The walk is counted even when no table is set, so the count gives the number of
            // walks, not of references handed over.
            ++gDb.walks;
            return gDb.table ? callback(gDb.table, user) : 0u;
        },
    .tablesRefresh =
        [] {
            ++gDb.refreshes;
            return 0u;
        },
};

TEST_F(FormulaTest, TheDatabaseTablesReferencesAreTakenAsChangedOnceAfterEachRequest)
{
    gDb = DbState{};
    CMDbSetHooks(&kDbHooks);
    gDb.table = Range(A(0, 0), A(0, 3));
    Put(A(1, 0), Formula({Word5(2, gDb.table)}));  // reads what the table registers
    Put(A(1, 1), Formula({Num(2)}));
    RunRecalc();
    EXPECT_EQ(gDb.walks, 1u);
    EXPECT_GE(gDb.refreshes, 1u);
    gEngine.evaluations = 0;
    CMRecalcPropagate();  // a request with nothing changed
    RunRecalc();
    EXPECT_EQ(gDb.walks, 2u);
    // The table's range counts as changed on each request, which wakes its reader although no cell
    // was stored. The formula holding only the number 2 is left alone.
    EXPECT_EQ(gEngine.evaluations, 1u);  // only the formula that reads the table's range
    // While the engine asks for it, a request is repeated although one is pending.
    CMRecalcPropagate();
    uint32_t ready = gEngine.recalcReady;
    // A request is already pending, so this one adds nothing to the count. Once rerequest is set,
    // the same call raises it by one.
    CMRecalcPropagate();
    EXPECT_EQ(gEngine.recalcReady, ready);
    gDb.rerequest = true;
    CMRecalcPropagate();
    EXPECT_EQ(gEngine.recalcReady, ready + 1);
    RunRecalc();
    CMDbSetHooks(nullptr);
}

TEST_F(FormulaTest, ARangeMarkedWholeCountsItsFirstCellAndClearsToNothing)
{
    CMRangeMark(A(1, 1), A(3, 599));
    EXPECT_EQ(CMCellMarkTest(A(1, 1)), 1u);  // before any block exists
    // No cell is stored yet, so the range mark reaches only its first cell and the inside of the
    // box reads as unmarked.
    EXPECT_EQ(CMCellMarkTest(A(2, 2)), 0u);
    CMCellMarksClear();
    // The range is marked again with cells present. Rows 2, 3 and 599 fall inside the box, row 700
    // below it, and column 4 beside it.
    for (uint32_t row : {2u, 3u, 599u, 700u}) PutNumber(A(2, row), row);
    PutNumber(A(4, 3), 1);
    CMRecalcFinish(1);  // the stores' own marks go
    CMRangeMark(A(1, 1), A(3, 599));
    struct Case {
        const char* id;
        CMCellAddr cell;
        uint32_t marked;
    } cases[] = {{"first", A(1, 1), 1},
                 {"inside", A(2, 3), 1},
                 {"far inside", A(2, 599), 1},
                 {"below", A(2, 700), 0},
                 {"beside", A(4, 3), 0}};
    for (const Case& c : cases) EXPECT_EQ(CMCellMarkTest(c.cell), c.marked) << c.id;
    // The two boxes share only the corner cell B2 and the stored cell C3, which is enough for a
    // yes.
    EXPECT_EQ(CMRangeHasMarks(A(0, 0), A(2, 2)), 1u);
    EXPECT_EQ(CMRangeHasMarks(A(4, 0), A(6, 9)), 0u);
    CMCellMarksClear();
    for (const Case& c : cases) EXPECT_EQ(CMCellMarkTest(c.cell), 0u) << c.id;
    EXPECT_EQ(CMRangeHasMarks(A(0, 0), A(9, 999)), 0u);
}

// Clearing touches the rows marked since the last clear, wherever the mark group has grown to
// meanwhile, and leaves nothing marked.
TEST_F(FormulaTest, MarksClearAfterTheirGroupGrewAtBothEnds)
{
    for (uint32_t row : {600u, 601u}) PutNumber(A(2, row), row);
    // Storing the two cells marks them as well, so those marks are dropped before the test sets
    // its own.
    CMRecalcFinish(1);
    CMCellMarkSet(A(2, 600));
    CMCellMarkSet(A(3, 601));
    // Cells far above and below widen the group's rows; their stores mark them too.
    PutNumber(A(1, 3), 1);
    PutNumber(A(5, 4000), 1);
    CMRecalcFlush();
    for (CMCellAddr a : {A(2, 600), A(3, 601), A(1, 3), A(5, 4000)}) EXPECT_EQ(CMCellMarkTest(a), 1u);
    CMCellMarksClear();
    EXPECT_EQ(CMRangeHasMarks(A(0, 0), A(7, 65535)), 0u);
    // New marks in the same columns show no old one.
    for (CMCellAddr a : {A(1, 4), A(2, 602), A(3, 602), A(5, 3999)}) CMCellMarkSet(a);
    // The new marks use the same columns but other rows, so an old mark that had survived the
    // clear would show up here.
    for (CMCellAddr a : {A(2, 600), A(3, 601), A(1, 3), A(5, 4000)}) EXPECT_EQ(CMCellMarkTest(a), 0u);
    CMCellMarksClear();
    EXPECT_EQ(CMRangeHasMarks(A(0, 0), A(7, 65535)), 0u);
}

}  // namespace
