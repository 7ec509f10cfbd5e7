// The range object's commands and the names of a range.
#include "cellengine/cerangecmd.h"

#include "cellengine/cecells.h"
#include "cellengine/cecellvalue.h"
#include "cellengine/cedocops.h"
#include "cellengine/cefmtword.h"
#include "cellengine/cefolder.h"
#include "cellengine/ceformat.h"
#include "cellengine/ceformulactx.h"
#include "cellengine/cemove.h"
#include "cellengine/cenotify.h"
#include "cellengine/cerange_internal.h"
#include "cellengine/cerangewatch.h"
#include "cellengine/cereport.h"
#include "cellengine/cetool.h"
#include "core/atfunc/atdate.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmcopy.h"
#include "core/cellmgr/cmshift.h"
#include "core/formula/fmstack.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"

#include <cstring>
#include <memory>

namespace {

// Carries out the commands on ranges: lines inserted and deleted, blocks copied, moved,
// transposed, filled, linked, recalculated and erased; it also answers the name and cell
// properties and stamps the date. The commands take the reference from TargetOf or Resolve and the
// corners from Normalised, then leave the work to the cell store. Line commands and moves post
// structure events around the store's change and update the range objects last. Store errors go to
// Report, which does not return for a nonzero code, whereas a listener's refusal comes back as the
// function's result.
constexpr uint32_t kCopyFlags = 0x10C2;  // contents and the first two cell layers
// The variants with the third layer add 0x2000 to the plain flags: 0x10C2 becomes 0x30C2.
constexpr uint32_t kCopyWithThird = 0x30C2;
constexpr uint32_t kCopyValues = 0x10D2;
constexpr uint32_t kCopyValuesWithThird = 0x30D2;
constexpr uint32_t kMoveFlags = 0x10E4;
constexpr uint32_t kMoveWithThird = 0x30E4;
constexpr uint32_t kErrPastFile = 0x8006c106;
constexpr uint32_t kErrCellIndex = 0x800cc10a;
// The worksheet range's properties that a stamp sets: the number format's FormatName and the
// Range trait's Contents (entered as if typed).
constexpr uint32_t kStampFormat = 110;  // the catalogue's date entry

struct Released {
    // Lets a unique_ptr hold a temporary range: it goes by its last release, with mode 0 and so
    // without the undoable deletion of 0x2000.
    void operator()(RGcRange* range) const { range->LastRelease(0); }
};

void Report(uint32_t rc)
{
    if (rc) CEReportError(rc);
}

const CMRefRecord* TargetOf(RGcRange* range)
{
    // The holder's own reference, not a copy, with its corners as stored; code that needs ordered
    // corners calls Normalised.
    const CMRefRecord* r = range->holder.Reference();
    if (!r) CEReportError(kCMRefErrUnusable);
    return r;
}

CEDocument* RecordOf(RGcRange* range)
{
    // The document's open file comes first; a range without one falls back to the owner of its
    // reference, which may be null.
    if (range->document && range->document->record) return range->document->record;
    return range->holder.owner;
}

void Normalised(RGcRange* range, uint16_t e[6])
{
    if (uint32_t rc = range->holder.GetExtent(e, kRGFlagNormalised)) CEReportError(rc);
}

using StoreShift = uint32_t (*)(const CMRefRecord* range, uint32_t cellsOnly);

// The worker of the four line commands: events, the store's shift, the range objects after it.
uint32_t Lines(RGcRange* range, uint32_t flag, bool columns, uint32_t before, uint32_t after,
               StoreShift shift)
{
    CESpanEvent event{};
    // The extent is taken before the store shifts anything, so both events carry the block as it
    // was when the command began.
    Normalised(range, event.block);
    // Columns 2 to 4 give a count of 3.
    event.count = columns ? uint32_t(event.block[3] - event.block[0] + 1)
                          : uint32_t(event.block[4] - event.block[1] + 1);
    event.flag = flag;
    CEDocument* doc = RecordOf(range);
    // A nonzero answer refuses the command while nothing has changed yet; the answer to the event
    // after the shift is not used.
    if (uint32_t answer = CEPostStructureEvent(doc, before, &event)) return answer;
    Report(shift(TargetOf(range), flag));
    CEPostStructureEvent(doc, after, &event);
    CEUpdateRangeObjects(doc, 6, kTKUndoMode);
    return 0;
}

}  // namespace

uint32_t RGRangeInsertColumns(RGcRange* range, uint32_t flag)
{
    return Lines(range, flag, true, kCEEventColumnsInserting, kCEEventColumnsInserted, CMInsertColumns);
}
uint32_t RGRangeInsertRows(RGcRange* range, uint32_t flag)
{
    return Lines(range, flag, false, kCEEventRowsInserting, kCEEventRowsInserted, CMInsertRows);
}
uint32_t RGRangeDeleteColumns(RGcRange* range, uint32_t flag)
{
    return Lines(range, flag, true, kCEEventColumnsDeleting, kCEEventColumnsDeleted, CMDeleteColumns);
}
uint32_t RGRangeDeleteRows(RGcRange* range, uint32_t flag)
{
    return Lines(range, flag, false, kCEEventRowsDeleting, kCEEventRowsDeleted, CMDeleteRows);
}

void RGRangeCopyTo(RGcRange* range, RGcRange* target, bool option)
{
    Report(CMCopyRange(TargetOf(range), TargetOf(target), option ? kCopyWithThird : kCopyFlags));
}

void RGRangeCopyToRecalc(RGcRange* range, RGcRange* target, bool option)
{
    Report(CMCopyRange(TargetOf(range), TargetOf(target), option ? kCopyValuesWithThird : kCopyValues));
}

uint32_t RGRangeMoveTo(RGcRange* range, RGcRange* target, bool option)
{
    CEBlockMove event{};
    Normalised(range, event.source);
    Normalised(target, event.target);
    // Only when both references exist and neither is external is the target resized and the moving
    // event posted.
    bool local = range->holder.Reference() && target->holder.Reference() &&
                 !CERefHolderIsExternal(&range->holder) && !CERefHolderIsExternal(&target->holder);
    CEDocument* doc = RecordOf(range);
    if (local) {
        // The block keeps its size: the target's last corner follows from its first.
        for (int axis = 0; axis < 3; ++axis)
            event.target[axis + 3] =
                uint16_t(event.target[axis] + event.source[axis + 3] - event.source[axis]);
        // The sum is cut to 16 bits, so a block that runs past the last row wraps. A first row of
        // 65530 and a block of 10 rows give 65539, stored as 3; as 65530 > 3, the last row becomes
        // 65535.
        if (event.target[1] > event.target[4]) event.target[4] = 65535;
        if (uint32_t answer = CEPostStructureEvent(doc, kCEEventBlockMoving, &event)) return answer;
    }
    // A named target moves as its plain extent.
    CMRefRecord to;
    if (uint32_t rc = target->holder.Resolve(&to, 0)) CEReportError(rc);
    // to is a local copy, so the target's own reference keeps its kind.
    to.kind = kCMRefPlainRange;
    Report(CMCopyBlock(TargetOf(range), &to, option ? kMoveWithThird : kMoveFlags));
    CEPostStructureEvent(doc, kCEEventBlockMoved, &event);
    // The update flags are 2 when the target's last sheet is the source's first, and gain 16
    // otherwise.
    CEUpdateRangeObjects(doc, event.target[5] == event.source[2] ? 2 : 18, kTKUndoMode);
    return 0;
}

RGcRange* RGRangeOfArgument(const TKValue* argument)
{
    // Null stands for a missing argument, one that is no object, or an object without a range
    // behind it; callers must test for it.
    if (!argument || (argument->type != kTKValObject && argument->type != kTKValIdentity)) return nullptr;
    return RGRangeOf(reinterpret_cast<TKcObject*>(argument->payload));
}

void RGRangeRunCommand(RGcRange* range, TKMemberCall& call)
{
    if (call.id != kRGCmdMoveTo && call.id != kRGCmdCopyTo) TKThrow(kTKErrNotSupported);
    RGcRange* target = RGRangeOfArgument(call.count ? &call.args[0] : nullptr);
    // TKThrow does not return, so target is set from here on.
    if (!target) TKThrow(kTKErrBadArgument);
    if (call.id == kRGCmdCopyTo)
        RGRangeCopyTo(range, target, false);
    else if (uint32_t answer = RGRangeMoveTo(range, target, false))
        TKThrow(answer);
}

void RGRangeTranspose(RGcRange* range, RGcRange* target, uint32_t mode)
{
    uint16_t from[6], to[6];
    Normalised(range, from);
    Normalised(target, to);
    // The caller's mode counts only when one of the two ranges spans several sheets; otherwise the
    // store gets 0.
    bool sheets = from[2] != from[5] || to[2] != to[5];
    Report(CMTranspose(TargetOf(range), TargetOf(target), sheets ? mode : 0));
}

void RGRangeFillFromFirst(RGcRange* range)
{
    CMRefRecord r;
    if (uint32_t rc = range->holder.Resolve(&r, 0)) CEReportError(rc);
    // A single cell has nothing to fill.
    if (r.first == r.last) return;
    // The source is the range's own reference cut down to its first corner, and the destination is
    // the whole range, first cell included.
    CMRefRecord first = r;
    first.last = r.first;
    Report(CMCopyWithDisplay(&first, &r));
    // The worksheet range of the first cell copies over the range what it carries beyond the
    // cell store.
    if (!range->document || !CEToolServes(kSHcRangeId)) return;
    CEcRefHolder cellRef;
    cellRef.SetRef(&first, RecordOf(range));
    // The temporary range is released on return, after the command below has run.
    std::unique_ptr<RGcRange, Released> cell(CENewRangeObject(range->document, &cellRef));
    if (!cell) CEReportError(kCMErrOutOfMemory);
    TKValue argument;
    TKValueInitRecord(&argument);
    TKValueSet(&argument, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(range)), kTKValObject);
    // Run as a command on the new object, not by calling RGRangeCopyTo, so that the worksheet's
    // range class can answer it with its own copy.
    TKExecuteCommand(cell.get(), nullptr, kRGCmdCopyTo, &argument, 1, 0, 0);
}

void RGRangePasteLink(RGcRange* range, RGcRange* source, uint32_t relative)
{
    uint16_t to[6], from[6];
    Normalised(range, to);
    Normalised(source, from);
    CEDocument* doc = RecordOf(range);
    CEDocument* sourceDoc = RecordOf(source);
    int32_t sheets = CEDocSheetCount(doc);
    // The source cells the range's cells link to lie at the same places from the source's first.
    if (int32_t(to[5]) >= sheets || from[0] + (to[3] - to[0]) > 255 || from[1] + (to[4] - to[1]) > 65535)
        CEReportError(kErrPastFile);
    const uint8_t marks = relative ? 0x3F : 0;
    for (uint16_t s = to[2]; s <= to[5]; ++s)
        for (uint16_t c = to[0]; c <= to[3]; ++c)
            for (uint32_t row = to[1]; row <= to[4]; ++row) {
                // The source cell keeps the offset of the target cell: with the target starting at
                // column 2 and the source at column 0, column 3 links to column 0 + 3 - 2 = 1. The
                // row counter is 32 bits wide because a 16-bit one could never pass a last row of
                // 65535.
                CMCellAddr cell = CMAddrMake(uint32_t(from[0] + c - to[0]), uint32_t(from[1] + row - to[1]),
                                             uint32_t(from[2] + s - to[2]));
                CMCellAddr at = CMAddrMake(c, row, s), global = 0, here = 0;
                CEFileCellAddr sourceCell{cell, uint16_t(sourceDoc ? sourceDoc->fileId : 0)};
                CEFileCellAddr targetCell{at, uint16_t(doc ? doc->fileId : 0)};
                // Both addresses are turned into global ones first, so that a link between two
                // files is written from addresses of one numbering.
                Report(CEAddrToGlobal(sourceCell, &global));
                Report(CEAddrToGlobal(targetCell, &here));
                // The leading plus makes the address a formula; the cursor starts behind it, which
                // leaves 63 of the 64 bytes.
                char text[64] = "+";
                char* cursor = text + 1;
                CMAddrToText(marks, global, here, &cursor, sizeof text - 1, 0);
                CEFormulaContext ctx;
                CEFormulaCtxReset(&ctx);
                const uint16_t triple[3] = {c, uint16_t(row), s};
                uint32_t offset = 0;
                uint32_t rc = CEFormulaCtxCompile(&ctx, text, doc, triple, &offset, 0);
                if (!rc) rc = CEFormulaCtxStore(&ctx, 0);
                // The context is destroyed before the error is looked at, because Report does not
                // return on failure. Cells linked before a failing one keep their links.
                CEFormulaCtxDestroy(&ctx, 0);
                Report(rc);
            }
}

void RGRangeRecalc(RGcRange* range, uint32_t mode)
{
    const CMRefRecord* r = TargetOf(range);
    if (mode == 1)
        CMRecalcRangeNow(r);
    else
        CMRecalcRangeNowEx(r);
    CMRefRecord block;
    // The watchers are told only when the reference resolves and the range has a document;
    // otherwise the recalculation stands without a notice.
    if (range->holder.Resolve(&block, 2) == 0 && range->document)
        CEDispatchRangeNotice(range->document, kCEEventValuesChanged, &block, 1);
}

void RGRangeErase(RGcRange* range, uint32_t options, uint32_t suspend)
{
    // Bit 0x01 of the options becomes store flag 1 and bit 0x10 becomes 2, so 0x11 gives 3. Other
    // bits are ignored, and without these two nothing is erased or suspended.
    uint32_t flags = (options & 0x01 ? 1u : 0u) | (options & 0x10 ? 2u : 0u);
    if (!flags) return;
    if (suspend) CESuspendRangeNotices(0);
    CMRefRecord block;
    uint32_t rc = range->holder.Resolve(&block, 2);
    if (!rc) {
        // A named range is erased as its plain extent; only the local copy changes kind.
        block.kind = kCMRefPlainRange;
        rc = CMRangeErase(&block, nullptr, nullptr, flags);
    }
    // Notices are resumed before the error is raised, so a failed erase does not leave them
    // suspended.
    CESuspendRangeNotices(1);
    Report(rc);
}

RGcRange* RGRangeCellAt(RGcRange* range, uint32_t row, uint32_t column, uint32_t sheet)
{
    uint16_t e[6];
    Normalised(range, e);
    // The offsets count from 0 at the first corner: a range of 3 rows accepts rows 0 to 2.
    if (row > uint32_t(e[4] - e[1]) || column > uint32_t(e[3] - e[0]) || sheet > uint32_t(e[5] - e[2]))
        CEReportError(kErrCellIndex);
    // The new object starts with the range's whole reference and is then narrowed to the one cell.
    // It belongs to the caller, who lets it go by its last release.
    RGcRange* cell = CENewRangeObject(range->document, &range->holder);
    if (!cell) CEReportError(kCMErrOutOfMemory);
    const uint16_t one[6] = {uint16_t(e[0] + column), uint16_t(e[1] + row), uint16_t(e[2] + sheet),
                             uint16_t(e[0] + column), uint16_t(e[1] + row), uint16_t(e[2] + sheet)};
    cell->SetExtent(one);
    return cell;
}

// --- Properties of a range's names and cells ---

void RGcRange::NamesProperty(TKValue* value, uint32_t id, uint16_t mode)
{
    if (!(mode & kTKModeRead) || id != kRGPropHasName) return;
    // A range counts as named when its shared reference has a target name, or, failing that, when
    // the low four bits of the reference's kind say local name.
    bool named = CERefHolderIsResolvable(&holder) && holder.Shared() && CERefHolderTargetName(&holder);
    const CMRefRecord* t = CERefHolderTarget(&holder);
    if (!named) named = t && (t->kind & 0x0F) == kCMRefLocalName;
    TKValueClear(value);
    TKValueSet(value, named ? 1 : 0, kTKValBool);
    value->flags = 0;
}

void RGcRange::CellsProperty(TKValue* value, uint32_t id, uint16_t mode)
{
    // The mode must be exactly a read; with further bits set the value is left untouched.
    if (mode != kTKModeRead) return;
    TKValueClear(value);
    if (id != kRGPropCells) {
        value->flags = kTKValEmpty;
        return;
    }
    // The collection is made on the first read and kept on the range, so later reads hand out the
    // same object until DropCells removes it.
    if (!cells) cells = new (kTKAllocTracked, kTKGeneralPool) CECellCollection(this, 0);
    TKValueSet(value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(cells)), kTKValIdentity);
    value->flags = 0;
}

void RGRangeStampNow(TKcObject* document)
{
    TKValue v;
    TKValueInitRecord(&v);
    // The format is set first, so it stays even when no date can be had below.
    TKValueSet(&v, kStampFormat, kTKValLong);
    TKSetById(document, 0, kSHPropFormatName, &v, 0);
    TKValueClear(&v);
    // The serial is left on the formula stack, and the pop below must follow at once to take it
    // off again.
    AtTodaySerial(0);
    double today = 0;
    if (FMNStackPopValue(&today) != 1) return;  // no local date to stamp
    const CECellValue serial = CENumberValue(today);
    char text[kCETextRoom] = "";
    // Contents takes text, so the serial is written in the general format and then entered as if
    // typed; the format set above decides how it is shown.
    CEFormatValueText(text, kCETextRoom, &serial, kCEFmtGeneral, nullptr);
    TKValueSetString(&v, text, 0);
    TKSetById(document, 0, kSHPropContents, &v, 0);
    TKValueClear(&v);
}
