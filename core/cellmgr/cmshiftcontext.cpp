// The shift context: corner statuses, the large-row marks a shift writes, and the used extent of
// sheets that bounds what a span shift moves.
#include "core/cellmgr/cmshift_internal.h"

#include <algorithm>

// Works out where a shift sends an address and how far sheets are used. CMShiftCorner judges an
// address against the context passed in, and the journalling and applying passes both call it, so
// they reach the same verdict. CMShiftCornerCheck puts the same question to the shared gCMShift.
CMShiftContext gCMShift;

CMShiftBlock CMShiftBlockOf(CMCellAddr first, CMCellAddr last)
{
    return {
        std::min(CMAddrColumn(first), CMAddrColumn(last)), std::min(CMAddrRow(first), CMAddrRow(last)),
        std::min(CMAddrSheet(first), CMAddrSheet(last)),   std::max(CMAddrColumn(first), CMAddrColumn(last)),
        std::max(CMAddrRow(first), CMAddrRow(last)),       std::max(CMAddrSheet(first), CMAddrSheet(last))};
}

CMDisplayBlock CMShiftDisplayBlock(const CMShiftBlock& b) { return {b.s1, b.c1, b.r1, b.s2, b.c2, b.r2}; }

CMCornerStatus CMShiftCorner(const CMShiftContext& c, CMCellAddr a, CMCellAddr* moved)
{
    // The source is tested first because it can overlap the destination: with source rows 5 to 9
    // and dr 2, row 8 lies in both and must move to 10, not count as overwritten.
    if (c.hasSource && c.source.Holds(a)) {
        if (!c.hasDest) return kCMCornerLost;
        // The sheet first, then the row, then the column; past the grid it is lost, never wrapped.
        int32_t s = int32_t(CMAddrSheet(a)) + c.ds, r = int32_t(CMAddrRow(a)) + c.dr;
        int32_t col = int32_t(CMAddrColumn(a)) + c.dc;
        // The sums are signed so that a negative shows here, before the casts; row 65535 with dr 1
        // is lost.
        if (s < 0 || s > 255 || r < 0 || r > 65535 || col < 0 || col > 255) return kCMCornerLost;
        *moved = CMAddrMake(uint32_t(col), uint32_t(r), uint32_t(s));
        return kCMCornerShifted;
    }
    if ((c.hasDest && c.dest.Holds(a)) || (c.hasGone && c.gone.Holds(a))) return kCMCornerOverwritten;
    return kCMCornerKept;
}

void CMShiftNoteRow(uint32_t sheet, uint32_t row)
{
    if (row < 8192) return;
    int32_t file = CMSheetFileIndex(sheet);
    if (file < 0) return;
    // Row 8192 sets bit 0, row 16384 bits 0 and 2; marks are only added here.
    CMStore().files[file].largeRowMarks |= row >= 16384 ? 5 : 1;
}

CMCellAddr CMShiftCornerCheck(CMCellAddr a, uint32_t* ok)
{
    CMCellAddr moved = a;
    switch (CMShiftCorner(gCMShift, a, &moved)) {
    case kCMCornerShifted:
        *ok = 1;
        return moved;
    case kCMCornerKept:
        *ok = 1;
        return a;
    // An insert leaves such a corner in place, so its address stays valid.
    case kCMCornerOverwritten:
        *ok = gCMShift.insert ? 1 : 0;
        return a;
    default:
        *ok = 0;
        return a;
    }
}

int32_t CMUsedExtentFile(uint32_t first, uint32_t last, int32_t* lastColumn, int32_t* lastRow)
{
    const CMStoreState& s = CMStore();
    int32_t lastSheet = -1;
    *lastColumn = *lastRow = -1;
    for (uint32_t sheet = first; sheet <= last && sheet < s.sheetsUsed; ++sheet) {
        int32_t c;
        int32_t r = CMColumnTableExtent(s.table[sheet].columns, &c);
        // Column and row maxima may come from different sheets: extents (3, 90) and (7, 10) give 7
        // and 90.
        if (c < 0) continue;
        lastSheet = int32_t(sheet);
        *lastColumn = std::max(*lastColumn, c);
        *lastRow = std::max(*lastRow, r);
    }
    return lastSheet;
}

CMCellAddr CMUsedExtent(uint32_t first, uint32_t last, uint32_t flag)
{
    int32_t column, row;
    int32_t sheet = CMUsedExtentFile(first, last, &column, &row);
    // If only sheet 3 of 2 to 5 holds cells, a set flag gives 3, a zero flag 5.
    uint32_t at = flag ? (sheet < 0 ? first : uint32_t(std::min(sheet, int32_t(last)))) : last;
    return CMAddrMake(uint32_t(std::max(column, 0)), uint32_t(std::max(row, 0)), at);
}
