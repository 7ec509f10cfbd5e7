// The MDI view data: the initial state of the desktop's menu items, the main frame it makes
// with its frame state and menu bar, the document frames it makes in the main frame's client,
// and the move of a document window inside its frame.
#include "shell/vrdappl.h"
#include "shell/vrdmenus.h"
#include "shell/vrdviewdata.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkweditconsole.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwiconbar.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwstatusbar.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32menu.h"
#include "platform/win32/w32paint.h"
#include "platform/win32/w32region.h"
#include "platform/win32/w32window.h"

#include <algorithm>
#include <cstring>

namespace {

// The desktop's items while no document is open: hidden, grayed, hidden, grayed, hidden, and
// last grayed, in this order.
const uint32_t kHiddenFirst[] = {32844, 32843, 32845, 32849, 32850, 32851, 32882,
                                 32883, 32871, 32872, 32855, 32856, 32854, 33022};
const uint32_t kGrayedFirst[] = {32875, 32877};
const uint32_t kHiddenSecond[] = {33061};
const uint32_t kGrayedSecond[] = {32879};
const uint32_t kHiddenThird[] = {32913, 32894, 32912, 32898, 32899, 32900, 32903, 32904,
                                 32905, 32907, 32906, 32910, 32908, 32911, 33019};
const uint32_t kGrayedLast[] = {
    32890, 32891, 32893, 32997, 33001, 33000, 32998, 32999, 33035, 32931, 32927, 32932, 32992, 32988,
    32989, 32993, 32995, 32986, 32996, 32994, 32987, 32990, 32991, 32933, 33008, 32928, 32837, 32929,
    32938, 32940, 32935, 32936, 32939, 32937, 32930, 33040, 33037, 33003, 32892, 32896, 32897, 32895,
    33045, 32909, 33002, 32921, 33006, 33007, 32858, 32857, 33023, 32852, 33038, 33041, 32780, 33058,
    32781, 32783, 32782, 32832, 33009, 33010, 33066, 32836, 33004, 33042, 32962, 32963, 32960, 32961,
    32950, 32949, 32964, 32965, 32886, 32833, 32834, 32959, 33028, 33029, 33030, 33034, 33033, 33031,
    33024, 33032, 33025, 33026, 33027, 33046, 33047, 32926};

constexpr uint32_t kFrameOptions = kTKFrameSizing | kTKFrameMinMax | kTKFrameCaption;
constexpr uint16_t kFrameId = 0xFFFF;
constexpr uint32_t kCaptionBytes = 1024;
constexpr UINT kSetMinPosition = 1;  // the placement's minimised position applies

template <size_t N>
void Hide(TKcListenerPart* owner, const uint32_t (&ids)[N])
{
    for (uint32_t id : ids) TKMenuEnableItem(owner, id, 0);
}

template <size_t N>
void Gray(TKcListenerPart* owner, const uint32_t (&ids)[N])
{
    for (uint32_t id : ids) TKMenuGrayItem(owner, id, 0);
}

}  // namespace

TKcAppMDIViewData::TKcAppMDIViewData(TKcNRoot* owningModel, uint16_t mode)
    : TKcAppViewData(owningModel, mode | kTKModeBase)
{
    classTag = "AMDV";
    menu = CreateMenu();
    if (menuOwner.menuBar.object) {
        Hide(&menuOwner, kHiddenFirst);
        Gray(&menuOwner, kGrayedFirst);
        Hide(&menuOwner, kHiddenSecond);
        Gray(&menuOwner, kGrayedSecond);
        Hide(&menuOwner, kHiddenThird);
        Gray(&menuOwner, kGrayedLast);
        // File > Send... waits for a document as the other document items do.
        TKMenuGrayItem(&menuOwner, kVRDItemSend, 0);
    }
    TKConstructed(this, mode);
}

TKcAppMDIViewData::~TKcAppMDIViewData()
{
    // The window goes before its frame state and its menus.
    for (TKcViewPart*& part : parts) {
        if (TKcWindow* window = TKCastTo<TKcWindow>(part, kTKcWindowId)) TKWindowDestroy(window, 0);
    }
    delete frameState;
    frameState = nullptr;
    if (menu) DestroyMenu(menu);
    if (secondMenu) DestroyMenu(secondMenu);
}

void TKcAppMDIViewData::Departed(uint16_t mode)
{
    TKcWindow* window = TKViewDataWindow(this);
    if (window && window->Visible()) return;
    TKcAppViewData::Departed(mode);
}

HMENU TKcAppMDIViewData::GetMenuHandle() { return secondMenu ? secondMenu : menu; }

TKcObject* TKcAppMDIViewData::CreateView(TKcObject*)
{
    char title[kCaptionBytes] = {};
    if (VRDcAppl* app = VRDGetApp()) app->tool->GetToolCaption(title, sizeof title);
    auto* window = new (kTKAllocTracked, kTKGeneralPool) TKcAppMDIView(this, title, 0);
    windowObject = window;
    TKcAppl* appl = TKGetApp();
    frameState = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcFrameState(window, appl ? static_cast<TKcObject*>(appl->frameMgr) : nullptr, kTKAllocUnmanaged);
    if (TKWindowApp* layer = TKGetWindowApp()) {
        if (!layer->mainFrame) layer->mainFrame = window;
        if (!layer->activeFrame) layer->activeFrame = window;
    }
    // The frame's bars: the edit console of the worksheets it shows and the status bar.
    TKFrameCreateEditConsole(frameState);
    TKcStatusBar* bar = TKStatusBarCreate(frameState, window);
    int32_t width = 0, height = 0;
    window->GetSize(&width, &height);
    PlaceWindow(window, width, height, 0);
    // The window shows the menu owner's bar, its top menu named by the owner's first word.
    window->menuPart.SetBar(static_cast<TKcMenuBar*>(menuOwner.menuBar.object));
    window->menuPart.topId = menuOwner.wordA;
    TKMenuBarRefresh(&window->menuPart, true, true);
    // The icon bar, once the menus that its icons run are there.
    TKIconBarStart(frameState);
    // The status bar's sections are the entries of the bar's status-bar popup.
    if (bar) {
        TKStatusBarSetSource(bar, nullptr, kVRDMenuStatusBar);
        bar->part->PositionsReset();
    }
    // F1 in the window's menus asks for their help; the view removes its use of the hook when
    // it is destroyed.
    TKInstallKeyboardHook();
    return window;
}

TKcObject* TKcAppMDIViewData::CreateFrame(TKcObject* model, int32_t x, int32_t y, int32_t width,
                                          int32_t height, const char* title)
{
    auto* view = TKCastTo<TKcViewData>(model, kTKcViewDataId);
    TKcWindow* main = TKViewDataWindow(this);
    if (!view || !main) return nullptr;
    TKcNRoot* container = view->GetContainer();
    auto* frame = new (kTKAllocTracked, kTKGeneralPool)
        TKcToolFrame(view, kTKStyleVisible, kFrameOptions, main, nullptr, kFrameId, x, y, width, height,
                     title, container, 0);
    TKViewDataRegisterView(view, frame, 0);
    // Maximised or normal as the preferences say; a placement that came with the document is
    // the normal rectangle that restoring the window gives back.
    TKWindowApp* layer = TKGetWindowApp();
    if (layer && (layer->flags & kTKAppOpenMaximised)) frame->sizeState.Maximise();
    return frame;
}

TKcWindow* TKcAppMDIViewData::GetFrameWindow() { return windowObject; }

uint32_t TKcAppMDIViewData::MoveFrame(TKcWindow* window, int32_t width, int32_t height, uint32_t flags)
{
    HWND handle = window ? window->nativeWindow : 0;
    // A window of its own on the screen (the main frame) is where its user put it.
    HWND parentWindow = handle ? GetParent(handle) : 0;
    if (!parentWindow) return 0;
    RECT old{};
    GetWindowRect(handle, &old);
    POINT corners[2] = {{old.left, old.top}, {old.right, old.bottom}};
    ScreenToClient(parentWindow, &corners[0]);
    ScreenToClient(parentWindow, &corners[1]);
    int32_t area[4] = {0, 0, width, height};
    TKAppViewDataInsetArea(this, area);
    if (area[0] == corners[0].x && area[1] == corners[0].y && area[2] == corners[1].x &&
        area[3] == corners[1].y)
        return 0;
    SetWindowPos(
        handle, 0, area[0], area[1], area[2] - area[0], area[3] - area[1],
        (flags & 1) ? (SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW) : (SWP_NOZORDER | SWP_NOACTIVATE));
    if (!(flags & 1)) return 1;
    // The children keep their places on the screen.
    int32_t dx = corners[0].x - area[0], dy = corners[0].y - area[1];
    for (HWND child = GetWindow(handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetParent(child) != handle) continue;
        WINDOWPLACEMENT p{};
        p.length = sizeof p;
        if (!GetWindowPlacement(child, &p)) continue;
        RECT& r = p.rcNormalPosition;
        LONG w = r.right - r.left, h = r.bottom - r.top;
        r.left = std::max<LONG>(0, r.left + dx);
        r.top = std::max<LONG>(0, r.top + dy);
        r.right = r.left + w;
        r.bottom = r.top + h;
        if (p.ptMinPosition.x != -1 || p.ptMinPosition.y != -1) {
            p.ptMinPosition.x += dx;
            p.ptMinPosition.y += dy;
            p.flags = kSetMinPosition;
        }
        p.showCmd = SW_SHOWNA;
        SetWindowPlacement(child, &p);
    }
    // The parent is redrawn where the window was or now is, but not both.
    {
        RECT now{area[0], area[1], area[2], area[3]};
        RECT was{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        HRGN both = CreateRectRgnIndirect(&was), inner = CreateRectRgnIndirect(&was);
        HRGN added = CreateRectRgnIndirect(&now), changed = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(both, both, added, RGN_OR);
        CombineRgn(inner, inner, added, RGN_AND);
        CombineRgn(changed, both, inner, RGN_DIFF);
        RedrawWindow(parentWindow, nullptr, changed, RDW_INVALIDATE | RDW_ALLCHILDREN);
        for (HRGN r : {both, inner, added, changed}) DeleteObject(r);
    }
    return 1;
}
