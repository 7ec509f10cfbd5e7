// The sheet services table of the cell engine, answered by the worksheets: the current cell
// and selection from the active sheet's cell pointer; format codes, their uniformity, cell
// alignments, the copy of a cell's formats and the protection test from the display database
// of the document's worksheets; and the cell store's display hooks for the rows and columns it
// inserts and deletes, the cells it copies and the rows it sorts.
#include "sheet/model/shsheetservices.h"

#include "cellengine/cedoc.h"
#include "cellengine/cefmtword.h"
#include "cellengine/celabel.h"
#include "cellengine/cesheet.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmworksheet.h"
#include "core/formula/fmfill.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shfill_internal.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shmoveblock.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shworksheet.h"

namespace {

// The display database of a document: that of any of its worksheets.
SHcCADB* DatabaseOf(const CEDocument* doc)
{
    for (uint32_t s = 0; s < 256; ++s) {
        if (SHcMVDS* ws = SHWorksheetOfSheet(doc, s)) return ws->cadb;
    }
    return nullptr;
}

SHCadbBlock BlockOf(const uint16_t e[6])
{
    auto lo = [](uint16_t a, uint16_t b) { return int32_t(a < b ? a : b); };
    auto hi = [](uint16_t a, uint16_t b) { return int32_t(a < b ? b : a); };
    return SHBlock(lo(e[2], e[5]), lo(e[0], e[3]), lo(e[1], e[4]), hi(e[2], e[5]), hi(e[0], e[3]),
                   hi(e[1], e[4]));
}

// An extent inside the container's counts.
bool Inside(const SHcCADB* c, const SHCadbBlock& b)
{
    return b.pair[0][1] < c->sheetCount && b.pair[1][1] < c->columnCount && b.pair[2][1] < c->rowCount;
}

uint32_t RangeProtected(const CEDocument* doc, const uint16_t extent[6])
{
    SHcCADB* c = DatabaseOf(doc);
    SHCadbBlock b = BlockOf(extent);
    if (!c || !Inside(c, b)) return 0;
    return SHRangeTestBit80(c, uint32_t(b.pair[0][0]), uint32_t(b.pair[1][0]), uint32_t(b.pair[2][0]),
                            uint32_t(b.pair[0][1]), uint32_t(b.pair[1][1]), uint32_t(b.pair[2][1]));
}

uint32_t CellFormatCode(const CEDocument* doc, CMCellAddr a)
{
    SHcCADB* c = DatabaseOf(doc);
    uint32_t s = CMAddrSheet(a), col = CMAddrColumn(a), row = CMAddrRow(a);
    if (!c || int32_t(s) >= c->sheetCount || int32_t(col) >= c->columnCount) return 0;
    auto* e = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(c->formatLayer, s, col, row));
    return SHCellFormatCode(c->formatLayer, e, s);
}

SHCadbBlock CellBlock(CMCellAddr a)
{
    uint32_t s = CMAddrSheet(a), col = CMAddrColumn(a), row = CMAddrRow(a);
    return SHBlock(int32_t(s), int32_t(col), int32_t(row), int32_t(s), int32_t(col), int32_t(row));
}

// The worksheet that shows a cell, when it can change the cell's display data.
SHcMVDS* WritableSheetOf(const CEDocument* doc, CMCellAddr a)
{
    SHcMVDS* ws = SHWorksheetOfSheet(doc, CMAddrSheet(a));
    return ws && ws->renderer && Inside(ws->cadb, CellBlock(a)) ? ws : nullptr;
}

constexpr uint16_t kAlignElement = 12;
constexpr uint32_t kBarBits = kCEStyleBar | kCEStyleBarColons;

// The bits of a barred (non-printing) label live in the cell's own format word.
uint32_t CellAlignment(const CEDocument* doc, CMCellAddr a, uint32_t* styleBits)
{
    if (styleBits) *styleBits = 0;
    SHcCADB* c = DatabaseOf(doc);
    if (!c || !c->styleLayer || !Inside(c, CellBlock(a))) return 0;
    if (styleBits) *styleBits = CellFormatCode(doc, a) & kBarBits;
    return uint32_t(
        SHCellStyleElement(c->styleLayer, CMAddrSheet(a), CMAddrColumn(a), CMAddrRow(a), kAlignElement));
}

void SetCellAlignment(const CEDocument* doc, CMCellAddr a, uint32_t alignment, uint32_t styleBits)
{
    SHcMVDS* ws = WritableSheetOf(doc, a);
    if (!ws) return;
    ws->renderer->RectOp(CellBlock(a), kAlignElement, intptr_t(alignment));
    if ((CellFormatCode(doc, a) & kBarBits) != (styleBits & kBarBits))
        ws->renderer->ApplyBlockFormat(CellBlock(a), SHFormatChange{kBarBits, styleBits & kBarBits, 0, 0});
}

void SetCellFormatCode(const CEDocument* doc, CMCellAddr a, uint32_t code)
{
    if (SHcMVDS* ws = WritableSheetOf(doc, a))
        ws->renderer->ApplyBlockFormat(CellBlock(a), SHFormatChange{kSHNumberFormatMask, code, 0, 0});
}

// The number format, the text style and the borders of the source cell, with undo.
void CopyCellStyle(const CEDocument* targetDoc, CMCellAddr target, const CEDocument* sourceDoc,
                   CMCellAddr source)
{
    SHcCADB* from = DatabaseOf(sourceDoc);
    SHcCADB* to = DatabaseOf(targetDoc);
    if (!from || !to || !Inside(from, CellBlock(source)) || !Inside(to, CellBlock(target))) return;
    from->FillFromCell(CMAddrSheet(source), CMAddrColumn(source), CMAddrRow(source), to, CellBlock(target),
                       kSHMaskFormat | kSHMaskStyle | kSHMaskBorder, true, true);
}

uint32_t RangeFormatUniform(const CEDocument* doc, const uint16_t extent[6], uint32_t mask, uint32_t* code)
{
    SHcCADB* c = DatabaseOf(doc);
    SHCadbBlock b = BlockOf(extent);
    if (!c || !Inside(c, b)) return 0;
    uint32_t value = 0;
    bool uniform = SHRangeFormatUniform(c->formatLayer, b, mask, &value);
    if (code) *code = value & mask;
    return uniform ? 1 : 0;
}

const CEDocument* ViewCurrentCell(uint16_t triple[3])
{
    SHcMVDS* ws = SHGetActiveSheet();
    if (!ws || !ws->hasCellPointer) return nullptr;
    triple[0] = uint16_t(ws->cellPointer.firstColumn);
    triple[1] = uint16_t(ws->cellPointer.firstRow);
    triple[2] = uint16_t(ws->cellPointer.firstSheet);
    return ws->doc;
}

bool ViewSelection(uint16_t extent[6])
{
    SHcMVDS* ws = SHGetActiveSheet();
    if (!ws || !ws->hasCellPointer) return false;
    const SHCellRange& r = ws->cellPointer;
    const uint32_t words[6] = {r.firstColumn, r.firstRow, r.firstSheet, r.lastColumn, r.lastRow, r.lastSheet};
    for (int i = 0; i < 6; ++i) extent[i] = uint16_t(words[i]);
    return true;
}

SHEnterTextHook gEnterText = nullptr;
SHFitRowsHook gFitRows = nullptr;
SHViewRowsHook gViewRows = nullptr;
SHRepaintRowHook gRepaintRow = nullptr;
SHSheetNoticeHook gSheetNotice = nullptr;
SHSheetRangeEventHook gRangeEvent = nullptr;
SHActiveViewHelper gActiveViewHelper = nullptr;

const CEDocument* ViewVisibleRows(uint16_t* sheet, uint32_t* firstRow, uint32_t* lastRow)
{
    return gViewRows ? gViewRows(sheet, firstRow, lastRow) : nullptr;
}

void RepaintRow(const CEDocument* doc, uint16_t sheet, uint32_t row, uint32_t firstColumn,
                uint32_t lastColumn)
{
    if (gRepaintRow) gRepaintRow(doc, sheet, row, firstColumn, lastColumn);
}

void EnterText(const CEDocument* doc, const CEFileCellAddr& cell, const char* text)
{
    if (!gEnterText) TKThrow(kTKErrNotSupported);
    gEnterText(doc, cell, text);
}

void ResetSheets(const CEDocument* doc, uint16_t firstSheet, uint16_t lastSheet)
{
    if (SHcCADB* c = DatabaseOf(doc); c && firstSheet <= lastSheet) c->RefreshSheets(firstSheet, lastSheet);
}

CESheetServices MakeServices()
{
    CESheetServices s;
    s.rangeProtected = RangeProtected;
    s.cellFormatCode = CellFormatCode;
    s.viewCurrentCell = ViewCurrentCell;
    s.viewSelection = ViewSelection;
    s.rangeFormatUniform = RangeFormatUniform;
    s.cellAlignment = CellAlignment;
    s.setCellAlignment = SetCellAlignment;
    s.setCellFormatCode = SetCellFormatCode;
    s.copyCellStyle = CopyCellStyle;
    s.enterText = EnterText;
    s.viewVisibleRows = ViewVisibleRows;
    s.repaintRow = RepaintRow;
    s.resetSheets = ResetSheets;
    return s;
}

const CESheetServices kServices = MakeServices();

// The display database of a loaded file's worksheets.
SHcCADB* DatabaseOfFile(uint16_t file)
{
    for (uint32_t s = 0; s < 256; ++s) {
        if (SHcMVDS* ws = SHWorksheetOfFile(int16_t(file), s)) return ws->cadb;
    }
    return nullptr;
}

// A block's display cells shifted by one of the container's row and column operations: 0, or
// the code that stopped it.
template <void (SHcCADB::*Shift)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>
uint32_t ShiftBlock(uint16_t file, const CMDisplayBlock& b)
{
    SHcCADB* c = DatabaseOfFile(file);
    if (!c) return 0;
    if (int32_t(b.lastSheet) >= c->sheetCount || int32_t(b.lastColumn) >= c->columnCount ||
        int32_t(b.lastRow) >= c->rowCount || b.firstSheet > b.lastSheet || b.firstColumn > b.lastColumn ||
        b.firstRow > b.lastRow)
        return 0;
    TKCaught failed = TKCatch([&] {
        (c->*Shift)(int32_t(b.firstSheet), int32_t(b.firstColumn), int32_t(b.firstRow), int32_t(b.lastSheet),
                    int32_t(b.lastColumn), int32_t(b.lastRow));
    });
    return failed ? failed.code : 0;
}

SHCadbBlock BlockOf(const CMDisplayBlock& b)
{
    return SHBlock(int32_t(b.firstSheet), int32_t(b.firstColumn), int32_t(b.firstRow), int32_t(b.lastSheet),
                   int32_t(b.lastColumn), int32_t(b.lastRow));
}

// A block's display data copied between the worksheets of two files; the engine's layer mask is
// the container's component mask. A move (a clear mask) is left to the worksheet range's own
// move, which follows the engine's: moved here first, it would find its source cleared.
uint32_t OffsetRange(uint16_t fromFile, const CMDisplayBlock& from, uint16_t toFile, const CMDisplayBlock& to,
                     uint32_t layers, uint32_t clearMask)
{
    if (clearMask) return 0;
    SHcCADB* source = DatabaseOfFile(fromFile);
    SHcCADB* destination = DatabaseOfFile(toFile);
    if (!source || !destination) return 0;
    return SHOffsetRange(source, 0, BlockOf(from), destination, BlockOf(to), layers, true, false, true);
}

// One cell's display data over the destination block.
uint32_t CopyCell(uint16_t fromFile, const CMDisplayBlock& from, uint16_t toFile, const CMDisplayBlock& to,
                  uint32_t layers)
{
    SHcCADB* source = DatabaseOfFile(fromFile);
    SHcCADB* destination = DatabaseOfFile(toFile);
    if (!source || !destination) return 0;
    return source->FillFromCell(from.firstSheet, from.firstColumn, from.firstRow, destination, BlockOf(to),
                                layers, true, true);
}

// The source's column widths and row heights over the destination block.
uint32_t SetDimensionBand(uint16_t fromFile, const CMDisplayBlock& from, uint16_t toFile,
                          const CMDisplayBlock& to, uint32_t layers)
{
    return OffsetRange(fromFile, from, toFile, to, layers & (kSHMaskColumns | kSHMaskRows), 0);
}

// The data sort's rows: their formats and text styles kept, moved and put back in the display
// database, which is the handle. The store's rows are the worksheet's; its sheets are global.
uint32_t SortBegin(uint16_t file, const CMDisplayBlock&, uintptr_t* handle, uint32_t* sheetOffset,
                   uint32_t* columnOffset)
{
    SHcCADB* cadb = DatabaseOfFile(file);
    *handle = reinterpret_cast<uintptr_t>(cadb);
    *sheetOffset = cadb ? uint32_t(CMFileFirstSheet(file)) : 0;
    *columnOffset = 0;
    return 0;
}

constexpr uint32_t kSortLayers = 0x03;  // the format and text-style layers

SHcCADB* SortDatabase(uintptr_t handle) { return reinterpret_cast<SHcCADB*>(handle); }

uint32_t SortSaveRow(uintptr_t handle, uint32_t sheet, uint32_t firstColumn, uint32_t lastColumn,
                     uint32_t row)
{
    return SortDatabase(handle)->SortKeepRuns(kSortLayers, sheet, firstColumn, lastColumn, row);
}

uint32_t SortMoveRow(uintptr_t handle, uint32_t sheet, uint32_t firstColumn, uint32_t lastColumn,
                     uint32_t from, uint32_t to)
{
    const int32_t s = int32_t(sheet), c1 = int32_t(firstColumn), c2 = int32_t(lastColumn);
    return SortDatabase(handle)->SortMoveBlock(kSortLayers,
                                               SHBlock(s, c1, int32_t(from), s, c2, int32_t(from)),
                                               SHBlock(s, c1, int32_t(to), s, c2, int32_t(to)));
}

uint32_t SortRestoreRow(uintptr_t handle, uint32_t sheet, uint32_t, uint32_t, uint32_t row)
{
    return SortDatabase(handle)->SortPutRuns(kSortLayers, sheet, row);
}

CMWorksheetHooks MakeHooks()
{
    CMWorksheetHooks h{};
    h.deleteRows = ShiftBlock<&SHcCADB::DeleteRows>;
    h.insertRows = ShiftBlock<&SHcCADB::InsertRows>;
    h.deleteColumns = ShiftBlock<&SHcCADB::DeleteColumns>;
    h.insertColumns = ShiftBlock<&SHcCADB::InsertColumns>;
    h.offsetRange = OffsetRange;
    h.copyCell = CopyCell;
    h.setDimensionBand = SetDimensionBand;
    h.sortBegin = SortBegin;
    h.saveRow = SortSaveRow;
    h.moveRow = SortMoveRow;
    h.restoreRow = SortRestoreRow;
    return h;
}

const CMWorksheetHooks kHooks = MakeHooks();

// The category of the format a cell of global sheets shows, for the store's fill from seed values.
uint32_t FillFormatCategory(CMCellAddr cell)
{
    const int32_t file = CMSheetFileIndex(CMAddrSheet(cell));
    const CEDocument* doc = file >= 0 ? CEFindFileByNumber(int16_t(file)) : nullptr;
    if (!doc) return 0;
    const uint16_t at[3] = {uint16_t(CMAddrColumn(cell)), uint16_t(CMAddrRow(cell)),
                            uint16_t(CMAddrSheet(cell) - uint32_t(CMFileFirstSheet(uint32_t(file))))};
    const uint32_t code = SHFillFormatCode(doc, at);
    return code ? CEFormatCategoryOfCode(code) : 0;
}

const CMFillHooks kFillHooks{FillFormatCategory};

}  // namespace

void SHRegisterSheetServices()
{
    CESetSheetServices(&kServices);
    CMWorksheetSetHooks(&kHooks);
    CMFillSetHooks(&kFillHooks);
}

void SHSetEnterTextHook(SHEnterTextHook hook) { gEnterText = hook; }

void SHSetFitRowsHook(SHFitRowsHook hook) { gFitRows = hook; }

void SHSetViewHooks(SHViewRowsHook rows, SHRepaintRowHook repaint)
{
    gViewRows = rows;
    gRepaintRow = repaint;
}

void SHSetSheetRelayHooks(SHSheetNoticeHook notice, SHSheetRangeEventHook rangeEvent)
{
    gSheetNotice = notice;
    gRangeEvent = rangeEvent;
}

void SHRelaySheetNotice(SHcMVDS* ws, TKcLinkIface* source, uint32_t code, uintptr_t data)
{
    if (gSheetNotice) gSheetNotice(ws, source, code, data);
}

void SHRelayRangeEvent(SHcMVDS* ws, uint32_t event, TKcObject* object)
{
    if (gRangeEvent) gRangeEvent(ws, event, object);
}

void SHSetActiveViewHelper(SHActiveViewHelper helper) { gActiveViewHelper = helper; }

void callActiveViewHelper(SHcMVDS* ws, uint32_t argument)
{
    if (gActiveViewHelper) gActiveViewHelper(ws, argument);
}

void SHFitRows(const CEDocument* doc, const uint16_t extent[6], uint32_t force)
{
    if (gFitRows && doc) gFitRows(doc, extent, force);
}

void SHUnregisterSheetServices()
{
    if (CEGetSheetServices() == &kServices) CESetSheetServices(nullptr);
    if (CMWorksheetGetHooks() == &kHooks) CMWorksheetSetHooks(nullptr);
    CMFillSetHooks(nullptr);
}
