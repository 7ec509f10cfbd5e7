// Sheet groups and announcements of the display database: grouping and ungrouping every
// component, refreshes of whole sheets with their undo, the show-hidden switch of both lists
// and the per-sheet settings changed through the display context. A group's worksheets take
// the template's zero text and its designer frames over its own range, and its views lay their
// titles out again.
#include "sheet/model/shcadbgroup.h"

#include "sheet/model/shborderlayer.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shviewmessage.h"
#include "sheet/model/shworksheet.h"

#include <initializer_list>

namespace {

// One hook for the whole program, null until it is lent; SheetGroupNotify tests it before the
// call.
SHGroupFramesHook gGroupFrames = nullptr;

// Body of the undo record, written into bytes reserved from the undo log. It refers to the
// container by a plain pointer, so the container has to exist when the record is replayed.
struct RefreshBody {
    SHcCADB* container;
    uint32_t mask, first, last, clear;
};

// Redraws the recorded sheets in the layers named by the mask. The extents are read from the
// container at replay, not at recording. With 256 columns the cell layers update columns 0 to 255
// and the border layer 0 to 256, as its last column holds the right line of the sheet. The size
// lists just drop their cached sheet, so with clear at 0 nothing happens to them.
void ReplayRefresh(void*, void* body)
{
    auto* r = static_cast<RefreshBody*>(body);
    SHcCADB* c = r->container;
    int32_t cols = c->columnCount - 1, rows = c->rowCount - 1, f = int32_t(r->first), l = int32_t(r->last);
    if ((r->mask & kSHMaskFormat) && c->formatLayer) {
        // The cached sheet goes before the update, so that what is drawn next is read afresh.
        if (r->clear) c->formatLayer->ForgetCachedSheet();
        c->formatLayer->UpdateRect(0, 0, f, cols, rows, l);
    }
    if ((r->mask & kSHMaskStyle) && c->styleLayer) {
        if (r->clear) c->styleLayer->ForgetCachedSheet();
        c->styleLayer->UpdateRect(0, 0, f, cols, rows, l);
    }
    if ((r->mask & kSHMaskBorder) && c->borderLayer)
        c->borderLayer->UpdateRect(0, 0, f, cols + 1, rows + 1, l);
    if (r->clear && (r->mask & kSHMaskRows) && c->rowList) c->rowList->ForgetCachedSheet();
    if (r->clear && (r->mask & kSHMaskColumns) && c->columnList) c->columnList->ForgetCachedSheet();
}

// A list's change notices before and after a change of whole sheets.
void AnnounceList(SHDimensionList* list, uint32_t first, uint32_t last, uint32_t phase)
{
    list->BandNotice(kSHBandSheets, first, 0, last, list->lastIndex, phase, 0, kTKUndoMode, false);
}

// The template's views hear of the group; the other worksheets of the group show zeros as the
// template does and, when both have an own range, take the frames of the template's own range.
void SheetGroupNotify(SHcCADB* cadb, uint32_t first, uint32_t last, uint32_t templateSheet, uint32_t flag)
{
    // Without a worksheet for the template sheet, the titles, zero texts and frames are passed
    // over and the group notice alone goes out.
    SHcMVDS* model = SHWorksheetOfDatabase(cadb, templateSheet);
    if (model) {
        // The message is a local passed by address, so a receiver must not keep the pointer after
        // the call.
        SHTitlesMessage titles{first, last, nullptr};
        SHSendViewMessage(model, kSHMsgTitlesChanged, reinterpret_cast<uintptr_t>(&titles));
    }
    const char* zeroText = model && model->renderer ? model->renderer->ZeroText() : nullptr;
    for (uint32_t sheet = first; model && sheet <= last; ++sheet) {
        // The template's own sheet gives a null worksheet here, which keeps it from being handed
        // its own text and frames.
        SHcMVDS* ws = sheet == templateSheet ? nullptr : SHWorksheetOfDatabase(cadb, sheet);
        if (ws && ws->renderer) ws->renderer->ZeroTextSet(zeroText, !TKUndoIsSuspended());
        if (ws && gGroupFrames && ws->hasOwnRange && model->hasOwnRange) {
            const SHCellRange& own = model->ownRange;
            // Column, row, sheet of the first corner, then of the last. An own range of columns 1
            // to 4 and rows 2 to 9 gives {1, 2, 3, 4, 9, 3} for sheet 3: the template's cells, but
            // the other worksheet's sheet.
            const uint16_t block[6] = {uint16_t(own.firstColumn), uint16_t(own.firstRow), uint16_t(sheet),
                                       uint16_t(own.lastColumn),  uint16_t(own.lastRow),  uint16_t(sheet)};
            gGroupFrames(model, ws, block);
        }
    }
    SHGroupNotice n{first, last, 1, flag};
    cadb->PostNotice(kSHNoticeGroup, reinterpret_cast<uintptr_t>(&n));
}

}  // namespace

void SHSetGroupFramesHook(SHGroupFramesHook hook) { gGroupFrames = hook; }

// Records a refresh to be run on replay; nothing is redrawn now. The record needs the display
// context's token, so without a context, or while undo is suspended, none is made.
void SHcCADB::UndoRefresh(uint32_t mask, uint32_t first, uint32_t last, bool clear)
{
    if (TKUndoIsSuspended() || !displayContext) return;
    // Reserving and committing form a pair: the body has to be filled in before TKUndoCommit
    // closes the record.
    auto* b = static_cast<RefreshBody*>(
        SHUndoReserveFor(displayContext->token, this, ReplayRefresh, nullptr, sizeof(RefreshBody)));
    *b = {this, mask, first, last, clear ? 1u : 0u};
    TKUndoCommit();
}

// Redraws the sheets in the layers and lists at once and writes no undo record of its own; callers
// that need one use UndoRefresh.
void SHcCADB::RefreshSheets(uint32_t first, uint32_t last)
{
    int32_t cols = columnCount - 1, rows = rowCount - 1, f = int32_t(first), l = int32_t(last);
    if (formatLayer) {
        formatLayer->ForgetCachedSheet();
        formatLayer->UpdateRect(0, 0, f, cols, rows, l);
    }
    if (styleLayer) {
        styleLayer->ForgetCachedSheet();
        styleLayer->UpdateRect(0, 0, f, cols, rows, l);
    }
    if (borderLayer) borderLayer->UpdateRect(0, 0, f, cols + 1, rows + 1, l);
    for (SHDimensionList* list : {columnList, rowList}) {
        if (!list) continue;
        list->ForgetCachedSheet();
        // Nothing changes between the two phases here. The pair tells listeners that the whole
        // sheets may have new sizes, after the list has dropped its cached sheet.
        AnnounceList(list, first, last, 0);
        AnnounceList(list, first, last, 1);
    }
    if (rowList) rowList->PostNotice(TKNoticeRefresh, 0);
}

// Lists, display context and layers first take over the template's data, with one undo setting for
// all of them. The refresh follows when the copies are done, since an earlier one would show
// sheets half grouped. Views and worksheets are told last.
void SHcCADB::GroupSheets(uint32_t first, uint32_t last, uint32_t templateSheet)
{
    bool undo = !TKUndoIsSuspended();
    for (SHDimensionList* list : {columnList, rowList})
        if (list) list->GroupCopy(first, last, templateSheet, undo);
    if (displayContext) displayContext->GroupSheets(first, last, templateSheet, undo);
    for (SHcCadbLayer* layer : AllLayers())
        if (layer) layer->GroupSheets(first, last, templateSheet, undo);
    RefreshSheets(first, last);
    // RefreshSheets posts TKNoticeRefresh through the row list; the column list gets its own here.
    if (columnList) {
        columnList->PostNotice(TKNoticeRefresh, 0);
        AnnounceList(columnList, first, last, 1);
    }
    SheetGroupNotify(this, first, last, templateSheet, 1);
}

// The recorded first and last sheet are passed back in with a leading 0, so the group is switched
// off while its range stays as it was. The changes are asked for as undoable.
void SHcCADB::UngroupSheets()
{
    if (displayContext)
        displayContext->group.Set(0, displayContext->group.first, displayContext->group.last, true);
    for (SHcCadbLayer* layer : AllLayers())
        if (layer) layer->Ungroup(true);
    for (SHDimensionList* list : {columnList, rowList})
        if (list) list->group.Set(0, list->group.first, list->group.last, true);
}

// Sets the switch directly in both lists, without undo. A list that already has the value is
// passed over, and if neither differs no notice goes out.
void SHcCADB::ShowHidden(uint32_t flag)
{
    bool changed = false;
    for (SHDimensionList* list : {columnList, rowList}) {
        if (!list || list->showHidden == flag) continue;
        list->showHidden = flag;
        changed = true;
    }
    // One notice through the column list, over all sheets, stands for a change in either list.
    if (changed && columnList)
        columnList->BandNotice(kSHBandWhole, 0, 0, uint32_t(sheetCount - 1), columnList->lastIndex, 1, flag,
                               0, false);
}

// The entry counts from 1: entry 4 is kEntries[3], the column width, whose component is the column
// list. Entries 2 and 3 both lead to the style layer. Any other number, or a missing display
// context, changes nothing.
void SHcCADB::ApplySheetSettings(uint32_t entry, uint32_t first, uint32_t last,
                                 const SHSheetInfoChange& values)
{
    static constexpr struct {
        uint32_t mask;
        uint32_t component;
    } kEntries[] = {{kSHInfoFormat, kSHMaskFormat},
                    {kSHInfoStyleElement, kSHMaskStyle},
                    {kSHInfoColors, kSHMaskStyle},
                    {kSHInfoColumnWidth, kSHMaskColumns},
                    {kSHInfoRowHeight, kSHMaskRows}};
    if (entry < 1 || entry > 5 || !displayContext) return;
    const auto& e = kEntries[entry - 1];
    // Recorded ahead of the settings change, so that an undo running backwards restores the
    // settings first and refreshes after them.
    UndoRefresh(e.component, first, last, true);
    SHSheetInfoChange change = values;
    // The table decides which setting is written; whatever mask the caller left in values is
    // overwritten.
    change.mask = e.mask;
    displayContext->SetSheets(first, last, change, true);
    int32_t cols = columnCount - 1, rows = rowCount - 1, f = int32_t(first), l = int32_t(last);
    switch (e.component) {
    case kSHMaskFormat:
        formatLayer->ForgetCachedSheet();
        formatLayer->UpdateRect(0, 0, f, cols, rows, l);
        break;
    case kSHMaskStyle:
        styleLayer->ForgetCachedSheet();
        styleLayer->UpdateRect(0, 0, f, cols, rows, l);
        break;
    // Column widths and row heights share this branch. The new setting is already in the display
    // context, so the list drops its cached sheet before the notice pair makes listeners ask for
    // sizes again.
    default: {
        SHDimensionList* list = e.component == kSHMaskColumns ? columnList : rowList;
        list->ForgetCachedSheet();
        list->BandNotice(kSHBandSheets, first, 0, last, list->Count(), 0, 0, kTKUndoMode, false);
        list->BandNotice(kSHBandSheets, first, 0, last, list->Count(), 1, 0, kTKUndoMode, false);
        break;
    }
    }
}
