// The worksheet services the engine calls, and the current cell, selection and typed entry built on them.
#include "cellengine/cesheet.h"

#include "cellengine/cereport.h"

#include "core/cellmgr/cellmgr.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

// Held by address, not copied, so the table must stay valid while registered. It is null until
// then, which is why each use tests the table and the entry.
const CESheetServices* g_services;

// The active view's document and cell, or the active document at A1.
const CEDocument* ViewCell(uint16_t triple[3])
{
    triple[0] = triple[1] = triple[2] = 0;
    // With this entry registered its answer is final: a null is passed on and does not fall back
    // to the active document.
    if (g_services && g_services->viewCurrentCell) return g_services->viewCurrentCell(triple);
    return CEGetActiveDoc();
}

}  // namespace

void CESetSheetServices(const CESheetServices* services) { g_services = services; }
const CESheetServices* CEGetSheetServices() { return g_services; }

void CECurrentCellAddr(CEFileCellAddr* out)
{
    *out = {0, 0};
    const CEDocument* active = CEGetActiveDoc();
    if (!active) return;
    uint16_t triple[3];
    // The view may show another document, whose cell means nothing in the active file, so A1 is
    // taken instead.
    if (ViewCell(triple) != active) triple[0] = triple[1] = triple[2] = 0;
    int32_t first = CMFileFirstSheet(uint32_t(active->fileId));
    // The view's sheet is counted in its document. With a first sheet of 3, the triple {2, 9, 1}
    // becomes column 2, row 9, global sheet 4.
    out->address = CMAddrMake(triple[0], triple[1], uint32_t(triple[2] + (first > 0 ? first : 0)));
    out->fileId = uint16_t(active->fileId);
}

// Without an active document this is 0, the same answer as for global sheet 0.
uint32_t CECurrentCellSheet()
{
    CEFileCellAddr cell;
    CECurrentCellAddr(&cell);
    return CMAddrSheet(cell.address);
}

void CEViewCurrentCell(uint16_t triple[3])
{
    if (!ViewCell(triple)) triple[0] = triple[1] = triple[2] = 0;
}

// Counted in the document the view shows, unlike the global sheet of CECurrentCellSheet.
uint16_t CEViewCurrentSheet()
{
    uint16_t triple[3];
    CEViewCurrentCell(triple);
    return triple[2];
}

uint32_t CECurrentSelection(uint16_t extent[6])
{
    // Gathered here first, so extent stays untouched when the answer is 0.
    uint16_t found[6] = {};
    if (g_services && g_services->viewSelection && g_services->viewSelection(found)) {
        std::memcpy(extent, found, sizeof found);
        return 1;
    }
    const CEDocument* active = CEGetActiveDoc();
    if (!active) return 0;
    if (active->hasSelection) std::memcpy(found, active->selection, sizeof found);
    std::memcpy(extent, found, sizeof found);
    return 1;
}

uint32_t CEEnterTextAt(const char* text, const CEFileCellAddr& cell)
{
    const CEDocument* doc = CEFindFileByNumber(int16_t(cell.fileId));
    if (!doc || !text) return kCMErrOutOfBounds;
    if (!g_services || !g_services->enterText) return kTKErrNotSupported;
    // The service raises its refusals; the frame turns them into a returned code. The savepoint
    // comes before the entry changes anything.
    TKCaught caught = TKCatch([&] {
        TKUndoSavepoint();
        g_services->enterText(doc, cell, text);
    });
    return caught.code;
}

bool CEVisibleSheetRows(uint32_t* sheet, uint32_t* firstRow, uint32_t* lastRow)
{
    if (!g_services || !g_services->viewVisibleRows) return false;
    uint16_t local = 0;
    const CEDocument* doc = g_services->viewVisibleRows(&local, firstRow, lastRow);
    int32_t first = doc ? CMFileFirstSheet(uint32_t(doc->fileId)) : -1;
    // A local sheet at or past the document's count would name a global sheet beyond the file's
    // own. The rows may already be written when this returns false.
    if (first < 0 || local >= CEDocSheetCount(doc)) return false;
    *sheet = uint32_t(first) + local;
    return true;
}

void CERepaintRow(uint32_t sheet, uint32_t row, uint32_t firstColumn, uint32_t lastColumn)
{
    int32_t file = CMSheetFileIndex(sheet);
    const CEDocument* doc = file >= 0 ? CEFindFileByNumber(int16_t(file)) : nullptr;
    if (!doc || !g_services || !g_services->repaintRow) return;
    // The inverse of the sum in CEVisibleSheetRows: global sheet 4 in a file starting at 3 is
    // local sheet 1.
    uint32_t local = sheet - uint32_t(CMFileFirstSheet(uint32_t(file)));
    g_services->repaintRow(doc, uint16_t(local), row, firstColumn, lastColumn);
}

uint32_t CECheckRange(const CMRefRecord* reference)
{
    CMRefRecord range;
    if (uint32_t rc = CMRefResolveToFile(reference, &range, 0)) return rc;
    const CEDocument* doc = CEFindFileByNumber(range.fileId);
    // A range whose document is not open, or that no service can judge, passes as unprotected.
    if (!doc || !g_services || !g_services->rangeProtected) return 0;
    const uint16_t extent[6] = {uint16_t(CMAddrColumn(range.first)), uint16_t(CMAddrRow(range.first)),
                                uint16_t(CMAddrSheet(range.first)),  uint16_t(CMAddrColumn(range.last)),
                                uint16_t(CMAddrRow(range.last)),     uint16_t(CMAddrSheet(range.last))};
    return g_services->rangeProtected(doc, extent) ? kCEErrProtected : 0;
}

uint32_t CECheckCellAddr(const CEFileCellAddr& cell)
{
    // A range of one cell, its sheet counted in the file that fileId names.
    const CMRefRecord one{kCMRefPlainRange, 0xFF, int16_t(cell.fileId), cell.address, cell.address};
    return CECheckRange(&one);
}

uint32_t CECheckGlobalCell(CMCellAddr cell)
{
    // File id -1 leaves the sheet global; the resolution in CECheckRange finds the file and makes
    // the sheet relative to it.
    const CMRefRecord one{kCMRefPlainRange, 0xFF, -1, cell, cell};
    return CECheckRange(&one);
}
