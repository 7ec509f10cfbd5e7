// Cell visits: a sheet walked column by column or row by row that can stop at its deadline and
// resume where it stopped, the blocks of a column, a column upwards, and the used cells of a
// range or a reference. Callbacks may change the store: a walk whose block moved or went takes
// it up again at the next row. Sheets are those of the whole table (global); user-interface
// thread only.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

struct CMColumnEntry;

// Flags of the visits.
enum : uint32_t {
    kCMVisitDeadline = 0x02,  // between columns (rows) the deadline is checked and input yielded to
    kCMVisitFormulas = 0x04,  // formula cells only
    kCMVisitResume = 0x200,  // a sheet walk goes on from where it stopped
    kCMVisitAttached = 0x1000,  // slots that carry only attached data are visited too
};

// A visited cell: its address, its record (the payload's address for kinds held in the slot)
// and its kind nibble; a non-zero answer stops the visit and is returned by it.
using CMVisitFn = uint32_t (*)(CMCellAddr a, void* record, uint8_t kind, void* user);

// Every used cell of a sheet, column by column or (rowOrder) row by row. 0 when done, 1 when it
// stopped at the deadline with input waiting (the next call with kCMVisitResume goes on at the
// next column or row), or the callback's answer (the walk stays on that column or row).
uint32_t CMSheetIterate(uint32_t sheet, CMVisitFn callback, void* user, uint32_t rowOrder, uint32_t flags);
// Every used slot of a column's blocks; origin is the address of the column's row 0.
uint32_t CMColumnIterateBlocks(const CMColumnEntry* column, CMCellAddr origin, CMVisitFn callback, void* user,
                               uint32_t flags);
// The used cells of the address's column from its row up to lowestRow, nearest first.
uint32_t CMColumnVisitUp(CMCellAddr a, uint32_t lowestRow, CMVisitFn callback, void* user);
// The used cells of a range (made global), sheet by sheet and column by column, each sheet
// clipped to its columns.
uint32_t CMRangeVisit(const CMRefRecord* range, CMVisitFn callback, void* user, uint32_t flags);
// The same for a reference resolved first: its resolution error, or as CMRangeVisit.
uint32_t CMRefVisit(const CMRefRecord* reference, CMVisitFn callback, void* user, uint32_t flags);
// Copies a range; a file-relative one (file id 0 or above) gets global sheets and file id -1.
// 0, or kCMErrOutOfBounds for a file the store does not know or a sheet past 255.
uint32_t CMRangeToGlobal(const CMRefRecord* range, CMRefRecord* out);
// The highest used row of a sheet (-1 when it holds no cells), with its last used column in
// *lastColumn (-1 when none).
int32_t CMUsedColumnExtent(uint32_t sheet, int32_t* lastColumn);
