// The generic quicksort and the data sort: keys ascending and descending, several keys, two-byte
// labels, formulas moving with their rows, undo of long cycles, refusals and allocation failures.
#include "core/cellmgr/cmsort.h"
#include "core/cellmgr/cmworksheet.h"
#include "core/cellmgr/tests/store_cells.h"
#include "core/string/cmstring.h"
#include "testsupport/store/formula_fixture.h"
#include "testsupport/store/sort_fixture.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace {

// An order of values of the store's own in place of the one the formula engine lends the sort:
// kinds blank < text < NA < number < ERR, texts by the ranks the sort gave them (else by the
// collation), numbers by value.
int32_t TestOrder(const CMCellView* top, const CMCellView* second, uint32_t, uint32_t, uint32_t)
{
    auto rank = [](const CMCellView& v) {
        switch (v.kind) {
        case kCMViewLabel:
        case kCMViewString:
            return 1;
        case kCMViewNA:
            return 2;
        case kCMViewNumber:
            return 3;
        case kCMViewErr:
            return 4;
        default:
            return 0;
        }
    };
    int t = rank(*top), s = rank(*second);
    if (t != s) return t > s ? 1 : -1;
    if (t == 1 && top->word && second->word) return top->word < second->word ? -1 : top->word > second->word;
    if (t == 1) return CMStrCompare(top->text ? top->text : "", second->text ? second->text : "", 1);
    if (t == 3) return top->number < second->number ? -1 : top->number > second->number;
    return 0;
}

class SortTest : public DataSortTest<FormulaTest> {
protected:
    CMSortValueCompare Order() const override { return TestOrder; }
};

struct Sorted {
    explicit Sorted(std::vector<int> v) : values(std::move(v)) {}
    std::vector<int> values;
    uint32_t swaps = 0;
    uint32_t stopAt = 0;  // the swap that answers 9 (0: none)
    std::vector<std::pair<uint32_t, uint32_t>> compares;
};

int32_t CompareInts(uint32_t i, uint32_t j, void* user)
{
    auto* s = static_cast<Sorted*>(user);
    s->compares.emplace_back(i, j);
    return s->values[i] < s->values[j] ? -1 : s->values[i] > s->values[j] ? 1 : 0;
}

uint32_t SwapInts(uint32_t i, uint32_t j, void* user)
{
    auto* s = static_cast<Sorted*>(user);
    if (++s->swaps == s->stopAt) return 9;
    std::swap(s->values[i], s->values[j]);
    return 0;
}

TEST(QuickSortTest, SortsEveryShapeOfInput)
{
    std::mt19937 random(7);
    for (uint32_t n : {0u, 1u, 2u, 3u, 9u, 10u, 11u, 17u, 100u, 1000u, 5000u}) {
        std::vector<std::vector<int>> inputs(5, std::vector<int>(n));
        for (uint32_t i = 0; i < n; ++i) {
            inputs[0][i] = int(random() % 1000);
            inputs[1][i] = int(i);
            inputs[2][i] = int(n - i);
            inputs[3][i] = 4;
            inputs[4][i] = int(random() % 3);
        }
        for (const auto& input : inputs) {
            Sorted s(input);
            EXPECT_EQ(CMQuickSort(n, CompareInts, SwapInts, &s), 0u);
            std::vector<int> expected = input;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(s.values, expected) << "n " << n;
        }
    }
}

TEST(QuickSortTest, NineOrFewerAreSortedByTheInsertionPassAlone)
{
    Sorted s({5, 3, 9, 1, 7, 2, 8, 6, 4});
    ASSERT_EQ(CMQuickSort(9, CompareInts, SwapInts, &s), 0u);
    EXPECT_EQ(s.values, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (auto [i, j] : s.compares) EXPECT_TRUE(i == j + 1 || j == i + 1) << i << " " << j;
}

TEST(QuickSortTest, ASwapAnswerStopsTheSort)
{
    Sorted s({3, 2, 1, 0, 9, 8, 7, 6, 5, 4, 11, 10});
    s.stopAt = 3;
    EXPECT_EQ(CMQuickSort(12, CompareInts, SwapInts, &s), 9u);
    EXPECT_EQ(s.swaps, 3u);
}

TEST_F(SortTest, OneKeyAscendingAndDescending)
{
    const double values[] = {4, 1, 3, 5, 2};
    for (uint32_t r = 0; r < 5; ++r) {
        PutNumber(A(0, r), values[r]);
        PutNumber(A(1, r), values[r] * 10);  // carried with its row
    }
    ASSERT_EQ(Sort(A(0, 0), A(1, 4), {0, 0}), 0u);
    EXPECT_EQ(Column(0, 0, 4), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Column(1, 0, 4), (std::vector<std::string>{"10", "20", "30", "40", "50"}));
    ASSERT_EQ(Sort(A(0, 0), A(1, 4), {1, kCMSortDescending}), 0u);
    EXPECT_EQ(Column(0, 0, 4), (std::vector<std::string>{"5", "4", "3", "2", "1"}));
}

TEST_F(SortTest, SeveralKeysBreakTiesInTheirOrder)
{
    // Column 0 groups, column 1 ranks within a group (descending), column 2 the row it came from.
    const char* groups[] = {"b", "a", "b", "a", "b", "a"};
    const double ranks[] = {1, 1, 3, 2, 2, 3};
    for (uint32_t r = 0; r < 6; ++r) {
        PutLabel(A(0, r), groups[r]);
        PutNumber(A(1, r), ranks[r]);
        PutNumber(A(2, r), r);
    }
    ASSERT_EQ(Sort(A(0, 0), A(2, 5), {0, 0, 1, kCMSortDescending}), 0u);
    EXPECT_EQ(Column(0, 0, 5), (std::vector<std::string>{"a", "a", "a", "b", "b", "b"}));
    EXPECT_EQ(Column(1, 0, 5), (std::vector<std::string>{"3", "2", "1", "3", "2", "1"}));
    EXPECT_EQ(Column(2, 0, 5), (std::vector<std::string>{"5", "3", "1", "2", "4", "0"}));
}

TEST_F(SortTest, TwoByteLabelsSortByTheCollationAndMoveWhole)
{
    // Two-byte characters of the core's code page beside one-byte letters.
    const std::vector<std::string> labels = {"\x05\x42z", "b", "\x05\x41",
                                             "a\x05\x41", "B", "\x05\x41\x05\x41"};
    for (uint32_t r = 0; r < labels.size(); ++r) PutLabel(A(0, r), labels[r].c_str());
    ASSERT_EQ(Sort(A(0, 0), A(0, uint32_t(labels.size() - 1)), {0, 0}), 0u);
    std::vector<std::string> sorted = Column(0, 0, uint32_t(labels.size() - 1));
    std::vector<std::string> expected = labels;
    std::stable_sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return CMStrCompare(a.c_str(), b.c_str(), 1) < 0;
    });
    EXPECT_EQ(sorted, expected);
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE(CMStrCompare(sorted[i - 1].c_str(), sorted[i].c_str(), 1), 0) << i;
}

TEST_F(SortTest, FormulasMoveWithTheirRows)
{
    PutNumber(A(0, 0), 2);
    PutNumber(A(0, 1), 1);
    Put(A(1, 0), Formula({Num(20)}));
    Put(A(1, 1), Formula({Num(10)}));
    Put(A(3, 0), Formula({Cell(A(1, 0))}));  // reads the cell, outside the range
    RunRecalc();
    ASSERT_EQ(Sort(A(0, 0), A(1, 1), {0, 0}), 0u);
    EXPECT_EQ(CMCellFormula(A(1, 0))->address, A(1, 0));
    EXPECT_EQ(CMCellFormula(A(1, 1))->address, A(1, 1));
    RunRecalc();
    EXPECT_EQ(Value(A(1, 0)), 10);
    EXPECT_EQ(Value(A(1, 1)), 20);
    EXPECT_EQ(Value(A(3, 0)), 10) << "a reader of the range is recalculated";
}

// A formula reading its own row's cell (row relative) reads its new row's cell after the sort.
TEST_F(SortTest, RelativeRowsOfFormulasMoveWithThem)
{
    const double keys[] = {3, 1, 2};
    for (uint32_t r = 0; r < 3; ++r) {
        PutNumber(A(0, r), keys[r]);
        Code relative = {1, 0x02, 0, 0, 0, 0};  // the cell A(0, r), its row relative
        FMPut32(&relative[2], A(0, r));
        Put(A(1, r), Formula({relative, Num(10), Op(17)}));
    }
    RunRecalc();
    ASSERT_EQ(Sort(A(0, 0), A(1, 2), {0, 0}), 0u);
    RunRecalc();
    for (uint32_t r = 0; r < 3; ++r) EXPECT_EQ(Value(A(1, r)), (r + 1) * 10.0) << r;
}

// The worksheet's row display data follows the rows: replaying what it was told on a list of
// rows gives the rows' new order.
std::vector<uint32_t> gShown, gAside;
const CMWorksheetHooks kDisplay = [] {
    CMWorksheetHooks h{};
    h.sortBegin = [](uint16_t, const CMDisplayBlock&, uintptr_t* handle, uint32_t* sheet, uint32_t* column) {
        *handle = 1, *sheet = 0, *column = 0;
        return 0u;
    };
    h.saveRow = [](uintptr_t, uint32_t, uint32_t, uint32_t, uint32_t row) {
        gAside.push_back(gShown[row]);
        return 0u;
    };
    h.moveRow = [](uintptr_t, uint32_t, uint32_t, uint32_t, uint32_t from, uint32_t to) {
        gShown[to] = gShown[from];
        return 0u;
    };
    h.restoreRow = [](uintptr_t, uint32_t, uint32_t, uint32_t, uint32_t row) {
        gShown[row] = gAside.back();
        gAside.pop_back();
        return 0u;
    };
    return h;
}();

TEST_F(SortTest, TheRowsDisplayDataFollowsTheRows)
{
    std::vector<uint32_t> keys(60);
    for (uint32_t r = 0; r < 60; ++r) keys[r] = (r * 37) % 60;
    for (uint32_t r = 0; r < 60; ++r) PutNumber(A(0, r), keys[r]);
    gShown.resize(60);
    std::iota(gShown.begin(), gShown.end(), 0u);
    gAside.clear();
    CMWorksheetSetHooks(&kDisplay);
    ASSERT_EQ(Sort(A(0, 0), A(0, 59), {0, 0}), 0u);
    CMWorksheetSetHooks(nullptr);
    for (uint32_t r = 0; r < 60; ++r) EXPECT_EQ(keys[gShown[r]], r) << r;
    EXPECT_TRUE(gAside.empty());
}

// 25 rows in one cycle (row r takes row r + 1's cells, the last row row 0's) and a second range
// of shuffled rows: undo brings every cell back where it was.
TEST_F(SortTest, UndoRestoresTheOrderOfLongCycles)
{
    CMSetUndoEnabled(1);
    auto code = [](uint32_t r) {
        const CMFormulaRecord* f = CMCellFormula(A(1, r));
        return f ? std::vector<uint8_t>(CMFormulaCode(f), CMFormulaCode(f) + CMFormulaLength(f))
                 : std::vector<uint8_t>{};
    };
    std::vector<std::vector<uint8_t>> codes;
    for (uint32_t r = 0; r < 25; ++r) {
        PutNumber(A(0, r), (r + 24) % 25);
        Code relative = {1, 0x02, 0, 0, 0, 0};
        FMPut32(&relative[2], A(0, r));
        Put(A(1, r), Formula({relative}));
        codes.push_back(code(r));
    }
    std::vector<uint32_t> shuffled(300);
    std::iota(shuffled.begin(), shuffled.end(), 0u);
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
    for (uint32_t r = 0; r < 300; ++r) {
        PutNumber(A(4, r), shuffled[r]);
        PutLabel(A(5, r), ("row " + std::to_string(r)).c_str());
    }
    const std::vector<std::string> before = Cells();
    Begin();
    ASSERT_EQ(Sort(A(0, 0), A(1, 24), {0, 0}), 0u);
    ASSERT_EQ(Sort(A(4, 0), A(5, 299), {4, 0}), 0u);
    TKUndoEndStep();
    std::vector<std::string> sorted = Column(0, 0, 24);
    for (uint32_t r = 0; r < 25; ++r) EXPECT_EQ(sorted[r], std::to_string(r));
    EXPECT_EQ(Column(5, 0, 0)[0],
              "row " + std::to_string(std::find(shuffled.begin(), shuffled.end(), 0u) - shuffled.begin()));
    TKUndoPerform(nullptr);
    EXPECT_EQ(Cells(), before);
    for (uint32_t r = 0; r < 25; ++r) EXPECT_EQ(code(r), codes[r]) << "the formula of row " << r;
}

TEST_F(SortTest, RefusalsChangeNothing)
{
    PutNumber(A(0, 0), 2);
    PutNumber(A(0, 1), 1);
    const std::vector<std::string> before = Cells();
    CMRefRecord cell;
    CMRefMakeRange(&cell, A(0, 0), A(0, 1));
    cell.kind = kCMRefCell;
    const uint8_t keys[] = {0, 0};
    const uint8_t* table = keys;
    EXPECT_EQ(CMDataSort(&cell, &table, 1), kCMSortErrNotTarget);
    CMSortSetCompare(nullptr);
    EXPECT_EQ(Sort(A(0, 0), A(0, 1), {0, 0}), kCMRefErrUnusable);
    EXPECT_EQ(Cells(), before);
}

// Every allocation of a journalled sort failed in turn: the sort fails with out of memory and
// the rows are as they were, or it succeeds.
TEST_F(SortTest, AnAllocationFailureLeavesTheRowsAsTheyWere)
{
    CMSetUndoEnabled(1);
    for (uint32_t r = 0; r < 40; ++r) PutNumber(A(0, r), (r * 7) % 40);
    const std::vector<std::string> before = Cells();
    for (uint32_t nth = 1; nth < 400; ++nth) {
        Begin();
        SvcFailAllocation(nth, true);
        uint32_t rc = Sort(A(0, 0), A(1, 39), {0, 0});
        SvcFailAllocation(0);
        TKUndoEndStep();
        if (rc == 0) {
            std::vector<std::string> sorted = Column(0, 0, 39);
            for (uint32_t r = 0; r < 40; ++r) ASSERT_EQ(sorted[r], std::to_string(r)) << nth;
            TKUndoPerform(nullptr);
            ASSERT_EQ(Cells(), before);
            break;
        }
        ASSERT_EQ(rc, kCMErrOutOfMemory) << nth;
        ASSERT_EQ(Cells(), before) << "allocation " << nth;
    }
}

}  // namespace
