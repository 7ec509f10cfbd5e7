// The worksheet view: construction and close, the cast, activation, the events it hands to
// its keyboard machine, and what the sheet edit windows ask of it.
#include "sheet/views/shsheetview.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwevent.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/win32/w32message.h"
#include "sheet/model/shmenus.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shrangeshape.h"
#include "sheet/views/shsheetviewcommit.h"
#include "sheet/views/shtool.h"
#include "sheet/views/shviewdata.h"
#include "sheet/views/shviewmessages.h"

namespace {

constexpr uint32_t kPageView = 0x1;  // the view data's option that the zoom mode follows
constexpr uint16_t kNoticeCancelFlag = 0x40;  // a notice that cancels what the machine does
constexpr uint16_t kNoticeCancelKind = 1;
constexpr uint32_t kDrawingLayerShown = 0x1000;

// The pens of the tracking frame and rectangle, and the third element.
constexpr WSMELEMVALUE kTrackPen[] = {{16, 0}, {18, 0}, {WSM_END, 0}};
constexpr WSMELEMVALUE kTrackPenAlt[] = {{16, 0}, {18, 0}, {20, 20}, {WSM_END, 0}};
constexpr WSMELEMVALUE kThirdElement[] = {{18, 239}, {22, 0}, {WSM_END, 0}};
constexpr WSMID kElementBase = 0x4000;

uint16_t FocusHook(TKcStateMachine* machine, uint16_t code, uintptr_t, uintptr_t a, uintptr_t)
{
    auto* keyboard = static_cast<SHcKeyboardMachine*>(machine);
    return uint16_t(SHViewFocusCallback(keyboard->view, code, uint32_t(a)));
}

bool ModalOperationOpen()
{
    TKcAppl* app = TKGetApp();
    return app && (app->flags & kTKApplPendingMode);
}

// A machine answer of 1 is a handled event.
uint32_t Feed(SHcKeyboardMachine* machine, TKEventRecord* event)
{
    return machine && TKStateMachineDispatch(machine, int32_t(event->kind), event, nullptr, nullptr, 0) == 1;
}

}  // namespace

void* SHcViewProxy::CastTo(TKClassId id) { return view_->CastTo(id); }

TKcObject* SHcViewProxy::GetNamedObject() { return view_; }

uint32_t SHcViewProxy::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    switch (code) {
    // The frame's minimise sets the drag flag; its maximise and restore clear it.
    case kTKNoticeFrameMinimised:
        view_->dragNotice = 1;
        break;
    case kTKNoticeFrameMaximised:
    case kTKNoticeFrameRestored:
        view_->dragNotice = 0;
        break;
    case kVRDNoticeObjectChanged:
        for (TKListLink* l = view_->list.First(); l != &view_->list.sentinel; l = l->next)
            if (auto* listener = static_cast<TKcListenIface*>(l->object->CastTo(kTKTraitListenIface)))
                listener->OnNotice(nullptr, code, data);
        break;
    default:
        SHViewSheetNotice(view_, code, data);  // the worksheet's view messages
        break;
    }
    return 0;
}

SHWorksheetViewBase::SHWorksheetViewBase(uint32_t style, TKcWindow* parent, int32_t x, int32_t y, int32_t w,
                                         int32_t h, SHViewDataBase* viewData, uint16_t mode)
    : SHTableView(style, parent, x, y, w, h, viewData, kTKModeBase)
{
    classTag = "WkVw";
    const bool pageView = viewData->displayOptions & kPageView;
    keyboard = new (kTKAllocUnmanaged, kTKGeneralPool) SHcKeyboardMachine(this);
    keyboard->notify = FocusHook;
    TKStateMachineStart(keyboard, 0, 0, 0);
    worksheet = viewData->Worksheet();
    modelFields.worksheet = worksheet;
    modelFields.dockingFrame = parent && parent->dockingFrame ? parent->dockingFrame : parent;
    if (worksheet) SHViewLinkSheetNotices(this);
    if (worksheet && !worksheet->view) worksheet->view = &moveBounds;
    rowStep = worksheet ? SHMapStdUnit(worksheet, context) : 0;
    WGLSetZoomMode(context, !pageView);
    WGLSetContextOptions(context, 2);
    Show(1);
    if (WSMHANDLE port = worksheet ? SHGetGraphicsPort(worksheet) : 0) {
        trackPens[0] = trackPens[1] = styleElement = kElementBase;
        WSMElemSetMulti(port, &trackPens[0], kTrackPen, 0);
        WSMElemSetMulti(port, &trackPens[1], kTrackPenAlt, 0);
        WSMElemSetMulti(port, &styleElement, kThirdElement, 0);
    }
    TKConstructed(this, mode);
}

SHWorksheetViewBase::~SHWorksheetViewBase()
{
    CloseStep(0);
    TKPtrClear(&tracked);
}

void SHWorksheetViewBase::CloseStep(uint16_t zone)
{
    if (zone != kTKUndoMode) {
        delete keyboard;
        keyboard = nullptr;
        delete linkedViews;
        linkedViews = nullptr;
        if (worksheet && worksheet->view == &moveBounds) worksheet->view = nullptr;
    }
    if (worksheet) SHSetActiveSheetView(worksheet, this, false);
}

void SHWorksheetViewBase::UndoableDelete()
{
    CloseStep(kTKUndoMode);
    TKWindowCloseUndoable(this);
}

void* SHWorksheetViewBase::CastTo(TKClassId id)
{
    if (void* own = SHTableView::CastTo(id)) return own;
    if (id == kSHEntryControllerId || id == kTKTraitHoverTracker) return &controller;
    if (id == kTKTraitRangeDialogLink) return &controller.part;
    if (id == kTKTraitListenIface) return &proxy;
    return nullptr;
}

SHViewDataBase* SHWorksheetViewBase::ViewData() const
{
    return viewPart ? static_cast<SHViewDataBase*>(viewPart->owner) : nullptr;
}

uint32_t SHWorksheetViewBase::Hook28(uintptr_t, uintptr_t, uintptr_t* out)
{
    if (out) *out = 0;
    return 0;
}

void SHWorksheetViewBase::SetScale(uint32_t flags, double sx, double sy)
{
    SHTableView::SetScale(flags, sx, sy);
    SizeHeadings();
    rowHeightCache = {};
    columnWidthCache = {};
    band = {};
    columnCache->valid = 0;
    rowCache->valid = 0;
}

uint32_t SHWorksheetViewBase::OnKeyDown(TKEventRecord* event)
{
    // The context-menu key and Shift+F10: the popup of the selection, as a release of the
    // context button over the cell pointer's cell shows it.
    const uint16_t mods = event->modifiers & (kTKModShift | kTKModAlt | kTKModCtrl);
    const bool menuKey =
        (event->key.flags & kTKKeyHasCode) &&
        ((event->key.keyCode == VK_APPS && !mods) || (event->key.keyCode == VK_F10 && mods == kTKModShift));
    SHCellTriple cell{};
    if (!menuKey || !worksheet || !SHGetCursorCell(worksheet, &cell)) return Feed(keyboard, event);
    const uint32_t shape = SHRangeShapeFlags(worksheet, cell.column, cell.row, 0, nullptr);
    SHShowContextMenu(worksheet, (shape & kSHShapeHasCell) ? shape : kSHShapeOneCell, true);
    return 1;
}
uint32_t SHWorksheetViewBase::OnKeyUp(TKEventRecord* event) { return Feed(keyboard, event); }
uint32_t SHWorksheetViewBase::OnKey(TKEventRecord* event) { return Feed(keyboard, event); }

uint32_t SHWorksheetViewBase::OnMouseDown(TKEventRecord* event)
{
    if (trackingMode == 1) {
        TKBeep();
        return 1;
    }
    return SHTableView::OnMouseDown(event);
}

uint32_t SHWorksheetViewBase::OnActivate(TKEventRecord* event)
{
    if (event->activate.active) {
        if (worksheet) SHSetActiveSheetView(worksheet, this, true);
        noReactivate = 0;
    } else if (worksheet && worksheet == SHGetActiveSheet() && !ModalOperationOpen()) {
        SHCellTriple cell;
        SHViewDataBase* data = ViewData();
        if (data && SHGetCursorCell(worksheet, &cell)) {
            TKUndoSaveWord(&data->secondRow, kTKUndoMode);
            data->secondRow = cell.row;
            TKUndoSaveWord(&data->secondColumn, kTKUndoMode);
            data->secondColumn = cell.column;
        }
    }
    return TKcView::OnActivate(event);
}

uint32_t SHWorksheetViewBase::OnFrameChange(TKEventRecord* event)
{
    if (event->frame.change & kTKChangeMoved)
        for (uint32_t i = 0; i < paneCount; ++i)
            if (panes[i]->id < kSHPaneRowHeadings)
                if (auto* cells = dynamic_cast<SHcCellPane*>(panes[i])) cells->rowLayout.stale = 1;
    // Placed anew (a page shown again in its pane), the view sets the bars another view had.
    if (!(event->frame.change & kTKChangeSized)) {
        SHViewUpdateScrollBars(this, true);
        return 0;
    }
    const uint32_t handled = SHTableView::OnFrameChange(event);
    SHViewUpdateScrollBars(this, true);
    return handled;
}

void SHWorksheetViewBase::ScrollPanesBy(SHcPane* pane, const WGLRECT* area, int32_t dx, int32_t dy,
                                        uint32_t column, uint32_t row)
{
    SHTableView::ScrollPanesBy(pane, area, dx, dy, column, row);
    SHViewUpdateScrollBars(this);
}

void SHWorksheetViewBase::ScrollPanesTo(uint32_t column, uint32_t row, bool repaint)
{
    SHTableView::ScrollPanesTo(column, row, repaint);
    SHViewUpdateScrollBars(this);
}

uint32_t SHWorksheetViewBase::OnFocus(TKEventRecord* event)
{
    if (event->focus.code == kTKFocusLost && keyboard && keyboard->current != kTKSMStopped &&
        keyboard->current > 0xFF)
        trackingCancelled = 1;
    return 0;
}

uint32_t SHWorksheetViewBase::OnEvent1024(TKEventRecord* event)
{
    const uint32_t code = event->command.wParam;
    if (code < kDRDrawIface || code >= kDRDrawIface + kSHDrawCommandCount) return 0;
    auto* main = dynamic_cast<SHcCellPane*>(primary);
    // Without a drawing view, with the layer hidden, or while the view serves none of these
    // commands, nobody can serve them.
    const bool shown =
        worksheet && (SHCurSheetFlags(worksheet) & kDrawingLayerShown) && main && main->drawView;
    if (!shown || !TKWindowDispatchEvent(main->drawView, event))
        TKReportError(kTKErrUnavailable21, nullptr, nullptr, nullptr, 0, kTKReportReturn);
    return 1;
}

uint32_t SHWorksheetViewBase::OnNotice(TKEventRecord* event)
{
    if (!keyboard) return 0;
    if ((event->eventFlags & kNoticeCancelFlag) && event->notice.value == kNoticeCancelKind) {
        TKSMEvent cancel{kTKSMForced, kTKSMAbort, 0, 0};
        return TKStateMachineDispatch(keyboard, kTKSMAbort, &cancel, nullptr, nullptr, kTKSMForced) == 1;
    }
    return Feed(keyboard, event);
}

uint32_t SHWorksheetViewBase::TableHook(uintptr_t) { return 0; }  // window flag 0x800 is not ours
uint32_t SHWorksheetViewBase::Hook74(uintptr_t) { return 0; }

uint32_t SHWorksheetViewBase::CommitEntry(TKcEdit* field, const SHCellTriple& cell)
{
    SHViewDataBase* data = ViewData();
    return data ? SHViewCommitEntry(data, cell, field) : kTKErrNotSupported;
}

void SHWorksheetViewBase::BeginTracking()
{
    if (!keyboard) return;
    TKEventRecord key(kTKEventChar);
    key.target = this;
    key.key.flags = kTKKeyHasCode;
    key.key.keyCode = kSHKeyTrackingCode;
    Feed(keyboard, &key);
}

void SHWorksheetViewBase::TellViewsCurrentCell()
{
    SHCellTriple cell;
    if (worksheet && SHGetCursorCell(worksheet, &cell))
        SHNotifyViewsCell(worksheet, cell.column, cell.row, 1, 1);
}

SHWorksheetView::SHWorksheetView(uint32_t style, TKcWindow* parent, int32_t x, int32_t y, int32_t w,
                                 int32_t h, SHViewDataBase* viewData, uint16_t mode)
    : SHWorksheetViewBase(style, parent, x, y, w, h, viewData, kTKModeBase)
{
    TKConstructed(this, mode);
}

SHWorksheetViewBase* SHWorksheetViewOf(TKcObject* object)
{
    return object ? dynamic_cast<SHWorksheetViewBase*>(object) : nullptr;
}

TKcWindow* SHViewHostView(SHWorksheetViewBase* view)
{
    if (!view->worksheet || !view->worksheet->embeddedMode) return view;
    TKcWindow* host = view;
    for (int level = 0; level < 3 && host->owner; ++level) host = host->owner;
    return host;
}
