// The frames follow the menu owner of the active view: the frame shows the owner's menu bar,
// its bars get the owner and refresh, and the window menu's list of windows is renewed. The
// kernel's update pass reaches these through the services the window layer registers.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframeupdate.h"
#include "framework/kernel/tklistener.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmenu.h"

namespace {

const TKFrameUpdateServices kServices{.refreshWindowList = TKMenuOwnerRefreshWindowList,
                                      .showMenuOwner = TKFrameShowMenuOwner};

}  // namespace

void TKFrameShowMenuOwner(TKcListenerPart* owner, TKcObject* window)
{
    TKcWindow* top = TKGetTopLevelWindow(window);
    if (!owner || !top) return;
    auto* shown = static_cast<TKcMenuBar*>(owner->menuBar.object);
    bool newBar = false;
    if (TKcMenuPart* part = TKMenuPartOf(top)) {
        newBar = part->bar != shown;
        part->SetBar(shown);
        TKMenuBarRefresh(part, false, false);
    }
    TKcFrameState* state = TKFrameStateFor(top);
    if (!state) return;
    TKCaught caught = TKCatch([&] {
        TKBarRefresh(state, owner);
        // The icons now stand for another bar's items: their states are read from it.
        if (newBar) TKStateRefreshBars(state, nullptr);
    });
    if (caught && caught.code == kTKErrOutOfMemory) TKAppMarkUpdate(0);
}

void TKMenuOwnerRefreshWindowList(TKcListenerPart*)
{
    if (HWND client = TKFindMdiClient(TKGetActiveFrame())) SendMessageA(client, WM_MDIREFRESHMENU, 0, 0);
}

void TKFrameOwnerServicesRegister(bool on) { TKSetFrameUpdateServices(on ? &kServices : nullptr); }
