// The text attachment of a range's first cell, and the search for its first unprotected cell.
#include "sheet/model/shrangecell.h"

#include "cellengine/cerange.h"
#include "cellengine/cerangewatch.h"
#include "core/cellmgr/cmattach.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shworksheet.h"

#include <cstring>

namespace {

constexpr uint8_t kTextKind = 4;

// The file-relative address of the range's first cell; false when the range has no extent.
bool FirstCell(RGcRange* range, CEFileCellAddr* out)
{
    uint16_t e[6];
    range->Extent(e, kRGFlagNormalised);
    const CEDocument* doc = range->holder.owner;
    // On false the address is left unset, so callers must not use it.
    if (!doc || e[0] > kSHLastColumn || e[2] == 0xFFFF) return false;
    const uint16_t triple[3] = {e[0], e[1], e[2]};
    CEAddrFromTriple(doc, triple, out);
    return true;
}

}  // namespace

// A range without extent returns 0 as success does, and a get then leaves the value untouched.
uint32_t SHRangeCellText(RGcRange* range, TKValue* value, uint32_t request)
{
    CEFileCellAddr a;
    if (!FirstCell(range, &a)) return 0;
    uint32_t length = 0;
    const auto* present = static_cast<const char*>(CMGetCellExtra(a.address, a.fileId, kTextKind, &length));
    if (request == kSHRequestGet) {
        TKValueClear(value);
        TKValueSetString(value, present ? present : "", 0);
        return 0;
    }
    // A value that is not text, or has no payload, counts as empty text and so removes the
    // attachment.
    const char* text = value->type == kTKValText && value->payload ? TKValueText(value) : "";
    uint32_t code = 0;
    if (!*text) {
        if (!present) return 0;
        code = CMCellRemoveAttachment(a.address, a.fileId, kTextKind);
    } else {
        // The length test comes first, so only a stored string ending exactly at its terminator
        // counts as equal: "abc" must occupy 4 bytes. Extra bytes after the terminator cause a
        // rewrite.
        if (present && std::strlen(present) + 1 == length && std::strcmp(present, text) == 0) return 0;
        code = CMCellAddAttachment(a.address, a.fileId, kTextKind, text, uint32_t(std::strlen(text) + 1));
    }
    // Watchers hear only of a store that succeeded; the unchanged cases have returned earlier.
    if (!code) RGRangeNotifyCellsChanged(range);
    return code;
}

bool SHRangeCheckUnprotected(RGcRange* range, uint16_t cell[3])
{
    uint16_t e[6];
    range->Extent(e, kRGFlagNormalised);
    SHcMVDS* ws = e[2] == 0xFFFF ? nullptr : SHWorksheetOfSheet(range->holder.owner, e[2]);
    // The extent lists column, row and sheet for each corner, while SHBlock is given the sheet
    // first, hence the reordered indexes. A missing worksheet or cadb ends in the same error
    // report as a fully protected range.
    if (ws && ws->cadb && ws->cadb->FindUnprotected(SHBlock(e[2], e[0], e[1], e[5], e[3], e[4]), cell))
        return true;
    TKReportError(kSHErrNoUnprotectedCell, nullptr, nullptr, nullptr, 0, 0x01);
    return false;
}
