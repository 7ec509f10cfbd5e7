// The used area of a range's file, read from the cell store's columns and rows.
#include "cellengine/ceusedarea.h"

#include "cellengine/cedoc.h"
#include "cellengine/cerange.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmshift.h"
#include "framework/kernel/tkerror.h"

#include <algorithm>

namespace {

// Answers where the used cells of a sheet, row, column or file end, or where the next one lies, by
// asking the cell store. CERangeUsedArea first turns the file's position into a global address,
// then searches global sheets and writes the answer back with the file's own sheet number. These
// limits serve both as search bounds and as the answers when nothing is found.
constexpr uint16_t kLastColumn = 255;
constexpr uint16_t kLastRow = 65535;

bool Used(CMCellAddr a) { return (CMCellTypeByte(a) & kCMKindMask) != 0; }

}  // namespace

// The position is checked before the kind is looked at, for the whole-file question too, and out
// is written only in the branches that return 0.
uint32_t CERangeUsedArea(RGcRange* range, uint16_t start, uint16_t a, uint16_t b, uint16_t kind,
                         uint16_t out[3])
{
    CEDocument* doc = range->Record();
    if (!doc) return kTKErrBadArgument;
    // Only the column is clamped: 300 becomes 255, while row and sheet go on unchanged to the
    // address check.
    const uint16_t triple[3] = {std::min(a, kLastColumn), start, b};
    CEFileCellAddr cell;
    CEAddrFromTriple(doc, triple, &cell);
    CMCellAddr at = 0;
    if (CEAddrToGlobal(cell, &at) != 0) return kTKErrBadArgument;
    const uint32_t global = CMAddrSheet(at);
    void* record = nullptr;
    switch (kind) {
    case kCEUsedSheet: {
        // The extents start at -1, so a sheet without used cells is told from one used at 0 until
        // the clamp below turns both into 0.
        int32_t column = -1, row = -1;
        CMUsedExtentFile(global, global, &column, &row);
        out[0] = uint16_t(std::max(column, 0));
        out[1] = uint16_t(std::max(row, 0));
        out[2] = b;
        return 0;
    }
    case kCEUsedRowEnd: {
        CMCellAddr cursor = CMAddrMake(kLastColumn, start, global);
        // The last column is tested by itself first, because the backward search looks only at
        // cells before the cursor.
        out[0] = Used(cursor) || CMPrevUsedInRow(&cursor, &record) ? uint16_t(CMAddrColumn(cursor)) : 0;
        out[1] = start;
        out[2] = b;
        return 0;
    }
    case kCEUsedBelow: {
        CMCellAddr cursor = CMAddrMake(triple[0], start + 1u, global);
        // From row 65535 there is no row below, so the search is skipped and the answer stays
        // 65535. The same value also comes back when row 65535 itself is the used cell found.
        const bool found = start < kLastRow && CMCursorNextUsed(&cursor, &record, 0) != 0;
        out[0] = triple[0];
        out[1] = found ? uint16_t(CMAddrRow(cursor)) : kLastRow;
        out[2] = b;
        return 0;
    }
    case kCEUsedRight: {
        CMCellAddr cursor = at;
        out[0] =
            CMNextUsedInRow(&cursor, kLastColumn, &record) ? uint16_t(CMAddrColumn(cursor)) : kLastColumn;
        out[1] = start;
        out[2] = b;
        return 0;
    }
    case kCEUsedFile: {
        const int32_t first = CMFileFirstSheet(uint32_t(doc->fileId));
        int32_t column = -1, row = -1;
        int32_t last = CMUsedExtentFile(uint32_t(first), uint32_t(CMFileLastSheet(uint32_t(doc->fileId))),
                                        &column, &row);
        out[0] = uint16_t(std::max(column, 0));
        out[1] = uint16_t(std::max(row, 0));
        // Global sheets become sheets of the file: first 4 and last 6 give 2. The maximum keeps
        // the result at 0 when the reported last sheet lies before the first.
        out[2] = uint16_t(std::max(last, first) - first);
        return 0;
    }
    default:
        return kTKErrBadArgument;
    }
}
