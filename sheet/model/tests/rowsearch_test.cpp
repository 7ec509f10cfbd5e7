// The row searches from a file-qualified address with their inclusive bounds, and the order in
// which the range-list command works on the ranges of a selection.
#include "sheet/model/shrangeorder.h"
#include "sheet/model/shrowsearch.h"
#include "sheet/model/tests/range_fixture.h"

#include <vector>

namespace {

class RowSearch : public RangeTest {};

TEST_F(RowSearch, RowSearchesFindTheNearestOccupiedCellWithinTheirBounds)
{
    Number(3, 2, 1);
    Number(7, 2, 2);
    Number(5, 4, 3);  // another row: column 5 holds cells, not on row 2
    struct Case {
        const char* name;
        bool forward;
        uint32_t start, limit;
        uint32_t kind, column;  // column after the call
    };
    // Row 2 holds cells at columns 3 and 7, so a forward search from 4 has to pass over column 5,
    // which is in use on row 4, and stop at 7. The limit is inclusive: 7 finds the cell, 6 does
    // not. A miss gives kind 0 and leaves the column where the search began. The backward rows
    // carry a limit of 0 that the loop does not pass on.
    const Case cases[] = {
        {"next from the start", true, 0, 255, kCMKindNumber, 3},
        {"next includes the start", true, 3, 255, kCMKindNumber, 3},
        {"next skips a column used on other rows", true, 4, 255, kCMKindNumber, 7},
        {"next with the cell at the limit", true, 4, 7, kCMKindNumber, 7},
        {"next with the limit before the cell", true, 4, 6, 0, 4},
        {"next with a limit below the start", true, 5, 2, 0, 5},
        {"next past the highest column in use", true, 8, 255, 0, 8},
        {"prev includes the start", false, 7, 0, kCMKindNumber, 7},
        {"prev from between", false, 6, 0, kCMKindNumber, 3},
        {"prev from past the highest column", false, 200, 0, kCMKindNumber, 7},
        {"prev before the first", false, 2, 0, 0, 2},
    };
    for (const Case& c : cases) {
        CEFileCellAddr a;
        CEAddrMakeInFile(doc_, 2, uint8_t(c.start), 0, &a);
        const CEFileCellAddr before = a;
        void* cell = nullptr;
        uint32_t kind = c.forward ? CMNextCellInRow(&a, c.limit, &cell) : CMPrevCellInRow(&a, &cell);
        EXPECT_EQ(kind & kCMKindMask, c.kind) << c.name;
        EXPECT_EQ(CMAddrColumn(a.address), c.column) << c.name;
        // A search may move the column alone; the low 24 bits of the address and the file id come
        // back as they went in, on a hit or a miss.
        EXPECT_EQ(a.address & 0xFFFFFF, before.address & 0xFFFFFF) << c.name;
        EXPECT_EQ(a.fileId, before.fileId) << c.name;
        EXPECT_EQ(cell != nullptr, c.kind != 0) << c.name;
    }
}

std::vector<uint32_t> gVisited;

void Visit(RGcRange* range, uint32_t code, uintptr_t, uintptr_t)
{
    // Codes below 2 record the first column of the range, higher codes its first row.
    uint16_t extent[6];
    range->Extent(extent, kRGFlagNormalised);
    gVisited.push_back(code < 2 ? extent[0] : extent[1]);
}

TEST_F(RowSearch, TheRangeListWorksFromTheLargestKeyDown)
{
    // The two keys order the ranges differently, so sorting by the wrong one shows: columns give
    // 9, 5, 2 and rows give 30, 20, 10.
    RGcRange* list[] = {Range({5, 30, 0, 6, 30, 0}), Range({2, 10, 0, 2, 12, 0}),
                        Range({9, 20, 0, 9, 20, 0})};
    gVisited.clear();
    SHRangeListApply(list, 3, 0, Visit, 0, 0);
    EXPECT_EQ(gVisited, (std::vector<uint32_t>{9, 5, 2}));
    gVisited.clear();
    SHRangeListApply(list, 3, 3, Visit, 0, 0);
    EXPECT_EQ(gVisited, (std::vector<uint32_t>{30, 20, 10}));
}

}  // namespace
