// The print source of a document's settings.
#include "print/prsource.h"

#include "book/bkbook.h"
#include "book/bkdocument.h"
#include "cellengine/cedoc.h"
#include "cellengine/cedocaddr.h"
#include "cellengine/cefolder.h"
#include "cellengine/cerefholder.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwview.h"
#include "print/prsetobj.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "shell/vrdappl.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"

#include <algorithm>

namespace {

constexpr uint8_t kLastUsedCell = 9;

void SetCell(TKPtrCell* cell, TKcSafeObj* object, uint16_t undoMode)
{
    if (cell->object == object) return;
    if (PRUndoLogs(undoMode) && cell->object) TKPtrDetachUndoable(cell);
    TKPtrAssign(cell, object);
}

// The greatest used column and row of a sheet; false for a sheet the document does not have.
bool UsedCorner(const CEDocument* doc, uint16_t sheet, uint16_t* column, uint16_t* row)
{
    uint16_t last[3] = {};
    if (CEFindCell(doc, 0, 0, sheet, kLastUsedCell, last) != 0) return false;
    *column = last[0];
    *row = last[1];
    return true;
}

TKcSafeObj* RangeOver(CEDocument* doc, const uint16_t extent[6])
{
    return doc ? SHRangeOver(doc, extent, 0) : nullptr;
}

TDcRange* SelectionRange(PRcSetObj* settings) { return SHRangeOf(PRDocSelection(settings)); }

VRDcCNVardle* ContainerOf(TKcNRoot* object)
{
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
    if (!range || range->Record() != doc) return nullptr;
    return TKCastTo<TKcSafeObj>(view, kTKcSafeObjId);
}

TKcSafeObj* PRSheetOfSelection(PRcSetObj* settings)
{
    CEDocument* doc = PRSettingsDocument(settings);
    uint16_t sheet = 0, e[6] = {};
    if (TDcRange* range = SelectionRange(settings); range && SHGetRangeExtent(range, e) == 0) sheet = e[2];
    uint16_t column = 0, row = 0;
    if (doc && !UsedCorner(doc, sheet, &column, &row)) sheet = 0;
    const uint16_t extent[6] = {0, 0, sheet, column, row, sheet};
    return RangeOver(doc, extent);
}

TKcSafeObj* PRDocWholeArea(PRcSetObj* settings)
{
    CEDocument* doc = PRSettingsDocument(settings);
    uint16_t columns = 0, rows = 0, sheets = 0;
    for (uint16_t sheet = 0, column = 0, row = 0; doc && UsedCorner(doc, sheet, &column, &row); ++sheet) {
        columns = std::max(columns, column);
        rows = std::max(rows, row);
        sheets = sheet;
    }
    const uint16_t extent[6] = {0, 0, 0, columns, rows, sheets};
    return RangeOver(doc, extent);
}

PRPrintWhatAnswer PRResolvePrintWhat(PRcSetObj* settings)
{
    TKcSafeObj* object = PRDocSelection(settings);
    uint16_t kind = settings->printWhat == kPRPrintWhatCurrent ? kPRPrintWhatSheet : settings->printWhat;
    if (!object) return {kind, nullptr};
    uint16_t e[6] = {};
    TDcRange* range = SHRangeOf(object);
    const bool oneCell =
        range && SHGetRangeExtent(range, e) == 0 && e[0] == e[3] && e[1] == e[4] && e[2] == e[5];
    kind = kPRPrintWhatSelection;
    if (oneCell) {
        if (settings->printRange.object)
            object = settings->printRange.object;
        else
            kind = kPRPrintWhatSheet;
    }
    return {kind, object};
}

void PRSettingsResolve(PRcSetObj* settings, uint16_t undoMode)
{
    TKcSafeObj* source = nullptr;
    switch (settings->printWhat) {
    case kPRPrintWhatSelection:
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
        source = settings->printSelection.object;
        break;
    }
    SetCell(&settings->source, source, undoMode);
}

TKcSafeObj* PRGetSource(PRcSetObj* settings) { return settings ? settings->source.object : nullptr; }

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
    if (CERefHolderSetText(&holder, reference, doc, 0, 0) != 0 || holder.GetExtent(extent, 0) != 0)
        return nullptr;
    return SHRangeOver(doc, extent, 0);
}

void PRAttachHeaderRef(PRcSetObj* settings, TKcSafeObj* range, int index, uint16_t undoMode)
{
    SetCell(&settings->headerRefs[index], range, undoMode);
}
