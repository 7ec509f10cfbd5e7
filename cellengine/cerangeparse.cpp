// The data-parse commands of a range object: the labels of its first column split into the cells
// of an output range by a format line, the format line made for its first cell, and the check of
// a format line that its first cell holds.
#include "cellengine/cecellvalue.h"
#include "cellengine/cedocops.h"
#include "cellengine/cefolder.h"
#include "cellengine/cerangecmd.h"
#include "cellengine/cereport.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmparse.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkvalue.h"

#include <cstring>

namespace {

constexpr uint32_t kErrNotString = 0x800bc143;
constexpr uint32_t kFormatRoom = 513;
constexpr char kFormatPrefix = '|';

CEDocument* RecordOf(RGcRange* range)
{
    if (range->document && range->document->record) return range->document->record;
    return range->holder.owner;
}

// The range's reference; 0x800cc107 reported when it cannot be resolved now.
const CMRefRecord* Resolvable(RGcRange* range)
{
    const CMRefRecord* r = range->holder.Reference();
    if (!r || !CERefHolderIsResolvable(&range->holder)) CEReportError(kCMRefErrUnusable);
    return r;
}

// The first cell's value; a text's (a label's without its prefix) in *text, else null.
void FirstCell(RGcRange* range, const uint16_t extent[6], CECellValue* out, const char** text)
{
    *out = CECellValue{};
    CEGetCellValueRecord(RecordOf(range), extent[1], extent[0], extent[2], range->holder.Reference(), out, 0);
    *text = (out->kind & ~kCEValueFromFormula) == kCEValueString ? out->payload.text : nullptr;
}

}  // namespace

void RGRangeParseText(RGcRange* range, RGcRange* output, const char* format)
{
    Resolvable(range);
    const CMRefRecord* to = Resolvable(output);
    uint16_t e[6];
    if (uint32_t rc = range->holder.GetExtent(e, kRGFlagNormalised)) CEReportError(rc);
    CECellValue first;
    const char* text;
    FirstCell(range, e, &first, &text);
    if (!text) CEReportError(kCMParseErrNoLabel);
    if (!format || !*format || CMParseCheckFormat(format)) CEReportError(kCMParseErrFormat);
    if (std::strcmp(text, format) != 0) {
        // The format line goes above the input as a '|' label, and the input grows by its row.
        const uint16_t top[6] = {e[0], e[1], e[2], e[3], e[1], e[5]};
        CEcRefHolder row;
        row.SetFromExtent(top, RecordOf(range));
        if (RGcRange* line = CENewRangeObject(range->document, &row)) {
            RGRangeInsertRows(line, 0);
            line->LastRelease(0);
        }
        CEFileCellAddr cell;
        CEAddrMakeInFile(RecordOf(range), e[1], uint8_t(e[0]), uint8_t(e[2]), &cell);
        if (uint32_t rc = CMSetCellFromText(cell.address, cell.fileId, format, kFormatPrefix, 1))
            CEReportError(rc);
        if (e[4] < 65535) ++e[4];
        range->SetExtent(e);
    }
    if (uint32_t rc = CMParseRun(range->holder.Reference(), to, format)) CEReportError(rc);
}

void RGRangeParseFormat(RGcRange* range, uint32_t, TKValue* out)
{
    const CMRefRecord* r = Resolvable(range);
    char format[kFormatRoom];
    if (uint32_t rc = CMParseMakeFormat(r, format, sizeof format)) CEReportError(rc);
    TKValueClear(out);
    TKValueSetString(out, format, 0);
}

uint32_t RGRangeCheckFormatLine(RGcRange* range, CECellValue* out)
{
    uint16_t e[6];
    if (uint32_t rc = range->holder.GetExtent(e, kRGFlagNormalised)) return rc;
    const char* text;
    FirstCell(range, e, out, &text);
    if (!text) return kErrNotString;
    return CMParseCheckFormat(text);
}
