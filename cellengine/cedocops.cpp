// The cell operations of a document: cell contents, sheets, copies, moves and erasing with their
// structure events, and the update of its range objects after structural changes.
#include "cellengine/cedocops.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cemove.h"
#include "cellengine/cenotify.h"
#include "cellengine/ceparse.h"
#include "cellengine/cerange_internal.h"
#include "cellengine/cerangewatch.h"
#include "cellengine/cereport.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmcopy.h"
#include "core/formula/fmsheets.h"
#include "core/system/cmundo.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkundo.h"

#include <algorithm>
#include <vector>

namespace {

// Changes a document's cells through the store and keeps its range objects in step. Inserting or
// deleting sheets and moving a block post an event first, return a listener's non-zero answer
// before the store changes any cell, and post a second event when the change is done. A block move
// then runs UpdateRangeObjects, which cuts loose deleted ranges, merges equal ones or refreshes
// extents as its flags ask. Errors of the store go through Report, which raises them.
constexpr uint32_t kErrTooManySheets = 0x800cc12e;

void RequestRecalc(void*) { CMRecalcPropagate(); }

// The extent's block in the document's file, its store range in global sheets.
CMRefRecord BlockOf(CEDocument* doc, const uint16_t extent[6])
{
    CMRefRecord block;
    CERangeFromExtent(doc, extent, &block);
    return block;
}

void Report(uint32_t rc)
{
    if (rc) CEReportError(rc);
}

uint32_t CellCount(const uint16_t e[6])
{
    // Both corners belong to the block, hence the + 1 on each axis: {1, 2, 0, 3, 5, 0} gives 3 * 4
    // * 1 = 12 cells. The extent must be normalised, or the differences go negative.
    return uint32_t(e[3] - e[0] + 1) * uint32_t(e[4] - e[1] + 1) * uint32_t(e[5] - e[2] + 1);
}

// The document lets the range go; its watchers hear why.
void CutLoose(CLcFolder* doc, RGcRange* range, uint16_t zone, uint32_t notice, RGcRange* other)
{
    if (zone == kTKUndoMode) range->SwitchZone(zone);
    // The notice goes out while the range still has its document, so watchers can reach it; the
    // links are cleared only afterwards. Without another range the notice carries the range
    // itself.
    range->PostNotice(notice, reinterpret_cast<uintptr_t>(other ? other : range));
    doc->RemoveRange(range, zone);
    range->document = nullptr;
    TKPtrFree(&range->documentCell, 0);
}

bool Deleted(RGcRange* range)
{
    // A range with no target is not counted as deleted.
    const CMRefRecord* t = CERefHolderTarget(&range->holder);
    return t && (t->kind & 0x0F) == kCMRefDeleted;
}

// The other two lists: deleted or out-of-file ranges go, the others are refreshed when asked.
void UpdateList(CLcFolder* doc, TKcList* list, uint32_t flags, uint16_t zone)
{
    int32_t sheets = doc->SheetCount();
    for (TKListLink* link = list->First(); link != &list->sentinel;) {
        // The next link is read first, because CutLoose may take the current one out of the list.
        TKListLink* next = link->next;
        RGcRange* range = CERangeOfLink(link);
        link = next;
        if (!range) continue;
        bool gone = Deleted(range);
        if (!gone && ((flags & 0x08) || CERefHolderKind(&range->holder) == kCMRefPlainRange)) {
            uint16_t e[6];
            range->Extent(e, kRGFlagNormalised);
            // A first sheet of 0xFFFF marks an extent with no valid sheet. Sheets count from 0, so
            // in a document of 3 sheets a last sheet of 2 stays and one of 3 goes.
            gone = e[2] == 0xFFFF || int32_t(e[5]) >= sheets;
        }
        if (gone)
            CutLoose(doc, range, zone, kCENoticeCutLoose, nullptr);
        else if (flags & 0x18)
            range->RefreshExtent();
    }
}

}  // namespace

// --- Cell contents ---

void CECellStoreNumber(CEDocument* doc, const uint16_t triple[3], const double* number)
{
    CECellValue value{};
    value.kind = kCEValueNumber;
    value.payload.number = *number;
    CESetCellValue(doc, &value, triple[0], triple[1], triple[2]);
}

void CESetLabel(CEDocument* doc, const uint16_t triple[3], const char* text, bool ownPrefix, bool asText)
{
    // A prefix of 0 means that the text's first character is sent as the prefix and the rest as
    // the text. With asText the quote is always used and the text is stored whole, even if it
    // begins with a prefix itself.
    char prefix = (ownPrefix && !asText && CELabelPrefixTest(text)) ? 0 : '\'';
    CEFileCellAddr cell;
    CEAddrFromTriple(doc, triple, &cell);
    CMCellAddr global;
    // Only CMPutLabel takes the global address, but a cell that can't be converted is reported for
    // the typed-text route as well.
    Report(CEAddrToGlobal(cell, &global));
    if (asText) {
        Report(CMPutLabel(global, text, uint8_t(prefix)));
        return;
    }
    if (!prefix) {
        // The text brings its own prefix.
        Report(CMSetCellFromText(cell.address, cell.fileId, text + 1, uint8_t(text[0]), 1));
        return;
    }
    Report(CMSetCellFromText(cell.address, cell.fileId, text, uint8_t(prefix), 1));
}

void CECellErase(CEDocument* doc, const uint16_t triple[3])
{
    // The zeroed value has kind 0, neither number nor text, and storing it is what empties the
    // cell.
    CECellValue blank{};
    CESetCellValue(doc, &blank, triple[0], triple[1], triple[2]);
}

// --- Sheets, copies and moves ---

uint32_t CEInsertSheets(CEDocument* doc, uint16_t sheet, uint32_t before, uint32_t count)
{
    // Checked before listeners are told, so a refused insert leaves no event behind. With 250
    // sheets used, 6 more are accepted and 7 are refused.
    if (count + CMSheetsUsed() > 256) return kErrTooManySheets;
    // The event's last field is the reverse of the parameter: 0 for before, 1 for after.
    const CESheetEvent event{sheet, count, before ? 0u : 1u};
    if (uint32_t answer = CEPostStructureEvent(doc, kCEEventSheetsInserting, &event)) return answer;
    Report(CMInsertSheets(doc->fileId, sheet, count, before));
    CEPostStructureEvent(doc, kCEEventSheetsInserted, &event);
    return 0;
}

uint32_t CEDeleteSheets(CEDocument* doc, uint16_t first, uint32_t count)
{
    // Logged ahead of the deletion: when records are undone newest first, the cells are back by
    // the time the recalculation is requested.
    if (!TKUndoIsSuspended()) {
        // Undone, the sheets' formulas are recalculated with their cells back.
        TKUndoAlloc(RequestRecalc, nullptr, sizeof(void*), true);
        TKUndoCommit();
    }
    const CESheetEvent event{first, count, 0};
    if (uint32_t answer = CEPostStructureEvent(doc, kCEEventSheetsDeleting, &event)) return answer;
    Report(CMDeleteSheets(doc->fileId, first, count));
    CEPostStructureEvent(doc, kCEEventSheetsDeleted, &event);
    return 0;
}

uint32_t CECopyMoveRange(CEDocument* doc, const uint16_t source[6], const uint16_t target[6],
                         uint32_t options)
{
    // Contents are moved whatever the options say; 0x1000 is the only option bit that changes the
    // flags.
    uint32_t flags = kCMCopyContents | kCMCopyReport | kCMCopyMove;
    if (options & 0x1000) flags |= kCMCopyLayer1 | kCMCopyLayer2;
    CEBlockMove event{};
    std::copy(source, source + 6, event.source);
    std::copy(target, target + 6, event.target);
    if (uint32_t answer = CEPostStructureEvent(doc, kCEEventBlockMoving, &event)) return answer;
    CMRefRecord from = BlockOf(doc, source), to = BlockOf(doc, target);
    Report(CMCopyBlock(&from, &to, flags));
    CEPostStructureEvent(doc, kCEEventBlockMoved, &event);
    // 18 is 2 plus 0x10, the bit that refreshes every range kept. A move within sheet 0 passes 2,
    // one from sheet 0 to sheet 1 passes 18. Bit 0 is clear in both, so deleted ranges are cut
    // loose.
    CEUpdateRangeObjects(doc, source[2] == target[5] ? 2 : 18, kTKUndoMode);
    return 0;
}

void CERangeCopyMove(RGcRange* source, RGcRange* target, const uint8_t options[2])
{
    uint32_t flags = 0;
    if (options[0] & 0x08) flags |= 0x42;  // contents
    // The two masks share bit 0x02, so asking for both gives 0x10C2.
    if (options[0] & 0x10) flags |= 0x1082;  // the first two cell layers
    if (options[0] & 0x80) flags |= kCMCopyValues;
    if (!(options[1] & 0x01)) flags |= kCMCopyNoLayer3;
    if (options[1] & 0x04) flags |= kCMCopyDimensions;
    const CMRefRecord* from = source->holder.Reference();
    const CMRefRecord* to = target->holder.Reference();
    // CEReportError raises, so both references are present from here on.
    if (!from || !to) CEReportError(kCMRefErrUnusable);
    if (options[0] & 0x04)
        Report(CMCopyBlock(from, to, flags | kCMCopyMove));
    else
        Report(CMCopyRange(from, to, flags));
}

void CERangeErase(CEDocument* doc, const uint16_t extent[6], uint32_t flags, bool suspend)
{
    if (!(flags & 0x11)) return;
    // Translates the caller's bits to the store's: 0x01 becomes 1, 0x10 becomes 2, and 0x11
    // becomes 3.
    uint32_t mode = (flags & 0x01 ? 1u : 0u) | (flags & 0x10 ? 2u : 0u);
    CMRefRecord block = BlockOf(doc, extent);
    if (suspend) CESuspendRangeNotices(0);
    uint32_t rc = CMRangeErase(&block, nullptr, nullptr, mode);
    if (suspend) CESuspendRangeNotices(1);
    // Reported only after the notices are switched back on; raising earlier would leave them
    // suspended.
    Report(rc);
}

// --- Range objects ---

uint32_t CEIsSmallerRange(RGcRange* a, RGcRange* b)
{
    bool linksA = a->CastTo(kCETraitScriptHolder) != nullptr,
         linksB = b->CastTo(kCETraitScriptHolder) != nullptr;
    // A range with a script holder stays when the other has none, whatever their sizes.
    if (linksA && !linksB) return 0;
    uint16_t ea[6], eb[6];
    if (a->holder.GetExtent(ea, kRGFlagNormalised)) return 0;
    if (b->holder.GetExtent(eb, kRGFlagNormalised)) return 1;
    // An answer of 1 means that a gives way: 10 cells in a against 4 in b gives 1. Equal counts
    // give 0, so b goes.
    return CellCount(eb) < CellCount(ea) ? 1 : 0;
}

void CEUpdateRangeObjects(CEDocument* record, uint32_t flags, uint16_t zone)
{
    if (CLcFolder* doc = CEFolderOf(record)) doc->UpdateRangeObjects(flags, zone);
}

void CLcFolder::UpdateRangeObjects(uint32_t flags, uint16_t zone)
{
    // The walk uses a copied list, since cutting ranges loose changes the document's own; kept()
    // then skips entries that have left it in the meantime.
    std::vector<RGcRange*> all;
    for (TKListLink* link = ranges.First(); link != &ranges.sentinel; link = link->next)
        if (RGcRange* range = CERangeOfLink(link)) all.push_back(range);
    auto kept = [this](RGcRange* range) {
        return range->document == this && ranges.Contains(&range->documentLink);
    };
    for (size_t i = 0; i < all.size(); ++i) {
        RGcRange* range = all[i];
        if (!kept(range)) continue;
        if (!(flags & 0x01) && Deleted(range)) {
            CutLoose(this, range, zone, kCENoticeCutLoose, nullptr);
            continue;
        }
        bool gone = false;
        // Starting at i + 1 compares each pair once. The loop ends when the range itself gives
        // way, but goes on when the other does, so one range can absorb several equals. The one
        // that goes is told which range replaced it.
        for (size_t j = i + 1; (flags & 0x04) && !gone && j < all.size(); ++j) {
            RGcRange* other = all[j];
            if (!kept(other) || !range->SameCells(other)) continue;
            gone = CEIsSmallerRange(range, other) != 0;
            if (gone)
                CutLoose(this, range, zone, kCENoticeMerged, other);
            else
                CutLoose(this, other, zone, kCENoticeMerged, range);
        }
        if (!gone && (flags & 0x18)) range->RefreshExtent();
    }
    // With bit 0 set the other two lists are not walked at all, so their ranges are not refreshed
    // either.
    if (!(flags & 0x01)) {
        UpdateList(this, &plainRanges, flags, zone);
        UpdateList(this, &undoableRanges, flags, zone);
    }
}
