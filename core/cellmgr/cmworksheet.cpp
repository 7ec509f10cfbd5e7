// The glue between the store's block operations and the worksheet's display data: blocks of
// global sheets turned into a file and its own sheets, and the worksheet's operations called.
#include "core/cellmgr/cmworksheet.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmvisit.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Turns the store's operations on blocks of global sheets into calls through one shared table of
// function pointers. A call first tests the table and the entry it needs, then ToFile makes the
// sheets relative to their file, and the entry's result is handed back unchanged. With no table,
// no entry or a block past the used sheets nothing is called, and the functions that return a code
// give 0, the same as success. The row calls of a sort work differently: they depend on the handle
// that CMDisplaySortBegin gave out.
const CMWorksheetHooks* gHooks = nullptr;

// The file of a block's first sheet, its sheets made the file's own; false past the used sheets.
bool ToFile(const CMDisplayBlock& global, uint16_t* file, CMDisplayBlock* local)
{
    // The first sheet alone picks the file, and the last one is moved by the same base unchecked,
    // so a block has to lie within one file. With a file that starts at global sheet 4, sheets 5
    // to 6 become 1 to 2.
    int32_t f = CMSheetFileIndex(global.firstSheet);
    if (f < 0) return false;
    uint32_t base = uint32_t(CMFileFirstSheet(uint32_t(f)));
    *file = uint16_t(f);
    *local = global;
    local->firstSheet -= base;
    local->lastSheet -= base;
    return true;
}

using BlockOp = uint32_t (*)(uint16_t, const CMDisplayBlock&);

uint32_t Block(BlockOp op, const CMDisplayBlock& global)
{
    // Both stay unset until ToFile succeeds, so they may be read only after the test below.
    uint16_t file;
    CMDisplayBlock local;
    if (!op || !ToFile(global, &file, &local)) return 0;
    return op(file, local);
}

// Both blocks in their files; false when either lies past the used sheets.
bool Pair(const CMDisplayBlock& from, const CMDisplayBlock& to, uint16_t* fromFile, CMDisplayBlock* f,
          uint16_t* toFile, CMDisplayBlock* t)
{
    // When only the second block fails, the first one's outputs are already written; callers use
    // none of them after false.
    return ToFile(from, fromFile, f) && ToFile(to, toFile, t);
}

// Bounds are inclusive, hence the 1: columns 3 to 3 count as one. The arithmetic is unsigned, so
// first must not exceed last.
uint32_t Columns(const CMDisplayBlock& b) { return b.lastColumn - b.firstColumn + 1; }
uint32_t Rows(const CMDisplayBlock& b) { return b.lastRow - b.firstRow + 1; }
uint32_t Sheets(const CMDisplayBlock& b) { return b.lastSheet - b.firstSheet + 1; }
// Compares extents, not positions: A1..B3 and D5..E7 have the same shape.
bool SameShape(const CMDisplayBlock& a, const CMDisplayBlock& b)
{
    return Columns(a) == Columns(b) && Rows(a) == Rows(b) && Sheets(a) == Sheets(b);
}

}  // namespace

// The pointer is kept, not a copy of the table, so the table must stay valid until another one, or
// null, is set.
void CMWorksheetSetHooks(const CMWorksheetHooks* hooks) { gHooks = hooks; }
const CMWorksheetHooks* CMWorksheetGetHooks() { return gHooks; }

uint32_t CMDisplayDeleteRows(const CMDisplayBlock& global)
{
    // The table is tested here because its member is read before Block is entered; a null entry is
    // caught inside Block.
    return gHooks ? Block(gHooks->deleteRows, global) : 0;
}
uint32_t CMDisplayInsertRows(const CMDisplayBlock& global)
{
    return gHooks ? Block(gHooks->insertRows, global) : 0;
}
uint32_t CMDisplayDeleteColumns(const CMDisplayBlock& global)
{
    return gHooks ? Block(gHooks->deleteColumns, global) : 0;
}
uint32_t CMDisplayInsertColumns(const CMDisplayBlock& global)
{
    return gHooks ? Block(gHooks->insertColumns, global) : 0;
}

uint32_t CMDisplaySortBegin(const CMDisplayBlock& global, uintptr_t* handle, uint32_t* sheetOffset,
                            uint32_t* columnOffset)
{
    *handle = 0;
    *sheetOffset = *columnOffset = 0;
    // The outputs are zeroed before any return, so a caller that gets 0 with nothing prepared also
    // holds handle 0, which turns the row calls below into no-ops.
    uint16_t file;
    CMDisplayBlock local;
    if (!gHooks || !gHooks->sortBegin || !ToFile(global, &file, &local)) return 0;
    return gHooks->sortBegin(file, local, handle, sheetOffset, columnOffset);
}

uint32_t CMDisplaySaveRow(uintptr_t handle, uint32_t sheet, uint32_t firstColumn, uint32_t lastColumn,
                          uint32_t row)
{
    // A zero handle is a normal case, not an error. Sheet and columns go on exactly as given,
    // without the translation that blocks get.
    if (!handle || !gHooks || !gHooks->saveRow) return 0;
    return gHooks->saveRow(handle, sheet, firstColumn, lastColumn, row);
}

uint32_t CMDisplayMoveRow(uintptr_t handle, uint32_t sheet, uint32_t firstColumn, uint32_t lastColumn,
                          uint32_t from, uint32_t to)
{
    if (!handle || !gHooks || !gHooks->moveRow) return 0;
    return gHooks->moveRow(handle, sheet, firstColumn, lastColumn, from, to);
}

uint32_t CMDisplayRestoreRow(uintptr_t handle, uint32_t sheet, uint32_t firstColumn, uint32_t lastColumn,
                             uint32_t row)
{
    if (!handle || !gHooks || !gHooks->restoreRow) return 0;
    return gHooks->restoreRow(handle, sheet, firstColumn, lastColumn, row);
}

void CMDisplaySortEnd(const CMDisplayBlock& global)
{
    uint16_t file;
    CMDisplayBlock local;
    // Works from the global block rather than the handle, so it runs even when the sort kept
    // nothing aside.
    if (gHooks && gHooks->fitRowHeights && ToFile(global, &file, &local)) gHooks->fitRowHeights(file, local);
}

uint32_t CMApplyCellFormat(const CMRefRecord* range, uint32_t mask, uint32_t code)
{
    CMRefRecord g;
    // A range that cannot be made global also ends in 0, so the caller cannot tell it from a
    // format that was applied.
    if (!gHooks || !gHooks->formatBlock || CMRangeToGlobal(range, &g)) return 0;
    // The corners may come in any order, while a block needs first not above last: C5..A2 becomes
    // columns 0 to 2 and rows 1 to 4.
    CMDisplayBlock block{std::min(CMAddrSheet(g.first), CMAddrSheet(g.last)),
                         std::min(CMAddrColumn(g.first), CMAddrColumn(g.last)),
                         std::min(CMAddrRow(g.first), CMAddrRow(g.last)),
                         std::max(CMAddrSheet(g.first), CMAddrSheet(g.last)),
                         std::max(CMAddrColumn(g.first), CMAddrColumn(g.last)),
                         std::max(CMAddrRow(g.first), CMAddrRow(g.last))};
    uint16_t file;
    CMDisplayBlock local;
    if (!ToFile(block, &file, &local)) return 0;
    return gHooks->formatBlock(file, local, mask, code);
}

bool CMDisplayExtent(uint16_t file, uint32_t* firstSheet, uint32_t* lastSheet)
{
    uint32_t first, last;
    if (!gHooks || !gHooks->sheetBounds || !gHooks->sheetBounds(file, &first, &last)) return false;
    // The reverse of ToFile: with base 4, used sheets 0 to 2 become 4 to 6. On false the outputs
    // are left untouched.
    uint32_t base = uint32_t(CMFileFirstSheet(file));
    *firstSheet = base + first;
    *lastSheet = base + last;
    return true;
}

uint32_t CMDisplayLayers(uint32_t copyFlags)
{
    // The third layer is on unless its flag is set, so flags 0 give 8. Flags 0x5080 give 4, 2, 8
    // and 0x30, together 0x3E.
    uint32_t layers = 0;
    if (copyFlags & 0x80) layers |= kCMLayerSecond;
    if (copyFlags & 0x1000) layers |= kCMLayerFirst;
    if (!(copyFlags & 0x2000)) layers |= kCMLayerThird;
    if (copyFlags & 0x4000) layers |= kCMLayerColumns | kCMLayerRows;
    return layers;
}

uint32_t CMDisplayCopyBlock(const CMDisplayBlock& from, const CMDisplayBlock& to, uint32_t copyFlags)
{
    uint16_t fromFile, toFile;
    CMDisplayBlock f, t;
    if (!gHooks || !gHooks->offsetRange || !Pair(from, to, &fromFile, &f, &toFile, &t)) return 0;
    // Flag 0x2000 acts twice: it takes the third layer out of the mask and changes the mode from 7
    // to 3.
    return gHooks->offsetRange(fromFile, f, toFile, t, CMDisplayLayers(copyFlags),
                               (copyFlags & 0x2000) ? 3 : 7);
}

void CMDisplaySetSource(const CMDisplayBlock& from, const CMDisplayBlock& to)
{
    uint16_t fromFile, toFile;
    CMDisplayBlock f, t;
    // The destination block only supplies its file, but it still has to translate or nothing is
    // called.
    if (gHooks && gHooks->setSourceSize && Pair(from, to, &fromFile, &f, &toFile, &t))
        gHooks->setSourceSize(fromFile, f, toFile);
}

uint32_t CMDisplayCopyCells(const CMDisplayBlock& from, const CMDisplayBlock& to, uint32_t layers,
                            bool* covered)
{
    // Without a worksheet on both sides no cell has display data to copy either.
    *covered = true;
    uint16_t fromFile, toFile;
    CMDisplayBlock f, t;
    if (!gHooks || !Pair(from, to, &fromFile, &f, &toFile, &t)) return 0;
    *covered = false;
    // From here *covered is true only on a path that takes the work over. The paths go from narrow
    // to general, and a single cell falls to the equal-shape path when copyCell is null.
    bool single = Columns(f) == 1 && Rows(f) == 1 && Sheets(f) == 1 && SameShape(f, t);
    if (single && gHooks->copyCell) {
        *covered = true;
        return gHooks->copyCell(fromFile, f, toFile, t, layers);
    }
    if (gHooks->offsetRange && SameShape(f, t)) {
        *covered = true;
        return gHooks->offsetRange(fromFile, f, toFile, t, layers, 0);
    }
    // Copies the column once for each destination column: A1..A3 onto C1..E3 makes three calls. An
    // error stops the loop with the earlier columns already written.
    if (gHooks->offsetRange && Columns(f) == 1 && Rows(f) == Rows(t) && Sheets(f) == Sheets(t)) {
        *covered = true;
        for (uint32_t c = t.firstColumn; c <= t.lastColumn; ++c) {
            CMDisplayBlock column = t;
            column.firstColumn = column.lastColumn = c;
            if (uint32_t rc = gHooks->offsetRange(fromFile, f, toFile, column, layers, 0)) return rc;
        }
        return 0;
    }
    // *covered stays false here, which leaves the cells to the caller.
    if (!gHooks->copyLayer) return 0;
    *covered = true;
    for (uint32_t layer : {kCMLayerFirst, kCMLayerSecond, kCMLayerThird}) {
        if (!(layers & layer)) continue;
        // A null source block makes copyLayer clear the layer in the destination, so old data does
        // not survive under a source without any.
        bool data = gHooks->layerHasData && gHooks->layerHasData(fromFile, f, layer);
        if (uint32_t rc = gHooks->copyLayer(fromFile, data ? &f : nullptr, toFile, t, layer)) return rc;
    }
    return 0;
}

uint32_t CMDisplayCopyLayers(const CMDisplayBlock& from, const CMDisplayBlock& to, uint32_t layers)
{
    uint16_t fromFile, toFile;
    CMDisplayBlock f, t;
    if (!gHooks || !Pair(from, to, &fromFile, &f, &toFile, &t)) return 0;
    // The cell layers (0x0E) go before the widths and heights (0x30), and an error in the first
    // keeps the second from running.
    if (gHooks->copyCell && (layers & (kCMLayerFirst | kCMLayerSecond | kCMLayerThird)))
        if (uint32_t rc = gHooks->copyCell(fromFile, f, toFile, t, layers & 0x0E)) return rc;
    if (gHooks->setDimensionBand && (layers & (kCMLayerColumns | kCMLayerRows)))
        return gHooks->setDimensionBand(fromFile, f, toFile, t, layers & 0x30);
    return 0;
}

uint32_t CMDisplayFinish(const CMDisplayBlock& from, const CMDisplayBlock& to, uint32_t copyFlags)
{
    uint16_t fromFile, toFile;
    CMDisplayBlock f, t;
    if (!(copyFlags & 0x4000) || !gHooks || !gHooks->setDimensionBand ||
        !Pair(from, to, &fromFile, &f, &toFile, &t))
        return 0;
    return gHooks->setDimensionBand(fromFile, f, toFile, t, kCMLayerColumns | kCMLayerRows);
}

uint32_t CMDisplayCopyLayer(uint32_t fromSheet, uint32_t fromColumn, uint32_t fromRow, uint32_t toSheet,
                            uint32_t toColumn, uint32_t toRow)
{
    // First and last corners are equal, so each block is one cell. The mask holds no dimension
    // bits, so widths and heights stay as they are.
    CMDisplayBlock from{fromSheet, fromColumn, fromRow, fromSheet, fromColumn, fromRow};
    CMDisplayBlock to{toSheet, toColumn, toRow, toSheet, toColumn, toRow};
    return CMDisplayCopyLayers(from, to, kCMLayerFirst | kCMLayerSecond | kCMLayerThird);
}
