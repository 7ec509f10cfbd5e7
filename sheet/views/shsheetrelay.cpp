// The worksheet notice relay: the notices of the worksheet's sources and the range events of
// its views become display-state changes of the worksheet and view messages to its views.
#include "sheet/views/shsheetrelay.h"

#include "cellengine/cedocaddr.h"
#include "cellengine/ceids.h"
#include "cellengine/cenotify.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/windows/tkwview.h"
#include "platform/gfx/wsm.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shoutline.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shsheetoutline.h"
#include "sheet/views/shtableview.h"
#include "sheet/views/shviewmessages.h"
#include "shell/base/vrdprefobject.h"

#include <algorithm>

namespace {

constexpr uint32_t kGridColorTrait = 770;
constexpr uint32_t kOwnGridColor = 0x1;  // the sheet's colour bits: it set its grid colour itself
constexpr uint16_t kZoneUndo = 0x2000;
// Bits of the worksheet's refitDeferral word: the first is set while a batch runs, the second
// notes that a refit was asked for meanwhile.
constexpr uint32_t kBatchRuns = 0x1, kRefitAsked = 0x2;
// Null until hooks are set, so it is tested before each call through it.
const SHRelayDrawingHooks* gDraw = nullptr;

void Send(SHcMVDS* ws, uint32_t message, const void* record)
{
    // The record goes as an address, and the callers here pass locals, so a receiver must not keep
    // it after the send.
    SHSendViewMessage(ws, message, reinterpret_cast<uintptr_t>(record));
}

SHSheetSpanMessage OwnFrame(SHcMVDS* ws)
{
    const SHCellRange& r = ws->ownRange;
    SHSheetSpanMessage m{};
    m.firstColumn = r.firstColumn;
    m.firstRow = r.firstRow;
    m.lastColumn = r.lastColumn;
    m.lastRow = r.lastRow;
    return m;
}

// The rows of the own range fitted again (unless the undo log replays) and their frame repainted.
void RefitOwnRange(SHcMVDS* ws, bool evenWhenReplaying)
{
    if (!ws->hasOwnRange) return;
    const SHCellRange& r = ws->ownRange;
    if (evenWhenReplaying || !TKUndoIsSuspended()) {
        const uint16_t extent[6] = {uint16_t(r.firstColumn), uint16_t(r.firstRow), uint16_t(r.firstSheet),
                                    uint16_t(r.lastColumn),  uint16_t(r.lastRow),  uint16_t(r.lastSheet)};
        // The range exists just for this fit and is owned here, so it is deleted straight after.
        SHcRange* own = SHRangeOver(ws->doc, extent, 0);
        SHFitRowHeights(own, nullptr, 0);
        delete own;
    }
    // The repaint is outside the condition above: during a replay the heights are left alone, but
    // the views still get the frame.
    const SHSheetSpanMessage frame = OwnFrame(ws);
    Send(ws, kSHMsgRangeFrame, &frame);
}

void FormatsUsed(SHcMVDS* ws)
{
    // However many requests arrive during a batch, they leave one bit behind, and Batch runs a
    // single refit at the end.
    if (ws->refitDeferral & kBatchRuns) {
        ws->refitDeferral |= kRefitAsked;
        return;
    }
    RefitOwnRange(ws, false);
}

void HiddenStateChanged(SHcMVDS* ws, const SHBandRecord* band)
{
    // The caches are cleared before the message, so that views handling it do not use positions
    // from the old hidden state, and again after it, so that nothing cached during the send stays.
    ws->columnCache = ws->rowCache = 0;
    const SHHiddenMessage hidden{band->value, band->refresh};
    Send(ws, kSHMsgHiddenChanged, &hidden);
    ws->columnCache = ws->rowCache = 0;
}

void OutlineLevels(SHcMVDS* ws, bool columns, const SHOutlineNotice* n)
{
    SHOutlineSizeMessage m{};
    // The kind is one above the notice's level: level 0 is sent as 1, level 2 as 3. Column indexes
    // fill the first and third places of the frame, row indexes the second and fourth.
    m.kind = uint16_t(n->level + 1);
    if (columns)
        m.frame = {n->firstIndex, 0, n->lastIndex, 7};
    else
        m.frame = {0, n->firstIndex, 7, n->lastIndex};
    Send(ws, columns ? kSHMsgColumnOutlineSize : kSHMsgRowOutlineSize, &m);
}

// The document's protection off: the current sheet's protection option and state bit go.
void ProtectionChanged(SHcMVDS* ws, uint32_t on)
{
    // Turning protection on changes nothing here; only a value of 0 goes further.
    if (on || !ws->hasOwnRange) return;
    uint32_t s = ws->CurrentSheet();
    SHSheetInfoRecord* r = SHGetSheetInfo(ws->sheetInfo, s);
    SHSheetInfoChange change;
    // The mask limits the change to the display options. They start from the sheet's own record
    // or, if it has none, from the defaults in sheetInfo, so the other option bits are kept.
    change.mask = kSHInfoDisplayOptions;
    change.displayOptions =
        (r ? r->displayOptions : ws->sheetInfo->displayOptions) & ~uint32_t(kSHOptProtected);
    ws->sheetInfo->SetSheets(s, s, change, true);
    ws->SetNestFlag(false, kSHNestProtected, kZoneUndo);
}

// A document option of the grid colour: the current sheet's grid style takes it unless the
// sheet set its own grid colour.
void GridColor(SHcMVDS* ws, uint32_t color)
{
    SHSheetInfoRecord* r = ws->hasOwnRange ? SHGetSheetInfo(ws->sheetInfo, ws->CurrentSheet()) : nullptr;
    // Stops when there is no sheet record to read or when the sheet has its own colour, which a
    // document option must not replace.
    if (!r || (r->colorBits & kOwnGridColor)) return;
    WSMHANDLE port = ws->sheetInfo->manager;
    WSMID grid = WSMID(SHSheetGridStyle(ws));
    // The grid style is held by this subscription while its colour is set and the sheet record is
    // given it. The matching unsubscribe must stay last.
    WSMSubscribe(port, grid, 1);
    // The id is passed by address, so the code below must go on using this variable and not fetch
    // the sheet's style again.
    WSMElemSet(port, &grid, WSMTraitIDtoStyleElem(kGridColorTrait), intptr_t(color), 0);
    SHSheetInfoChange style;
    style.mask = kSHInfoGridStyle;
    style.gridStyle = grid;
    uint32_t s = ws->CurrentSheet();
    ws->sheetInfo->SetSheets(s, s, style, true);
    WSMUnsubscribe(port, grid, 1);
    const SHWordMessage word{kSHPropGridStyle};
    Send(ws, kSHMsgPropertyChanged, &word);
}

void DocumentOption(SHcMVDS* ws, const VRDSettingChange* n)
{
    // Any value other than 0 is on here, while Preference accepts only 1: a value of 2 turns an
    // option on in this method and off in that one.
    bool on = n->value != 0;
    switch (n->property) {
    case kSHPropShowSheetFrame:
        SHSetDisplayOptionBits(ws, kSHOptSheetFrame, on, true);
        break;
    case kSHPropShowGridLines:
        SHSetDisplayOptionBits(ws, kSHOptGridLines, on, true);
        break;
    case kSHPropShowDrawLayer:
        SHSetDisplayOptionBits(ws, kSHOptDrawLayer, on, true);
        break;
    case kSHPropGridLineColor:
        // For this property the value is the colour itself, so 0 is passed on like any other.
        GridColor(ws, n->value);
        break;
    default:
        break;
    }
}

void Preference(SHcMVDS* ws, const VRDSettingChange* n)
{
    bool on = n->value == 1;
    switch (n->property) {
    case kPREFPropMarkB:
        SHSetDisplayOptionBits(ws, kSHSheetShowMarkB, on, true);
        break;
    case kPREFPropFormulaMarkers:
        SHSetDisplayOptionBits(ws, kSHSheetFormulaMarkers, on, true);
        break;
    case kPREFPropNoteMarkers:
        SHSetDisplayOptionBits(ws, kSHSheetNoteMarkers, on, true);
        break;
    case kPREFPropDrawFlagA:
        SHSetDisplayOptionBits(ws, 0x2000, on, true);
        break;
    case kPREFPropDrawFlagB:
        SHSetDisplayOptionBits(ws, 0x4000, on, true);
        break;
    default:
        break;
    }
}

void Batch(SHcMVDS* ws, uintptr_t begins)
{
    if (begins) {
        // The old word is saved for undo before it is overwritten. Plain assignment also drops a
        // refit request left from an earlier batch.
        TKUndoSaveValue(&ws->refitDeferral, kZoneUndo);
        ws->refitDeferral = kBatchRuns;
        return;
    }
    // The running bit must go before FormatsUsed is called, or that call would just defer itself
    // again. A batch starts with 1, a request makes it 3, and the end leaves 2 and runs the refit.
    ws->refitDeferral &= ~kBatchRuns;
    if (ws->refitDeferral & kRefitAsked) FormatsUsed(ws);
}

void HidePointers(SHcMVDS* ws, uint32_t sheet)
{
    SHCellPointerMessage m{kSHCellPointerRedraw, 0, 0, sheet, 0, 0};
    Send(ws, kSHMsgCellPointer, &m);
}

// The range became the active item: the cell pointer of its sheet goes to its first shown cell.
void Activated(SHcMVDS* ws, TDcRange* range, TKcObject* view, bool collection)
{
    // The range may lie on a sheet other than the one ws shows, so the pointer is moved in the
    // worksheet found for the range's first sheet, while the messages at the end go to the views
    // of ws.
    uint16_t e[6] = {};
    SHGetRangeExtentEx(range, e);
    if (SHcMVDS* sheet = SHWorksheetOfSheet(ws->doc, e[2])) {
        uint32_t column = e[0], row = e[1];
        bool moved = SHSnapToVisibleCell(sheet, &column, &row);
        // An error is reported only when the move left the range. If column 3 is hidden, a range
        // over columns 3 to 5 whose pointer moves to 4 gives none, but a range of column 3 alone
        // does. When both column and row moved, the column error is the one reported.
        if (moved && !SHRangeContains(range, e[2], uint16_t(column), uint16_t(row)))
            TKReportError(column != e[0] ? kSHErrColumnsHidden : kSHErrRowsHidden, nullptr, nullptr, nullptr,
                          0, 0);
        // The pointer goes to the shown cell even when an error has just been reported.
        SHNotifyViewsCell(sheet, column, row, 0, 0);
        SHSetCursorCell(sheet, column, row);
    }
    auto* selection =
        view ? static_cast<TKcViewSetMemberPart*>(view->CastTo(kTKTraitViewSetMembers)) : nullptr;
    // A single range that belongs to the view's multiple selection is made its current member. A
    // negative index means it is not in there, and the selection is left alone. An activated
    // collection already has a current member.
    if (!collection && selection) {
        int32_t index = selection->IndexOf(range);
        if (index >= 0) selection->SetCurrent(index, 0);
    }
    const SHWordMessage on{1};
    Send(ws, kSHMsgPointerDisplay, &on);
}

// The band's sheets hold the worksheet's current sheet.
bool Spans(SHcMVDS* ws, const SHBandRecord* band)
{
    uint32_t s = ws->CurrentSheet();
    // The band's sheets may come in either order: 5 to 2 holds sheet 3 just as 2 to 5 does.
    return s >= std::min(band->firstSheet, band->lastSheet) &&
           s <= std::max(band->firstSheet, band->lastSheet);
}

}  // namespace

// Only the address is stored, so the hooks must outlive their use here. Null switches the drawing
// calls off.
void SHSetRelayDrawingHooks(const SHRelayDrawingHooks* hooks) { gDraw = hooks; }

uint32_t SHSheetOnNotice(SHcMVDS* ws, TKcLinkIface* sender, uint32_t code, uintptr_t data)
{
    // The dimension lists are told apart by sender, not by code, and their notices end in this
    // block. The switch further down therefore never sees a code from them.
    const bool fromLists = sender && (sender == static_cast<TKcLinkIface*>(ws->columnList) ||
                                      sender == static_cast<TKcLinkIface*>(ws->rowList));
    const bool columns = sender == static_cast<TKcLinkIface*>(ws->columnList);
    if (fromLists) {
        // The data is a band record only for the band code. The pointer is cast early but not read
        // until the code has been tested.
        const auto* band = reinterpret_cast<const SHBandRecord*>(data);
        // A whole-band operation is taken first, whatever its phase or sheets; the sheet test
        // applies just to the drawing hook.
        if (code == kSHDimNoticeBand && band->operation == kSHBandWhole)
            HiddenStateChanged(ws, band);
        else if (code == kSHDimNoticeBand && band->phase == 1 && Spans(ws, band) && gDraw)
            gDraw->sheetBounds(ws);  // the model has moved the anchors; the far corner may have too
        else if (code == kSHDimNoticeChanged)
            OutlineLevels(ws, columns, reinterpret_cast<const SHOutlineNotice*>(data));
        else if (code == kSHDimNoticeWhole) {
            const SHOptionsMessage layout{{}, columns ? 1u : 2u};
            Send(ws, kSHMsgHeadingLayout, &layout);
        }
        return 0;
    }
    // What data means depends on the code: a number, a record's address or a begin flag. Each case
    // must cast it to its own kind.
    switch (code) {
    case kSHNoticeDocumentProtection:
        ProtectionChanged(ws, uint32_t(data));
        break;
    case kSHNoticeDrawLayer:
        ws->PostNotice(kSHNoticeDrawLayer, 0);
        break;
    case kVRDNoticeDocumentSetting:
        DocumentOption(ws, reinterpret_cast<const VRDSettingChange*>(data));
        break;
    case kVRDNoticeDisplaySetting:
        Preference(ws, reinterpret_cast<const VRDSettingChange*>(data));
        break;
    case kCENoticeBatch:
        Batch(ws, data);
        break;
    case kUFNoticeSymbolChanged:
    case kUFNoticeRefreshed:
        // This refit runs at once, even in a batch or an undo replay. The names notice below goes
        // through FormatsUsed, which waits for the batch to end and skips the fitting during a
        // replay.
        RefitOwnRange(ws, true);
        break;
    case kCENoticeNamesChanged:
        FormatsUsed(ws);
        break;
    case kCENoticeDisplayScales:
        if (gDraw) gDraw->loaded(ws);
        break;
    case kSHNoticeGroup: {
        const SHOptionsMessage all{{}, 0xFFFFFFFF};
        Send(ws, kSHMsgAllOptions, &all);
        SHSheetOutlineLoadSymbols(ws);
        break;
    }
    default:
        break;
    }
    return 0;
}

uint32_t SHSheetOnRangeEvent(SHcMVDS* ws, uint32_t event, TKcObject* object)
{
    TKcAppl* app = TKGetApp();
    // In the pending mode the view counts as none even if one is active. A deactivation then
    // redraws the pointers, and an activation sets no current member.
    TKcObject* view = app && (app->flags & kTKApplPendingMode) ? nullptr : TKGetActiveView();
    // Query objects end here, before any pointer or repaint message is sent.
    if (object && object->CastTo(kDQTraitQuery)) return 0;
    if (event == kSHRangeEventRestart) {
        SHcMVDS* sheet = SHGetActiveSheet(ws, false);
        SHCellTriple cell;
        // The cell is read from the active sheet, or from ws when there is none, but the redraw
        // goes to the views of ws.
        SHGetCursorCell(sheet ? sheet : ws, &cell);
        HidePointers(ws, cell.sheet);
        return 0;
    }
    if (event != kTKEventActivated && event != kTKEventDeactivated) return 0;
    // The bounds start reversed so that the first range sets both. Members on sheets 2 to 3 and on
    // sheet 1 give 1 to 3. Without an object or any range, the message below goes out with first
    // 255 and last 0.
    uint16_t lowest = 255, highest = 0;
    if (object) {
        auto* members = static_cast<TKcViewSetMemberPart*>(object->CastTo(kTKTraitViewSetMembers));
        int32_t count = members ? members->Count() : 1;
        // In a multiple selection the current member stands for the whole when the pointer is
        // moved or the selection remembered; the loop below still repaints each member that is a
        // range.
        TKcObject* current = members ? members->At(members->GetCurrent()) : object;
        TDcRange* range = SHRangeOf(current);
        if (event == kTKEventActivated && range) Activated(ws, range, view, members != nullptr);
        if (event == kTKEventDeactivated && !view) HidePointers(ws, 0);
        for (int32_t i = 0; i < count; ++i) {
            TDcRange* member = SHRangeOf(members ? members->At(i) : object);
            if (!member) continue;
            uint16_t e[6] = {};
            SHGetRangeExtent(member, e);
            lowest = std::min(lowest, e[2]);
            highest = std::max(highest, e[5]);
            SHSheetSpanMessage invalid{e[0], e[1], e[3], e[4], 0, e[2], e[5]};
            Send(ws, kSHMsgInvalidateRange, &invalid);
        }
        // The selection is remembered only on deactivation, and only when the current item is a
        // range.
        if (event == kTKEventDeactivated && range) CERememberSelection(ws->doc, range);
    }
    SHSheetSpanMessage span{};
    span.firstSheet = lowest;
    span.lastSheet = highest;
    Send(ws, kSHMsgSheetsUpdated, &span);
    return 0;
}
