// The print source of a document's settings.
#include "print/prsource.h"

#include "book/bkbook.h"
#include "book/bkdocument.h"
#include "cellengine/cedoc.h"
#include "cellengine/cedocaddr.h"
#include "cellengine/cefolder.h"
#include "cellengine/cerefholder.h"
#include "draw/drprintarea.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/kernel/tkviewiface.h"
#include "framework/windows/tkwview.h"
#include "print/prsetobj.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "shell/vrdappl.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"

#include <algorithm>
#include <vector>

namespace {

// The search code that makes CEFindCell answer with a sheet's last used cell, as column, row and
// sheet.
constexpr uint8_t kLastUsedCell = 9;

// Every cell of the settings changed in this file goes through here, so that undo logging and
// assignment stay together. A null object empties the cell.
void SetCell(TKPtrCell* cell, TKcSafeObj* object, uint16_t undoMode)
{
    // Assigning the object already held would only add a needless undo record.
    if (cell->object == object) return;
    // The old object must be detached while the cell still points to it, so this comes before the
    // assignment. An empty cell has nothing to log.
    if (PRUndoLogs(undoMode) && cell->object) TKPtrDetachUndoable(cell);
    TKPtrAssign(cell, object);
}

// The greatest column and row that a sheet uses, with the cells under its drawn objects; false for
// a sheet the document does not have.
bool UsedCorner(const CEDocument* doc, uint16_t sheet, uint16_t* column, uint16_t* row)
{
    uint16_t last[3] = {};
    // On failure column and row stay untouched, and PRSheetOfSelection relies on this to keep its
    // zeros.
    if (CEFindCell(doc, 0, 0, sheet, kLastUsedCell, last) != 0) return false;
    *column = last[0];
    *row = last[1];
    // Runs after the cell corner is stored, because the same two variables go in and come out
    // widened by the drawn objects.
    DRSheetDrawnCorner(SHWorksheetOfSheet(doc, sheet), column, row);
    return true;
}

// An extent is first column, row and sheet, then last column, row and sheet, counted from 0 with
// both ends included. So {0, 0, 1, 4, 9, 1} is five columns by ten rows on the second sheet.
TKcSafeObj* RangeOver(CEDocument* doc, const uint16_t extent[6])
{
    return doc ? SHRangeOver(doc, extent, 0) : nullptr;
}

TDcRange* SelectionRange(PRcSetObj* settings) { return SHRangeOf(PRDocSelection(settings)); }

// The ranges a collection holds, or null for an object that is none.
TKcViewSetMemberPart* MembersOf(TKcObject* object)
{
    return object ? static_cast<TKcViewSetMemberPart*>(object->CastTo(kTKTraitViewSetMembers)) : nullptr;
}

int32_t CountOf(TKcObject* object)
{
    TKcViewSetMemberPart* members = MembersOf(object);
    return members ? members->Count() : 0;
}

bool Answers(TKcObject* object, TKClassId trait) { return object && object->CastTo(trait); }

bool IsListing(TKcSafeObj* object) { return object && object->GetClassId() == kDRListingClass; }

// A new range over the extent in the document, or null when the document lacks its sheets.
TKcSafeObj* RangeIn(CEDocument* doc, const uint16_t extent[6])
{
    const int32_t sheets = doc ? CEDocSheetCount(doc) : 0;
    // Sheets count from 0, so with three sheets index 2 passes and 3 fails. Without a document the
    // count is 0 and every extent is refused.
    if (extent[2] >= sheets || extent[5] >= sheets) return nullptr;
    return SHRangeOver(doc, extent, 0);
}

// A copy of a range in the settings' document, or null.
TKcSafeObj* CopyIn(PRcSetObj* settings, TKcObject* object)
{
    // The copy shares only the extent with the original, so later moves of the original do not
    // reach it.
    uint16_t extent[6] = {};
    TDcRange* range = SHRangeOf(object);
    if (!range || SHGetRangeExtent(range, extent) != 0) return nullptr;
    return RangeIn(PRSettingsDocument(settings), extent);
}

// A new collection of the ranges, made through the first one's view; null without ranges.
TKcSafeObj* CollectionOf(const std::vector<TKcSafeObj*>& ranges)
{
    // Takes over the ranges: they go into the collection or are deleted here, so a caller must not
    // use them after a null answer.
    if (ranges.empty()) return nullptr;
    TKcViewIface* view = TKViewIfaceOf(ranges[0]);
    TKcObject* made = view ? view->NewViewSet(0) : nullptr;
    TKcViewSetMemberPart* members = MembersOf(made);
    // Reached without a view, without a new set, or with a set that has no member part; the ranges
    // have no other owner by now.
    if (!members) {
        for (TKcSafeObj* range : ranges) delete range;
        delete made;
        return nullptr;
    }
    for (TKcSafeObj* range : ranges) members->Add(range, 0);
    return TKCastTo<TKcSafeObj>(made, kTKcSafeObjId);
}

VRDcCNVardle* ContainerOf(TKcNRoot* object)
{
    // The search begins at the object itself, so a container passed in is its own answer.
    for (TKcNRoot* up = object; up; up = up->owner)
        if (auto* doc = TKCastTo<VRDcCNVardle>(up, kVRDcCNVardleId)) return doc;
    return nullptr;
}

CEDocument* CellDocumentOf(TKcNRoot* object)
{
    VRDcCNVardle* doc = ContainerOf(object);
    BKcMViewDSet* book = doc ? BKDocumentWorkbook(doc) : nullptr;
    return book && book->folder ? book->folder->record : nullptr;
}

}  // namespace

VRDcCNVardle* PRSettingsContainer(PRcSetObj* settings)
{
    // Default settings belong to no document, so their owner chain is not searched.
    if (!settings || settings->kind == kPRKindDefault) return nullptr;
    return ContainerOf(settings->owner);
}

CEDocument* PRSettingsDocument(PRcSetObj* settings)
{
    if (!settings || settings->kind == kPRKindDefault) return nullptr;
    return CellDocumentOf(settings->owner);
}

TKcSafeObj* PRRangeFromStored(uint16_t record)
{
    uint16_t extent[6] = {};
    TKRegData data{};
    data.data = extent;
    data.kind = kTKRegBinary;
    uint32_t size = sizeof extent;
    // The size goes in as the room in extent and is compared again afterwards: a shorter value
    // would leave part of the extent at zero and name the wrong cells.
    if (!TKRegReadIfPresent(record, &data, &size) || size != sizeof extent) return nullptr;
    VRDcAppl* app = VRDGetApp();
    TKcObject* active = app ? TKAppGetActiveDocument(app) : nullptr;
    CEDocument* doc = CellDocumentOf(TKCastTo<TKcNRoot>(active, kTKcNRootId));
    return doc ? SHRangeOver(doc, extent, 0) : nullptr;
}

TKcSafeObj* PRDocSelection(PRcSetObj* settings)
{
    CEDocument* doc = PRSettingsDocument(settings);
    if (!doc) return nullptr;
    TKcObject* view = TKGetActiveView();
    TDcRange* range = SHRangeOf(view);
    // Compares document records, so a selection in another open document counts as no selection.
    if (!range || range->Record() != doc) return nullptr;
    return TKCastTo<TKcSafeObj>(view, kTKcSafeObjId);
}

TKcSafeObj* PRSheetOfSelection(PRcSetObj* settings)
{
    CEDocument* doc = PRSettingsDocument(settings);
    uint16_t sheet = 0, e[6] = {};
    // For a range over several sheets e[2] is the first one. Without a readable range the sheet
    // stays 0.
    if (TDcRange* range = SelectionRange(settings); range && SHGetRangeExtent(range, e) == 0) sheet = e[2];
    uint16_t column = 0, row = 0;
    // A sheet that cannot be found falls back to the first, with the corner still at 0, 0, which
    // gives a range of the single cell A1.
    if (doc && !UsedCorner(doc, sheet, &column, &row)) sheet = 0;
    const uint16_t extent[6] = {0, 0, sheet, column, row, sheet};
    return RangeOver(doc, extent);
}

TKcSafeObj* PRDocWholeArea(PRcSetObj* settings)
{
    CEDocument* doc = PRSettingsDocument(settings);
    uint16_t columns = 0, rows = 0, sheets = 0;
    // Walks the sheets until UsedCorner reports one that does not exist, so sheets ends as the
    // last valid index. Corners (3, 10) and (7, 2) on two sheets give {0, 0, 0, 7, 10, 1}: the
    // greatest column and row may come from different sheets.
    for (uint16_t sheet = 0, column = 0, row = 0; doc && UsedCorner(doc, sheet, &column, &row); ++sheet) {
        columns = std::max(columns, column);
        rows = std::max(rows, row);
        sheets = sheet;
    }
    const uint16_t extent[6] = {0, 0, 0, columns, rows, sheets};
    return RangeOver(doc, extent);
}

TKcSafeObj* PRFindPrintSource(PRcSetObj*, TKcObject* object)
{
    for (TKcNRoot* up = TKCastTo<TKcNRoot>(object, kTKcNRootId); up; up = up->owner)
        if (Answers(up, kPRTraitPrintable)) return up;
    return nullptr;
}

void PRSetSource(PRcSetObj* settings, TKcSafeObj* object, uint16_t undoMode)
{
    SetCell(&settings->source, object, undoMode);
}

TKcSafeObj* PRRangeForSettings(PRcSetObj* settings, TKcSafeObj* object)
{
    TDcRange* range = SHRangeOf(object);
    // Anything that is no worksheet range passes through unchanged; only a range of a different
    // document is copied.
    if (!range || settings->kind == kPRKindDefault || range->Record() == PRSettingsDocument(settings))
        return object;
    return CopyIn(settings, object);
}

void PRSetPrintRangeFrom(PRcSetObj* settings, TKcSafeObj* object, uint16_t undoMode)
{
    // The old print area belongs to the earlier choice and is dropped first; the call at the end
    // builds a new one from the current source, which this function leaves alone.
    SetCell(&settings->wholeArea, nullptr, undoMode);
    if (!object || settings->kind == kPRKindDefault) {
        SetCell(&settings->printSelection, nullptr, undoMode);
        SetCell(&settings->printRange, nullptr, undoMode);
    } else if (SHRangeOf(object) || CountOf(object) > 0) {
        // The selection changes as the user moves: the settings keep copies of its ranges.
        TKcSafeObj* copy = nullptr;
        // Members that cannot be copied are left out. If none can be, copy is null and both cells
        // below are emptied.
        if (TKcViewSetMemberPart* members = MembersOf(object)) {
            std::vector<TKcSafeObj*> ranges;
            for (int32_t i = 0; i < members->Count(); ++i)
                if (TKcSafeObj* range = CopyIn(settings, members->At(i))) ranges.push_back(range);
            copy = CollectionOf(ranges);
        } else {
            copy = CopyIn(settings, object);
        }
        SetCell(&settings->printSelection, copy, undoMode);
        SetCell(&settings->printRange, copy, undoMode);
    } else {
        // An empty collection also lands here. The print range keeps its earlier value, as this
        // object has no cells to give it.
        SetCell(&settings->printSelection, object, undoMode);
    }
    PRGetPrintRange(settings, undoMode);
}

void PRGetPrintRange(PRcSetObj* settings, uint16_t undoMode)
{
    TKcSafeObj* source = settings->source.object;
    // A listing leaves wholeArea as it was, which is harmless because PRGetSource ignores that
    // cell for listings.
    if (!source || IsListing(source)) return;
    TKcSafeObj* area = nullptr;
    uint16_t e[6] = {};
    TDcRange* range = SHRangeOf(source);
    // The extent is read before its sheets are compared, so the order of these tests matters. A
    // range on one sheet needs no splitting and leaves area null.
    if (!(settings->options & kPROptionSeparatePages) && range && SHGetRangeExtent(range, e) == 0 &&
        e[2] != e[5]) {
        std::vector<TKcSafeObj*> ranges;
        for (uint16_t sheet = e[2]; sheet <= e[5]; ++sheet) {
            // Each part keeps the columns and rows and narrows the sheets to one: {0, 0, 1, 4, 9,
            // 3} becomes three ranges, on sheets 1, 2 and 3.
            const uint16_t one[6] = {e[0], e[1], sheet, e[3], e[4], sheet};
            if (TKcSafeObj* part = RangeIn(range->Record(), one)) ranges.push_back(part);
        }
        area = CollectionOf(ranges);
    }
    // Also runs with a null area, which clears what an earlier source left.
    SetCell(&settings->wholeArea, area, undoMode);
}

// The order of the tests decides, since an object may answer several traits: ranges first, then
// collections of ranges, then sheet views, then the drawn and linked kinds.
uint16_t PRSourceKind(PRcSetObj* settings, TKcObject* object)
{
    if (!Answers(object, kPRTraitPrintable)) return kPRSourceNone;
    uint16_t e[6] = {};
    if (TDcRange* range = SHRangeOf(object))
        return SHGetRangeExtent(range, e) == 0 && e[2] != e[5] ? kPRSourceSheets : kPRSourceOneSheet;
    if (Answers(object, kCETraitRangeCommands) && MembersOf(object)) {
        // A collection of ranges: one range is told as that range.
        if (CountOf(object) == 1) return PRSourceKind(settings, MembersOf(object)->At(0));
        return CountOf(object) > 1 ? kPRSourceSheets : kPRSourceOneSheet;
    }
    // A sheet view is judged by the settings' current source, not by the object itself.
    if (Answers(object, kSHTraitViewOptions))
        return CountOf(settings->source.object) > 1 ? kPRSourceSheets : kPRSourceOneSheet;
    const bool ranges = MembersOf(object) != nullptr;
    if (Answers(object, kPRTraitMapSource)) return ranges ? kPRSourceDrawn : kPRSourceMap;
    if (Answers(object, kPRTraitChartSource)) return ranges ? kPRSourceDrawn : kPRSourceChart;
    // Without its tool a table over a drawn object has no linked ranges to ask for.
    if (Answers(object, kPRTraitLinkedTableSource)) return kPRSourceDrawn;
    if (Answers(object, kPRTraitWebSource)) return kPRSourceWeb;
    if (Answers(object, kDQTraitDBMgr)) return kPRSourceLinked;
    if (Answers(object, kPRTraitEmbeddedSource)) return kPRSourceEmbedded;
    return kPRSourceNone;
}

PRPrintWhatAnswer PRResolvePrintWhat(PRcSetObj* settings)
{
    TKcSafeObj* object = PRDocSelection(settings);
    // Without a selection, PrintWhat is answered as it stands, except that the current choice
    // becomes the sheet.
    uint16_t kind = settings->printWhat == kPRPrintWhatCurrent ? kPRPrintWhatSheet : settings->printWhat;
    if (!object) return {kind, nullptr};
    uint16_t e[6] = {};
    TDcRange* range = SHRangeOf(object);
    // First and last corner coincide, as in {1, 1, 0, 1, 1, 0} for B2.
    const bool oneCell =
        range && SHGetRangeExtent(range, e) == 0 && e[0] == e[3] && e[1] == e[4] && e[2] == e[5];
    kind = kPRPrintWhatSelection;
    if (oneCell) {
        // A single cell is rarely meant as the whole print, so a stored print range takes its
        // place, still as a selection. Otherwise the cell is returned with the sheet kind, and
        // PRSettingsResolve builds the sheet's range from it.
        if (settings->printRange.object)
            object = settings->printRange.object;
        else
            kind = kPRPrintWhatSheet;
    }
    return {kind, object};
}

void PRSettingsResolve(PRcSetObj* settings, uint16_t undoMode)
{
    // A script's print keeps the object the script gave.
    if (settings->flags & kPRSetScriptRun) return;
    TKcSafeObj* source = nullptr;
    switch (settings->printWhat) {
    case kPRPrintWhatSelection:
        // The live selection is taken only when nothing is stored, so a print selection set
        // earlier wins.
        if (!settings->printSelection.object)
            SetCell(&settings->printSelection, PRDocSelection(settings), undoMode);
        source = settings->printSelection.object;
        break;
    case kPRPrintWhatSheet:
        source = PRSheetOfSelection(settings);
        break;
    case kPRPrintWhatDocument:
        source = PRDocWholeArea(settings);
        break;
    case kPRPrintWhatCurrent: {
        const PRPrintWhatAnswer what = PRResolvePrintWhat(settings);
        source = what.kind == kPRPrintWhatSheet ? PRSheetOfSelection(settings) : what.object;
        break;
    }
    default:
        // Unlike the selection case, this does not fill an empty print selection, so the source
        // may become null.
        source = settings->printSelection.object;
        break;
    }
    PRSetSource(settings, source, undoMode);
    // Every source gets its own print area: one left from an earlier source would be printed.
    PRGetPrintRange(settings, undoMode);
}

TKcSafeObj* PRGetSource(PRcSetObj* settings)
{
    if (!settings) return nullptr;
    TKcSafeObj* source = settings->source.object;
    // A listing is printed itself even if wholeArea still holds ranges from an earlier source.
    return settings->wholeArea.object && !IsListing(source) ? settings->wholeArea.object : source;
}

TKcSafeObj* PRAppendSourceRef(PRcSetObj* settings, std::string* text)
{
    CEDocument* doc = PRSettingsDocument(settings);
    uint16_t extent[6] = {};
    TDcRange* selection = SelectionRange(settings);
    if (!doc || !selection || SHGetRangeExtent(selection, extent) != 0) {
        *text += "A:A1";
        return nullptr;
    }
    SHcRange* range = SHRangeOver(doc, extent, 0);
    // Zeroed so that a failed range appends an empty text.
    char reference[284] = {};
    if (range) range->GetName(reference, sizeof reference);
    *text += reference;
    return range;
}

TKcSafeObj* PRParseHeaderRef(PRcSetObj* settings, const char* reference)
{
    CEDocument* doc = PRSettingsDocument(settings);
    if (!doc || !reference) return nullptr;
    CEcRefHolder holder;
    uint16_t extent[6] = {};
    // The text must be parsed before the extent is asked for; the short circuit keeps that order.
    if (CERefHolderSetText(&holder, reference, doc, 0, 0) != 0 || holder.GetExtent(extent, 0) != 0)
        return nullptr;
    return SHRangeOver(doc, extent, 0);
}

void PRAttachHeaderRef(PRcSetObj* settings, TKcSafeObj* range, int index, uint16_t undoMode)
{
    // The index is used directly, so it must lie within headerRefs.
    SetCell(&settings->headerRefs[index], range, undoMode);
}
