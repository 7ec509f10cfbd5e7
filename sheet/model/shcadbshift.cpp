// Rows, columns and sheets of the display database: whole rows and columns inserted and
// deleted in every component between the lists' band notices, cells of part of a row or
// column shifted by moving the layers' blocks through the temporary stream (for part of a
// row only the border layer's edges move), and sheets inserted and deleted.
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/shborderlayer.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shcollector.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shmoveblock.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shviewmessage.h"
#include "sheet/model/shworksheet.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Last indexes counted from 0, for 65536 rows and 256 columns. The border layer goes one further
// each way, for the lines at the far right and bottom.
constexpr int32_t kLastRow = 65535;
constexpr int32_t kLastColumn = 255;

bool Undoable() { return !TKUndoIsSuspended(); }

void Report(uint32_t code)
{
    // Zero means success. A failure is reported and control returns, so a shift whose move failed
    // still goes on to its clearing step.
    if (code) TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
}

// The border layer's edges of a block: one column and one row more, inside the layer.
SHCadbBlock Edges(SHcCadbBorderLayer* layer, SHCadbBlock b)
{
    // With 257 columns in the layer a block ending at column 255 is widened to 256, while one
    // ending at 256 stays there.
    b.pair[1][1] = std::min(b.pair[1][1] + 1, int32_t(layer->Columns()) - 1);
    b.pair[2][1] = std::min(b.pair[2][1] + 1, int32_t(layer->Rows()) - 1);
    return b;
}

}  // namespace

// Bits 0x01 and 0x02 of layerMask pick layers through LayerOf, 0x04 the border edges. A failure
// inside TKCatch comes back as its code, and success as 0.
uint32_t SHcCADB::ClearBlock(uint32_t layerMask, const SHCadbBlock& b, bool undo)
{
    TKQuietSection quiet;
    TKCaught failed = TKCatch([&] {
        TKUndoSavepoint();
        for (uint32_t bit : {0x01u, 0x02u}) {
            SHcCadbLayer* layer = (layerMask & bit) ? LayerOf(bit) : nullptr;
            if (!layer) continue;
            layer->SetBlock(b.pair[0][0], b.pair[1][0], b.pair[2][0], b.pair[0][1], b.pair[1][1],
                            b.pair[2][1], nullptr, true, undo, false);
        }
        if ((layerMask & 0x04) && borderLayer) {
            // The edges lose the defined flags the block's own cells set; an edge that a
            // neighbour outside the block set keeps its line.
            SHCadbBlock edges = Edges(borderLayer, b);
            borderLayer->SetWorkBlock(uint32_t(b.pair[0][0]), uint32_t(b.pair[1][0]), uint32_t(b.pair[2][0]),
                                      uint32_t(b.pair[0][1]), uint32_t(b.pair[1][1] + 1),
                                      uint32_t(b.pair[2][1] + 1));
            borderLayer->SetByKind(edges, {0xFF00FF00, kSHBorderClearKind, 0, 0}, true, undo);
            borderLayer->MergeBlock(edges.pair[0][0], edges.pair[1][0], edges.pair[2][0], edges.pair[0][1],
                                    edges.pair[1][1], edges.pair[2][1], undo);
            borderLayer->DropWorkBlock();
        }
    });
    // Runs a second time after a success, but after a failure it is the one call that takes the
    // work block off again, so later border changes are not bound to this block.
    if (borderLayer) borderLayer->DropWorkBlock();
    return failed ? failed.code : 0;
}

// Moves the cells right of the block in the format, style and border layers, then clears the
// columns left free. Inserting at columns 2 to 4 moves 2 to 252 to column 5 and clears 2 to 4;
// deleting 2 to 4 moves 5 to 255 to column 2 and clears 253 to 255. The move has to come first, as
// the cleared columns can be part of its source.
void SHcCADB::ShiftHorizontal(bool insert, const SHCadbBlock& b)
{
    int32_t c1 = b.pair[1][0], c2 = b.pair[1][1], n = c2 - c1 + 1;
    SHCadbBlock cleared = b;
    bool undo = Undoable();
    auto move = [&](int32_t from, int32_t to, int32_t target) {
        SHCadbBlock source = b;
        source.pair[1][0] = from;
        source.pair[1][1] = to;
        SHCadbBlock corner = b;
        corner.pair[1][0] = target;
        Report(SHOffsetRange(this, 0, source, this, corner, kSHMaskFormat | kSHMaskStyle | kSHMaskBorder,
                             undo, false, true));
    };
    if (insert) {
        // A move is made when there is a column to move to and at least one that still fits. For
        // columns 250 to 255 the target would be 256, so the block is just cleared. What would
        // pass column 255 is lost.
        if (n < kLastColumn && c2 + 1 <= kLastColumn && kLastColumn - n >= c1)
            move(c1, kLastColumn - n, c2 + 1);
    } else if (c2 > kLastColumn - 1) {
        cleared.pair[1][1] = kLastColumn;
    } else {
        if (n < kLastColumn) move(c2 + 1, kLastColumn, c1);
        cleared.pair[1][0] = kLastColumn + 1 - n;
        cleared.pair[1][1] = kLastColumn;
    }
    Report(ClearBlock(0x07, cleared, undo));
}

// The same scheme along the rows, for the border layer alone, because InsertRows and DeleteRows
// have already shifted the cell layers. Deleting rows 10 and 11 moves 12 to 65535 up to row 10 and
// clears 65534 and 65535.
void SHcCADB::ShiftVertical(bool insert, const SHCadbBlock& b)
{
    if (!borderLayer) return;
    int32_t r1 = b.pair[2][0], r2 = b.pair[2][1], n = r2 - r1 + 1;
    SHCadbBlock cleared = b;
    bool undo = Undoable();
    auto move = [&](int32_t from, int32_t to, int32_t target) {
        SHCadbBlock source = b;
        source.pair[2][0] = from;
        source.pair[2][1] = to;
        SHCadbBlock corner = b;
        corner.pair[2][0] = target;
        Report(SHOffsetRange(this, 0, source, this, corner, kSHMaskBorder, undo, false, true));
    };
    if (insert) {
        // The last n rows have no place left below and are not moved; if not even row r1 fits, the
        // block is only cleared.
        if (n < kLastRow && r2 + 1 <= kLastRow && kLastRow - n >= r1) move(r1, kLastRow - n, r2 + 1);
    } else if (r2 > kLastRow - 1) {
        cleared.pair[2][1] = kLastRow;
    } else {
        if (n < kLastRow) move(r2 + 1, kLastRow, r1);
        cleared.pair[2][0] = kLastRow + 1 - n;
        cleared.pair[2][1] = kLastRow;
    }
    Report(ClearBlock(0x04, cleared, undo));
}

void SHcCADB::BorderRows(bool insert, const SHCadbBlock& b)
{
    if (!borderLayer) return;
    int32_t fs = b.pair[0][0], fc = b.pair[1][0], fr = b.pair[2][0], ls = b.pair[0][1], lr = b.pair[2][1];
    if (!insert) {
        // Column 256 goes along with the cells' columns, since it holds the right line of column
        // 255.
        borderLayer->Delete(kSHDeleteRows, fs, fc, fr, ls, kLastColumn + 1, lr, shiftOption, Undoable());
        return;
    }
    int32_t lc = b.pair[1][1] + 1;
    borderLayer->Insert(kSHInsertRows, fs, fc, fr, ls, lc, lr, shiftOption, true);
    // The mask is the low half, the top edges. The rows just inserted get style index 0 there, and
    // then edges repeated between neighbouring rows are dropped; both steps need the rows to be in
    // place.
    borderLayer->SetByKind(SHBlock(fs, fc, fr, ls, lc, lr), {0xFFFF, kSHBorderTopStyleKind, 0, 0}, false,
                           true);
    SHBorderDropRepeatedEdges(borderLayer, true, SHBlock(fs, fc, fr, ls, lc, lr), true);
}

void SHcCADB::InsertRows(int32_t fs, int32_t fc, int32_t fr, int32_t ls, int32_t lc, int32_t lr)
{
    // The cell layers shift for a part of a row as well as for a whole one, and the border layer
    // follows separately in either case. Row heights belong to whole rows, so the row list is
    // reached just when the block runs from column 0 to the last column.
    for (SHcCadbLayer* layer : CellLayers())
        if (layer) layer->Insert(kSHInsertRows, fs, fc, fr, ls, lc, lr, shiftOption, true);
    // For part of a row only the border layer's edges move: the layers shifted their cells.
    if (fc != 0 || lc < kLastColumn) {
        ShiftVertical(true, SHBlock(fs, fc, fr, ls, lc, lr));
        return;
    }
    BorderRows(true, SHBlock(fs, fc, fr, ls, lc, lr));
    if (!rowList) return;
    // The notice pair encloses the change: phase 0 goes out while the old row indexes still hold,
    // phase 1 when the new ones do.
    rowList->BandNotice(kSHBandInserted, uint32_t(fs), uint32_t(fr), uint32_t(ls), uint32_t(lr), 0, 0,
                        kTKUndoMode, false);
    rowList->InsertIndexes(uint32_t(fs), uint32_t(ls), uint32_t(fr), uint32_t(lr), true);
    rowList->BandNotice(kSHBandInserted, uint32_t(fs), uint32_t(fr), uint32_t(ls), uint32_t(lr), 1, 0,
                        kTKUndoMode, false);
}

void SHcCADB::DeleteRows(int32_t fs, int32_t fc, int32_t fr, int32_t ls, int32_t lc, int32_t lr)
{
    // Read once, so that the layers and the row list are treated alike. The insertions pass true
    // instead.
    bool undo = Undoable();
    for (SHcCadbLayer* layer : CellLayers())
        if (layer) layer->Delete(kSHDeleteRows, fs, fc, fr, ls, lc, lr, shiftOption, undo);
    if (fc != 0 || lc < kLastColumn) {
        ShiftVertical(false, SHBlock(fs, fc, fr, ls, lc, lr));
        return;
    }
    BorderRows(false, SHBlock(fs, fc, fr, ls, lc, lr));
    if (!rowList) return;
    rowList->BandNotice(kSHBandDeleted, uint32_t(fs), uint32_t(fr), uint32_t(ls), uint32_t(lr), 0, 0,
                        kTKUndoMode, false);
    rowList->DeleteIndexes(uint32_t(fs), uint32_t(ls), uint32_t(fr), uint32_t(lr), undo);
    rowList->BandNotice(kSHBandDeleted, uint32_t(fs), uint32_t(fr), uint32_t(ls), uint32_t(lr), 1, 0,
                        kTKUndoMode, false);
}

void SHcCADB::InsertColumns(int32_t fs, int32_t fc, int32_t fr, int32_t ls, int32_t lc, int32_t lr)
{
    // The test stands before the layer loop, unlike in InsertRows: ShiftHorizontal moves the cell
    // layers as well as the edges, and inserting in the layers first would shift their cells
    // twice.
    if (fr != 0 || lr < kLastRow) {
        ShiftHorizontal(true, SHBlock(fs, fc, fr, ls, lc, lr));
        return;
    }
    for (SHcCadbLayer* layer : CellLayers())
        if (layer) layer->Insert(kSHInsertColumns, fs, fc, fr, ls, lc, lr, shiftOption, true);
    if (borderLayer) {
        // The row after lr is included, for the bottom line of the last row. The inserted columns
        // then get style index 0 on their left edges, the high half, before repeated edges are
        // dropped.
        borderLayer->Insert(kSHInsertColumns, fs, fc, fr, ls, lc, lr + 1, shiftOption, true);
        borderLayer->SetByKind(SHBlock(fs, fc, fr, ls, lc, lr + 1),
                               {0xFFFF0000, kSHBorderLeftStyleKind, 0, 0}, false, true);
        SHBorderDropRepeatedEdges(borderLayer, false, SHBlock(fs, fc, fr, ls, lc, lr + 1), true);
    }
    if (!columnList) return;
    columnList->BandNotice(kSHBandInserted, uint32_t(fs), uint32_t(fc), uint32_t(ls), uint32_t(lc), 0, 0,
                           kTKUndoMode, false);
    columnList->InsertIndexes(uint32_t(fs), uint32_t(ls), uint32_t(fc), uint32_t(lc), true);
    columnList->BandNotice(kSHBandInserted, uint32_t(fs), uint32_t(fc), uint32_t(ls), uint32_t(lc), 1, 0,
                           kTKUndoMode, false);
}

void SHcCADB::DeleteColumns(int32_t fs, int32_t fc, int32_t fr, int32_t ls, int32_t lc, int32_t lr)
{
    // A part of a column is left wholly to ShiftHorizontal, before any layer is touched, for the
    // same reason as in InsertColumns.
    if (fr != 0 || lr < kLastRow) {
        ShiftHorizontal(false, SHBlock(fs, fc, fr, ls, lc, lr));
        return;
    }
    bool undo = Undoable();
    for (SHcCadbLayer* layer : CellLayers())
        if (layer) layer->Delete(kSHDeleteColumns, fs, fc, fr, ls, lc, lr, shiftOption, undo);
    if (borderLayer) borderLayer->Delete(kSHDeleteColumns, fs, fc, fr, ls, lc, lr + 1, shiftOption, undo);
    if (!columnList) return;
    columnList->BandNotice(kSHBandDeleted, uint32_t(fs), uint32_t(fc), uint32_t(ls), uint32_t(lc), 0, 0,
                           kTKUndoMode, false);
    // Widths leave the list after the cells and edges have gone from the layers, between the two
    // deletion notices.
    columnList->DeleteIndexes(uint32_t(fs), uint32_t(ls), uint32_t(fc), uint32_t(lc), undo);
    columnList->BandNotice(kSHBandDeleted, uint32_t(fs), uint32_t(fc), uint32_t(ls), uint32_t(lc), 1, 0,
                           kTKUndoMode, false);
}

void SHcCADB::InsertSheets(uint32_t first, uint32_t last)
{
    // The view the user works in keeps its place before the sheets move under it.
    SHcMVDS* at = SHWorksheetOfDatabase(this, first);
    SHcMVDS* active = SHGetActiveSheet();
    // Sent just when the active sheet belongs to the same document as the sheet at first; other
    // documents' views are not concerned.
    if (at && active && active->doc == at->doc) SHSendActiveViewMessage(active, kSHMsgSavePosition, 0);
    // Display context, layers and lists are all indexed by sheet, so each present one must make
    // room for the same range, or its data would belong to the wrong sheets. Rows and columns are
    // passed as 0, because whole sheets move.
    if (displayContext) displayContext->InsertSheets(first, last, true);
    for (SHcCadbLayer* layer : AllLayers())
        if (layer)
            layer->Insert(kSHInsertSheets, int32_t(first), 0, 0, int32_t(last), 0, 0, shiftOption, true);
    for (SHDimensionList* list : {columnList, rowList})
        if (list) list->InsertSheets(first, last, true);
}

// Mirrors InsertSheets over the same components in the same order, with undo following the current
// suspension state, and sends no message to the active view.
void SHcCADB::DeleteSheets(uint32_t first, uint32_t last)
{
    bool undo = Undoable();
    if (displayContext) displayContext->DeleteSheets(first, last, undo);
    for (SHcCadbLayer* layer : AllLayers())
        if (layer)
            layer->Delete(kSHDeleteSheets, int32_t(first), 0, 0, int32_t(last), 0, 0, shiftOption, undo);
    for (SHDimensionList* list : {columnList, rowList})
        if (list) list->DeleteSheets(first, last, undo);
}
