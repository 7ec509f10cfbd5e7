// The exported accessors of a worksheet range's corners, its owner worksheet, shape word and
// containment.
#include "sheet/range/shrangeextent.h"

#include "framework/kernel/tkundo.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"

#include <algorithm>

namespace {

// Kinds of the holder's extent: normalised, or as the corners were given.
constexpr uint32_t kKindNormalised = kRGFlagNormalised;
constexpr uint32_t kKindAsStored = kRGFlagNormalised | kRGFlagAsGiven;

// Writes all six words on each path. A range marked unresolved is answered from its cached extent
// together with the error code, without asking its holder, so the code and not the words tells
// success.
uint32_t ReadExtent(TDcRange* range, uint16_t out[6], uint32_t kind)
{
    if (range->state & kRGUnresolved) {
        std::copy(range->extent, range->extent + 6, out);
        return kSHErrUnresolvable;
    }
    uint16_t words[6];
    uint32_t status = range->holder.GetExtent(words, kind);
    if (status != 0) std::fill(words, words + 6, kSHInvalidWord);
    std::copy(words, words + 6, out);
    return status;
}

// Refreshes the whole cached extent of the range and then picks one word. The status is dropped,
// so a failed lookup shows only as 0xFFFF, and a call with the as-stored kind leaves the corners
// as given in the cache.
uint16_t Word(TDcRange* range, int index, uint32_t kind)
{
    ReadExtent(range, range->extent, kind);
    return range->extent[index];
}

}  // namespace

uint32_t SHGetRangeExtent(TDcRange* range, uint16_t out[6])
{
    return ReadExtent(range, out, kKindNormalised);
}
uint32_t SHGetRangeExtentEx(TDcRange* range, uint16_t out[6])
{
    return ReadExtent(range, out, kKindAsStored);
}

uint16_t SHRangeStartCol(TDcRange* range) { return Word(range, 0, kKindNormalised); }
uint16_t SHRangeStartRow(TDcRange* range) { return Word(range, 1, kKindNormalised); }
uint16_t SHRangeStartSheet(TDcRange* range) { return Word(range, 2, kKindNormalised); }
uint16_t SHRangeEndCol(TDcRange* range) { return Word(range, 3, kKindNormalised); }
uint16_t SHRangeEndRow(TDcRange* range) { return Word(range, 4, kKindNormalised); }
uint16_t SHRangeEndSheet(TDcRange* range) { return Word(range, 5, kKindNormalised); }
uint16_t SHRangeStartSheetEx(TDcRange* range) { return Word(range, 2, kKindAsStored); }

SHcMVDS* SHRangeOwnerSheet(TDcRange* range)
{
    // Once a worksheet is held it is the answer, and the reference is not resolved again.
    if (auto* held = static_cast<TKcObject*>(range->ownerCell.object))
        return TKCastTo<SHcMVDS>(held, kSHcMVDSId);
    if (!CERefHolderIsResolvable(&range->holder)) return nullptr;
    uint16_t e[6];
    if (SHGetRangeExtentEx(range, e) != 0) return nullptr;
    SHcMVDS* ws = SHWorksheetOfSheet(range->Record(), e[2]);
    if (!ws) return nullptr;
    // The undoable clear has to come before the assignment, while the pointer still has the state
    // that an undo should bring back.
    if (range->zone == kTKUndoMode && !TKUndoIsSuspended()) TKPtrClearUndoable(&range->ownerCell);
    TKPtrAssign(&range->ownerCell, ws);
    range->SetViewedSheet(ws);
    return ws;
}

uint16_t SHGetRangeState(TDcRange* range)
{
    // The owner is not looked up here: a range that holds no worksheet yet is measured against the
    // full sheet limits, so the whole-column and whole-row bits can depend on whether the owner
    // was found before.
    SHCellRange whole{0, 0, 0, kSHLastColumn, kSHLastRow, 0};
    if (auto* held = static_cast<TKcObject*>(range->ownerCell.object)) {
        auto* ws = TKCastTo<SHcMVDS>(held, kSHcMVDSId);
        if (ws && ws->hasOwnRange) whole = ws->ownRange;
    }
    uint16_t e[6];
    SHGetRangeExtent(range, e);
    if (e[0] == kSHInvalidWord) return kSHStateInvalid;
    uint16_t state = 0;
    // The bits combine. One whole column gives 0x02 + 0x400 = 0x402, since its rows differ; the
    // same single cell on two sheets gives 0x01 + 0x100 = 0x101, as the one-cell test leaves the
    // sheets out.
    if (e[1] == e[4] && e[0] == e[3]) state |= kSHStateOneCell;
    if (e[1] == whole.firstRow && e[4] == whole.lastRow) state |= kSHStateWholeColumns;
    if (e[0] == whole.firstColumn && e[3] == whole.lastColumn) state |= kSHStateWholeRows;
    if (e[2] != e[5]) state |= kSHStateSheets;
    if (e[0] != e[3]) state |= kSHStateColumns;
    if (e[1] != e[4]) state |= kSHStateRows;
    return state;
}

uint32_t SHRangeContains(TDcRange* range, uint16_t sheet, uint16_t column, uint16_t row)
{
    uint16_t e[6];
    SHGetRangeExtent(range, e);
    // Both ends count as inside. An extent of 0xFFFF words contains no cell of a real column,
    // because the first comparison already fails.
    return e[0] <= column && column <= e[3] && e[1] <= row && row <= e[4] && e[2] <= sheet && sheet <= e[5]
               ? 1
               : 0;
}
