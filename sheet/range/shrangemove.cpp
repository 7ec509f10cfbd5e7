// The cell pointer's moves within a range (over shown cells, or over the cells that may be
// changed), the tests whether all rows or columns of a range are hidden, and the finder and
// grower of the block of data around a cell.
#include "sheet/range/shrangemove.h"

#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrange_internal.h"
#include "sheet/range/shrangeextent.h"

#include <algorithm>

namespace {

// The normalised extent by axis: index 0 columns, 1 rows, 2 sheets.
struct Bounds {
    uint16_t first[3], last[3];
};

bool BoundsOf(TDcRange* range, Bounds* b)
{
    uint16_t e[6];
    if (SHGetRangeExtent(range, e) != 0) return false;
    *b = {{e[0], e[1], e[2]}, {e[3], e[4], e[5]}};
    return true;
}

SHcMVDS* SheetOf(TDcRange* range, uint32_t sheet) { return SHWorksheetOfSheet(range->Record(), sheet); }

bool ColumnShown(SHcMVDS* ws, const uint16_t cell[3])
{
    return !SHLineHidden(ws->columnList, cell[2], cell[0]);
}
bool RowShown(SHcMVDS* ws, const uint16_t cell[3]) { return !SHLineHidden(ws->rowList, cell[2], cell[1]); }

bool CellShown(TDcRange* range, const uint16_t cell[3])
{
    SHcMVDS* ws = SheetOf(range, cell[2]);
    return ws && ColumnShown(ws, cell) && RowShown(ws, cell);
}

// Whether first..last lie in hidden runs on the sheet (both kinds of hidden count).
bool HiddenThrough(SHDimensionList* list, uint32_t sheet, uint32_t first, uint32_t last)
{
    for (uint32_t at = first; SHLineHidden(list, sheet, at);) {
        uint32_t next = 0;
        if (!list->RunEnd(sheet, at, kSHDimAnyHidden, &next) || next > last) return true;
        at = next;
    }
    return false;
}

uint32_t AllHidden(TDcRange* range, bool rows)
{
    Bounds b;
    if (!BoundsOf(range, &b)) return 0;
    const int axis = rows ? 1 : 0;
    for (uint32_t s = b.first[2]; s <= b.last[2]; ++s) {
        SHcMVDS* ws = SheetOf(range, s);
        if (!ws || !HiddenThrough(rows ? ws->rowList : ws->columnList, s, b.first[axis], b.last[axis]))
            return 0;
    }
    return 1;
}

// One step of the movement: rows or columns first, then the other, then the sheet.
uint8_t MoveOnce(TDcRange* range, uint16_t axis, uint16_t direction, uint16_t cell[3])
{
    const bool rowFirst = axis == kSHAxisRows;
    const uint16_t firstKind = rowFirst ? kSHStepRow : kSHStepColumn;
    const uint16_t secondKind = rowFirst ? kSHStepColumn : kSHStepRow;
    auto lineShown = [&](SHcMVDS* ws, uint16_t kind) {
        return kind == kSHStepRow ? RowShown(ws, cell) : ColumnShown(ws, cell);
    };
    uint8_t result = kSHMovedSheet;
    SHcMVDS* ws = SheetOf(range, cell[2]);
    if (ws && !ws->hidden) {
        // The first step runs along the line that crosses it: a down step in a shown column.
        if (lineShown(ws, secondKind) && SHStepInRange(range, firstKind, direction, cell))
            return kSHMovedFirst;
        result = rowFirst ? kSHMovedRowFailed : kSHMovedColumnFailed;
        if ((lineShown(ws, firstKind) || SHStepInRange(range, firstKind, direction, cell)) &&
            SHStepInRange(range, secondKind, direction, cell))
            return result;
        result = rowFirst ? kSHMovedColumnFailed : kSHMovedRowFailed;
    }
    if (!SHStepInRange(range, kSHStepSheet, direction, cell)) result = kSHMovedSheet;
    return result;
}

// The cells of one sheet of the range in the order of a movement: along the inner axis, then
// on to the next line of the outer axis; backward movements take the order from its far end.
struct Order {
    int inner, outer;  // axes
    uint32_t innerFirst, innerLast, outerFirst, outerLast;
    bool forward;

    int64_t Length() const { return int64_t(innerLast - innerFirst + 1); }
    int64_t Count() const { return Length() * int64_t(outerLast - outerFirst + 1); }
    int64_t PositionOf(const uint16_t cell[3]) const
    {
        int64_t i = forward ? cell[inner] - int64_t(innerFirst) : int64_t(innerLast) - cell[inner];
        int64_t o = forward ? cell[outer] - int64_t(outerFirst) : int64_t(outerLast) - cell[outer];
        return o * Length() + i;
    }
    void Place(int64_t p, uint16_t cell[3]) const
    {
        int64_t i = p % Length(), o = p / Length();
        cell[inner] = uint16_t(forward ? innerFirst + i : innerLast - i);
        cell[outer] = uint16_t(forward ? outerFirst + o : outerLast - o);
    }
};

// A cell that may be changed: the display database's search for an unprotected cell over it.
bool Eligible(SHcCADB* cadb, uint32_t sheet, uint32_t column, uint32_t row)
{
    uint16_t found[3];
    return cadb->FindUnprotected(
        SHBlock(int32_t(sheet), int32_t(column), int32_t(row), int32_t(sheet), int32_t(column), int32_t(row)),
        found);
}

// The first eligible cell of the sheet at positions from..to of the order, line by line: a line
// without one is passed over in one search.
bool SearchSheet(SHcCADB* cadb, const Order& order, uint32_t sheet, int64_t from, int64_t to,
                 uint16_t cell[3])
{
    const int64_t length = order.Length();
    for (int64_t p = from; p <= to;) {
        const int64_t end = std::min(to, (p / length + 1) * length - 1);
        uint16_t a[3] = {0, 0, uint16_t(sheet)}, z[3] = {0, 0, uint16_t(sheet)};
        order.Place(p, a);
        order.Place(end, z);
        uint16_t found[3];
        if (cadb->FindUnprotected(SHBlock(int32_t(sheet), std::min(a[0], z[0]), std::min(a[1], z[1]),
                                          int32_t(sheet), std::max(a[0], z[0]), std::max(a[1], z[1])),
                                  found)) {
            // The search finds the line's first cell; a backward order wants its last.
            for (int64_t q = order.forward ? order.PositionOf(found) : p; q <= end; ++q) {
                uint16_t at[3] = {0, 0, uint16_t(sheet)};
                order.Place(q, at);
                if (Eligible(cadb, sheet, at[0], at[1])) {
                    cell[0] = at[0];
                    cell[1] = at[1];
                    cell[2] = uint16_t(sheet);
                    return true;
                }
            }
        }
        p = end + 1;
    }
    return false;
}

// The next sheet of the range in the direction, wrapping from one end of its sheets to the other.
uint32_t NextSheet(const Bounds& b, uint32_t sheet, bool forward)
{
    if (forward) return sheet >= b.last[2] ? b.first[2] : sheet + 1;
    return sheet <= b.first[2] ? b.last[2] : sheet - 1;
}

// The kind of a cell of the worksheet's file (0 blank).
uint32_t KindAt(SHcMVDS* ws, uint32_t column, uint32_t row, uint32_t sheet)
{
    return SHCellKind(ws, column, row, sheet);
}

// One edge of a block walked from `from` towards `bound` along a line: a non-blank cell, or one
// within growth - 1 cells past a blank one, moves the edge to it; more blank cells, or the bound,
// end it.
uint32_t WalkEdge(SHcMVDS* ws, uint32_t sheet, uint32_t fixed, uint32_t from, uint32_t bound, bool vertical,
                  uint32_t growth)
{
    const int64_t step = bound < from ? -1 : 1;
    auto filled = [&](int64_t at) {
        return vertical ? KindAt(ws, fixed, uint32_t(at), sheet) != 0
                        : KindAt(ws, uint32_t(at), fixed, sheet) != 0;
    };
    int64_t edge = from;
    for (int64_t at = from; at != int64_t(bound);) {
        at += step;
        if (filled(at)) {
            edge = at;
            continue;
        }
        // A blank cell: the walk goes on when a cell within the look-ahead is not blank.
        bool found = false;
        for (uint32_t ahead = 1; ahead < growth && at != int64_t(bound) && !found; ++ahead) {
            at += step;
            found = filled(at);
        }
        if (!found) break;
        edge = at;
    }
    return uint32_t(edge);
}

}  // namespace

uint32_t SHStepInRange(TDcRange* range, uint16_t kind, uint16_t direction, uint16_t cell[3])
{
    Bounds b;
    if (!BoundsOf(range, &b)) return 0;
    const int axis = kind == kSHStepRow ? 1 : kind == kSHStepColumn ? 0 : 2;
    const bool forward = direction == kSHStepForward;
    static constexpr uint32_t kCodes[3][2] = {
        {kSHMoveRight, kSHMoveLeft}, {kSHMoveDown, kSHMoveUp}, {kSHMoveNextSheet, kSHMovePrevSheet}};
    SHcMVDS* ws = SheetOf(range, cell[2]);
    if (!ws) ws = SHRangeOwnerSheet(range);
    if (!ws) return 0;
    uint32_t moved[3] = {cell[0], cell[1], cell[2]};
    const bool found = SHMoveCell(ws, &moved[0], &moved[1], &moved[2], kCodes[axis][forward ? 0 : 1], 1) == 0;
    const bool past = forward ? moved[axis] > b.last[axis] : moved[axis] < b.first[axis];
    if (!found || past) {
        cell[axis] = forward ? b.first[axis] : b.last[axis];
        return 0;
    }
    cell[axis] = uint16_t(moved[axis]);
    return 1;
}

uint8_t SHMoveInRange(TDcRange* range, uint16_t code, uint16_t cell[3], uint16_t mode)
{
    const uint16_t state = SHGetRangeState(range);
    if (state & kSHStateInvalid) return kSHMovedNone;
    if ((state & kSHStateOneCell) && !(state & kSHStateSheets)) return kSHMovedNone;
    uint16_t direction =
        code == kSHRangeStepAcross || code == kSHRangeStepDown ? kSHStepForward : kSHStepBackward;
    uint16_t axis = code == kSHRangeStepUp || code == kSHRangeStepDown ? kSHAxisRows : kSHAxisColumns;
    if (mode == kSHRangeMoveProtected) {
        if (code == kSHRangeStepNextSheet || code == kSHRangeStepPrevSheet) {
            axis = kSHAxisSheets;
            direction = code == kSHRangeStepNextSheet ? kSHStepForward : kSHStepBackward;
        }
        return SHNextEligibleCell(range, cell, direction, axis);
    }
    // Without a shown cell no restart at the corner could end the movement.
    if (SHRangeAllRowsHidden(range) || SHRangeAllColumnsHidden(range)) return kSHMovedSheet;
    Bounds b;
    if (!BoundsOf(range, &b)) return kSHMovedNone;
    const uint16_t start[3] = {cell[0], cell[1], cell[2]};
    // Each restart begins at a corner; a shown cell is reached within a few rounds unless whole
    // sheets of the range hide all of it.
    const uint32_t rounds = 4u + (b.last[2] - b.first[2]);
    for (uint32_t round = 0; round < rounds; ++round) {
        uint8_t result = MoveOnce(range, axis, direction, cell);
        if (CellShown(range, cell) && SHRangeContains(range, cell[2], cell[0], cell[1])) return result;
        const uint16_t* corner = direction == kSHStepForward ? b.first : b.last;
        cell[0] = corner[0];
        cell[1] = corner[1];
    }
    std::copy(start, start + 3, cell);
    return kSHMovedSheet;
}

uint8_t SHNextEligibleCell(TDcRange* range, uint16_t cell[3], uint16_t direction, uint16_t axis)
{
    Bounds b;
    SHcMVDS* owner = SHRangeOwnerSheet(range);
    if (!owner || !owner->cadb || !BoundsOf(range, &b)) return kSHMovedSheet;
    SHcCADB* cadb = owner->cadb;
    const bool forward = direction == kSHStepForward;
    const uint32_t home = std::clamp<uint32_t>(cell[2], b.first[2], b.last[2]);
    const uint32_t sheets = b.last[2] - b.first[2] + 1u;
    if (axis == kSHAxisSheets) {
        uint32_t s = home;
        for (uint32_t tried = 0; tried < sheets; ++tried) {
            s = NextSheet(b, s, forward);
            if (Eligible(cadb, s, cell[0], cell[1])) {
                cell[2] = uint16_t(s);
                break;
            }
        }
        return kSHMovedSheet;
    }
    const bool rows = axis == kSHAxisRows;
    const int inner = rows ? 1 : 0, outer = rows ? 0 : 1;
    const Order order{inner, outer, b.first[inner], b.last[inner], b.first[outer], b.last[outer], forward};
    const bool inside = SHRangeContains(range, cell[2], cell[0], cell[1]);
    const int64_t at = inside ? order.PositionOf(cell) : -1;
    // The cells after this one on its sheet, the other sheets whole, then its sheet up to it.
    uint16_t found[3];
    bool hit = SearchSheet(cadb, order, home, at + 1, order.Count() - 1, found);
    for (uint32_t s = home, tried = 1; !hit && tried < sheets; ++tried) {
        s = NextSheet(b, s, forward);
        hit = SearchSheet(cadb, order, s, 0, order.Count() - 1, found);
    }
    if (!hit) hit = SearchSheet(cadb, order, home, 0, at, found);
    if (!hit) return kSHMovedSheet;
    std::copy(found, found + 3, cell);
    return found[2] == home ? kSHMovedFirst : kSHMovedSheet;
}

uint32_t SHRangeAllRowsHidden(TDcRange* range) { return AllHidden(range, true); }
uint32_t SHRangeAllColumnsHidden(TDcRange* range) { return AllHidden(range, false); }

uint32_t SHTableFindCell(TDcRange* range, uint16_t cell[3])
{
    SHcMVDS* ws = SheetOf(range, cell[2]);
    if (!ws) ws = SHRangeOwnerSheet(range);
    if (!ws || !ws->hasOwnRange) return 0;
    const SHCellRange& own = ws->ownRange;
    static constexpr int kTries[5][2] = {{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const auto& t : kTries) {
        const int64_t c = int64_t(cell[0]) + t[0], r = int64_t(cell[1]) + t[1];
        if (c < own.firstColumn || c > own.lastColumn || r < own.firstRow || r > own.lastRow) continue;
        if (KindAt(ws, uint32_t(c), uint32_t(r), cell[2]) == 0) continue;
        cell[0] = uint16_t(c);
        cell[1] = uint16_t(r);
        return 1;
    }
    return 0;
}

void SHTableGrow(TDcRange* range, uint16_t block[6])
{
    SHcMVDS* ws = SheetOf(range, block[2]);
    if (!ws) ws = SHRangeOwnerSheet(range);
    if (!ws || !ws->hasOwnRange) return;
    const SHCellRange& own = ws->ownRange;
    const uint32_t s = block[2];
    const uint32_t firstRow = WalkEdge(ws, s, block[0], block[1], own.firstRow, true, kSHTableGrowth);
    const uint32_t lastRow = WalkEdge(ws, s, block[3], block[4], own.lastRow, true, kSHTableGrowth);
    const uint32_t firstColumn = WalkEdge(ws, s, block[1], block[0], own.firstColumn, false, kSHTableGrowth);
    const uint32_t lastColumn = WalkEdge(ws, s, block[4], block[3], own.lastColumn, false, kSHTableGrowth);
    block[0] = uint16_t(firstColumn);
    block[1] = uint16_t(firstRow);
    block[3] = uint16_t(lastColumn);
    block[4] = uint16_t(lastRow);
}

uint16_t SHTableWalk(TDcRange* range, uint16_t sheet, uint16_t fixed, uint16_t from, bool rows, bool backward,
                     uint32_t growth)
{
    SHcMVDS* ws = SheetOf(range, sheet);
    if (!ws) ws = SHRangeOwnerSheet(range);
    if (!ws || !ws->hasOwnRange) return from;
    const SHCellRange& own = ws->ownRange;
    const uint32_t bound =
        rows ? (backward ? own.firstRow : own.lastRow) : (backward ? own.firstColumn : own.lastColumn);
    // An edge already at or past the bound stays.
    if (backward ? from <= bound : from >= bound) return from;
    return uint16_t(WalkEdge(ws, sheet, fixed, from, bound, rows, growth));
}
