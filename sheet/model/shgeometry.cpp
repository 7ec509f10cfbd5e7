// Row and column geometry of the current sheet: distance walks, total sizes, sizes in
// characters, outline levels and bars, uniform sizes and flags of blocks, visible cells.
#include "sheet/model/shgeometry.h"

#include "platform/gfx/gfxmapping.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shunits.h"
#include "sheet/model/shworksheet.h"
#include "udf/ufwidth.h"

#include <algorithm>

namespace {

// The walks here step over runs of equal entries rather than single rows or columns, so a long
// stretch of one size can pass in one step. RunAt and ForRuns find the runs, while SizeAt,
// ListDefault and EntryFlags answer for a sheet or index the list does not hold with the default
// size and no flags. Functions that take a worksheet work on its current sheet; those that take a
// list are told the sheets. Sizes are held in the list's units and mapped to logical ones through
// a context where drawing needs it.
constexpr uint32_t kToLogicalX = 5;
constexpr uint32_t kToLogicalY = 9;
constexpr uint32_t kFromLogicalY = 10;
// A run ends where the level or its presence changes; other flags do not split it.
constexpr uint32_t kLevelRunMask = kSHDimLevelPresent | kSHDimLevel;

// Zero skips the mapping, so a size of 0 stays exactly 0 in any context.
int32_t Map(WGLHCTX context, int32_t value, uint32_t mode)
{
    return value ? WGLMapGRULogRel(context, value, mode) : 0;
}

// A sheet the list holds; the current sheet of a worksheet without own range is not one.
bool Holds(SHDimensionList* list, uint32_t sheet) { return sheet < list->Extent(0); }

// For a sheet outside the list the display context's width or height stands in, chosen by the
// list's kind.
int32_t ListDefault(SHDimensionList* list, uint32_t sheet)
{
    if (Holds(list, sheet)) return list->DefaultSize(sheet);
    return list->kind == kSHColumnList ? list->context->columnWidth : list->context->rowHeight;
}

// Calls f(from, to, entry) for the runs of equal measure under mask over first..last; a sheet
// the list does not hold is one run of default entries (entry null).
template <typename F>
void ForRuns(SHDimensionList* list, uint32_t sheet, uint32_t first, uint32_t last, uint32_t mask, F&& f)
{
    if (!Holds(list, sheet)) {
        f(first, last, static_cast<const SHDimEntry*>(nullptr));
        return;
    }
    for (uint32_t at = first; at <= last;) {
        const SHDimEntry* e = list->EntryAt(sheet, at);
        // Without a further boundary the run reaches the list's end, and it is then cut at last.
        // For 2..10 with one boundary at 5, f gets 2..4 and then 5..10.
        uint32_t end = list->Count();
        if (!list->RunEnd(sheet, at, mask, &end)) end = list->Count();
        uint32_t to = std::min(end - 1, last);
        f(at, to, e);
        at = end;
    }
}

int32_t EntrySize(SHDimensionList* list, uint32_t sheet, const SHDimEntry* e)
{
    return e ? SHDimEntrySize(e, ListDefault(list, sheet), list->showHidden, 0) : ListDefault(list, sheet);
}

int32_t SizeAt(SHDimensionList* list, uint32_t sheet, uint32_t index)
{
    return Holds(list, sheet) && index < list->Count() ? list->Size(sheet, index) : ListDefault(list, sheet);
}

// The run of equal size holding index: its size and the first index after it (false: none).
bool RunAt(SHDimensionList* list, uint32_t sheet, uint32_t index, int32_t* size, uint32_t* end)
{
    *size = SizeAt(list, sheet, index);
    // On false the size is already filled in, and callers take it to hold for everything from
    // index on.
    if (!Holds(list, sheet) || index >= list->Count()) return false;
    return list->RunEnd(sheet, index, kSHDimOwnSize, end);
}

// A size is mapped before it is multiplied, so the total equals the sum of the single mapped
// sizes: if one maps to 7, three take 21. A first above last gives 0.
int32_t Total(SHDimensionList* list, uint32_t sheet, WGLHCTX context, uint32_t mode, uint32_t first,
              uint32_t last)
{
    int32_t total = 0;
    for (uint32_t at = first; at <= last;) {
        int32_t size = 0;
        uint32_t end = 0;
        bool more = RunAt(list, sheet, at, &size, &end);
        // end is one past the run, so a run from 2 with end 5 counts three entries; without a next
        // run the size holds up to last.
        uint32_t to = more ? std::min(end - 1, last) : last;
        total += Map(context, size, mode) * int32_t(to - at + 1);
        if (!more) break;
        at = end;
    }
    return total;
}

// Outside the list there are no flags, which makes such a row or column visible, at level 0 and
// not collapsed.
uint32_t EntryFlags(SHDimensionList* list, uint32_t sheet, uint32_t n)
{
    return Holds(list, sheet) && n < list->Count() ? list->EntryAt(sheet, n)->flags : 0;
}

// A hidden entry passes as visible only when the caller asks for it and the list is showing hidden
// entries too.
bool Visible(SHDimensionList* list, uint32_t sheet, uint32_t n, bool includeHidden)
{
    return !(EntryFlags(list, sheet, n) & kSHDimAnyHidden) || (includeHidden && list->showHidden);
}

}  // namespace

// Skips whole runs while the distance reaches past them, then divides what is left by the size of
// the run it stops in. With ten columns of 100, a distance of 250 gives column 2 and remainder 50.
// Nothing is mapped: distance, remainder and width share the list's units.
void SHDistanceToColumn(SHcMVDS* ws, int32_t distance, uint32_t* column, int32_t* remainder, int32_t* width,
                        bool clamp)
{
    SHDimensionList* list = ws->columnList;
    uint32_t sheet = ws->CurrentSheet(), at = 0;
    int32_t left = distance, w = 0;
    for (;;) {
        uint32_t end = 0;
        bool more = RunAt(list, sheet, at, &w, &end);
        // Has a meaning only when more is set; otherwise there is no end to measure to, and the
        // test below ignores it.
        int32_t span = int32_t(end - at) * w;
        // A run of width 0 is passed even with nothing left, so distance 0 lands on the first
        // visible column, and w can be 0 after the loop only when the runs have ended.
        if (more && (span < left || w == 0)) {
            left -= span;
            at = end;
            continue;
        }
        break;
    }
    if (w == 0) {  // nothing visible is left: the last index with what remains
        *column = list->Count() - 1;
        *remainder = left;
    } else {
        *column = at + uint32_t(left / w);
        *remainder = left % w;
    }
    *width = w;
    // The last run has no end, so a long distance can lead past the sheet's last column.
    if (clamp && *column > kSHLastColumn) *column = kSHLastColumn;
}

// The walk of SHDistanceToColumn, done in logical units unless rawUnits is set: the distance and
// the row heights are mapped on the way in, the remainder is mapped back, and height is returned
// unmapped.
void SHDistanceToRow(SHcMVDS* ws, int32_t distance, uint32_t* row, int32_t* remainder, int32_t* height,
                     bool clamp)
{
    SHDimensionList* list = ws->rowList;
    WGLHCTX context = SHWorksheetContext(ws);
    bool raw = ws->rawUnits != 0;
    uint32_t sheet = ws->CurrentSheet(), at = 0;
    int32_t left = raw ? distance : Map(context, distance, kToLogicalY), h = 0, mapped = 0;
    for (;;) {
        uint32_t end = 0;
        bool more = RunAt(list, sheet, at, &h, &end);
        // Both values are kept: h tells a row without height from a visible one so small that it
        // maps to 0, and the divisions below test mapped for the latter.
        mapped = raw ? h : Map(context, h, kToLogicalY);
        int32_t span = int32_t(end - at) * mapped;
        if (more && (span < left || h == 0)) {
            left -= span;
            at = end;
            continue;
        }
        break;
    }
    // If no row with a height is left, all of the rest becomes the remainder.
    int32_t rest = left;
    if (h == 0) {
        *row = list->Count() - 1;
    } else {
        *row = at + uint32_t(mapped ? left / mapped : 0);
        rest = mapped ? left % mapped : left;
    }
    *remainder = raw ? rest : Map(context, rest, kFromLogicalY);
    *height = h;
    if (clamp && *row > kSHLastRow) *row = kSHLastRow;
}

int32_t SHColumnsWidth(SHcMVDS* ws, WGLHCTX context, uint32_t first, uint32_t last)
{
    return Total(ws->columnList, ws->CurrentSheet(), context, kToLogicalX, first, last);
}

int32_t SHRowsHeight(SHcMVDS* ws, WGLHCTX context, uint32_t first, uint32_t last)
{
    return Total(ws->rowList, ws->CurrentSheet(), context, kToLogicalY, first, last);
}

int32_t SHColumnWidth(SHcMVDS* ws, WGLHCTX context, uint32_t column)
{
    return Map(context, SizeAt(ws->columnList, ws->CurrentSheet(), column), kToLogicalX);
}

int32_t SHRowHeight(SHcMVDS* ws, WGLHCTX context, uint32_t row)
{
    return Map(context, SizeAt(ws->rowList, ws->CurrentSheet(), row), kToLogicalY);
}

int32_t SHDefaultRowHeight(SHcMVDS* ws, WGLHCTX context)
{
    return Map(context, ListDefault(ws->rowList, ws->CurrentSheet()), kToLogicalY);
}

int32_t SHColumnWidthChars(SHcMVDS* ws, uint32_t column)
{
    int32_t w = SizeAt(ws->columnList, ws->CurrentSheet(), column);
    // Whole characters: a partial one is dropped, and a size below 1 gives 0.
    return w < 1 ? 0 : w / kSHUnitsPerChar;
}

int32_t SHDefaultColumnWidthChars(SHcMVDS* ws)
{
    int32_t w = ListDefault(ws->columnList, ws->CurrentSheet());
    return w < 1 ? 0 : w / kSHUnitsPerChar;
}

int32_t SHRowHeightChars(SHcMVDS* ws, uint32_t row)
{
    return CEGruToChars(SizeAt(ws->rowList, ws->CurrentSheet(), row));
}

int32_t SHDefaultRowHeightChars(SHcMVDS* ws)
{
    return CEGruToChars(ListDefault(ws->rowList, ws->CurrentSheet()));
}

// The row levels give a width, mapped along X, and the column levels a height, mapped along Y.
// There is one unit more than the highest level: level 2 takes 3 units, and a worksheet without
// levels or own range still gets 1.
void SHOutlineBarSize(SHcMVDS* ws, WGLHCTX context, int32_t out[2])
{
    uint32_t sheet = ws->CurrentSheet();
    const SHCellRange& r = ws->ownRange;
    uint32_t rows = ws->hasOwnRange ? SHDimHighestLevel(ws->rowList, sheet, r.firstRow, r.lastRow) : 0;
    uint32_t columns =
        ws->hasOwnRange ? SHDimHighestLevel(ws->columnList, sheet, r.firstColumn, r.lastColumn) : 0;
    out[0] = int32_t(rows + 1) * WGLMapGRULogRel(context, kSHOutlineLevelUnits, kToLogicalX);
    out[1] = int32_t(columns + 1) * WGLMapGRULogRel(context, kSHOutlineLevelUnits, kToLogicalY);
}

// Under zoom the sizes are mapped one by one and the total is mapped back, so it carries their
// rounding at that zoom; otherwise the list's units are summed as they are. zeros may be null; if
// given, it counts the entries of size 0.
int32_t SHSumDimensions(SHDimensionList* list, uint32_t sheet, uint32_t first, uint32_t last, uint32_t* zeros,
                        WGLHCTX context)
{
    last = std::min(last, list->lastIndex);
    bool zoom = context && WGLGetZoomMode(context);
    int32_t total = 0;
    // Set before the early return, so an empty range reports 0 and not the caller's old number.
    if (zeros) *zeros = 0;
    if (first > last) return 0;
    ForRuns(list, sheet, first, last, kSHDimOwnSize, [&](uint32_t from, uint32_t to, const SHDimEntry* e) {
        int32_t size = EntrySize(list, sheet, e);
        if (size == 0 && zeros) *zeros += to - from + 1;
        total += (zoom ? Map(context, size, kToLogicalY) : size) * int32_t(to - from + 1);
    });
    return zoom ? Map(context, total, kFromLogicalY) : total;
}

// In a block of several entries those of size 0 are passed over: 100, 0, 100 is uniform at 100,
// and a block of zeros is uniform at 0. When sizes differ, size still gets the first nonzero one.
bool SHDimUniformSize(SHDimensionList* list, uint32_t firstSheet, uint32_t firstIndex, uint32_t lastSheet,
                      uint32_t lastIndex, int32_t* size)
{
    if (firstSheet == lastSheet && firstIndex == lastIndex) {
        *size = SizeAt(list, firstSheet, firstIndex);
        return true;
    }
    int32_t common = 0;
    bool uniform = true;
    for (uint32_t s = firstSheet; s <= lastSheet && uniform; ++s) {
        ForRuns(list, s, firstIndex, lastIndex, kSHDimOwnSize, [&](uint32_t, uint32_t, const SHDimEntry* e) {
            int32_t v = EntrySize(list, s, e);
            // ForRuns cannot be stopped from inside, so after a mismatch the remaining runs of the
            // sheet just pass by.
            if (v == 0 || !uniform) return;
            if (common && v != common) uniform = false;
            if (!common) common = v;
        });
    }
    *size = common;
    return uniform;
}

// Here 0 is a value like any other, unlike in SHDimUniformSize, so seen marks the first run. Flags
// of 0 followed by a set bit are not uniform, and value gets the first, 0.
bool SHDimUniformFlags(SHDimensionList* list, uint32_t firstSheet, uint32_t firstIndex, uint32_t lastSheet,
                       uint32_t lastIndex, uint32_t mask, uint32_t* value)
{
    bool seen = false, uniform = true;
    uint32_t common = 0;
    for (uint32_t s = firstSheet; s <= lastSheet && uniform; ++s) {
        ForRuns(list, s, firstIndex, lastIndex, mask, [&](uint32_t, uint32_t, const SHDimEntry* e) {
            uint32_t v = (e ? e->flags : 0) & mask;
            if (seen && v != common) uniform = false;
            if (!seen) common = v;
            seen = true;
        });
    }
    *value = common;
    return uniform;
}

uint32_t SHDimHighestLevel(SHDimensionList* list, uint32_t sheet, uint32_t first, uint32_t last)
{
    // Entries past the list's last are left out, and a range that becomes empty this way has level
    // 0.
    last = std::min(last, list->lastIndex);
    uint32_t highest = 0;
    if (first > last) return 0;
    ForRuns(list, sheet, first, last, kLevelRunMask, [&](uint32_t, uint32_t, const SHDimEntry* e) {
        // The level bits count only together with the presence bit.
        if (e && (e->flags & kSHDimLevelPresent)) highest = std::max(highest, e->flags & kSHDimLevel);
    });
    return highest;
}

uint32_t SHCellVisible(SHcMVDS* ws, uint32_t column, uint32_t row, bool includeHidden)
{
    // A hidden worksheet has no visible cell, whatever its rows and columns say.
    if (ws->hidden) return 0;
    uint32_t sheet = ws->CurrentSheet();
    return Visible(ws->rowList, sheet, row, includeHidden) &&
                   Visible(ws->columnList, sheet, column, includeHidden)
               ? 1
               : 0;
}

// Column and row are walked back separately from the caller's position: with columns 6 and 7
// hidden, 7 becomes 5. The walk ends at the first index of the own range, or at 0, without testing
// it, so that one may be hidden.
void SHLastVisibleCell(SHcMVDS* ws, uint32_t* column, uint32_t* row)
{
    uint32_t sheet = ws->CurrentSheet();
    uint32_t firstColumn = ws->hasOwnRange ? ws->ownRange.firstColumn : 0;
    uint32_t firstRow = ws->hasOwnRange ? ws->ownRange.firstRow : 0;
    while (*column > firstColumn && !Visible(ws->columnList, sheet, *column, true)) --*column;
    while (*row > firstRow && !Visible(ws->rowList, sheet, *row, true)) --*row;
}

uint32_t SHOutlineLevel(SHcMVDS* ws, bool rows, uint32_t n)
{
    uint32_t f = EntryFlags(rows ? ws->rowList : ws->columnList, ws->CurrentSheet(), n);
    return (f & kSHDimLevelPresent) ? f & kSHDimLevel : 0;
}

bool SHOutlineCollapsed(SHcMVDS* ws, bool rows, uint32_t n)
{
    return EntryFlags(rows ? ws->rowList : ws->columnList, ws->CurrentSheet(), n) & kSHDimCollapsed;
}

// Told from the absence of a flag, so a row or column the list does not hold counts as shown.
bool SHOutlineShown(SHcMVDS* ws, bool rows, uint32_t n)
{
    return !(EntryFlags(rows ? ws->rowList : ws->columnList, ws->CurrentSheet(), n) & kSHDimOutlineHidden);
}
