// The worksheet's display data (its three cell layers, column widths and row heights) follows the
// cells that the store moves, copies, inserts, deletes and sorts. The store reaches the worksheet
// of a loaded file through the operations that the worksheet tool registers; without them the
// display side does nothing. Blocks name sheets counted from the file's first sheet.
// User-interface thread only.
#pragma once

#include <cstdint>

struct CMDisplayBlock {
    uint32_t firstSheet, firstColumn, firstRow, lastSheet, lastColumn, lastRow;
};

// Layer mask of the worksheet's copies: 2 first cell layer, 4 second, 8 third, 0x10 column
// widths, 0x20 row heights.
enum : uint32_t {
    kCMLayerFirst = 0x02,
    kCMLayerSecond = 0x04,
    kCMLayerThird = 0x08,
    kCMLayerColumns = 0x10,
    kCMLayerRows = 0x20,
};

// The worksheet tool's operations; every entry may be null. Results are 0 or an error code.
struct CMWorksheetHooks {
    // The display cells of a block deleted or inserted, the rest shifted; a block over all
    // columns (or rows) also deletes or inserts the row (or column) dimension entries.
    uint32_t (*deleteRows)(uint16_t file, const CMDisplayBlock& block) = nullptr;
    uint32_t (*insertRows)(uint16_t file, const CMDisplayBlock& block) = nullptr;
    uint32_t (*deleteColumns)(uint16_t file, const CMDisplayBlock& block) = nullptr;
    uint32_t (*insertColumns)(uint16_t file, const CMDisplayBlock& block) = nullptr;
    // Display data of a block copied between two worksheets: mode 0 plain, 3 or 7 by the flags.
    uint32_t (*offsetRange)(uint16_t fromFile, const CMDisplayBlock& from, uint16_t toFile,
                            const CMDisplayBlock& to, uint32_t layers, uint32_t mode) = nullptr;
    uint32_t (*copyCell)(uint16_t fromFile, const CMDisplayBlock& from, uint16_t toFile,
                         const CMDisplayBlock& to, uint32_t layers) = nullptr;  // one cell's display data
    // Layer-wise copies: whether a layer holds data in a block, one layer copied (or cleared,
    // from null) over a block, the source's size made known before them.
    bool (*layerHasData)(uint16_t file, const CMDisplayBlock& block, uint32_t layer) = nullptr;
    uint32_t (*copyLayer)(uint16_t fromFile, const CMDisplayBlock* from, uint16_t toFile,
                          const CMDisplayBlock& to, uint32_t layer) = nullptr;
    void (*setSourceSize)(uint16_t fromFile, const CMDisplayBlock& from, uint16_t toFile) = nullptr;
    // Column widths and row heights of a block set from the source's (mask 0x10, 0x20).
    uint32_t (*setDimensionBand)(uint16_t fromFile, const CMDisplayBlock& from, uint16_t toFile,
                                 const CMDisplayBlock& to, uint32_t layers) = nullptr;
    // Row reordering of a sort: prepared for a block (a handle, 0 when nothing is kept, and the
    // sheet and column offsets of the block), rows saved aside, moved and put back.
    uint32_t (*sortBegin)(uint16_t file, const CMDisplayBlock& block, uintptr_t* handle,
                          uint32_t* sheetOffset, uint32_t* columnOffset) = nullptr;
    uint32_t (*saveRow)(uintptr_t handle, uint32_t sheet, uint32_t firstColumn, uint32_t lastColumn,
                        uint32_t row) = nullptr;
    uint32_t (*moveRow)(uintptr_t handle, uint32_t sheet, uint32_t firstColumn, uint32_t lastColumn,
                        uint32_t from, uint32_t to) = nullptr;
    uint32_t (*restoreRow)(uintptr_t handle, uint32_t sheet, uint32_t firstColumn, uint32_t lastColumn,
                           uint32_t row) = nullptr;
    void (*fitRowHeights)(uint16_t file, const CMDisplayBlock& block) = nullptr;
    // The worksheet's used sheets of a file (file-relative); false when it keeps no bounds.
    bool (*sheetBounds)(uint16_t file, uint32_t* first, uint32_t* last) = nullptr;
    // A format code applied under a mask to the cells of a block (their display format).
    uint32_t (*formatBlock)(uint16_t file, const CMDisplayBlock& block, uint32_t mask,
                            uint32_t code) = nullptr;
};
void CMWorksheetSetHooks(const CMWorksheetHooks* hooks);  // the table stays the caller's
const CMWorksheetHooks* CMWorksheetGetHooks();

// --- The store's glue (global sheets in, file-relative sheets to the worksheet) ---
// Display cells of a block of global sheets deleted or inserted (span shifts).
uint32_t CMDisplayDeleteRows(const CMDisplayBlock& global);
uint32_t CMDisplayInsertRows(const CMDisplayBlock& global);
uint32_t CMDisplayDeleteColumns(const CMDisplayBlock& global);
uint32_t CMDisplayInsertColumns(const CMDisplayBlock& global);
// A row reordering of the sort: a handle (0 when the worksheet keeps nothing) and the offsets.
uint32_t CMDisplaySortBegin(const CMDisplayBlock& global, uintptr_t* handle, uint32_t* sheetOffset,
                            uint32_t* columnOffset);
uint32_t CMDisplaySaveRow(uintptr_t handle, uint32_t sheet, uint32_t firstColumn, uint32_t lastColumn,
                          uint32_t row);
uint32_t CMDisplayMoveRow(uintptr_t handle, uint32_t sheet, uint32_t firstColumn, uint32_t lastColumn,
                          uint32_t from, uint32_t to);
uint32_t CMDisplayRestoreRow(uintptr_t handle, uint32_t sheet, uint32_t firstColumn, uint32_t lastColumn,
                             uint32_t row);
void CMDisplaySortEnd(const CMDisplayBlock& global);  // the sorted rows' heights fitted to their text
// A format code applied under the mask to the cells of a range (made global; the worksheet of
// its first sheet's file); 0, or the worksheet's error.
uint32_t CMApplyCellFormat(const struct CMRefRecord* range, uint32_t mask, uint32_t code);
// The worksheet's used sheets of a file in global sheets; false when it keeps none.
bool CMDisplayExtent(uint16_t file, uint32_t* firstSheet, uint32_t* lastSheet);
// The layer mask of copy flags: 4 for 0x80, 2 for 0x1000, 8 without 0x2000, 0x30 for 0x4000.
uint32_t CMDisplayLayers(uint32_t copyFlags);
// A block's display data offset between two worksheets (mode 3 with 0x2000 in the flags, else 7).
uint32_t CMDisplayCopyBlock(const CMDisplayBlock& from, const CMDisplayBlock& to, uint32_t copyFlags);
// The source block of a layered copy made known.
void CMDisplaySetSource(const CMDisplayBlock& from, const CMDisplayBlock& to);
// The display data of a copy between two blocks: one cell, equal blocks, a one-column source
// repeated over the destination's columns, or layer by layer (layers without data in the source
// cleared in the destination). *covered tells whether nothing is left to copy cell by cell.
uint32_t CMDisplayCopyCells(const CMDisplayBlock& from, const CMDisplayBlock& to, uint32_t layers,
                            bool* covered);
// The chosen layers (2, 4, 8) and dimension entries (0x10, 0x20) of one position of a copy.
uint32_t CMDisplayCopyLayers(const CMDisplayBlock& from, const CMDisplayBlock& to, uint32_t layers);
// A layered copy finished: with 0x4000 in the flags the block's widths and heights are set.
uint32_t CMDisplayFinish(const CMDisplayBlock& from, const CMDisplayBlock& to, uint32_t copyFlags);
// The display data of one cell position (its three layers) copied, for the transposition.
uint32_t CMDisplayCopyLayer(uint32_t fromSheet, uint32_t fromColumn, uint32_t fromRow, uint32_t toSheet,
                            uint32_t toColumn, uint32_t toRow);
