// Range iterators: walk order across rows, columns, sheets and blocks, skipping, resuming.
#include "core/cellmgr/cmiter.h"
#include "testsupport/store/store_fixture.h"

namespace {

constexpr CMCellAddr A(uint32_t column, uint32_t row, uint32_t sheet)
{
    return CMAddrMake(column, row, sheet);
}

// Gives the iterator tests a number store, a range record by value and a walk that collects the
// delivered addresses.
class IterTest : public StoreTest {
protected:
    void Put(CMCellAddr a, double x) { ASSERT_EQ(CMPutNumber(a, &x), 0u); }
    static CMRefRecord Range(CMCellAddr first, CMCellAddr last)
    {
        CMRefRecord r;
        // The record is returned by value through the pointer that CMRefMakeRange gives back, so
        // no pointer to the local one leaves the function.
        return *CMRefMakeRange(&r, first, last);
    }
    // Advances the caller's own iterator until the step function returns 0, so a second call goes
    // on from there. The step is a parameter so that row and column walks can share it. The limit
    // of 100000 cells ends the walk if an iterator fails to stop.
    static std::vector<CMCellAddr> Walk(CMRangeIter* it, uint32_t (*step)(CMRangeIter*) = CMRangeIterNext)
    {
        std::vector<CMCellAddr> seen;
        while (step(it) && seen.size() < 100000) seen.push_back(it->current);
        return seen;
    }
};

// The row changes fastest, then the column, then the sheet. The 2 x 2 x 2 range gives eight cells,
// and a step after the last keeps returning 0.
TEST_F(IterTest, EveryCellDownColumnsThenAcrossSheets)
{
    CMRefRecord r = Range(A(1, 2, 0), A(2, 3, 1));
    CMRangeIter it;
    ASSERT_EQ(CMRangeIterInit(&r, 0, 0, &it), 1u);
    const std::vector<CMCellAddr> order = {A(1, 2, 0), A(1, 3, 0), A(2, 2, 0), A(2, 3, 0),
                                           A(1, 2, 1), A(1, 3, 1), A(2, 2, 1), A(2, 3, 1)};
    EXPECT_EQ(Walk(&it), order);
    EXPECT_EQ(it.done, 1u);
    EXPECT_EQ(CMRangeIterNext(&it), 0u);
}

TEST_F(IterTest, OneCellRangeDeliversOnce)
{
    CMRefRecord r = Range(A(4, 7, 2), A(4, 7, 2));
    CMRangeIter it;
    ASSERT_EQ(CMRangeIterInit(&r, 0, 0, &it), 1u);
    EXPECT_EQ(Walk(&it), std::vector<CMCellAddr>{A(4, 7, 2)});
}

// Six of the eight stored cells are delivered. The one at row 65535 and the one at row 40001 lie
// in the range's columns and sheets but below its last row, so the row limit must hold in each
// column, also where a used block reaches past it.
TEST_F(IterTest, SkippingBlanksVisitsUsedCellsAcrossBlocksColumnsAndSheets)
{
    const std::vector<CMCellAddr> used = {A(0, 0, 0), A(0, 5, 0),     A(0, 1000, 0), A(0, 40000, 0),
                                          A(7, 3, 0), A(2, 65535, 2), A(3, 9, 3)};
    for (CMCellAddr a : used) Put(a, 1.0);
    Put(A(0, 40001, 0), 9.0);  // past the range's last row
    CMRefRecord r = Range(A(0, 0, 0), A(7, 40000, 3));
    CMRangeIter it;
    ASSERT_EQ(CMRangeIterInit(&r, kCMIterSkipBlanks, 1, &it), 1u);
    std::vector<CMCellAddr> seen;
    while (CMRangeIterNext(&it)) {
        seen.push_back(it.current);
        EXPECT_EQ(it.type, kCMKindNumber);
        EXPECT_EQ(it.view.kind, kCMViewNumber);
        // This call takes no iterator, so it is asked right after the step it concerns.
        EXPECT_NE(CMRangeIterCellRecord(), nullptr);
    }
    EXPECT_EQ(seen, (std::vector<CMCellAddr>{A(0, 0, 0), A(0, 5, 0), A(0, 1000, 0), A(0, 40000, 0),
                                             A(7, 3, 0), A(3, 9, 3)}));
}

TEST_F(IterTest, SkippingOverNothingAndOverAnOnlyLastCell)
{
    CMRefRecord r = Range(A(0, 0, 0), A(3, 9, 1));
    CMRangeIter it;
    ASSERT_EQ(CMRangeIterInit(&r, kCMIterSkipBlanks, 0, &it), 1u);
    EXPECT_EQ(CMRangeIterNext(&it), 0u);

    // The only used cell is the range's last one: the search must test that cell before it reports
    // the end.
    Put(A(3, 9, 1), 2.0);
    ASSERT_EQ(CMRangeIterInit(&r, kCMIterSkipBlanks, 0, &it), 1u);
    ASSERT_EQ(CMRangeIterNext(&it), 1u);
    EXPECT_EQ(it.current, A(3, 9, 1));
    EXPECT_EQ(CMRangeIterNext(&it), 0u);
}

// With pushing on and skipping off, the view is filled in at each step, so an empty cell has to
// reset it to absent instead of keeping the cell before it.
TEST_F(IterTest, PushingWithoutSkippingDescribesEmptyCells)
{
    Put(A(0, 1, 0), 3.5);
    ASSERT_EQ(CMPutLabel(A(0, 2, 0), "abc", '\''), 0u);
    CMRefRecord r = Range(A(0, 0, 0), A(0, 2, 0));
    CMRangeIter it;
    ASSERT_EQ(CMRangeIterInit(&r, 0, 1, &it), 1u);
    const CMCellViewKind kinds[] = {kCMViewAbsent, kCMViewNumber, kCMViewLabel};
    for (CMCellViewKind k : kinds) {
        ASSERT_EQ(CMRangeIterNext(&it), 1u);
        EXPECT_EQ(it.view.kind, k);
    }
    EXPECT_STREQ(it.view.text, "abc");
}

TEST_F(IterTest, ResumesFromASavedPosition)
{
    // Rows 0, 7 and so on up to 294 give 43 cells.
    for (uint32_t row = 0; row < 300; row += 7) Put(A(1, row, 0), row);
    CMRefRecord r = Range(A(0, 0, 0), A(2, 299, 1));
    CMRangeIter it;
    ASSERT_EQ(CMRangeIterInit(&r, kCMIterSkipBlanks, 0, &it), 1u);
    const std::vector<CMCellAddr> whole = Walk(&it);
    ASSERT_EQ(CMRangeIterInit(&r, kCMIterSkipBlanks, 0, &it), 1u);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(CMRangeIterNext(&it), 1u);
    // A plain copy is enough to save the position, since the struct carries all that the walk
    // needs. After 10 steps the copy must deliver the other 33 cells in the same order.
    CMRangeIter saved = it;
    const std::vector<CMCellAddr> rest = Walk(&saved);
    ASSERT_EQ(rest.size() + 10, whole.size());
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), whole.begin() + 10));
}

TEST_F(IterTest, RowAndColumnSteps)
{
    CMRefRecord r = Range(A(0, 0, 0), A(2, 1, 0));
    CMRangeIter it;
    ASSERT_EQ(CMRangeIterInit(&r, 0, 0, &it), 1u);
    // The in-row step returns 0 at the last column and does not go on to the next row by itself.
    EXPECT_EQ(Walk(&it, CMRangeIterNextInRow), (std::vector<CMCellAddr>{A(0, 0, 0), A(1, 0, 0), A(2, 0, 0)}));
    // The column has run to the end of the row, so it is set back before the row step; the next
    // row then starts at column 0.
    CMRangeIterRewindCol(&it);
    ASSERT_EQ(CMRangeIterStepRow(&it), 1u);
    EXPECT_EQ(Walk(&it, CMRangeIterNextInRow), (std::vector<CMCellAddr>{A(0, 1, 0), A(1, 1, 0), A(2, 1, 0)}));
    // Row 1 is the range's last, so the step fails and marks the iterator done.
    EXPECT_EQ(CMRangeIterStepRow(&it), 0u);
    EXPECT_EQ(it.done, 1u);

    ASSERT_EQ(CMRangeIterInit(&r, 0, 0, &it), 1u);
    EXPECT_EQ(Walk(&it, CMRangeIterNextInCol), (std::vector<CMCellAddr>{A(0, 0, 0), A(0, 1, 0)}));
    // Two column steps lead to columns 1 and 2, and the third finds none.
    ASSERT_EQ(CMRangeIterStepCol(&it), 1u);
    ASSERT_EQ(CMRangeIterStepCol(&it), 1u);
    EXPECT_EQ(CMRangeIterStepCol(&it), 0u);
    EXPECT_EQ(it.done, 1u);
    // Rewinding also clears done, so a finished iterator can be used again.
    CMRangeIterRewindCol(&it);
    EXPECT_EQ(it.done, 0u);
    EXPECT_EQ(it.next, A(0, 0, 0));
    EXPECT_EQ(CMRangeIterStepSheet(&it), 0u);
}

// Skipping applies to row steps too: columns 0 and 1 are passed, and the blank column 3 ends the
// row without being delivered.
TEST_F(IterTest, SkippingInARowPassesBlanks)
{
    Put(A(2, 4, 0), 1.0);
    CMRefRecord r = Range(A(0, 4, 0), A(3, 4, 0));
    CMRangeIter it;
    ASSERT_EQ(CMRangeIterInit(&r, kCMIterSkipBlanks, 0, &it), 1u);
    EXPECT_EQ(Walk(&it, CMRangeIterNextInRow), std::vector<CMCellAddr>{A(2, 4, 0)});
}

TEST_F(IterTest, StripsAndUnresolvableReferences)
{
    CMRangeIter it;
    CMRefRecord at255 = Range(A(255, 10, 1), A(255, 10, 1));
    // A strip runs from the range's first row down to row 65535, as many columns wide as asked.
    // From column 255 a width of 1 fits, while 2 would need column 256 and is refused.
    ASSERT_EQ(CMRangeIterInitStrip(&at255, 1, &it), 1u);
    EXPECT_EQ(it.first, A(255, 10, 1));
    EXPECT_EQ(it.last, A(255, 65535, 1));
    EXPECT_EQ(CMRangeIterInitStrip(&at255, 2, &it), 0u);

    CMRefRecord deleted{kCMRefDeleted, 0, 0, 0, 0};
    EXPECT_EQ(CMRangeIterInit(&deleted, 0, 0, &it), 0u);
    EXPECT_EQ(CMRangeIterLastError(), uint32_t(kCMRefErrUnusable));
    // The walk does not pass on the reason why the iterator could not start: it returns the
    // iterator-done code, and only CMRangeIterLastError tells of the unusable reference.
    EXPECT_EQ(CMRangeForEachCell(
                  &deleted, 0, 0, [](CMCellAddr, void*, void*) { return 0u; }, nullptr),
              uint32_t(kCMRefErrIterDone));
}

TEST_F(IterTest, ForEachCellStopsAtTheFirstAnswer)
{
    for (uint32_t row = 0; row < 5; ++row) Put(A(0, row, 0), row);
    CMRefRecord r = Range(A(0, 0, 0), A(0, 4, 0));
    uint32_t calls = 0;
    auto third = [](CMCellAddr a, void* record, void* user) -> uint32_t {
        ++*static_cast<uint32_t*>(user);
        // Any answer other than 0 ends the walk and becomes its result. Rows 0, 1 and 2 are
        // visited, hence three calls, and rows 3 and 4 are not.
        return record && CMAddrRow(a) == 2 ? 77u : 0u;
    };
    EXPECT_EQ(CMRangeForEachCell(&r, kCMIterSkipBlanks, 0, third, &calls), 77u);
    EXPECT_EQ(calls, 3u);
}

}  // namespace
