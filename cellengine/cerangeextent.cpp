// Extent questions of range objects and tests on extents and reference records.
#include "cellengine/cerangeextent.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmvisit.h"

#include <algorithm>
#include <utility>

namespace {

// Both ends count as inside. A span given backwards, first greater than last, holds nothing, so
// callers pass ordered spans.
bool Within(uint32_t x, uint32_t first, uint32_t last) { return x >= first && x <= last; }
// Two spans meet: an end of one lies inside the other, or one spans the other.
bool Meet(uint32_t a1, uint32_t a2, uint32_t b1, uint32_t b2)
{
    // The last two tests catch a span that encloses the other: for 2..9 against 4..5 neither 2 nor
    // 9 lies in 4..5, but 4 lies in 2..9. Spans that share just an end, such as 2..4 and 4..6,
    // meet.
    return Within(a1, b1, b2) || Within(a2, b1, b2) || Within(b1, a1, a2) || Within(b2, a1, a2);
}
bool CornerIn(const uint16_t* corner, const uint16_t box[6])
{
    return Within(corner[0], box[0], box[3]) && Within(corner[1], box[1], box[4]) &&
           Within(corner[2], box[2], box[5]);
}

void Normalised(RGcRange* range, uint16_t e[6]) { range->Extent(e, kRGFlagNormalised); }
// How many columns (0), rows (1) or sheets (2) the extent spans.
uint32_t Span(RGcRange* range, int axis)
{
    uint16_t e[6];
    Normalised(range, e);
    // Both ends belong to the extent, so 3..5 gives 3. The sum is made in int, so 0..65535 gives
    // 65536 and does not wrap to 0.
    return uint32_t(e[axis + 3] - e[axis] + 1);
}
// One word of the extent as its corners were given: first column, row, sheet, last column, ...
uint16_t GivenWord(RGcRange* range, int word)
{
    uint16_t e[6];
    // The corners are not sorted here: a first word can exceed its last, so their difference is no
    // count.
    range->Extent(e, kRGFlagAsGiven);
    return e[word];
}

}  // namespace

uint32_t CERangeColCount(RGcRange* range) { return Span(range, 0); }

uint32_t CERangeRowCount(RGcRange* range) { return Span(range, 1); }

uint32_t CERangeSheetCount(RGcRange* range) { return Span(range, 2); }

uint16_t CERangeFirstColumn(RGcRange* range) { return GivenWord(range, 0); }

uint16_t CERangeLastColumn(RGcRange* range) { return GivenWord(range, 3); }

uint16_t CERangeFirstRow(RGcRange* range) { return GivenWord(range, 1); }

uint16_t CERangeLastRow(RGcRange* range) { return GivenWord(range, 4); }

uint32_t CERangeRowsInside(RGcRange* range, uint32_t a, uint32_t b)
{
    uint16_t e[6];
    Normalised(range, e);
    // Each row is tested on its own, so a and b may come in either order.
    return Within(a, e[1], e[4]) && Within(b, e[1], e[4]) ? 1 : 0;
}

uint32_t CERangeColumnsInside(RGcRange* range, uint32_t a, uint32_t b)
{
    uint16_t e[6];
    Normalised(range, e);
    return Within(a, e[0], e[3]) && Within(b, e[0], e[3]) ? 1 : 0;
}

uint32_t CERangeEquals(RGcRange* range, const uint16_t extent[6])
{
    range->RefreshExtent();
    for (int i = 0; i < 6; ++i)
        if (range->extent[i] != extent[i]) return 0;
    return 1;
}

uint32_t CERangeContains(const CMRefRecord* a, const CMRefRecord* b)
{
    // The corners are compared as they stand, so both records need first no greater than last on
    // each axis. Kind and file number are not compared.
    bool rows = CMAddrRow(b->first) >= CMAddrRow(a->first) && CMAddrRow(b->last) <= CMAddrRow(a->last);
    bool columns =
        CMAddrColumn(b->first) >= CMAddrColumn(a->first) && CMAddrColumn(b->last) <= CMAddrColumn(a->last);
    bool sheets =
        CMAddrSheet(b->first) >= CMAddrSheet(a->first) && CMAddrSheet(b->last) <= CMAddrSheet(a->last);
    return rows && columns && sheets ? 1 : 0;
}

uint32_t CERangeOverlaps(RGcRange* range, const uint32_t box[6])
{
    uint16_t e[6];
    Normalised(range, e);
    // The box pairs its words by axis, sheets first, while the extent keeps each axis three words
    // apart.
    return Meet(e[2], e[5], box[0], box[1]) && Meet(e[0], e[3], box[2], box[3]) &&
                   Meet(e[1], e[4], box[4], box[5])
               ? 1
               : 0;
}

uint32_t CEExtentOverlaps(const uint16_t a[6], const uint16_t b[6])
{
    for (int axis = 0; axis < 3; ++axis)
        if (!Meet(a[axis], a[axis + 3], b[axis], b[axis + 3])) return 0;
    return 1;
}

uint32_t CEExtentCornersInside(const uint16_t a[6], const uint16_t b[6])
{
    // Only the first and last corners of a are tested: columns 0..9 around a b of 3..4 give 0
    // although the two overlap.
    return CornerIn(a, b) || CornerIn(a + 3, b) ? 1 : 0;
}

uint32_t CEExtentBothCornersInside(const uint16_t a[6], const uint16_t b[6])
{
    return CornerIn(a, b) && CornerIn(a + 3, b) ? 1 : 0;
}

void CEExtentNormalise(uint16_t extent[6])
{
    // Each axis is swapped alone, so {5,1,0,2,8,0} becomes {2,1,0,5,8,0}.
    for (int axis = 0; axis < 3; ++axis)
        if (extent[axis + 3] < extent[axis]) std::swap(extent[axis], extent[axis + 3]);
}

uint32_t RGRangeForEachCell(RGcRange* range, CERangeVisitor* visitor, uint32_t option)
{
    CMRefRecord r;
    if (uint32_t rc = range->holder.Resolve(&r, 0)) return rc;
    struct Walk {
        CERangeVisitor* visitor;
        // Without a file or a first sheet the base is 0, and cells then carry their global sheet
        // number.
        uint32_t firstSheet;
    } walk{visitor, r.fileId >= 0 ? uint32_t(std::max(CMFileFirstSheet(uint32_t(r.fileId)), 0)) : 0};
    range->visitor = visitor;
    uint32_t rc = CMRangeVisit(
        &r,
        [](CMCellAddr a, void*, uint8_t, void* user) {
            auto* w = static_cast<Walk*>(user);
            // With a file that starts at global sheet 5, a cell on sheet 7 is given sheet 2, while
            // its address keeps 7.
            const CERangeCell cell{uint16_t(CMAddrColumn(a)), uint16_t(CMAddrSheet(a) - w->firstSheet), a};
            return w->visitor->VisitCell(cell);
        },
        &walk, option);
    range->visitor = nullptr;
    return rc;
}
