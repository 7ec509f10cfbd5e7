// Window utilities: owned popups that move along, window texts under undo, system scrolling
// and validation, the input machine's task, event positions, the active frame, the
// frame-mode table and searches up the object chain.
#include "framework/windows/tkwutil.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwinput.h"
#include "framework/windows/tkwsys.h"
#include "framework/windows/tkwtop.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/win32/w32shim.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kTitleText = 778;

// The frame modes: flags (bit 0 a status mode, bit 2 can be shown), indicator, name string,
// property, property value.
constexpr uint32_t kModes[25][5] = {
    {5, 0x801E, 0x3F0317, 0, 0},
    {1, 0x801E, 0x3F0316, 0, 0},
    {5, 0x801E, 0x3F0319, 0, 0},
    {5, 0x801E, 0x3F031B, 0, 0},
    {5, 0x801E, 0x3F031A, 0, 0},
    {5, 0x801E, 0x3F031C, 0, 0},
    {5, 0x801E, 0x3F0318, 0, 0},
    {5, 0x801E, 0x3F031D, 0, 0},
    {5, 0x801E, 0x3F031E, 0, 0},
    {5, 0x801E, 0x3F031F, 0, 0},
    {5, 0, 0, 0, 0},
    {5, 0, 0, 0, 0},
    {2, 0, 0, 0, 0},
    {5, 0x801E, 0x3F0320, 0, 0},
    {2, 0x801D, 0x3F0313, 0, 0},
    {2, 0x801D, 0x3F0310, 0, 0},
    {0, 0x801D, 0x3F0312, 0x1181614, 1},
    {0, 0x801D, 0x3F0311, 0, 0},
    {0, 0x802E, 0, 0, 0},
    {0, 0x801C, 0, 0, 0},
    {0, 0x802F, 0, 0, 0},
    {0, 0x801D, 0x3F0315, 0x118080B, 1},
    {0, 0x801D, 0x3F0314, 0x118080B, 0},
    {5, 0x801E, 0x3F031B, 0, 0},
    {5, 0x801E, 0x3F031B, 0, 0},
};

struct TextRecord {
    TKcWindow* window;
    char text[kTitleText];
};

void RestoreText(void* payload)
{
    auto* r = static_cast<TextRecord*>(payload);
    char native[kTitleText * 2] = {};
    uint32_t size = sizeof native;
    TKCharConvert(r->text, -1, 1, native, &size, 0, 2, nullptr);
    SetWindowTextA(r->window->nativeWindow, native);
}

bool MapsOwnContext(const TKcWindow* w) { return w && w->HasOwnContext() && w->context; }

}  // namespace

void TKFrameHiliteTitle(HWND frame, uint32_t on)
{
    if (HWND title = GetDlgItem(frame, 32771)) SendMessageA(title, 483, on, 0);
}

void TKWindowMoveWithOwned(TKcSysWindow* window, int32_t x, int32_t y, uint32_t flags)
{
    HWND native = window->nativeWindow;
    HWND above = native ? GetWindow(native, GW_HWNDPREV) : 0;
    if (above && GetWindow(above, GW_OWNER) == native) {
        RECT r{};
        GetWindowRect(above, &r);
        UINT swp = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        if (flags & kTKMoveNoRedraw) swp |= SWP_NOREDRAW | SWP_NOOWNERZORDER;
        SetWindowPos(above, 0, r.left + x - window->x, r.top + y - window->y, 0, 0, swp);
    }
    window->TKcSysWindow::Move(x, y, flags);
}

int32_t TKWindowGetText(TKcWindow* window, int32_t size, char* buffer)
{
    return GetWindowTextA(window->nativeWindow, buffer, size);
}

void TKWindowSaveTextUndo(TKcWindow* window)
{
    char native[kTitleText] = {};
    GetWindowTextA(window->nativeWindow, native, kTitleText);
    auto* r = static_cast<TextRecord*>(TKUndoAlloc(RestoreText, nullptr, sizeof(TextRecord), true));
    if (!r) return;
    r->window = window;
    uint32_t size = sizeof r->text;
    TKCharConvert(native, -1, 2, r->text, &size, 0, 1, nullptr);
    TKUndoCommit();
}

INT TKWindowScroll(HWND hwnd, int32_t dx, int32_t dy, const WGLRECT* scroll, const WGLRECT* clip, HRGN update,
                   WGLRECT* out, UINT flags)
{
    RECT s{}, c{}, o{};
    if (scroll) s = {scroll->x1, scroll->y1, scroll->x2, scroll->y2};
    if (clip) c = {clip->x1, clip->y1, clip->x2, clip->y2};
    INT result = ScrollWindowEx(hwnd, dx, dy, scroll ? &s : nullptr, clip ? &c : nullptr, update, &o, flags);
    if (out) *out = {o.left, o.top, o.right, o.bottom};
    return result;
}

BOOL TKWindowValidate(HWND hwnd, const WGLRECT* rect)
{
    RECT r{};
    if (rect) r = {rect->x1, rect->y1, rect->x2, rect->y2};
    return ValidateRect(hwnd, rect ? &r : nullptr);
}

uint32_t TKWindowSetTask(TKcInputStateMachine* machine, TKcTask* task)
{
    if (machine->currentTask && machine->currentTask != task) TKTaskDestroy(machine->currentTask);
    machine->currentTask = task;
    return 1;
}

uint32_t TKWindowClearTask(TKcInputStateMachine* machine, TKcTask* task)
{
    if (machine->currentTask != task) return 0;
    machine->currentTask = nullptr;
    return 1;
}

void TKViewSetRect(TKEventRecord* event, const int32_t rect[4], uintptr_t data)
{
    std::memcpy(event->rect.rect, rect, sizeof event->rect.rect);
    event->rect.data = data;
}

void TKViewGetPosition(TKEventRecord* event, int32_t* x, int32_t* y)
{
    *x = event->drag.x;
    *y = event->drag.y;
    if (MapsOwnContext(event->target)) TKMapPoint(event->target, *x, *y, x, y, WGL_MAP_WINDOW_TO_LOGICAL);
}

void TKEventSetPosition(TKEventRecord* event, int32_t x, int32_t y)
{
    if (MapsOwnContext(event->target)) TKMapPoint(event->target, x, y, &x, &y, WGL_MAP_TO_SCREEN);
    event->mouse.x = x;
    event->mouse.y = y;
}

void TKEventGetClientPos(TKEventRecord* event, int32_t* x, int32_t* y)
{
    *x = event->mouse.x;
    *y = event->mouse.y;
    if (!MapsOwnContext(event->target)) return;
    int32_t ox = 0, oy = 0;
    WGLGetGlobalOffset(event->target->context, &ox, &oy);
    *x -= ox;
    *y -= oy;
}

void TKEventGetSize(TKEventRecord* event, int32_t* width, int32_t* height)
{
    WGLPOINT size{event->frame.width, event->frame.height};
    if (MapsOwnContext(event->target)) WGLMapRelPoint(event->target->context, &size, 1, 1);
    *width = size.x;
    *height = size.y;
}

void TKMapPoint(TKcWindow* window, int32_t x, int32_t y, int32_t* outX, int32_t* outY, uint32_t mode)
{
    WGLPOINT p{x, y};
    if (window && window->context) WGLMapPoint(window->context, &p, mode);
    *outX = p.x;
    *outY = p.y;
}

TKcWindow* TKGetActiveFrame()
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return nullptr;
    if (app->activeFrame) return TKGetTopLevelWindow(app->activeFrame);
    return app->mainFrame ? TKGetTopLevelWindow(app->mainFrame) : nullptr;
}

TKViewState* TKActiveFrameState()
{
    TKFrameLink* frame = TKFrameLinkOf(TKGetActiveFrame());
    return frame ? frame->ViewState() : nullptr;
}

uint32_t TKFrameModeWord(uint32_t mode) { return mode < 25 ? kModes[mode][0] : 0; }
const uint32_t* TKFrameModeRecord(uint32_t mode) { return mode < 25 ? kModes[mode] : nullptr; }

TKcObject* TKObjectParentForFind(TKcObject* object)
{
    if (!object) return nullptr;
    if (auto* set = TKCastTo<TKcObject>(object, kTKcDSetId)) return set;
    auto* root = TKCastTo<TKcNRoot>(object, kTKcNRootId);
    return root ? root->owner : nullptr;
}

TKcObject* TKFindSheetObjectUp(TKcObject* object)
{
    while (object) {
        // The object behind the part that answers (the part itself is no object).
        if (object->CastTo(kSHTraitViewOptions)) return object;
        TKcObject* up = TKObjectParentForFind(object);
        if (up == object) break;
        object = up;
    }
    return nullptr;
}

TKcMemberIface* TKFindClassObjectIn(TKcObject* scopeOrObject, uint32_t classId, TKcObject** serving,
                                    TKcObject** document)
{
    intptr_t code = reinterpret_cast<intptr_t>(scopeOrObject);
    if (code >= -3 && code <= 0)
        return TKFindCommandTarget(uint32_t(code), classId, serving, document, nullptr);
    return TKFindCommandTarget(252, classId, serving, document, scopeOrObject);
}

uint32_t TKPartIsVisible(TKcObject* object)
{
    auto* w = TKCastTo<TKcWindow>(object, kTKcWindowId);
    return w && w->nativeWindow && IsWindowVisible(w->nativeWindow) ? 1 : 0;
}

bool TKMenuHasInput()
{
    for (HWND w : {GetFocus(), GetCapture()}) {
        char name[16] = {};
        if (w && GetClassNameA(w, name, sizeof name) && std::strcmp(name, W32_MENU_CLASS) == 0) return true;
    }
    return false;
}

TKcWindow* TKFocusUnlessMenu(TKcWindow* window)
{
    char name[16] = {};
    HWND focus = GetFocus();
    bool menu = focus && GetClassNameA(focus, name, sizeof name) && std::strcmp(name, "#32768") == 0;
    if (!menu && window->nativeWindow) TKSetFocusIfActive(window->nativeWindow);
    return window;
}

void TKStrConvertForPlatform(char* buffer, const char* text, uint32_t size)
{
    if (!size) return;
    // A text longer than the room is converted whole, then cut after its last whole character.
    std::string converted(std::strlen(text) * 4 + 4, '\0');
    uint32_t room = uint32_t(converted.size());
    if (TKCharConvert(text, -1, 1, converted.data(), &room, 0x2, 2, nullptr) != kTKTextDone) room = 0;
    uint32_t n = std::min<uint32_t>(room, uint32_t(std::strlen(converted.c_str())));
    if (n >= size) n = TKStrCharStart(converted.data() + size - 1, converted.data(), 2);
    std::memcpy(buffer, converted.data(), n);
    buffer[n] = 0;
}

void TKChiselFrame(WGLHCTX ctx, const WGLRECT* rect, uint16_t a, uint16_t b, uint16_t c, uint32_t flags)
{
    if (flags & 0x10) {
        WGLChiselRect(ctx, rect, 0, a, a, a, a);
        return;
    }
    int32_t frame = (flags & 0x100) ? -4 : 4096;
    bool swap = flags & 0x01;
    WGLChiselRect(ctx, rect, 0, frame, swap ? c : b, swap ? b : c, 4096);
}
