// Range iterators over the local store.
#include "core/cellmgr/cmiter.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmstore_internal.h"

#include <algorithm>

namespace {

// Written only when CMRangeIterInit cannot resolve a reference; a later successful start leaves
// the old code in place, so it has meaning only right after such a failure.
uint32_t g_lastError;
void* g_cellRecord;  // the store's current cell, for callbacks

// An address holds the column in bits 24-31, the sheet in bits 16-23 and the row in bits 0-15:
// column 2, sheet 1, row 5 is 0x02010005. Row and sheet are masked to their fields here, while a
// column is shifted as given and has to be within 255 already.
CMCellAddr WithRow(CMCellAddr a, uint32_t row) { return (a & 0xFFFF0000u) | (row & 0xFFFF); }
CMCellAddr WithColumn(CMCellAddr a, uint32_t column) { return (a & 0x00FFFFFFu) | column << 24; }
CMCellAddr WithSheet(CMCellAddr a, uint32_t sheet) { return (a & 0xFF00FFFFu) | (sheet & 0xFF) << 16; }

// The cell at it->current, moved down the column to its next used slot when skipping; the type
// byte, 0 when there is none (with skipping: none left in the range's rows of the column).
uint8_t Fetch(CMRangeIter* it, bool skip)
{
    g_cellRecord = nullptr;
    uint8_t type = 0;
    if (!skip) {
        uint8_t kind;
        g_cellRecord = CMCellLookup(it->current, &kind);
        type = CMCellTypeByte(it->current);
    } else {
        CMCellAddr at = it->current;
        void* record;
        // A hit counts only while its row is within the range and its column and sheet are
        // unchanged; otherwise current stays put and the type stays 0, which tells CMRangeIterNext
        // that this column is finished.
        bool found = CMCursorNextUsed(&at, &record, it->attributeCells) != 0 &&
                     CMAddrRow(at) <= CMAddrRow(it->last) &&
                     (at & 0xFFFF0000u) == (it->current & 0xFFFF0000u);
        if (found) {
            it->current = at;
            g_cellRecord = record;
            type = CMCellTypeByte(at);
        }
    }
    // A type byte without kind bits is a slot with only flags, which is blank unless
    // kCMIterAttributeCells was given. Without skip the byte is kept as it is, and
    // CMRangeIterNextInRow makes this test itself.
    if (skip && !it->attributeCells && !(type & kCMKindMask)) type = 0;
    it->type = type;
    if (it->push) CMCellViewAt(it->current, &it->view);
    return type;
}

// Moves next on by one cell in walk order; with skipping, over columns and sheets without cells.
void Advance(CMRangeIter* it, bool skip)
{
    // With rows 1-3 and columns 0-1, the cell after column 0, row 3 is column 1, row 1; after
    // column 1, row 3 the walk goes to column 0, row 1 of the next sheet.
    if (CMAddrRow(it->next) < CMAddrRow(it->last)) {
        it->next = WithRow(it->next, CMAddrRow(it->next) + 1);
        return;
    }
    uint32_t column = CMAddrColumn(it->next) + 1, sheet = CMAddrSheet(it->next);
    const uint32_t lastColumn = CMAddrColumn(it->last), lastSheet = CMAddrSheet(it->last);
    // No used column up to the last one is treated like running off the right edge, so the sheet
    // step below takes over.
    if (skip && column <= lastColumn && !CMNextUsedColumn(&column, lastColumn, sheet))
        column = lastColumn + 1;
    if (column > lastColumn) {
        column = CMAddrColumn(it->first);
        ++sheet;
        if (skip) sheet = CMNextUsedSheet(sheet);
        // The end is known only through done: stepping past sheet 255 gives 256, which WithSheet
        // masks to 0, so next alone would look like a valid address.
        if (sheet > lastSheet) it->done = 1;
    }
    it->next = WithSheet(WithColumn(WithRow(it->next, CMAddrRow(it->first)), column), sheet);
}

}  // namespace

uint32_t CMRangeIterInit(const CMRefRecord* reference, uint32_t flags, uint32_t push, CMRangeIter* it)
{
    // The range is resolved into a local record first, so a refused reference leaves the caller's
    // iterator untouched.
    CMRefRecord range;
    // No cell cache of an unloaded link is kept in the store: such a range is refused.
    uint32_t code = CMRefResolve(reference, &range, 2);
    if (code) {
        g_lastError = code;
        return 0;
    }
    *it = CMRangeIter{};
    it->skipBlanks = flags & kCMIterSkipBlanks;
    it->push = push;
    it->attributeCells = flags & kCMIterAttributeCells;
    it->first = it->next = it->current = range.first;
    it->last = range.last;
    return 1;
}

uint32_t CMRangeIterLastError() { return g_lastError; }
void* CMRangeIterCellRecord() { return g_cellRecord; }

// Delivers next and advances at once, so done is already set while the last cell is being handed
// out and the following call returns 0. When skipping, a column with used rows 3 and 7 in a range
// of rows 0-9 gives 3, then 7; the third fetch finds nothing, next jumps to row 9 and Advance
// wraps to the next column.
uint32_t CMRangeIterNext(CMRangeIter* it)
{
    const bool skip = it->skipBlanks != 0;
    for (;;) {
        if (it->done) return 0;
        it->current = it->next;
        uint8_t type = 0;
        if (skip || it->push) {
            type = Fetch(it, skip);
            // The advance goes on from the cell found, or wraps when the column has none left.
            if (skip) it->next = type ? it->current : WithRow(it->next, CMAddrRow(it->last));
        }
        Advance(it, skip);
        if (!skip || type) return 1;
    }
}

uint32_t CMRangeIterNextInRow(CMRangeIter* it)
{
    for (;;) {
        if (it->done) return 0;
        it->current = it->next;
        // At the last column next stays where it is and only done is set, so CMRangeIterStepRow
        // can still take the row from next.
        if (CMAddrColumn(it->next) >= CMAddrColumn(it->last))
            it->done = 1;
        else
            it->next = WithColumn(it->next, CMAddrColumn(it->next) + 1);
        if (!it->skipBlanks && !it->push) return 1;
        uint8_t type = Fetch(it, false);
        if (!it->skipBlanks || (it->attributeCells ? type : type & kCMKindMask)) return 1;
    }
}

// Without push nothing is fetched, so type, view and the current record remain those of an earlier
// step.
uint32_t CMRangeIterNextInCol(CMRangeIter* it)
{
    if (it->done) return 0;
    it->current = it->next;
    if (CMAddrRow(it->next) >= CMAddrRow(it->last))
        it->done = 1;
    else
        it->next = WithRow(it->next, CMAddrRow(it->next) + 1);
    if (it->push) Fetch(it, false);
    return 1;
}

// A successful step leaves done as it was. After CMRangeIterNextInRow has used up a row,
// CMRangeIterRewindCol has to clear done as well before the new row can be read.
uint32_t CMRangeIterStepRow(CMRangeIter* it)
{
    uint32_t row = CMAddrRow(it->next) + 1;
    it->next = WithColumn(it->next, CMAddrColumn(it->first));
    if (row > CMAddrRow(it->last)) {
        it->done = 1;
        return 0;
    }
    it->next = WithRow(it->next, row);
    return 1;
}

// The counterpart for walks down columns: done, set by CMRangeIterNextInCol at the last row, is
// cleared by CMRangeIterRewindRow and not here.
uint32_t CMRangeIterStepCol(CMRangeIter* it)
{
    uint32_t column = CMAddrColumn(it->next) + 1;
    it->next = WithRow(it->next, CMAddrRow(it->first));
    if (column > CMAddrColumn(it->last)) {
        it->done = 1;
        return 0;
    }
    it->next = WithColumn(it->next, column);
    return 1;
}

uint32_t CMRangeIterStepSheet(CMRangeIter* it)
{
    uint32_t sheet = CMAddrSheet(it->next) + 1;
    it->next = WithColumn(WithRow(it->next, CMAddrRow(it->first)), CMAddrColumn(it->first));
    if (sheet > CMAddrSheet(it->last)) {
        it->done = 1;
        return 0;
    }
    it->next = WithSheet(it->next, sheet);
    return 1;
}

void CMRangeIterRewindCol(CMRangeIter* it)
{
    it->next = WithColumn(it->next, CMAddrColumn(it->first));
    it->done = 0;
}

void CMRangeIterRewindRow(CMRangeIter* it)
{
    it->next = WithRow(it->next, CMAddrRow(it->first));
    it->done = 0;
}

uint32_t CMRangeIterInitStrip(const CMRefRecord* reference, uint32_t columns, CMRangeIter* it)
{
    CMRefRecord whole;
    // This first start serves only to resolve the reference and get its first corner; the iterator
    // is started again below on the widened range.
    if (!CMRangeIterInit(reference, 0, 0, it)) return 0;
    uint32_t lastColumn = CMAddrColumn(it->first) + columns - 1;
    // Zero columns is tested by itself because first column 5 would give 4, which passes the
    // limit. From column 250, 6 columns end at 255 and are accepted, 7 are refused;
    // CMRangeIterLastError does not change for such a refusal.
    if (columns == 0 || lastColumn > 255) return 0;
    CMRefMakeRange(&whole, it->first, CMAddrMake(lastColumn, 0xFFFF, CMAddrSheet(it->first)));
    return CMRangeIterInit(&whole, 0, 0, it);
}

uint32_t CMRangeForEachCell(const CMRefRecord* reference, uint32_t flags, uint32_t push,
                            CMRangeCellFn callback, void* user)
{
    CMRangeIter it;
    // The resolver's own code is not returned, but CMRangeIterLastError still has it.
    if (!CMRangeIterInit(reference, flags, push, &it)) return kCMRefErrIterDone;
    while (CMRangeIterNext(&it))
        if (uint32_t answer = callback(it.current, g_cellRecord, user)) return answer;
    return 0;
}

namespace {

struct UsedWalk {
    CMRangeCellFn callback;
    void* user;
};

uint32_t VisitUsed(CMFlaggedWalk* walk, CMCellBlock*)
{
    auto* w = static_cast<UsedWalk*>(walk->context);
    return w->callback(walk->cell, CMCellRecord(walk->cell), w->user);
}

}  // namespace

uint32_t CMRangeWalkUsed(CMCellAddr first, CMCellAddr last, uint32_t flags, CMRangeCellFn callback,
                         void* user)
{
    CMReplayScope scope;
    UsedWalk w{callback, user};
    // The corners may come in any order: each of sheet, column and row is sorted separately.
    uint32_t s2 = std::max(CMAddrSheet(first), CMAddrSheet(last));
    uint32_t c1 = std::min(CMAddrColumn(first), CMAddrColumn(last)),
             c2 = std::max(CMAddrColumn(first), CMAddrColumn(last));
    uint32_t r1 = std::min(CMAddrRow(first), CMAddrRow(last)),
             r2 = std::max(CMAddrRow(first), CMAddrRow(last));
    // The walk ends at the first sheet number that CMSheetAt does not know, while a sheet without
    // a column table is merely passed over.
    for (uint32_t s = std::min(CMAddrSheet(first), CMAddrSheet(last)); s <= s2 && CMSheetAt(s); ++s) {
        CMColumnTable* t = CMSheetTable(s);
        if (!t) continue;
        // The comparison is signed, so a negative lastColumn gives no columns at all.
        for (uint32_t c = c1; c <= c2 && int32_t(c) <= t->lastColumn; ++c) {
            // Only the two documented flag bits go through to the sheet walk; others, such as
            // kCMIterSkipBlanks, are dropped.
            CMFlaggedWalk walk{CMAddrMake(c, 0, s), r1, r2, VisitUsed, flags & (4 | 0x1000), &w, false};
            if (uint32_t rc = CMSheetForEachFlagged(&walk)) return rc;
        }
    }
    return 0;
}
