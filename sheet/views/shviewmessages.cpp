// The worksheet view's handler of the messages its worksheet and view data send it: sizes,
// grid and view options, hidden lines, the cell pointer, sheet spans, positions and heading
// layout; the rest goes to the sheet table view's handler.
#include "sheet/views/shviewmessages.h"

#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkviewdata.h"
#include "sheet/model/shborderlayer.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shmenus.h"
#include "sheet/model/shoutline.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shsizing.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shentry.h"
#include "sheet/views/shheadingpane.h"
#include "sheet/views/shmoves.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shviewdata.h"
#include "sheet/views/shviewoutline.h"
#include "sheet/views/shviewpanes.h"

#include <algorithm>

namespace {

constexpr uint32_t kPageView = 0x1;  // the view data's bit: the view keeps its own options
// One of these bits is enough for the full re-layout, since the bars and headings take their room
// from the same panes.
constexpr uint32_t kRelayoutBits = 0x53;  // headings (0x10, 0x40) and outline bars (0x1, 0x2)
constexpr uint32_t kGridBit = 0x4;
// The sum of 0x80, 0x100, 0x200 and 0x400, the bits that SHViewApplyDisplayOptions copies one by
// one into the cell panes.
constexpr uint32_t kMarkBits = 0x780;
constexpr uint32_t kKeepPointerOption = 0x10000;  // the view data keeps the cell pointer's position
constexpr uint32_t kNoColumnTest = 0x10;  // sheet flags that spare panes the hidden-line test
constexpr uint32_t kNoRowTest = 0x40;

// A view without view data counts as one that follows the sheet's options, so callers that need
// the view data must test it themselves.
bool PageView(SHWorksheetViewBase* view)
{
    SHViewDataBase* data = view->ViewData();
    return data && (data->displayOptions & kPageView);
}

// The span may come with its ends in either order: for 5 to 2, sheet 3 is inside, as it is for 2
// to 5. Both ends belong to the span.
bool OnCurrentSheet(SHWorksheetViewBase* view, uint32_t first, uint32_t last)
{
    uint32_t sheet = view->worksheet->CurrentSheet();
    return sheet >= std::min(first, last) && sheet <= std::max(first, last);
}

bool OnCurrentSheet(SHWorksheetViewBase* view, const SHSheetSpanMessage* m)
{
    return OnCurrentSheet(view, m->firstSheet, m->lastSheet);
}

// Null for a pane of another kind, such as a heading, and for a null pane, so a caller has one
// test for both.
SHcCellPane* CellPane(SHcPane* pane) { return dynamic_cast<SHcCellPane*>(pane); }

template <typename F>
void ForEachCellPane(SHWorksheetViewBase* view, F&& f)
{
    for (uint32_t i = 0; i < view->paneCount; ++i)
        if (SHcCellPane* cells = CellPane(view->panes[i])) f(cells);
}

void InvalidateAll(SHcPane* pane) { pane->InvalidateRect(&pane->client, pane->invalidation); }

// Every pane and the view around them painted again.
void InvalidateView(SHWorksheetViewBase* view)
{
    for (uint32_t i = 0; i < view->paneCount; ++i) InvalidateAll(view->panes[i]);
    WGLRECT all{0, 0, view->width, view->height};
    view->InvalidateRect(&all, 0);
}

// The pane whose first lines stand for the view's position. It can be null when there is neither a
// focus nor a primary pane; callers test for that before they read it.
SHcPane* ActivePane(SHWorksheetViewBase* view) { return view->focus ? view->focus : view->primary; }

// An axis whose start equals its end has no titles. Columns 0 to 0 with rows 0 to 2 still give
// true, as one axis is enough.
bool TitlesExist(SHWorksheetViewBase* view)
{
    SHViewDataBase* data = view->ViewData();
    return data &&
           (data->titleStartColumn != data->titleEndColumn || data->titleStartRow != data->titleEndRow);
}

// The base re-layout of a change of the headings or outline bars: the panes placed again by
// the title layout, their edges taken again and painted anew.
void Relayout(SHWorksheetViewBase* view)
{
    // Both caches are dropped before any layout step runs, so that no step places panes by lines
    // measured under the old layout.
    view->columnCache->valid = 0;
    view->rowCache->valid = 0;
    // The bars come before the titles because they fix the room that is left for the panes. This
    // call lays out the titles itself only when a bar changed, and returns early without a main
    // pane, hence the title layout that always follows.
    SHViewLayoutOutlineBars(view);
    SHViewLayoutTitles(view);
    for (uint32_t i = 0; i < view->paneCount; ++i) {
        SHPaneCalcLayout(view->panes[i]);
        InvalidateAll(view->panes[i]);
    }
}

// The panes' cell pointers at the cell; the active pane scrolls to it when asked.
void MoveCursor(SHWorksheetViewBase* view, uint32_t column, uint32_t row, uint32_t scroll)
{
    SHcPane* active = ActivePane(view);
    // Only the active pane may scroll to the cell. The others take the new position with scrolling
    // off, so a move in one pane of a split window leaves the rest where they are.
    if (active) SHPaneSetCellPointer(active, column, row, scroll != 0);
    for (uint32_t i = 0; i < view->paneCount; ++i)
        if (view->panes[i] != active) SHPaneSetCellPointer(view->panes[i], column, row, false);
}

// A move updates pointerOnSheet, while a redraw request leaves it alone and only shows or hides
// the pointer. Other kinds have no effect here.
void CellPointer(SHWorksheetViewBase* view, const SHCellPointerMessage* m)
{
    bool here = m->sheet == view->worksheet->CurrentSheet();
    if (m->kind == kSHCellPointerMoved) {
        if (!here) {
            // Cleared so that the next move on the current sheet knows the pointer was hidden and
            // shows it again.
            view->pointerOnSheet = 0;
            SHViewShowCursor(view, 0, true);
            return;
        }
        // The pointer comes back when a message for another sheet had hidden it; otherwise it
        // keeps its display (a held key hides it while it scrolls the pane).
        const bool hidden = !view->pointerOnSheet;
        // The pointer is moved before it is shown, so it does not appear at its old cell first.
        // The old state has to be read before this, since pointerOnSheet is set at the end.
        MoveCursor(view, m->column, m->row, m->scroll);
        if (hidden && !view->trackingMode) SHViewShowCursor(view, 1, m->redraw != 0);
        view->pointerOnSheet = 1;
    } else if (m->kind == kSHCellPointerRedraw) {
        if (here && m->redraw) {
            MoveCursor(view, m->column, m->row, m->scroll);
            SHViewShowCursor(view, 1, true);
        } else {
            SHViewShowCursor(view, 0, true);
        }
    }
}

// Before a size change the lines' old total is kept; after it the table view hears both totals.
void SizesChanged(SHWorksheetViewBase* view, bool rows, const SHSizeNotice* n)
{
    // Called twice for one change: with phase 0 before it and another phase after it. The total
    // measured first waits in the view's own field between the calls. Five columns of 60 widened
    // to 80 leave 300 in kept, and the second call sends 300 and 400 to the table view. Without
    // the first call, the old total would be left over from an earlier change.
    SHcMVDS* ws = view->worksheet;
    int32_t& kept = rows ? view->rowPosition : view->columnPosition;
    int32_t total = rows ? SHRowsHeight(ws, view->context, n->first, n->last)
                         : SHColumnsWidth(ws, view->context, n->first, n->last);
    (rows ? view->rowHeightCache : view->columnWidthCache) = {};
    if (!n->phase) {
        kept = total;
        if (rows) view->band = {};
        return;
    }
    // Title panes are sized by the lines they hold, so they are laid out again before the table
    // view acts on the new totals.
    if (TitlesExist(view)) SHViewLayoutTitles(view);
    SHLinesMessage lines{n->first, n->last, kept, total, n->value};
    view->SHTableView::OnViewMessage(rows ? kSHMsgRowsChanged : kSHMsgColumnsChanged,
                                     reinterpret_cast<uintptr_t>(&lines));
}

void OptionsChanged(SHWorksheetViewBase* view, uint32_t changed)
{
    // A view with its own options takes nothing from the sheet. Otherwise each group of bits is
    // tested by itself, and one message can run several steps: 0x84 skips the re-layout, sets the
    // grid mode for 0x4 and copies the mark for 0x80.
    if (PageView(view)) return;
    if (changed & kRelayoutBits) Relayout(view);
    if (changed & kGridBit) {
        uint8_t mode = (SHCurSheetFlags(view->worksheet) & kSHOptGridLines) ? kSHGridBoth : kSHGridNone;
        ForEachCellPane(view, [&](SHcCellPane* pane) { SHPaneSetGridMode(pane, mode); });
    }
    if (changed & kMarkBits) SHViewApplyDisplayOptions(view, changed);
    // The drawing views over the panes show or hide the drawing.
    if (changed & kSHOptDrawLayer)
        ForEachCellPane(view, [](SHcCellPane* pane) { pane->InvalidateRect(nullptr, 0); });
}

// Whether the pane's first line, or the hidden run at its visible end, is hidden in the list.
bool HiddenAtEdge(SHDimensionList* list, uint32_t sheet, uint32_t first, uint32_t last)
{
    // A list that displays its hidden lines has no edge to repair, whatever flags its entries
    // carry.
    if (list->showHidden) return false;
    auto hidden = [&](uint32_t index) {
        // A line without an entry counts as shown.
        const SHDimEntry* e = list->EntryAt(sheet, index);
        return e && (e->flags & kSHDimHidden);
    };
    return hidden(first) || hidden(last);
}

void HiddenChanged(SHWorksheetViewBase* view)
{
    SHcMVDS* ws = view->worksheet;
    uint32_t sheet = ws->CurrentSheet(), flags = SHCurSheetFlags(ws);
    bool invalid = false;
    // The search ends at the first pane with a hidden edge, as one is enough: the repair below
    // goes through all the panes. A pane is tested only on the axes it follows, and not on an axis
    // that the sheet's flags exempt.
    for (uint32_t i = 0; i < view->paneCount && !invalid; ++i) {
        SHcPane* pane = view->panes[i];
        SHPaneCalcLayout(pane);
        if ((pane->placement & kSHFollowX) && !(flags & kNoColumnTest))
            invalid = HiddenAtEdge(ws->columnList, sheet, pane->firstColumn, pane->lastColumn);
        if (!invalid && (pane->placement & kSHFollowY) && !(flags & kNoRowTest))
            invalid = HiddenAtEdge(ws->rowList, sheet, pane->firstRow, pane->lastRow);
    }
    view->columnWidthCache = {};
    view->rowHeightCache = {};
    view->band = {};
    // Panes are moved only if an edge became hidden. Lines hidden or shown in the middle of a pane
    // leave its first line valid, and the repaint below is enough.
    if (invalid) {
        view->columnCache->valid = 0;
        view->rowCache->valid = 0;
        for (uint32_t i = 0; i < view->paneCount; ++i) {
            SHcPane* pane = view->panes[i];
            uint32_t column = pane->firstColumn, row = pane->firstRow;
            // Changes the two locals in place to a shown cell. The pane's fields and its origin
            // are then both set from them, so that they agree.
            SHPaneSnapToShown(pane, &column, &row);
            pane->firstColumn = column;
            pane->firstRow = row;
            pane->SetOrigin(column, row, 1, 0, 0);
        }
    }
    InvalidateView(view);
    if (TitlesExist(view)) SHViewLayoutTitles(view);
}

void SavePosition(SHWorksheetViewBase* view)
{
    // Each field is saved for undo just before it is overwritten, because the undo record has to
    // hold the old value. Keep each pair of lines in this order.
    SHViewDataBase* data = view->ViewData();
    SHcPane* active = ActivePane(view);
    if (!data || !active) return;
    TKUndoSaveValue(&data->firstColumn, kTKUndoMode);
    data->firstColumn = active->firstColumn;
    TKUndoSaveValue(&data->firstRow, kTKUndoMode);
    data->firstRow = active->firstRow;
    SHCellTriple cell;
    // The pointer's cell is stored only if the view data asks for it, this worksheet is the active
    // one and it has a cursor cell. If one of these fails, the second pair keeps its earlier
    // values.
    if ((data->displayOptions & kKeepPointerOption) && view->worksheet == SHGetActiveSheet() &&
        SHGetCursorCell(view->worksheet, &cell)) {
        TKUndoSaveValue(&data->secondColumn, kTKUndoMode);
        data->secondColumn = cell.column;
        TKUndoSaveValue(&data->secondRow, kTKUndoMode);
        data->secondRow = cell.row;
    }
}

void HeadingLayout(SHWorksheetViewBase* view, uint32_t bits)
{
    // Bit 0x1 stands for the column headings and 0x2 for the row headings. Without either of them
    // nothing is laid out.
    if (PageView(view) || !(bits & 0x3)) return;
    Relayout(view);
    for (uint32_t i = 0; i < view->paneCount; ++i) {
        auto* heading = dynamic_cast<SHcHeadingPane*>(view->panes[i]);
        if (heading && (((bits & 0x1) && heading->kind == kSHHeadingColumns) ||
                        ((bits & 0x2) && heading->kind == kSHHeadingRows)))
            InvalidateAll(heading);
    }
}

void SyncScroll(SHWorksheetViewBase* view, const SHSyncScrollMessage* m)
{
    SHcPane* active = ActivePane(view);
    // The sender has already scrolled, so it skips its own message.
    if (m->sender == view || !active) return;
    // The axis that the message does not name keeps this view's own position. With the active pane
    // at column 4, row 10, a message of kind 2 with column 9, row 30 scrolls to column 4, row 30.
    uint32_t column = active->firstColumn, row = active->firstRow;
    if (m->kind == 1 || m->kind == 3) column = m->column;
    if (m->kind == 2 || m->kind == 3) row = m->row;
    view->ScrollPanesTo(column, row, true);
}

void Zoom(SHWorksheetViewBase* view, const double* scales)
{
    SHViewDataBase* data = view->ViewData();
    // A view that keeps its own options also keeps its own scale.
    if (!data || PageView(view)) return;
    view->SetScale(0x1, scales[1], scales[0]);
    SHViewRestoreSavedTitles(view);
    // The cells change size: nothing on screen stands where it was.
    InvalidateView(view);
}

}  // namespace

namespace {

// The worksheet posts these with the record forms below (a word, or a pointer as it stands).
constexpr uint32_t kSheetNotices[] = {kSHMsgColumnsChanged, kSHMsgRowsChanged, kSHMsgPropertyChanged,
                                      kSHMsgOptionsChanged, kSHMsgRangeFrame,  kSHMsgSheetNumber,
                                      kSHMsgHeadingLayout};

}  // namespace

// The codes linked here and the cases of SHViewSheetNotice have to match: a code linked without a
// case there is answered with false, and a case without a link gets no notice from here. The
// worksheet must be set before the call; its cell store and each of the three layers may be
// absent.
void SHViewLinkSheetNotices(SHWorksheetViewBase* view)
{
    for (uint32_t code : kSheetNotices) view->worksheet->AddLink(&view->proxy, code, 0);
    // A block whose formats, styles or borders changed is painted anew, whoever changed it.
    if (SHcCADB* cadb = view->worksheet->cadb) {
        SHcCadbLayer* const layers[] = {cadb->formatLayer, cadb->styleLayer, cadb->borderLayer};
        for (SHcCadbLayer* layer : layers)
            if (layer) layer->AddLink(&view->proxy, kSHNoticeBlock, 0);
    }
}

bool SHViewSheetNotice(SHWorksheetViewBase* view, uint32_t code, uintptr_t data)
{
    // The notice carries a bare word where the handler expects a record, so the word is wrapped in
    // a local one. These records live only until this function returns, and a handler must not
    // keep their address.
    SHOptionsMessage options{{}, uint32_t(data)};
    SHWordMessage word{uint32_t(data)};
    switch (code) {
    case kSHNoticeBlock: {
        // The first index picks the axis (0 sheets, 1 columns, 2 rows) and the second the start or
        // end. The arguments below therefore interleave columns and rows.
        const auto* block = reinterpret_cast<const SHCadbBlock*>(data);
        if (OnCurrentSheet(view, uint32_t(block->pair[0][0]), uint32_t(block->pair[0][1])))
            SHViewInvalidateRangeFrames(view, uint32_t(block->pair[1][0]), uint32_t(block->pair[2][0]),
                                        uint32_t(block->pair[1][1]), uint32_t(block->pair[2][1]));
        // True also for a block on another sheet: the notice was recognised, there was just
        // nothing to paint.
        return true;
    }
    case kSHMsgColumnsChanged:
    case kSHMsgRowsChanged:
    case kSHMsgRangeFrame:
        view->OnModelMessage(code, data);
        return true;
    case kSHMsgPropertyChanged:
        // Data is 0 because the handler of this message reads no record.
        view->OnModelMessage(kSHMsgPropertyChanged, 0);
        return true;
    case kSHMsgOptionsChanged:
    case kSHMsgHeadingLayout:
        view->OnModelMessage(code, reinterpret_cast<uintptr_t>(&options));
        return true;
    case kSHMsgSheetNumber:
        view->OnModelMessage(code, reinterpret_cast<uintptr_t>(&word));
        return true;
    default:
        return false;
    }
}

void SHViewRefreshGrid(SHWorksheetViewBase* view)
{
    uint32_t style = SHSheetGridStyle(view->worksheet);
    ForEachCellPane(view, [&](SHcCellPane* pane) {
        if (!pane->ownOptions) pane->gridStyle = uint16_t(style);
        InvalidateAll(pane);
    });
}

// Only bits set in changed are copied, and the others keep what the pane has, even if the sheet
// differs. The old values are taken first, so a pane in which nothing changed is not painted
// again.
void SHViewApplyDisplayOptions(SHWorksheetViewBase* view, uint32_t changed)
{
    uint32_t flags = SHCurSheetFlags(view->worksheet);
    ForEachCellPane(view, [&](SHcCellPane* pane) {
        const uint32_t markA = pane->showMarkA, markB = pane->showMarkB;
        const uint8_t markers = pane->markerBits;
        if (changed & kSHSheetShowMarkA) pane->showMarkA = (flags & kSHSheetShowMarkA) ? 1 : 0;
        if (changed & kSHSheetShowMarkB) pane->showMarkB = (flags & kSHSheetShowMarkB) ? 1 : 0;
        // Sets or clears one marker and leaves the rest. With markerBits 1 and bit 2, a set sheet
        // flag gives 3, and a cleared one then gives 1 again.
        auto copy = [&](uint32_t flag, uint8_t bit) {
            if (!(changed & flag)) return;
            pane->markerBits =
                (flags & flag) ? uint8_t(pane->markerBits | bit) : uint8_t(pane->markerBits & ~bit);
        };
        copy(kSHSheetNoteMarkers, kSHMarkNotes);
        copy(kSHSheetFormulaMarkers, kSHMarkFormulas);
        if (markA != pane->showMarkA || markB != pane->showMarkB || markers != pane->markerBits) {
            pane->rowLayout.stale = 1;
            InvalidateAll(pane);
        }
    });
}

void SHViewInvalidateRangeFrames(SHWorksheetViewBase* view, uint32_t c1, uint32_t r1, uint32_t c2,
                                 uint32_t r2)
{
    ForEachCellPane(view, [&](SHcCellPane* pane) { SHPaneInvalidateRangeFrame(pane, c1, r1, c2, r2); });
}

uintptr_t SHWorksheetViewBase::OnViewMessage(uint32_t message, uintptr_t data)
{
    // Linked views get the message through this same method, so it travels on to their own links;
    // links must not lead back to a view already on the way. Their results are dropped. Notices
    // from SHViewSheetNotice go straight to OnModelMessage and do not reach the linked views.
    if (linkedViews)
        for (uint32_t i = 0; i < linkedViews->Count(); ++i)
            if (SHWorksheetViewBase* linked = SHWorksheetViewOf(linkedViews->At(int32_t(i))))
                linked->OnViewMessage(message, data);
    return OnModelMessage(message, data);
}

// A case that returns self has finished the message; one that breaks also passes it to the table
// view's handler at the end. Without a worksheet everything goes there, since the cases below rely
// on one.
uintptr_t SHWorksheetViewBase::OnModelMessage(uint32_t message, uintptr_t data)
{
    auto self = reinterpret_cast<uintptr_t>(this);
    if (!worksheet) return SHTableView::OnViewMessage(message, data);
    // The same data is viewed as several record types, but nothing is read yet. Each case may use
    // only the record that its message carries, and some messages carry none.
    auto* span = reinterpret_cast<SHSheetSpanMessage*>(data);
    auto* options = reinterpret_cast<const SHOptionsMessage*>(data);
    auto* word = reinterpret_cast<const SHWordMessage*>(data);
    switch (message) {
    case kSHMsgColumnsChanged:
    case kSHMsgRowsChanged:
        SizesChanged(this, message == kSHMsgRowsChanged, reinterpret_cast<const SHSizeNotice*>(data));
        return self;
    case kSHMsgPropertyChanged:
        SHViewRefreshGrid(this);
        return self;
    case kSHMsgOptionsChanged:
        OptionsChanged(this, options->changed);
        return self;
    case kSHMsgAllOptions:
        // The grid style is refreshed even in a view with its own options, because only
        // OptionsChanged tests for those.
        SHViewRefreshGrid(this);
        OptionsChanged(this, options->changed);
        return self;
    case kSHMsgHiddenChanged:
        HiddenChanged(this);
        return self;
    case kSHMsgRangeFrame:
        SHViewInvalidateRangeFrames(this, span->firstColumn, span->firstRow, span->lastColumn, span->lastRow);
        return self;
    case kSHMsgCellPointer:
        CellPointer(this, reinterpret_cast<const SHCellPointerMessage*>(data));
        return self;
    case kSHMsgCopyFocusHighlight:
        // A null record is accepted and treated as the current sheet. For a span elsewhere the
        // message ends here, so the table view draws no highlight.
        if (span && !OnCurrentSheet(this, span)) {
            pointerOnSheet = 0;
            return self;
        }
        pointerOnSheet = 1;
        break;
    case kSHMsgSheetsChanged:
        if (OnCurrentSheet(this, span)) {
            pointerOnSheet = 0;
            // Handed on under another message number, so the table view repaints the range. It is
            // called directly to avoid this method's own case for that number.
            SHTableView::OnViewMessage(kSHMsgInvalidateRange, data);
        }
        return self;
    case kSHMsgTitlesChanged:
        // The title panes are placed first, so the table view's handler already finds the new
        // layout.
        SHViewLayoutTitles(this);
        break;
    case kSHMsgSavePosition:
        SavePosition(this);
        return self;
    case kSHMsgSheetNumber:
        // The word is cut to a signed 16-bit sheet number, so 65535 arrives as -1.
        ForEachCellPane(this, [&](SHcCellPane* pane) { SHCellPaneResubscribe(pane, int16_t(word->word)); });
        return self;
    case kSHMsgSheetsUpdated:
        if (OnCurrentSheet(this, span)) UpdateNow();
        return self;
    case kSHMsgInvalidateRange:
        // Cleared even if the span is on another sheet. The next pointer move on the current sheet
        // then shows the pointer again, unless the view is tracking.
        pointerOnSheet = 0;
        if (!OnCurrentSheet(this, span)) return self;
        break;
    case kSHMsgPointerDisplay:
        // Cleared whether the pointer is shown or hidden, so the next move on this sheet does not
        // rely on the present display.
        pointerOnSheet = 0;
        SHViewShowCursor(this, word->word != 0, true);
        return self;
    case kSHMsgHeadingLayout:
        HeadingLayout(this, options->changed);
        return self;
    case kSHMsgColumnOutlineSize:
    case kSHMsgRowOutlineSize:
        // Both bars are laid out again, though the message names one. The whole view is repainted
        // only if the named bar's size changed; otherwise just the frame in the record is.
        SHViewOutlineSizeChanged(this, message == kSHMsgColumnOutlineSize,
                                 reinterpret_cast<const SHOutlineSizeMessage*>(data));
        return self;
    case kBKMsgPageHidden:
    case kBKMsgPageShown:
        SHSetSheetHidden(worksheet, message == kBKMsgPageHidden ? 1 : 0);
        return self;
    case kBKMsgShowObject:
        SHViewUpdateScrollBars(this, true);
        return self;
    case kBKMsgSwitch:
        // The page became current: its cell pointer's cell becomes the active range, which
        // the edit line names (an entry that points takes it as its reference).
        if (keyboard) SHSelectCellPointer(keyboard);
        break;
    case kBKMsgZoomScales:
        Zoom(this, reinterpret_cast<const double*>(data));
        return self;
    case kBKMsgSyncPanes:
        SyncScroll(this, reinterpret_cast<const SHSyncScrollMessage*>(data));
        return self;
    default:
        // Messages in this range are answered as handled and kept from the table view. A new
        // message numbered inside it needs its own case above to have an effect.
        if (message >= kSHMsgIgnoredFirst && message <= kSHMsgIgnoredLast) return self;
        break;
    }
    return SHTableView::OnViewMessage(message, data);
}
