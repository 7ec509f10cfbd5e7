// Range watchers and change notices: the records of the structure events sent around every
// structural change of a document's sheets, the notices a range object sends its watchers,
// and the dispatch of a change of cells to the ranges registered for it.
#pragma once

#include "cellengine/cefolder.h"
#include "cellengine/cenotify.h"
#include "cellengine/cerange.h"

#include <cstdint>

// Every end event of a structural change lies in this span.
inline constexpr uint32_t kCEStructureFirstEnd = kCEEventSheetsInserted;
inline constexpr uint32_t kCEStructureLastEnd = kCEEventNamesDeleted;

struct CESheetEvent {
    uint16_t first;  // counted in the document
    uint32_t count;
    uint32_t flag;  // sheets inserted: 0 before the first, else after it
};
struct CESpanEvent {
    uint16_t block[6];  // the columns or rows, normalised
    uint32_t count;
    uint32_t flag;  // 0: whole columns or rows
};
struct CENameEvent {
    CMRefRecord range;  // of the document's file; kind 0 for a name without one
    const char* text;
};

// The notice to the range's watchers with the range as data; nothing while a loaded older
// file waits for its recalculation, or when the range has no reference.
uint32_t RGRangeNotify(RGcRange* range, uint32_t notice);
uint32_t RGRangeNotifyCellsChanged(RGcRange* range);
uint32_t RGRangeNotifyCellsRegistered(RGcRange* range);
uint32_t RGRangeSignal(RGcRange* range, uintptr_t argument);  // notice 5 with the argument
// The registrations of the document hear that the block (a range of its file) changed: flag 0
// lets the calculation's own registrations wait while recalculation can be skipped.
uint32_t CEDispatchRangeNotice(CLcFolder* doc, uint32_t notice, const CMRefRecord* block, uint32_t flag);
