// Document addresses, cell kinds, searches, block tests, the remembered selection and the names
// of a file.
#include "cellengine/cedocaddr.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cefolder.h"
#include "cellengine/cerange.h"
#include "cellengine/cesheet.h"
#include "core/atfunc/ataggregate.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmshift.h"
#include "core/formula/fmaddress.h"
#include "core/system/cmerror.h"

#include <cstring>

namespace {

// Answers questions about cells, blocks and names in terms of a document, working on addresses
// whose sheets count from the file's first one. Each call turns them into the form that the cell
// store, the sheet services or the reference parser expects, and brings results back where needed.
// The one state changed here is the selection remembered in the document.
constexpr uint8_t kModeLastInUse = 9;

void SplitRange(const CMRefRecord& r, uint16_t first[3], uint16_t last[3])
{
    CMAddrSplit(r.first, first);
    CMAddrSplit(r.last, last);
}

}  // namespace

CMRefRecord* CMRefMakeRangeInFile(CMRefRecord* out, CMCellAddr first, CMCellAddr last, int16_t fileId)
{
    *out = CMRefRecord{kCMRefPlainRange, 0xFF, fileId, first, last};
    return out;
}

uint32_t CERefIsNameKind(const CMRefRecord* record)
{
    // The kind sits in the low four bits, so the mark bits above it are masked off before
    // comparing; a null record reads as kind 0.
    uint8_t kind = record ? uint8_t(record->kind & 0x0F) : 0;
    return kind == kCMRefDefinedName || kind == kCMRefIndirectName ? 1 : 0;
}

uint32_t CECellValueKind(const CEFileCellAddr& cell)
{
    const CEDocument* doc = CEFindFileByNumber(int16_t(cell.fileId));
    CECellValue value{};
    // CEGetCellValue returns nonzero on failure, so 0 stands both for a file without a document
    // and for a cell that could not be read.
    if (!doc || CEGetCellValue(doc, uint16_t(CMAddrRow(cell.address)), uint16_t(CMAddrColumn(cell.address)),
                               uint16_t(CMAddrSheet(cell.address)), &value))
        return 0;
    return value.kind;
}

// Finds the end of the used area of the given sheet. Mode 9 is the one mode accepted; another
// mode, a null document or a sheet outside the file gives the out-of-bounds error and leaves out
// unwritten.
uint32_t CEFindCell(const CEDocument* doc, uint16_t column, uint16_t row, uint16_t sheet, uint8_t mode,
                    uint16_t out[3])
{
    if (!doc || mode != kModeLastInUse) return kCMErrOutOfBounds;
    CEFileCellAddr cell;
    CEAddrMakeInFile(doc, row, uint8_t(column), uint8_t(sheet), &cell);
    CMCellAddr global;
    if (CEAddrToGlobal(cell, &global)) return kCMErrOutOfBounds;
    // The given column and row do not limit the search: the address served to find the global
    // sheet, and the extent covers that whole sheet.
    CMCellAddr last = CMUsedExtent(CMAddrSheet(global), CMAddrSheet(global), 0);
    out[0] = uint16_t(CMAddrColumn(last));
    out[1] = uint16_t(CMAddrRow(last));
    // The caller's own sheet number goes back, as the extent's sheet is a global one.
    out[2] = sheet;
    return 0;
}

uint32_t CEFindCellInRange(RGcRange* range, uint16_t column, uint16_t row, uint16_t sheet, uint8_t mode,
                           uint16_t out[3])
{
    // A range without an engine document falls back on the owner in its holder.
    const CEDocument* doc = range->document ? range->document->record : range->holder.owner;
    return CEFindCell(doc, column, row, sheet, mode, out);
}

uint32_t CECellOutOfBounds(const CEDocument* doc, uint16_t column, uint16_t row, uint16_t sheet)
{
    return CERangeOutOfBounds(doc, column, row, sheet, column, row, sheet);
}

// Asks the sheet services whether the block is protected; it compares nothing with the sheet's
// size. Without a document, services or that hook the answer is 0.
uint32_t CERangeOutOfBounds(const CEDocument* doc, uint16_t column1, uint16_t row1, uint16_t sheet1,
                            uint16_t column2, uint16_t row2, uint16_t sheet2)
{
    const CESheetServices* services = CEGetSheetServices();
    const uint16_t extent[6] = {column1, row1, sheet1, column2, row2, sheet2};
    return doc && services && services->rangeProtected && services->rangeProtected(doc, extent) ? 1 : 0;
}

uint32_t CERangeTestAndNormalize(const CEDocument* doc, uint16_t first[3], uint16_t last[3])
{
    const uint16_t extent[6] = {first[0], first[1], first[2], last[0], last[1], last[2]};
    CMRefRecord block, out;
    CERangeFromExtent(doc, extent, &block);
    // On 0 both corners stay as the caller gave them; on 1 they are overwritten with the block
    // that came back.
    if (!AtRangeAfterSubtotals(&block, &out)) return 0;
    SplitRange(out, first, last);
    return 1;
}

// Overwrites the earlier selection, so a document remembers one at a time, and returns its first
// corner with the file id.
CEFileCellAddr CERememberSelection(CEDocument* doc, RGcRange* range)
{
    range->Extent(doc->selection, kRGFlagAsGiven);
    doc->hasSelection = true;
    CEFileCellAddr first;
    CEAddrFromTriple(doc, doc->selection, &first);
    return first;
}

uint32_t CEParseRangeText(const CEDocument* doc, const char* text, int32_t sheet, CMRefRecord* out)
{
    if (!doc || !text) return 0;
    int32_t base = CMFileFirstSheet(uint32_t(doc->fileId));
    if (base < 0) return 0;
    const char* cursor = text;
    CMRefRecord range;
    // The parser wants a global sheet: sheet 2 of a file that starts at sheet 4 is passed as 6. A
    // negative sheet is passed as -1, without a default sheet.
    int result = CMParseRef(&cursor, sheet < 0 ? -1 : base + sheet, &range, doc->fileId);
    // Text left after the reference makes the whole text invalid, as does a result that is neither
    // a cell nor a range.
    if ((result != kCMParseRange && result != kCMParseCell) || *cursor) return 0;
    // Undoes the shift to global sheets, but just for callers that gave a sheet; with a negative
    // sheet the range stays as parsed.
    if (sheet >= 0) CMRangeMakeFileRelative(&range, doc->fileId);
    *out = range;
    return 1;
}

void CEForEachName(int16_t file, CENameVisit visit, void* user)
{
    struct Walk {
        int16_t file;
        CENameVisit visit;
        void* user;
    } walk{file, visit, user};
    // The lambda captures nothing, so that it can serve as a plain callback; its state travels
    // through the pointer to walk, which lives only as long as this call.
    CMRangeNameWalk(
        [](const char* text, int16_t from, CMRefHandle name, void* w) {
            auto* walk = static_cast<Walk*>(w);
            // A name of another file gives false without reaching the visitor; otherwise the
            // visitor's own answer goes back to the walk.
            return from == walk->file && walk->visit(text, name, walk->user);
        },
        &walk);
}
