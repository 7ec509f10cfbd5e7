// Background compaction of the store: trimming blocks and freeing empty ones.
#include "core/cellmgr/cmstore_internal.h"

#include "core/system/cmerror.h"
#include "core/system/cmundo.h"
#include "platform/win32/w32clock.h"

namespace {

constexpr uint32_t kSliceMs = 150;
constexpr uint32_t kCompactTask = 2;

void ReadyTask()
{
    const CMStoreHooks* h = CMStoreGetHooks();
    if (h && h->readyTask) h->readyTask(kCompactTask);
}

// Shrinks a block to its used slots (leading groups of 8 first, else the trailing ones).
uint32_t Trim(CMColumnEntry* column, uint32_t columnNumber, uint32_t index)
{
    CMCellBlock* b = column->blocks[index];
    // Slots are about to be renumbered or cut off, so a remembered slot could point at the wrong
    // cell or past the end.
    b->cachedSlot = 0;
    const uint8_t* types = CMBlockTypes(b);
    uint32_t first = 0;
    while (first < b->slotCount && !types[first]) ++first;
    // Rounding down keeps whole groups of 8: with the first used slot at 19, 16 slots go, and a
    // block of 64 becomes 48 with shift -16.
    first &= ~7u;
    uint32_t count = b->slotCount;
    int32_t shift = 0;
    if (first) {
        count = b->slotCount - first;
        shift = -int32_t(first);
    } else {
        // With firstRow 0 and highRow 21, 21 | 7 is 23, so 24 slots stay.
        uint32_t keep = ((uint32_t(b->highRow) - b->firstRow) | 7u) + 1;
        if (keep >= b->slotCount) return 0;
        count = keep;
    }
    if (CMUndoJournalling()) {
        CMStoreState& s = CMStore();
        CMBlockUndo u{uint8_t(CMGlobalSheet(uint32_t(s.curSheet))), uint8_t(columnNumber), index, b,
                      CMCurrentPool()};
        // The record is saved before the resize, while the old block is still in place, and
        // dropped again if the resize fails.
        if (uint32_t rc = CMSaveUndoBytes(23, &u, sizeof u)) return rc;
        if (uint32_t rc = CMBlockResize(count, shift, &column->blocks[index])) {
            CMUndoDropLast();
            return rc;
        }
        return 0;
    }
    return CMBlockResize(count, shift, &column->blocks[index]);
}

// Frees the empty blocks of a column and, in a background run, trims the changed ones.
uint32_t Examine(CMColumnEntry* column, uint32_t columnNumber, bool background)
{
    bool changed = column->flags & kCMColChanged;
    bool remained = false, trimFailed = false;
    uint32_t rc = 0;
    for (uint32_t i = 0; column->blocks && i < column->count && !rc; ++i) {
        CMCellBlock* b = column->blocks[i];
        if (!b) continue;
        if (b->highRow == -1) {
            rc = CMBlockFreeAt(column, columnNumber, i);
            if (rc) remained = true;
            continue;
        }
        remained = true;
        if (background && changed) {
            rc = Trim(column, columnNumber, i);
            if (rc) trimFailed = true;
        }
    }
    uint8_t flags = remained ? kCMColHasBlocks : 0;
    // A synchronous run does not trim, so the mark stays for a background run; a failed trim keeps
    // it for another try.
    if ((!background && changed) || trimFailed) flags |= kCMColChanged;
    if (rc && !trimFailed) flags |= kCMColHasBlocks | kCMColEmptied;
    column->flags = flags;
    return rc;
}

bool Wanted(const CMColumnEntry& c, bool background)
{
    return (c.flags & kCMColHasBlocks) &&
           ((c.flags & kCMColEmptied) || (background && (c.flags & kCMColChanged)));
}

}  // namespace

void CMCompactRaise()
{
    CMStoreState& s = CMStore();
    // Only the step from 0 readies the task; later calls just count, which tells CMCompact that
    // its scan is out of date.
    if (s.quick++ == 0) ReadyTask();
}

void CMCompactRequest()
{
    CMStoreState& s = CMStore();
    if (s.quick == 0 && s.full == 0) ReadyTask();
    ++s.full;
}

uint32_t CMCompactPending() { return CMStore().quick + CMStore().full; }

uint32_t CMCompact(uint32_t synchronous)
{
    CMStoreState& s = CMStore();
    // Blocks handed to the journal during the run must outlive it.
    CMUndoFlushHold hold;
    bool background = !synchronous;
    // A synchronous run serves quick requests only; with nothing but full ones pending it returns
    // at once.
    uint32_t* counter = s.quick ? &s.quick : (background && s.full ? &s.full : nullptr);
    if (!counter) return 0;
    // More than one request means columns behind the cursor may have changed since an interrupted
    // scan, so it starts over. At exactly 1 it resumes at the cursor.
    if (*counter > 1) {
        *counter = 1;
        s.cursorSheet = s.cursorColumn = 0;
    }
    uint32_t deadline = GetTickCount() + kSliceMs;
    for (uint32_t sheet = CMNextUsedSheet(s.cursorSheet); sheet < 256 && int64_t(sheet) <= s.windowLast;
         sheet = CMNextUsedSheet(sheet + 1)) {
        if (sheet != s.cursorSheet) s.cursorColumn = 0;
        s.cursorSheet = sheet;
        if (!CMSheetSelectCurrent(sheet)) continue;
        CMColumnTable* t = CMSheetTable(sheet);
        for (; int32_t(s.cursorColumn) <= t->lastColumn; ++s.cursorColumn) {
            CMColumnEntry& c = t->columns[s.cursorColumn];
            if (!Wanted(c, background)) continue;
            if (uint32_t rc = Examine(&c, s.cursorColumn, background)) {
                if (rc != kCMErrOutOfMemory) ReadyTask();
                return rc;
            }
            // The signed difference survives the tick counter's wrap: a deadline of 134 set at
            // 0xFFFFFFF0 is still 142 ms away at 0xFFFFFFF8.
            if (background && int32_t(GetTickCount() - deadline) > 0) {
                // The return skips the loop's own increment; without this step the next slice
                // would examine the same column again.
                ++s.cursorColumn;
                ReadyTask();
                return 0;
            }
        }
    }
    s.cursorSheet = s.cursorColumn = 0;
    // A background scan has done the work of both kinds of request, whereas a synchronous one
    // leaves full requests to the task.
    s.quick = 0;
    if (background)
        s.full = 0;
    else if (s.full)
        ReadyTask();
    return 0;
}
