// The tool frame: a frame bound to view data through a view part, whose document hears of
// activation, and whose view data hears of moves, sizes and the focus, and runs the frame's
// system commands; the title bar stays highlighted while an edit control holds the focus.
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwmenuinput.h"
#include "framework/windows/tkwownedmove.h"
#include "framework/windows/tkwview.h"
#include "platform/win32/w32shim.h"

#include "framework/ids/ids.h"

#include <cstring>

namespace {

constexpr char kEditClasses[] = "Tesk.KVEDITD40";

TKcObject* DocumentOf(TKcViewData* view)
{
    TKcNRoot* owner = view ? view->owner : nullptr;
    return owner ? static_cast<TKcObject*>(owner->CastTo(kVRDcCNVardleId)) : nullptr;
}

// The document of another window: only a window with a view part has one.
TKcObject* DocumentOfWindow(TKcWindow* w)
{
    auto* part = w ? static_cast<TKcViewPart*>(w->CastTo(kTKTraitViewPart)) : nullptr;
    return part ? DocumentOf(part->owner) : nullptr;
}

TKcLinkIface* LinkOf(TKcObject* o)
{
    return o ? static_cast<TKcLinkIface*>(o->CastTo(kTKTraitLinkIface)) : nullptr;
}

// A notice to the view data's listeners with the modal nesting raised around it.
void PostToViewData(TKcViewData* view, uint32_t notice)
{
    TKcLinkIface* link = LinkOf(view);
    if (!link) return;
    TKModalCount(0);
    link->PostNotice(notice, 0);
    TKModalCount(1);
}

// A command of the view data; mode is the word the frame commands take after the call flags.
void Execute(TKcViewData* view, uint32_t command, TKValue* args, uint32_t count, uint32_t mode)
{
    TKExecuteCommand(view, nullptr, command, args, count, 0, mode);
}

// Whether a class name is empty or a tail of "Tesk.KVEDITD40" (an edit control of ours).
bool EditClass(const char* name)
{
    size_t n = std::strlen(name), all = sizeof kEditClasses - 1;
    return n == 0 || (n <= all && std::strcmp(kEditClasses + all - n, name) == 0);
}

}  // namespace

TKcToolFrame::TKcToolFrame(TKcViewData* data, uint32_t windowStyle, uint32_t optionBits,
                           TKcWindow* parentWindow, TKcWindow* after, uint16_t windowId, int32_t px,
                           int32_t py, int32_t w, int32_t h, const char* text, TKcObject* frameValue,
                           uint16_t mode)
    : TKcFrame(windowStyle | 0x200, optionBits, parentWindow, after, windowId, px, py, w, h, text, frameValue,
               mode | kTKModeBase, false),
      viewData(data)
{
    viewPart = new (kTKAllocUnmanaged, kTKGeneralPool) TKcWindowViewPart(data, this, kTKAllocUnmanaged);
    TKConstructed(this, mode);
}

TKcToolFrame::~TKcToolFrame()
{
    delete viewPart;
    viewPart = nullptr;
}

void TKcToolFrame::UndoableDelete()
{
    if (viewPart && viewPart->partNumber && viewData) {
        *TKUndoSaveWord(&viewData->parts[viewPart->partNumber - 1], kTKUndoMode) = nullptr;
    }
    TKcFrame::UndoableDelete();
}

void* TKcToolFrame::CastTo(TKClassId id)
{
    if (id == kTKTraitViewPart) return viewPart;
    return TKcFrame::CastTo(id);
}

TKcObject* TKcToolFrame::Document() { return DocumentOf(viewData); }

uint32_t TKcToolFrame::OnActivate(TKEventRecord* e)
{
    TKcObject* d = Document();
    if (d && d != DocumentOfWindow(e->activate.other)) {
        if (TKcLinkIface* link = LinkOf(d))
            link->PostNotice(kVRDNoticeDocActivated, reinterpret_cast<uintptr_t>(e));
        if (e->activate.active) TKUpdateToggleMenuItem(d, 0);
    }
    if (!TKUndoIsSuspended() && e->activate.active && viewData)
        Execute(viewData, kTKCmdFrameActivated, nullptr, 0, 2);
    return TKcFrame::OnActivate(e);
}

uint32_t TKcToolFrame::OnFrameChange(TKEventRecord* e)
{
    uint16_t change = e->frame.change;
    if (change == kTKChangeMoved)
        PostToViewData(viewData, kTKNoticeFrameMoved);
    else if ((change & kTKChangeSized) &&
             (change & (kTKChangeMinimised | kTKChangeMaximised | kTKChangeRestored)))
        PostToViewData(viewData, kTKNoticeFrameSized);
    return TKcFrame::OnFrameChange(e);
}

uint32_t TKcToolFrame::OnFocus(TKEventRecord* e)
{
    if (!(e->focus.code & 1)) return 1;
    TKcWindow* delegate = GetFocusDelegate();
    if (e->focus.other != this && delegate && delegate != this) {
        TKSetFocus(delegate, 0);
        return 1;
    }
    TKcNRoot* owner = viewData ? viewData->owner : nullptr;
    if (owner && owner->QueryIface(kVRDTraitDocument)) {
        for (TKcWindow* c = firstChild; c; c = c->nextSibling)
            if (c->Visible() && !c->Disabled()) {
                TKSetFocus(c, 0);
                break;
            }
    }
    return 1;
}

uint32_t TKcToolFrame::OnNotice(TKEventRecord* e)
{
    if (e->notice.value != 128 || e->notice.data != reinterpret_cast<uintptr_t>(this) || !viewData) return 0;
    switch (e->notice.classBit) {
    case 0x400:
        Execute(viewData, kTKCmdFrameMinimise, nullptr, 0, 2);
        return 0;
    case 0x800:
        Execute(viewData, kTKCmdFrameMaximise, nullptr, 0, 2);
        Refresh();
        return 0;
    case 0x1000: {
        TKValue arg;
        TKValueInitRecord(&arg);
        auto* options = static_cast<TKViewDataOptions*>(viewData->QueryIface(kVRDcCNVDSId));
        uint32_t mode = options && (options->OptionWord() & 1) ? 12 : 0;
        TKCaught caught = TKCatch([&] { Execute(viewData, kTKCmdFrameClose, &arg, 1, mode); });
        TKValueClear(&arg);
        if (caught) TKThrow(caught.code);
        return 1;
    }
    case 0x2000:
        Execute(viewData, kTKCmdFrameRestore, nullptr, 0, 2);
        Refresh();
        return 0;
    default:
        return 0;
    }
}

LRESULT TKcToolFrame::WindowProc(TKMessageRecord* r)
{
    switch (r->message) {
    case WM_SIZE:
        if (r->wParam == SIZE_RESTORED)
            PostNotice(kTKNoticeFrameRestored, 0);
        else if (r->wParam == SIZE_MINIMIZED)
            PostNotice(kTKNoticeFrameMinimised, 0);
        else if (r->wParam == SIZE_MAXIMIZED)
            PostNotice(kTKNoticeFrameMaximised, 0);
        break;
    case WM_SETFOCUS:
        PostToViewData(viewData, kTKNoticeFrameFocusGained);
        TKFrameHiliteTitle(nativeWindow, 1);
        break;
    case WM_KILLFOCUS: {
        PostToViewData(viewData, kTKNoticeFrameFocusLost);
        if (TKMenuHasInput()) break;
        char name[33] = {};
        if (r->wParam) GetClassNameA(HWND(r->wParam), name, sizeof name);
        if (!EditClass(name)) TKFrameHiliteTitle(nativeWindow, 0);
        break;
    }
    case WM_CHILDACTIVATE:
        if (!Visible()) return 0;
        break;
    case WM_NCRBUTTONDOWN:
        if (r->wParam == HTCAPTION || sizeState.IsMinimised()) return 0;
        break;
    case WM_NCRBUTTONUP:
        if (r->wParam == HTCAPTION || sizeState.IsMinimised()) {
            TKcNRoot* owner = viewData ? viewData->owner : nullptr;
            if (owner && owner->CastTo(kTKcCONTAINERId)) TKShowPopupMenu(0, kTKMenuContainerPopup, 0);
            if (TKcWindow* target = r->window) TKSetFocus(target, 0);
            return 0;
        }
        break;
    case WM_MDIACTIVATE:
        if (r->wParam) TKFrameHiliteTitle(HWND(r->wParam), 0);
        if (r->lParam) TKFrameHiliteTitle(HWND(r->lParam), 1);
        break;
    default:
        break;
    }
    return TKcFrame::WindowProc(r);
}
