// The cell pane: construction over the view data's worksheet and its display database, the
// range and printer subscriptions with their notices, detaching and destruction, the scale,
// size and origin changes, and the cell pointer's frame.
#include "sheet/views/shcellpane.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxlayout.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxrect.h"
#include "platform/gfx/gfxregion.h"
#include "platform/gfx/wsm.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/range/sheetrange.h"
#include "sheet/views/shcellpaneedit.h"
#include "sheet/views/shcellpanemouse.h"
#include "sheet/views/shtool.h"
#include "sheet/views/shviewdata.h"
#include "udf/ufwidth.h"

#include <algorithm>

namespace {

// Null until SHSetDrawViewMaker is called. The constructor tests it, so panes built before that
// call, or with no maker at all, keep a null drawView, and every use of drawView in this code has
// to allow for that.
SHDrawViewMaker gMakeDrawView = nullptr;

constexpr uint32_t kLayoutFlags = 2;
constexpr uint32_t kPointerFrameMode = 0x2301;
constexpr WSMID kFrameStyle = 0x1001;
constexpr WSMID kFillStyle = 0x2000;
constexpr uint32_t kUndoZone = kTKAllocUndoable;

// One device pixel in the context's units, at least one unit.
WGLPOINT OnePixel(WGLHCTX ctx)
{
    // The mapping works in place on a one by one step. At a coarse scale the result can round to
    // 0, and the maximum then keeps 1, since a zero step would put both rings of the pointer frame
    // on the cell's own edge.
    WGLPOINT one{1, 1};
    WGLMapRelPoint(ctx, &one, 1, 1);
    return {std::max(1, one.x), std::max(1, one.y)};
}

// The printer's device data applied to the context; the print manager, when it tells of
// printer changes, told to tell the pane.
void FollowPrinter(SHcCellPane* pane)
{
    TKcAppl* app = TKGetApp();
    auto* printing = app ? static_cast<CEPrintDevices*>(app->QueryIface(kCEPrintManagerIface)) : nullptr;
    if (!printing) return;
    // Without device data the context is left as it is, but the pane still subscribes, so a
    // printer chosen later reaches it through OnNotice.
    if (WGLHDCDATA data = printing->PrinterDeviceData(false)) WGLSetupDCData(pane->context, data, 1);
    if (auto* source = dynamic_cast<TKcLinkIface*>(printing))
        source->AddLink(&pane->listener, kSHNoticePrinterChanged, 0);
}

// A collector of the display database's, made on first use.
SHcCadbRunCollector* Shared(SHcCadbRunCollector*& collector)
{
    // The parameter is a reference to the database's own field, so the first pane stores the
    // collector there and later panes get the same one. The destructor therefore must not delete
    // what comes from here.
    if (!collector) collector = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCadbRunCollector(0);
    return collector;
}

// Unlike Shared, this makes a new collector at each call, and the pane owns it. One is made even
// when the layer is null; it then watches nothing.
SHcCadbRunCollector* Watching(SHcCadbLayer* layer)
{
    auto* collector = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCadbRunCollector(0);
    if (layer) collector->Watch(layer);
    return collector;
}

// The marker bits as the sheet's flags and the view's options give them; a change repaints.
void SetMarkerBits(SHcCellPane* pane, uint32_t flags, uint32_t options)
{
    // With the view's own options on, both markers stay off whatever the sheet says. Sheet flags
    // 0x600 give bits 3 without that option and 0 with it.
    bool own = options & kSHViewOwnOptions;
    uint8_t bits = 0;
    if ((flags & kSHSheetNoteMarkers) && !own) bits |= kSHMarkNotes;
    if ((flags & kSHSheetFormulaMarkers) && !own) bits |= kSHMarkFormulas;
    // The stored bits change only together with a repaint, so unchanged flags cost nothing.
    if (bits == pane->markerBits) return;
    pane->markerBits = bits;
    pane->InvalidateRect(&pane->client, pane->invalidation);
}

}  // namespace

// Queries on the listener go to the pane, whose CastTo hands this listener back for the listen
// interface, so both answer as one object.
void* SHcCellPaneListener::CastTo(TKClassId id) { return pane_->CastTo(id); }
TKcObject* SHcCellPaneListener::GetNamedObject() { return pane_; }

uint32_t SHcCellPaneListener::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    switch (code) {
    case kCEEventValuesChanged: {
        // The changed block as {first column, row, sheet, last column, row, sheet}.
        auto* block = reinterpret_cast<const uint16_t*>(data);
        // Entries 2 and 5, the sheet numbers, are not looked at. The call goes to the pane's own
        // override, which also marks the row layout stale. A null block repaints nothing.
        if (block) pane_->InvalidateRangeFrame(block[0], block[1], block[3], block[4]);
        break;
    }
    case kSHNoticePrinterChanged: {
        TKcAppl* app = TKGetApp();
        auto* printing = app ? static_cast<CEPrintDevices*>(app->QueryIface(kCEPrintManagerIface)) : nullptr;
        // Here the context is set up even when no print manager is found, with 0 as the data;
        // FollowPrinter leaves the context alone in that case.
        WGLSetupDCData(pane_->context, printing ? printing->PrinterDeviceData(false) : 0, 1);
        // The cached row was measured for the old device, so it has to be stale before the repaint
        // asked for next reads it.
        pane_->rowLayout.stale = 1;
        pane_->InvalidateRect(&pane_->client, pane_->invalidation);
        break;
    }
    case kTKNoticeHostHide:
        SHCellPaneEndEdit(pane_);
        break;
    default:
        break;
    }
    return 0;
}

SHcCellPane::SHcCellPane(SHPaneOwner* paneOwner, uint32_t style, TKcWindow* parent, int32_t x, int32_t y,
                         int32_t w, int32_t h, TKcViewData* viewData, uint32_t column, uint32_t row,
                         uint32_t columnMax, uint32_t rowMax, uint32_t first, uint32_t top, uint16_t zone)
    : SHcPane(paneOwner, style, parent, x, y, w, h, viewData, column, row, columnMax, rowMax, kTKModeBase)
{
    SHcViewData* data = ViewData();
    // The view data or its worksheet may be missing. The pane is still built then, with grid lines
    // on and no layers, and each later step that needs the worksheet tests for it.
    worksheet = data ? data->Worksheet() : nullptr;
    uint32_t options = data ? data->displayOptions : 0;
    // This comes before the layout is created and the standard unit is measured, because both work
    // on this context and should find the printer's settings in place.
    FollowPrinter(this);
    SHcMVDS* ws = worksheet;
    uint32_t flags = ws ? SHCurSheetFlags(ws) : kSHOptGridLines;
    ownOptions = options & kSHViewOwnOptions;
    if (ws) {
        WSMHANDLE manager = SHGetGraphicsPort(ws);
        WGLSetStyleMgr(context, manager);  // cell styles are the document's
        const WSMELEMVALUE drag[] = {{kWsmLineWidth, 2}, {kWsmLineColor, 0}, {WSM_END, 0}};
        dragStyle = WSM_PLAIN;
        WSMElemSetMulti(manager, &dragStyle, drag, 0);
        noteStyle = kFillStyle;
        WSMElemSet(manager, &noteStyle, kWsmFillColor, 0x81, 0);
    }
    if (ws && ws->hasOwnRange) {
        const SHCellRange& own = ws->ownRange;
        // The extent is ordered first column, row, sheet, then last column, row, sheet, the order
        // that the change notice uses too.
        const uint16_t extent[6] = {uint16_t(own.firstColumn), uint16_t(own.firstRow),
                                    uint16_t(own.firstSheet),  uint16_t(own.lastColumn),
                                    uint16_t(own.lastRow),     uint16_t(own.lastSheet)};
        range = SHRangeOver(ws->doc, extent, zone);
        // This reference is given back in the destructor, or earlier in UndoableDelete, which then
        // clears the pointer so that it is not given back twice.
        range->AddRef(0);
        spillStart = own.firstColumn;
        spillEnd = own.lastColumn;
        rangeLink = range->AddLink(&listener, kCEEventValuesChanged, 0);
    }
    // Either side can turn the grid off: the sheet by lacking its grid flag, the view by its
    // no-grid option.
    if (!(flags & kSHOptGridLines) || (options & kSHViewNoGrid)) SHPaneSetGridMode(this, kSHGridNone);
    showMarkA = (flags & kSHSheetShowMarkA) && !(options & kSHViewNoMarks);
    showMarkB = (flags & kSHSheetShowMarkB) && !(options & kSHViewNoMarks);
    SetMarkerBits(this, flags, options);
    contentsShown = !(options & kSHViewNoContents);
    if (ws) {
        // The layers belong to the display database and are only borrowed; the pane deletes just
        // the two collectors made by Watching.
        cadb = ws->cadb;
        formatLayer = cadb->formatLayer;
        styleLayer = cadb->styleLayer;
        edgeLayer = cadb->borderLayer;
        cadbStyleRuns = Shared(cadb->styleCollector);
        cadbEdgeRuns = Shared(cadb->edgeCollector);
    }
    edgeRuns = Watching(edgeLayer);
    formatRuns = Watching(formatLayer);
    layout = WGLCreateLayout(context, kLayoutFlags);
    rowLayout.stale = 1;
    autoScrollEnabled = 1;
    cursor = SHCursorTable()[0];
    if (ws) {
        SHSheetInfoRecord* info =
            ws->hasOwnRange ? SHGetSheetInfo(ws->sheetInfo, ws->CurrentSheet()) : nullptr;
        // The current sheet's record decides when there is one; otherwise the record that
        // sheetInfo itself points to is used.
        gridStyle = info ? info->gridStyle : ws->sheetInfo->gridStyle;
        int32_t unit = SHMapStdUnit(ws, context);
        // With a unit of 80 the marker size is 20 and the margins are 10 left, 0 top, 1 right and
        // 10 bottom.
        markerSize = unit / 4;
        margins = {unit / 8, 0, 1, unit / 8};
    }
    drawArea = WGLCreateRgn(context, nullptr);
    frameStyle = kFrameStyle;
    edgePen.colour = 255;
    machine = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCellPaneMouse(this, 1);
    TKStateMachineStart(machine, 0, 0, 0);
    // Zero deltas with recompute set make SetOrigin work out the offset from the first cell
    // instead of moving an old one.
    SetOrigin(first, top, 1, 0, 0);
    // The maker receives the pane itself, so it runs only when the layers, the layout and the
    // origin are ready.
    if (ws && gMakeDrawView) drawView = gMakeDrawView(this);
    TKConstructed(this, zone);
}

void SHSetDrawViewMaker(SHDrawViewMaker make) { gMakeDrawView = make; }

SHcCellPane::~SHcCellPane()
{
    // The machine was built with a pointer to this pane, so it goes first. Clearing the member
    // keeps code reached from the editor's removal from finding a deleted machine.
    delete machine;
    machine = nullptr;
    SHCellPaneDropEditor(this);
    delete edgeRuns;
    delete formatRuns;
    if (range) {
        if (rangeLink) range->RemoveLink(rangeLink, 0);
        range->Release(0);
    }
    if (layout) WGLDestroyLayout(layout);
    if (drawArea) WGLDestroyRgn(drawArea);
}

SHcViewData* SHcCellPane::ViewData() const
{
    return viewPart ? TKCastTo<SHcViewData>(viewPart->owner, kSHcViewDataId) : nullptr;
}

void SHcCellPane::UndoableDelete()
{
    if (range) {
        // Each pointer is saved before it changes, so that undo can bring back the old value. The
        // link is removed while the range is still held, and the range is released last, through a
        // local copy, because the member is already null.
        TKUndoSavePointer(reinterpret_cast<void**>(&rangeLink), kUndoZone);
        if (rangeLink) range->RemoveLink(rangeLink, kUndoZone);
        rangeLink = nullptr;
        TKUndoSavePointer(reinterpret_cast<void**>(&range), kUndoZone);
        SHcRange* held = range;
        range = nullptr;
        held->Release(kUndoZone);
    }
    listener.ReleaseLinks();
    TKWindowCloseUndoable(this);
}

void* SHcCellPane::CastTo(TKClassId id)
{
    // The base class answers first; the listener part is offered only for an id the base does not
    // know.
    if (void* answer = SHcPane::CastTo(id)) return answer;
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(&listener);
    return nullptr;
}

void SHcCellPane::SetScale(uint32_t flags, double x, double y)
{
    rowLayout.stale = 1;
    SHcPane::SetScale(flags, x, y);
    // The origin follows the base call because the brush origin is mapped through the context and
    // has to use the new scale.
    SetOrigin(firstColumn, firstRow, 1, 0, 0);
}

uint32_t SHcCellPane::OnFrameChange(TKEventRecord* event)
{
    bool sized = event->frame.change & kTKChangeSized;
    // The drawing view is resized only when the size changed, while the row layout becomes stale
    // on every frame change.
    if (drawView && sized) {
        int32_t w = 0, h = 0;
        GetSize(&w, &h);
        drawView->Resize(w, h, 0);
    }
    rowLayout.stale = 1;
    return SHcPane::OnFrameChange(event);
}

uint32_t SHcCellPane::OnFocus(TKEventRecord* event)
{
    if (!(event->focus.code & 1)) return 0;
    if (auto* view = dynamic_cast<TKcWindow*>(owner)) TKSetFocus(view, 0);
    return 0;
}

uint32_t SHcCellPane::AcceptsClass(TKClassId id) { return id == kBKcPageId || id == kSHcRangeId; }

void SHcCellPane::PaintPointerFrame(WGLHCTX ctx, uint32_t, uint32_t, const WGLRECT* rect)
{
    // The frame's two rings lie on the cell's grid lines and the pixels outside them, so the
    // cell's text and its margin stay clear of it; the mode's sides take the left and top in.
    const WGLPOINT one = OnePixel(ctx);
    WGLRECT outer = *rect;
    // With a pixel of 15 units and a left edge at 100, the outer ring lies at 70 and the inner one
    // at 85. SHCellPaneInvalidatePointer inflates by the same two pixels; the two must agree, or
    // parts of an old ring stay on the screen.
    WGLInflateRect(&outer, 2 * one.x, 2 * one.y);
    // An inactive pane draws no rings. It has the area painted again instead, which removes rings
    // drawn while it was active.
    if (!active) {
        InvalidateRect(&outer, invalidation);
        return;
    }
    WGLRECT inner = outer;
    WGLRect(ctx, &outer, kPointerFrameMode, frameStyle);
    WGLInflateRect(&inner, -one.x, -one.y);
    WGLRect(ctx, &inner, kPointerFrameMode, frameStyle);
}

void SHcCellPane::PaintOverlays(const WGLRECT* rect)
{
    // The base overlays come first so that the drawing lies above them.
    SHcPane::PaintOverlays(rect);
    if (!drawView || !drawView->Visible()) return;
    TKEventRecord paint(kTKEventPaint);
    TKWindowDispatchEvent(drawView, &paint);
}

void SHcCellPane::SetOrigin(uint32_t column, uint32_t row, uint32_t recompute, uint32_t dx, uint32_t dy)
{
    // With neither a drawing view nor recompute the offsets keep their old values, and only an
    // open editor is moved along.
    if (drawView || recompute) {
        if (dx == 0 && dy == 0) {
            if (worksheet) SHCellOffset(worksheet, &originX, &originY, uint16_t(column), uint16_t(row), 1, 0);
        } else {
            // The deltas arrive unsigned but carry a sign: 0xFFFFFFF6 is read as -10, so the
            // origin grows by the mapping of 10.
            originX -= WGLMapGRULogRel(context, int32_t(dx), 6);
            originY -= WGLMapGRULogRel(context, int32_t(dy), 10);
        }
    }
    if (recompute) {
        brushOrigin[0] = WGLMapGRULogRel(context, originX, 5);
        brushOrigin[1] = WGLMapGRULogRel(context, originY, 9);
    }
    SHCellPaneFollowEdit(this);
}

void SHcCellPane::InvalidateRangeFrame(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    // The cached row may hold texts of the changed cells and would otherwise be drawn again from
    // the layout.
    rowLayout.stale = 1;
    SHcPane::InvalidateRangeFrame(c1, r1, c2, r2);
}

void SHCellPaneResubscribe(SHcCellPane* pane, int16_t flag)
{
    if (!pane->range) return;
    // While undo is suspended the zone is 0, so the pointer is not saved and the link calls carry
    // no undo zone.
    uint16_t zone = TKUndoIsSuspended() ? 0 : kUndoZone;
    if (zone) TKUndoSavePointer(reinterpret_cast<void**>(&pane->rangeLink), zone);
    if (pane->rangeLink) pane->range->RemoveLink(pane->rangeLink, zone);
    pane->rangeLink = nullptr;
    if (flag != -1) pane->rangeLink = pane->range->AddLink(&pane->listener, kCEEventValuesChanged, zone);
}

void SHCellPaneInvalidatePointer(SHcCellPane* pane)
{
    WGLBBOX box{};
    // A pointer cell without a rectangle in this pane leaves nothing to repaint.
    if (!SHPaneCellRect(pane, pane->pointerColumn, pane->pointerRow, &box)) return;
    WGLHCTX ctx = pane->GetRenderContext();
    if (!ctx) return;
    const WGLPOINT one = OnePixel(ctx);
    pane->ReleaseRenderContext(ctx);
    WGLRECT frame{};
    WGLBBoxToRect(&box, &frame);
    WGLInflateRect(&frame, 2 * one.x, 2 * one.y);
    pane->InvalidateRect(&frame, pane->invalidation);
}
