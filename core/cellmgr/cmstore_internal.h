// The structure of the cell store: sheet table and window, column tables, blocks of slots,
// mark groups and the loaded-file table, with the module state the store's files share.
// User-interface thread only.
#pragma once

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmsortlist.h"

#include "framework/kernel/tkmemory.h"

#include <cstdint>

inline constexpr uint32_t kCMSpanShift = 9;
inline constexpr uint32_t kCMSpanRows = 512;
inline constexpr uint32_t kCMSheetStep = 8;
inline constexpr uint32_t kCMFileStep = 8;

// A block of slots in one 512-row span. n 8-byte payloads follow the header, then n type
// bytes: the payload is the double itself for numbers, the packed word for kinds 8 and 9,
// and the record pointer for labels, formulas and error records.
struct CMCellBlock {
    uint32_t firstRow;
    uint32_t slotCount;
    uint32_t spanEnd;
    uint32_t spanSize;
    uint32_t cachedSlot;
    int32_t highRow;  // -1: known to be empty
};
inline uint64_t* CMBlockPayloads(CMCellBlock* b) { return reinterpret_cast<uint64_t*>(b + 1); }
inline uint8_t* CMBlockTypes(CMCellBlock* b)
{
    return reinterpret_cast<uint8_t*>(CMBlockPayloads(b) + b->slotCount);
}
inline uint32_t CMBlockBytes(uint32_t slots) { return uint32_t(sizeof(CMCellBlock) + slots * 9); }
// Whether a slot's type byte is visited by a walk in mode: 4 formulas only, 0x1000 slots that
// carry only attached data count as used.
inline bool CMSlotQualifies(uint8_t type, uint32_t mode)
{
    bool used = (type & kCMKindMask) || ((mode & 0x1000) && (type & kCMTypeAttached));
    return used && (!(mode & 4) || (type & kCMKindFormula));
}

// Column flags.
enum : uint8_t {
    kCMColHasBlocks = 0x01,
    kCMColEmptied = 0x02,
    kCMColChanged = 0x04,
};

struct CMColumnEntry {
    CMCellBlock** blocks;  // pointer count entries, in the sheet's pool
    uint8_t shift;  // always 9
    uint8_t reserved;
    uint8_t count;  // block pointers (1..128)
    uint8_t flags;
};

// One per 8 columns: bit i of a mark byte marks column 8g+i in that row.
struct CMMarkGroup {
    uint32_t firstRow;
    uint32_t rowCount;
    uint32_t mask;
    uint8_t* marks;  // valid while rowCount is not 0
    // The rows from markedFrom up to markedTo that were marked since the marks were last
    // cleared (none while they are equal), so that clearing costs what was marked.
    uint32_t markedFrom, markedTo;
};
// Rows from..to (inclusive) of the group were marked.
inline void CMMarkGroupNote(CMMarkGroup& g, uint32_t from, uint32_t to)
{
    if (g.markedFrom == g.markedTo) {
        g.markedFrom = from, g.markedTo = to + 1;
        return;
    }
    if (from < g.markedFrom) g.markedFrom = from;
    if (to + 1 > g.markedTo) g.markedTo = to + 1;
}

struct CMColumnTable {
    int32_t lastColumn;
    TKPoolId pool;
    CMColumnEntry* columns;  // lastColumn + 1 entries
    CMMarkGroup* groups;  // (lastColumn + 1) / 8 groups
};

struct CMSheetEntry {
    CMColumnTable* columns;
    char* name;
    uintptr_t reserved;
    uint32_t fileIndex;
    uint16_t changed[4];  // first row, first column, last row, last column; all 0xFFFF empty
    uint16_t second[4];
};

struct CMFileEntry {
    TKPoolId sheetHeap;
    uint32_t firstSheet;
    uint32_t sheetCount;  // 0 for a free entry
    uint16_t largeRowMarks;
    CMSortedList attachments;  // holders of the cells' attached entries, by address
};

struct CMStoreState {
    // Sheet table and window.
    CMSheetEntry* table = nullptr;
    uint32_t capacity = 0;
    uint32_t sheetsUsed = 0;
    CMSheetEntry* window = nullptr;
    int32_t windowLast = -1;
    uint16_t windowFile = 0xFFFF;
    // Loaded files.
    CMFileEntry* files = nullptr;
    uint32_t fileCapacity = 0;
    uint32_t filesUsed = 0;
    // Current-sheet cache.
    int32_t curSheet = -1;
    CMColumnTable* curTable = nullptr;
    // Stored-value cache of the formula cell stored last.
    bool storedValid = false;
    bool layoutMoved = false;
    bool bulk = false;  // a file is read in: single changes are not checked or reported
    // The pending range change (global sheets): single changes inside it are neither checked nor
    // reported, and once its old cells went to the journal as a block, not journalled either.
    bool changeOpen = false;
    bool changeJournalled = false;
    uint8_t changeFlags = 0;  // the begin flags kept for the end (0x02, 0x08)
    CMCellAddr changeFirst = 0;
    CMCellAddr changeLast = 0;
    struct CMUndoTokenRecord* changeToken = nullptr;
    bool eraseReport = true;  // erased cells get the change report (span shifts turn it off)
    // Alternative table.
    bool alt = false;
    TKPoolId altPool = 0;
    uint32_t extensions = 0;
    // Compaction.
    uint32_t quick = 0;
    uint32_t full = 0;
    uint32_t cursorSheet = 0;
    uint32_t cursorColumn = 0;
};
extern CMStoreState gCMStoreState;
inline CMStoreState& CMStore() { return gCMStoreState; }

void CMResetCaches();
bool CMInRangeChange(CMCellAddr a);  // a file is read in, or the cell lies in the pending range change
bool CMJournalCell(CMCellAddr a);  // the cell's old contents are journalled one by one
// The blocks found last (gCMHotBlocks): reads of their cells skip the table walk. Forgotten
// whenever a block pointer changes.
inline void CMHotForget() { gCMHotBlocks[0] = gCMHotBlocks[1] = CMHotBlock{}; }
// The block found for a cell (a window-relative address) becomes the latest; the one before
// stays second.
inline void CMHotSet(CMCellAddr a, CMCellBlock* b)
{
    if (gCMHotBlocks[0].block == b) return;
    gCMHotBlocks[1] = gCMHotBlocks[0];
    gCMHotBlocks[0] = {(a & 0xFFFF0000u) | b->firstRow, b->slotCount, CMBlockTypes(b), CMBlockPayloads(b), b};
}
// A block found last when it holds a slot for the cell, with *slot set; else null (the cached
// slot is left alone). Reads of neighbouring cells stop here, without a call.
inline CMCellBlock* CMBlockHot(CMCellAddr a, uint32_t* slot)
{
    for (const CMHotBlock& h : gCMHotBlocks)
        if ((*slot = a - h.first) < h.count) return h.block;
    return nullptr;
}
// The block found last when it lies in the cell's span, whether or not it holds the cell's row.
inline CMCellBlock* CMBlockHotSpan(CMCellAddr a)
{
    const CMHotBlock& h = gCMHotBlocks[0];
    return h.block && ((a ^ h.first) & ~(kCMSpanRows - 1)) == 0 ? h.block : nullptr;
}
// The block holding the cell, its cached slot on the row; null when there is no slot.
CMCellBlock* CMBlockForAddr(CMCellAddr a);
CMSheetEntry* CMSheetAt(uint32_t sheet);  // through the window; null past its last sheet
CMColumnTable* CMSheetTable(uint32_t sheet);
TKPoolId CMCurrentPool();  // the pool of the current sheet's cells
void CMCompactRaise();  // raises the quick counter
void CMSheetExtentsEmpty(CMSheetEntry* entry);

// Block-level operations.
uint32_t CMBlockResize(uint32_t count, int32_t shift, CMCellBlock** cell);
uint32_t CMBlockFree(CMColumnEntry* column, uint32_t columnNumber, uint32_t index);
uint32_t CMBlockFreeAt(CMColumnEntry* column, uint32_t columnNumber, uint32_t index);
void CMBlockRecomputeHigh(CMColumnEntry* column, CMCellBlock* block, uint32_t slot);
// Reserves count rows (rounded to 8) from row in the column; the column entry again (it may
// have moved) or null when memory runs out.
CMColumnEntry* CMBlockReserve(CMColumnEntry* column, uint32_t columnNumber, uint32_t row, uint32_t count);
void CMBlockRelease(CMCellBlock* block, TKPoolId pool, uint32_t flags);
void CMColumnTableRelease(CMSheetEntry* entry, uint32_t flags);

// Records.
uint32_t CMRecordSize(uint8_t kind, const void* record);
void CMRecordFree(uint8_t kind, uint64_t payload);
bool CMKindOwnsRecord(uint8_t kind);
// The record of a slot: the record pointer of kinds that own one, else the payload's address.
inline void* CMSlotRecord(CMCellBlock* b, uint32_t slot)
{
    uint64_t* p = CMBlockPayloads(b) + slot;
    return CMKindOwnsRecord(CMBlockTypes(b)[slot] & kCMKindMask) ? reinterpret_cast<void*>(uintptr_t(*p))
                                                                 : static_cast<void*>(p);
}

// Replays of the store's journal operations, registered at start-up by their files.
void CMRegisterCellReplays();
void CMRegisterFileReplays();
void CMRegisterSettingsReplays();
void CMRegisterRangeChangeReplays();
void CMRegisterShiftReplays();  // span shifts and block moves: operations 0, 3, 12 and 17
void CMRecalcStateReset();  // flags and counters of the recalculation state
void CMRecalcFlagsReset();  // the same, the settings kept

CMColumnTable* CMCurrentTable();
// The highest used row of a column table (-1 when it holds no cell) and its last used column.
int32_t CMColumnTableExtent(const CMColumnTable* t, int32_t* lastColumn);
bool CMPointerArrayExtend(CMColumnEntry* column, uint32_t count);
bool CMMarkGroupWiden(CMColumnTable* t, uint32_t column, uint32_t rows, uint32_t count);
// Journal record of a freed or shrunk block (operation 23).
struct CMBlockUndo {
    uint8_t sheet;
    uint8_t column;
    uint32_t index;
    CMCellBlock* block;
    TKPoolId pool;
};
