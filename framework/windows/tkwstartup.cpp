// The window layer's start-up: the application's share of the layer with its input state
// machine, the "TESK" atom, and the kernel's hooks for the layer.
#include "framework/windows/tkwstartup.h"

#include "framework/windows/tkwframestate.h"

#include "framework/kernel/tkassert.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdialog.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwiconbar.h"
#include "framework/windows/tkwinput.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwmsgbox.h"
#include "framework/windows/tkwpaint.h"
#include "framework/windows/tkwplatform.h"
#include "framework/windows/tkwqcomponent_internal.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwstatusbar.h"
#include "framework/windows/tkwsys.h"
#include "framework/windows/tkwtop.h"

namespace {

bool gUp = false;

TKcWindow* AsWindow(void* object)
{
    auto* o = static_cast<TKcObject*>(object);
    return TKCastTo<TKcWindow>(o, kTKcWindowId);
}

void RepaintAll()
{
    TKWindowTreeForEach(
        [](TKcWindow* w, uintptr_t) -> uint32_t {
            WGLRECT all{0, 0, w->width, w->height};
            w->InvalidateRect(&all, kTKInvalidateErase);
            return 0;
        },
        0);
}

// The frame's windows: the frame itself and everything below it.
void RefreshFrame(void* frame)
{
    TKcWindow* w = AsWindow(frame);
    if (!w) return;
    WGLRECT all{0, 0, w->width, w->height};
    w->InvalidateRect(&all, kTKInvalidateErase);
    TKInvalidateTree(w, w->context, 1);
}

void FocusAfterRollBack(void* window)
{
    if (TKcWindow* w = AsWindow(window)) TKSetFocus(w, 0);
}

const TKUndoUiHooks kUndoHooks{
    .repaintAll = RepaintAll, .refreshFrame = RefreshFrame, .setFocus = FocusAfterRollBack};
// Retry of an assertion box breaks into a debugger only when one is attached.
const TKAssertServices kAssertServices{.debuggerAttached = TKDebuggerAttached};

void CloseWindow(TKcObject* window, uint16_t mode) { TKWindowDestroy(AsWindow(window), mode); }

// Property notices are posted while counter 12 of the view-state record of the first window
// of the tree that has one is positive.
bool PropertyNoticesOpen()
{
    return TKWindowTreeForEach(
               [](TKcWindow* w, uintptr_t) -> uint32_t {
                   TKFrameLink* frame = TKFrameLinkOf(w);
                   TKViewState* state = frame ? frame->ViewState() : nullptr;
                   if (!state) return 0;
                   return state->ModeCounted(12) ? 1 : 2;
               },
               0) == 1;
}

// A menu action that delivers its command: the focus window gets an event of kind 0x400
// with the command id.
void DeliverMenuCommand(uint32_t id)
{
    TKcWindow* focus = TKGetFocus();
    if (!focus) return;
    TKEventRecord event(kTKEventReserved);
    event.target = focus;
    event.command.wParam = id;
    TKWindowDispatchEvent(focus, &event);
}

}  // namespace

uint32_t TKWindowsStartup()
{
    if (gUp) return 0;
    TKWindowApp* app = TKWindowAppCreate();
    TKCaught caught = TKCatch([&] { app->input = TKInputStateMachineCtor(app); });
    if (caught) {
        TKWindowAppDestroy();
        return caught.code;
    }
    TKWindowAtom();
    TKUndoSetUiHooks(&kUndoHooks);
    TKSetWindowCloser(CloseWindow);
    TKSetPropertyNoticeGate(PropertyNoticesOpen);
    TKSetErrorPresenter(TKShowErrorBox);
    TKSetAssertServices(&kAssertServices);
    TKSetMenuFocusCommand(DeliverMenuCommand);
    TKDialogComponentRegister();
    TKStatusComponentRegister();
    TKIconLibraryRegister();
    TKFrameOwnerServicesRegister(true);
    gUp = true;
    return 0;
}

void TKWindowsShutdown()
{
    if (!gUp) return;
    gUp = false;
    TKFrameOwnerServicesRegister(false);
    TKPanelManagerEnd();
    TKFrameworkStyleMgrEnd();
    TKSetMenuFocusCommand(nullptr);
    TKSetAssertServices(nullptr);
    TKSetErrorPresenter(nullptr);
    TKMessageBoxRecordsFree();
    TKSetAppMenuBar(nullptr);
    TKSetPropertyNoticeGate(nullptr);
    TKSetWindowCloser(nullptr);
    TKUndoSetUiHooks(nullptr);
    if (TKWindowApp* app = TKGetWindowApp()) {
        delete app->menuRefresh;
        TKPtrHolderDtor(&app->mainViewData, 0);
        delete app->input;
        app->input = nullptr;
    }
    TKWindowAppDestroy();
    TKDeleteWindowAtom();
    TKReleaseCachedPixmaps();
}

bool TKWindowsUp() { return gUp; }
