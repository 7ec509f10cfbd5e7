// Cell-pointer movement: steps over visible columns, rows and sheets within the view's bounds,
// home, pages, the ends of data found by the cell store's edge search, and the current region
// around a cell; the cell pointer snapped to a visible cell.
#include "sheet/model/shmovement.h"

#include "cellengine/cedoc.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmshift.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shworksheet.h"

#include <algorithm>

namespace {

constexpr uint16_t kZoneUndo = 0x2000;
constexpr uint32_t kPageColumns = 8;  // a page without a pane to measure
constexpr uint32_t kPageRows = 20;

// Without a view the position can reach the whole sheet, and with the pane sizes at zero Page uses
// its fixed step counts.
SHViewBounds BoundsOf(SHcMVDS* ws)
{
    if (ws->view) return *ws->view;
    return {0, 0, 0, 0, kSHLastColumn, kSHLastRow, 0, 0};
}

bool Shows(SHDimensionList* list, uint32_t sheet, uint32_t n)
{
    // An index past the list's extent or count has no entry that could mark it hidden, so it
    // counts as visible. This test has to come before EntryAt is asked for that index.
    if (sheet >= list->Extent(0) || n >= list->Count()) return true;
    return list->showHidden || !(list->EntryAt(sheet, n)->flags & kSHDimAnyHidden);
}

// The nearest visible index from n (exclusive) towards the bound (inclusive), or false.
bool Step(SHDimensionList* list, uint32_t sheet, uint32_t n, bool forward, uint32_t bound, uint32_t* out)
{
    // The bound is tested before the index changes, so an unsigned index at 0 is never
    // decremented. With 4 and 5 hidden, going forward from 3 to bound 6 tries 4 and 5 and gives 6.
    // A start at or past the bound gives false at once, and out is then left untouched.
    for (uint32_t at = n; forward ? at < bound : at > bound;) {
        at = forward ? at + 1 : at - 1;
        if (Shows(list, sheet, at)) {
            *out = at;
            return true;
        }
    }
    return false;
}

// Steps count times over visible indexes; the steps not made.
uint32_t Walk(SHDimensionList* list, uint32_t sheet, uint32_t* n, bool forward, uint32_t bound,
              uint32_t count)
{
    uint32_t done = 0;
    for (; done < count; ++done) {
        // n is both start and result. Since Step writes it only on success, a walk cut short stays
        // on the last visible index it reached.
        if (!Step(list, sheet, *n, forward, bound, n)) break;
    }
    // With a count of 5 and only three visible indexes before the bound, this returns 2.
    return count - done;
}

// The global address of a cell of the worksheet's document, or false.
bool Global(SHcMVDS* ws, uint32_t column, uint32_t row, uint32_t sheet, CMCellAddr* out)
{
    // The range tests must precede the narrowing casts below: a sheet of 256 would turn into 0 as
    // uint8_t and address another sheet's cell.
    if (!ws->doc || column > kSHLastColumn || row > kSHLastRow || sheet > 255) return false;
    CEFileCellAddr a{};
    CEAddrMakeInFile(ws->doc, uint16_t(row), uint8_t(column), uint8_t(sheet), &a);
    return CEAddrToGlobal(a, out) == 0;
}

uint32_t FileFirstSheet(SHcMVDS* ws)
{
    // A negative answer is taken as 0. The value is the base that turns global sheet numbers into
    // sheet numbers within the file.
    return uint32_t(std::max(CMFileFirstSheet(uint32_t(ws->doc->fileId)), 0));
}

// The worksheet of a sheet of the same book that is visible, searching from sheet onwards
// (forward) or backwards; null when none.
SHcMVDS* VisibleSheetFrom(SHcMVDS* ws, uint32_t sheet, bool forward)
{
    // The starting sheet is itself a candidate, so a visible one is returned unchanged. If the
    // sheet has no worksheet the loop doesn't run and the result is null.
    for (SHcMVDS* at = SHWorksheetOfSheet(ws->doc, sheet); at; at = SHSiblingSheet(at, forward)) {
        if (!at->hidden) return at;
    }
    return nullptr;
}

SHcMVDS* SheetOf(SHcMVDS* ws, uint32_t sheet)
{
    // Falls back to the given worksheet, so callers can use the result without a null test.
    SHcMVDS* other = SHWorksheetOfSheet(ws->doc, sheet);
    return other ? other : ws;
}

void Snap(SHcMVDS* ws, uint32_t sheet, uint32_t* column, uint32_t* row)
{
    // The snap must run on the position's own sheet, because its column and row lists decide what
    // is hidden.
    SHSnapToVisibleCell(SheetOf(ws, sheet), column, row);
}

// The data-edge search as it lands: a hidden column or row moves on in the search's direction.
void EdgeMove(SHcMVDS* ws, uint32_t* column, uint32_t* row, uint32_t sheet, uint32_t direction)
{
    // sheet is a local copy here: the search may change it for the lookups below, but the caller's
    // sheet stays as it was.
    SHDataEdge(ws, column, row, &sheet, direction);
    SHcMVDS* on = SheetOf(ws, sheet);
    bool rows = direction == kSHEdgeDown || direction == kSHEdgeUp;
    bool forward = direction == kSHEdgeRight || direction == kSHEdgeDown;
    SHDimensionList* list = rows ? on->rowList : on->columnList;
    uint32_t* n = rows ? row : column;
    if (Shows(list, sheet, *n)) return;
    uint32_t first = rows ? on->ownRange.firstRow : on->ownRange.firstColumn;
    uint32_t last = rows ? kSHLastRow : kSHLastColumn;
    // If everything further on is hidden, the second Step turns back. A rightward search landing
    // on hidden column 7 goes to 8 if that is visible; with 8 and all later columns hidden it goes
    // to 6.
    if (!Step(list, sheet, *n, forward, forward ? last : first, n))
        Step(list, sheet, *n, !forward, forward ? first : last, n);
}

uint32_t MoveSheets(SHcMVDS* ws, uint32_t* column, uint32_t* row, uint32_t* sheet, bool forward,
                    uint32_t count)
{
    SHcMVDS* at = SheetOf(ws, *sheet);
    uint32_t done = 0;
    for (SHcMVDS* next = at; done < count; ++done) {
        // next runs over hidden sheets while at takes only visible ones, so when the siblings run
        // out at still holds the last visible sheet reached.
        do next = SHSiblingSheet(next, forward);
        while (next && next->hidden);
        if (!next) break;
        at = next;
    }
    // With no visible sheet in that direction the position is left alone, without even a snap.
    if (done == 0) return count;
    *sheet = at->CurrentSheet();
    SHSnapToVisibleCell(at, column, row);
    return count - done;
}

uint32_t Page(SHcMVDS* ws, uint32_t* column, uint32_t* row, uint32_t sheet, uint32_t code, uint32_t count)
{
    SHViewBounds b = BoundsOf(ws);
    // Relies on the order of the codes: page left and right (8, 9) come before page up and down
    // (10, 11).
    bool rows = code >= kSHMovePageUp;
    bool forward = code == kSHMovePageRight || code == kSHMovePageDown;
    uint32_t* n = rows ? row : column;
    *n = std::max(*n, rows ? b.homeRow : b.homeColumn);
    // before is taken after the position is raised to the home cell, so that raise alone doesn't
    // count as a move.
    uint32_t before = *n, steps = count * (rows ? kPageRows : kPageColumns);
    if (ws->view && (rows ? b.paneHeight : b.paneWidth) > 0) {
        WGLHCTX context = SHWorksheetContext(ws);
        int32_t unit = rows ? SHDefaultRowHeight(ws, context)
                            : SHDefaultColumnWidthChars(ws) * SHMapStdUnit(ws, context);
        // A pane height of 400 with a default row height of 20 gives 20 rows a page, so a count of
        // 2 walks 40 visible rows. A unit of zero or less gives no steps and avoids a division by
        // zero.
        steps = unit > 0 ? count * uint32_t((rows ? b.paneHeight : b.paneWidth) / unit) : 0;
    }
    SHcMVDS* on = SheetOf(ws, sheet);
    SHDimensionList* list = rows ? on->rowList : on->columnList;
    uint32_t low = rows ? b.minRow : b.minColumn, high = rows ? b.maxRow : b.maxColumn;
    // The steps left over are ignored: a page cut short by the bound still counts as moved.
    Walk(list, sheet, n, forward, forward ? high : low, steps);
    *n = std::clamp(*n, low, high);
    Snap(ws, sheet, column, row);
    // The result is all or nothing: 0 if the index changed, else the full count.
    return *n == before ? count : 0;
}

uint32_t EndMove(SHcMVDS* ws, uint32_t* column, uint32_t* row, uint32_t sheet, uint32_t code, uint32_t count)
{
    SHViewBounds b = BoundsOf(ws);
    static constexpr uint32_t kDirection[] = {kSHEdgeLeft, kSHEdgeRight, kSHEdgeUp, kSHEdgeDown};
    // The table must stay in the order of the end codes: kSHMoveEndUp is 18, so 18 - 16 picks
    // entry 2, kSHEdgeUp.
    uint32_t direction = kDirection[code - kSHMoveEndLeft];
    bool rows = code >= kSHMoveEndUp;
    bool forward = code == kSHMoveEndRight || code == kSHMoveEndDown;
    uint32_t* n = rows ? row : column;
    uint32_t home = rows ? b.homeRow : b.homeColumn, high = rows ? b.maxRow : b.maxColumn;
    uint32_t done = 0;
    for (; done < count && (forward ? *n < high : *n > home); ++done) {
        uint32_t before = *n;
        EdgeMove(ws, column, row, sheet, direction);
        Snap(ws, sheet, column, row);
        // A search that leaves the index where it was ends the loop, so the remaining count is
        // reported as not made.
        if (*n == before) break;
    }
    *n = forward ? std::min(*n, high) : std::max(*n, home);
    return count - done;
}

// A sheet found by the search, kept visible: hidden ones skipped forward (up to sheet 255),
// else backward.
bool SettleSheet(SHcMVDS* ws, uint32_t* sheet, bool backwardFirst)
{
    // Both searches start at the sheet itself, so a visible one is kept whichever order is asked
    // for. On false the sheet is unchanged.
    SHcMVDS* at = VisibleSheetFrom(ws, *sheet, !backwardFirst);
    if (!at) at = VisibleSheetFrom(ws, *sheet, backwardFirst);
    if (!at) return false;
    *sheet = at->CurrentSheet();
    return true;
}

uint32_t DataSheets(SHcMVDS* ws, uint32_t* column, uint32_t* row, uint32_t* sheet, bool forward,
                    uint32_t count)
{
    uint32_t done = 0;
    for (; done < count; ++done) {
        // The search works on copies because it also moves the column and row; only the sheet it
        // finds is used, and the position keeps its cell.
        uint32_t c = *column, r = *row, s = *sheet;
        SHDataEdge(ws, &c, &r, &s, forward ? kSHEdgeNextSheet : kSHEdgePrevSheet);
        if (s == *sheet || !SettleSheet(ws, &s, !forward)) break;
        *sheet = s;
    }
    // Runs even when no step was made, since the kept cell may be hidden on the sheet where the
    // loop stopped.
    Snap(ws, *sheet, column, row);
    return count - done;
}

}  // namespace

uint32_t SHCellKind(SHcMVDS* ws, uint32_t column, uint32_t row, uint32_t sheet)
{
    CMCellAddr a = 0;
    // A cell without a global address reads as kind 0, the same as a blank one.
    if (!Global(ws, column, row, sheet, &a)) return 0;
    return CMCellTypeByte(a) & kCMKindMask;
}

void SHDataEdge(SHcMVDS* ws, uint32_t* column, uint32_t* row, uint32_t* sheet, uint32_t direction)
{
    CMCellAddr a = 0;
    if (!Global(ws, *column, *row, *sheet, &a)) return;
    uint32_t base = FileFirstSheet(ws);
    if (direction == kSHEdgeDataEnd || direction == kSHEdgeFileEnd) {
        // These are global sheet numbers: the data end looks at the cell's own sheet only, the
        // file end at the file's whole span of sheets.
        uint32_t first = direction == kSHEdgeDataEnd ? CMAddrSheet(a) : base;
        uint32_t last = direction == kSHEdgeDataEnd ? CMAddrSheet(a)
                                                    : uint32_t(CMFileLastSheet(uint32_t(ws->doc->fileId)));
        // The -1 start values turn into 0 below if the extent search leaves them, so an empty area
        // gives the first cell.
        int32_t lastColumn = -1, lastRow = -1;
        int32_t found = CMUsedExtentFile(first, last, &lastColumn, &lastRow);
        *column = uint32_t(std::max(lastColumn, 0));
        *row = uint32_t(std::max(lastRow, 0));
        // With base 4 and a last used sheet of 6 the result is 2; a found value below the base
        // gives 0.
        if (direction == kSHEdgeFileEnd) *sheet = uint32_t(std::max(found, int32_t(base))) - base;
        return;
    }
    CMCellAddr edge = CMNavigateEdge(a, direction);
    *column = CMAddrColumn(edge);
    *row = CMAddrRow(edge);
    *sheet = CMAddrSheet(edge) - base;
}

bool SHSnapToVisibleCell(SHcMVDS* ws, uint32_t* column, uint32_t* row)
{
    uint32_t sheet = ws->CurrentSheet(), c = *column, r = *row;
    // Step leaves c alone when it fails, so the backward search starts from the same hidden
    // column. If no column is visible, c stays as it was.
    if (!Shows(ws->columnList, sheet, c) && !Step(ws->columnList, sheet, c, true, kSHLastColumn, &c))
        Step(ws->columnList, sheet, c, false, 0, &c);
    if (!Shows(ws->rowList, sheet, r) && !Step(ws->rowList, sheet, r, true, kSHLastRow, &r))
        Step(ws->rowList, sheet, r, false, 0, &r);
    bool moved = c != *column || r != *row;
    *column = c;
    *row = r;
    return moved;
}

void SHSetCursorCell(SHcMVDS* ws, uint32_t column, uint32_t row)
{
    uint32_t s = ws->CurrentSheet();
    SHCellRange cell{column, row, s, column, row, s};
    ws->SetCellPointer(&cell, kZoneUndo);
}

void SHKeepCursorVisible(SHcMVDS* ws)
{
    if (!ws->hasCellPointer) return;
    uint32_t c = ws->cellPointer.firstColumn, r = ws->cellPointer.firstRow;
    // Only the first corner is looked at. When it is visible a pointer of several cells is kept
    // whole; when it is hidden the pointer shrinks to one cell.
    if (SHSnapToVisibleCell(ws, &c, &r)) SHSetCursorCell(ws, c, r);
}

uint32_t SHMoveCell(SHcMVDS* ws, uint32_t* column, uint32_t* row, uint32_t* sheet, uint32_t code,
                    uint32_t count)
{
    SHViewBounds b = BoundsOf(ws);
    SHcMVDS* on = SheetOf(ws, *sheet);
    // A position outside the view's bounds may go left or up as far as 0, while one inside stops
    // at the minimum. With minColumn 2, column 1 can reach 0 but column 5 stops at 2.
    bool outside = *column < b.minColumn || *row < b.minRow || *column > b.maxColumn || *row > b.maxRow;
    switch (code) {
    case kSHMoveLeft:
        return Walk(on->columnList, *sheet, column, false, outside ? 0 : b.minColumn, count);
    case kSHMoveRight:
        return Walk(on->columnList, *sheet, column, true, b.maxColumn, count);
    case kSHMoveUp:
        return Walk(on->rowList, *sheet, row, false, outside ? 0 : b.minRow, count);
    case kSHMoveDown:
        return Walk(on->rowList, *sheet, row, true, b.maxRow, count);
    case kSHMoveHome:
        if (b.homeColumn > b.maxColumn || b.homeRow > b.maxRow) return count;
        *column = b.homeColumn;
        *row = b.homeRow;
        Snap(ws, *sheet, column, row);
        // Jumps like this use up one step whatever the count: a count of 3 returns 2.
        return count - 1;
    case kSHMoveFirstSheet: {
        SHcMVDS* first = ws;
        while (SHcMVDS* before = SHSiblingSheet(first, false)) first = before;
        // A hidden first sheet gives way to the next visible one; with none, the position isn't
        // touched.
        if (first->hidden && !(first = VisibleSheetFrom(first, first->CurrentSheet(), true))) return count;
        // The home cell comes from the first sheet's own view, not from that of the sheet being
        // left.
        SHViewBounds fb = BoundsOf(first);
        *sheet = first->CurrentSheet();
        *column = fb.homeColumn;
        *row = fb.homeRow;
        SHSnapToVisibleCell(first, column, row);
        return count - 1;
    }
    case kSHMoveNextSheet:
        return MoveSheets(ws, column, row, sheet, true, count);
    case kSHMovePrevSheet:
        return MoveSheets(ws, column, row, sheet, false, count);
    case kSHMovePageLeft:
    case kSHMovePageRight:
    case kSHMovePageUp:
    case kSHMovePageDown:
        return Page(on, column, row, *sheet, code, count);
    case kSHMoveEndLeft:
    case kSHMoveEndRight:
    case kSHMoveEndUp:
    case kSHMoveEndDown:
        return EndMove(on, column, row, *sheet, code, count);
    case kSHMoveEndOfData:
        SHDataEdge(on, column, row, sheet, kSHEdgeDataEnd);
        *column = std::clamp(*column, b.homeColumn, b.maxColumn);
        *row = std::clamp(*row, b.homeRow, b.maxRow);
        Snap(ws, *sheet, column, row);
        return count - 1;
    case kSHMoveEndOfFile: {
        // Locals hold the result until a visible sheet is settled, so a failure leaves the
        // position whole. A hidden last sheet gives way to an earlier visible one first.
        uint32_t c = 0, r = 0, s = 0;
        SHDataEdge(on, &c, &r, &s, kSHEdgeFileEnd);
        if (!SettleSheet(ws, &s, true)) return count;
        *column = c;
        *row = r;
        *sheet = s;
        Snap(ws, s, column, row);
        return count - 1;
    }
    case kSHMoveNextDataSheet:
        return DataSheets(ws, column, row, sheet, true, count);
    case kSHMovePrevDataSheet:
        return DataSheets(ws, column, row, sheet, false, count);
    default:
        // Unassigned codes such as 12 to 15 move nothing and report every step as not made.
        return count;
    }
}

bool SHCurrentRegion(SHcMVDS* ws, uint32_t column, uint32_t row, SHCellRange* out)
{
    uint32_t s = ws->CurrentSheet();
    if (SHCellKind(ws, column, row, s) == 0) return false;
    // The region can't grow past the worksheet's own range when it has one.
    const SHCellRange own =
        ws->hasOwnRange ? ws->ownRange : SHCellRange{0, 0, s, kSHLastColumn, kSHLastRow, s};
    auto blank = [&](uint32_t c, uint32_t r) { return SHCellKind(ws, c, r, s) == 0; };
    // One edge along a line: step to the next visible index while it holds data, jumping over
    // runs of data with the edge search.
    auto edge = [&](bool rows, bool forward) {
        SHDimensionList* list = rows ? ws->rowList : ws->columnList;
        uint32_t bound =
            rows ? (forward ? own.lastRow : own.firstRow) : (forward ? own.lastColumn : own.firstColumn);
        uint32_t last = rows ? row : column;
        // Each edge is probed only along the starting cell's own row or column, so cells off that
        // cross don't widen the region. The loop ends at the bound or at the first visible blank
        // cell.
        for (uint32_t next = last; Step(list, s, last, forward, bound, &next);) {
            uint32_t c = rows ? column : next, r = rows ? next : row;
            if (blank(c, r)) break;
            last = next;
            uint32_t after = 0;
            // The edge search is run only when the following visible cell also holds data.
            // Otherwise the run ends at next, and the following turn of the loop stops there.
            if (!Step(list, s, next, forward, bound, &after) ||
                blank(rows ? column : after, rows ? after : row))
                continue;
            uint32_t jc = c, jr = r, js = s;
            uint32_t direction =
                rows ? (forward ? kSHEdgeDown : kSHEdgeUp) : (forward ? kSHEdgeRight : kSHEdgeLeft);
            SHDataEdge(ws, &jc, &jr, &js, direction);
            // The clamp keeps the landing between last and the bound, so a jump never goes back or
            // leaves the range. From row 4 in data filling rows 2 to 9, the step reaches 5, the
            // jump lands on 9, and blank row 10 ends the loop.
            uint32_t landed = std::clamp(rows ? jr : jc, std::min(bound, last), std::max(bound, last));
            if (!Shows(list, s, landed)) {
                uint32_t back = landed;
                // A hidden landing is pulled back to the nearest visible index if that holds data,
                // else the jump is dropped. As last has already advanced to next, the loop makes
                // progress either way.
                if (Step(list, s, landed, !forward, last, &back) &&
                    !blank(rows ? column : back, rows ? back : row))
                    landed = back;
                else
                    landed = last;
            }
            last = landed;
        }
        return last;
    };
    *out = {edge(false, false), edge(true, false), s, edge(false, true), edge(true, true), s};
    return true;
}
