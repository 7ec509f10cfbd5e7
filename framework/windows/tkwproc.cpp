// The window procedure of every framework native window: blocking of input to windows that a
// modal state makes unavailable, the input state machine, key pre-translation by the active
// child, the catching frame around each message, and the default window procedure.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktask.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwinput.h"
#include "framework/windows/tkwpaint.h"
#include "framework/windows/tkwsys.h"
#include "framework/windows/tkwtop.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/win32/w32shim.h"

namespace {

constexpr UINT kFocusChange = 0xA00E;  // the layer's own focus-change message
constexpr UINT kCommandAlias = 0x40B;  // handled as WM_COMMAND

// The one key-down record held for the active child's pre-translation.
TKMessageRecord gHeldKey{};
bool gHeld = false;

bool IsKey(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }
bool IsMouse(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }

// The task "SysColorChangeTask": the application reloads its system colours and the window
// is painted again.
class TKcSysColorChangeTask : public TKcTask {
public:
    TKcSysColorChangeTask(HWND native, uint16_t mode)
        : TKcTask("SysColorChangeTask", nullptr, 63, 0, kTKTaskOneShot | 0x1, mode | kTKModeBase),
          native_(native)
    {
        TKConstructed(this, mode);
    }
    // The window is found again through its native window: it may be gone by now.
    void Run() override
    {
        TKcWindow* window = IsWindow(native_) ? TKWindowFromHandle(native_) : nullptr;
        if (window && !window->Closing()) window->InvalidateRect(nullptr, 0);
    }

private:
    HWND native_;
};

// Input to a blocked window: nullopt-like answer in *answer and true when handled here.
bool Blocked(TKcWindow* o, UINT m, WPARAM w, LPARAM l, HWND h, LRESULT* answer)
{
    TKWindowApp* app = TKGetWindowApp();
    bool relevant = m == WM_ACTIVATE || m == WM_SETFOCUS || m == WM_QUERYOPEN || m == WM_MOUSEACTIVATE ||
                    m == WM_NCHITTEST || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK) || IsMouse(m);
    if (!relevant) return false;
    TKcWindow* top = TKGetTopLevelOf(o);
    bool blocked = top && TKTopLevelBlocked(top);
    if (m == WM_MOUSEACTIVATE) {
        if (blocked) {
            TKBeep();
            *answer = MA_NOACTIVATEANDEAT;
            return true;
        }
        if (IsIconic(h)) {
            WORD mouse = HIWORD(uintptr_t(l));
            *answer = (mouse == WM_LBUTTONDBLCLK || mouse == 0x73) ? MA_ACTIVATE
                      : (mouse == WM_LBUTTONDOWN || mouse == 0x71) ? MA_NOACTIVATE
                                                                   : MA_NOACTIVATEANDEAT;
            return true;
        }
        return false;
    }
    if (!blocked) return false;
    switch (m) {
    case WM_ACTIVATE:
        if (LOWORD(w) == 0) return false;
        *answer = 0;
        return true;
    case WM_SETFOCUS:
        if (TKcWindow* child = TKGetActiveChild(); child && child->Visible() && !child->Disabled())
            TKGiveFocus(child);
        *answer = 0;
        return true;
    case WM_QUERYOPEN:
        TKReportError(kTKErrWindowBlocked, nullptr, nullptr, nullptr, 0, kTKReportReturn);
        *answer = 0;
        return true;
    default:
        if (!app->waitCursor) app->waitCursor = LoadCursorA(0, MAKEINTRESOURCEA(IDC_WAIT));
        if (!app->noCursor) app->noCursor = LoadCursorA(0, MAKEINTRESOURCEA(IDC_NO));
        TKWindowSetCursor(o, (app->flags & kTKAppBusy) ? app->waitCursor : app->noCursor);
        *answer = 1;
        return true;
    }
}

// A menu command at the active child's native window names, by its id, a top-level window
// that this window owns; that window becomes the command's second parameter.
LPARAM OwnedWindowOfCommand(HWND h, WPARAM w)
{
    WORD id = LOWORD(w);
    if (id == 0 || id == 1) return 0;
    TKcWindow* child = TKGetActiveChild();
    if (!child || child->nativeWindow != h) return 0;
    for (HWND t = GetWindow(GetDesktopWindow(), GW_CHILD); t; t = GetWindow(t, GW_HWNDNEXT))
        if (GetWindow(t, GW_OWNER) == h && GetWindowLongA(t, GWL_ID) == LONG(id)) return LPARAM(t);
    return 0;
}

// The key pre-translation of the active child; true when the message passes on.
bool PreTranslate(TKcWindow* o, TKMessageRecord* record)
{
    TKAppViewLink* view = TKAppViewLinkOf(TKObjectActiveChild(o));
    // Document windows are frames, not application views: the application window they sit in
    // pre-translates for them (the system-menu keys of its MDI children).
    if (!view) view = TKAppViewLinkOf(TKGetTopLevelOf(o));
    if (gHeld) {
        gHeld = false;
        if (view) view->PreTranslateKey(&gHeldKey, record);
    }
    if (record->message == WM_KEYDOWN) {
        gHeldKey = *record;
        gHeld = true;
        return true;
    }
    return !(view && view->PreTranslateKey(record, nullptr));
}

LRESULT Core(HWND h, UINT m, WPARAM w, LPARAM l, TKcWindow* object)
{
    if (m == WM_SIZE && w == SIZE_MINIMIZED) l = 0;
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return CallWindowProcA(DefWindowProcA, h, m, w, l);
    auto* o = static_cast<TKcSysWindow*>(object);
    if (!o) return 0;
    TKMessageRecord record{h, m, w, l};
    record.window = o;
    // The layer's own messages go to the previous procedure; registered messages (from 0xC000)
    // reach the window procedure, where the application view answers those of the dialogs.
    if (m >= 0xA000 && m < 0xC000) return o->CallPrevious(&record);
    LRESULT answer = 0;
    if (Blocked(o, m, w, l, h, &answer)) return answer;
    if (m == kCommandAlias) m = WM_COMMAND;
    if (m == WM_COMMAND && l == 0) l = OwnedWindowOfCommand(h, w);
    record.message = m;
    record.lParam = l;
    if (o->Closing()) return o->CallPrevious(&record);

    app->flags &= ~kTKAppErrorInMessage;
    TKCaught caught = TKCatch([&] {
        uintptr_t result = 0;
        if (app->input && TKStateMachineDispatch(app->input, int32_t(m), &record, nullptr, &result, 0) == 1) {
            answer = LRESULT(result);
            if (IsKey(m)) gHeld = false;
            return;
        }
        if (IsKey(m) && !PreTranslate(o, &record)) return;
        answer = o->WindowProc(&record);
    });
    if (caught) {
        if (app->flags & kTKAppErrorInMessage) {
            if (m == WM_MOUSEACTIVATE) answer = MA_NOACTIVATEANDEAT;
            app->flags &= ~kTKAppErrorInMessage;
        }
        if (!app->silentErrors && caught.code != kTKErrAbandon)
            TKReportError(caught.code, nullptr, nullptr, nullptr, 0, kTKReportReturn);
    }
    if (app->flags & kTKAppErrorInMessage) {
        if (m == WM_MOUSEACTIVATE) answer = MA_NOACTIVATEANDEAT;
        app->flags &= ~kTKAppErrorInMessage;
    }
    return answer;
}

}  // namespace

LRESULT TKWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* object = static_cast<TKcWindow*>(GetPropA(hwnd, MAKEINTATOM(TKWindowAtom())));
    TKWindowApp* app = TKGetWindowApp();
    bool resume = false;
    if (app && message == WM_PAINT &&
        (app->flags & (kTKAppDrawingPause | kTKAppDrawingPaused)) ==
            (kTKAppDrawingPause | kTKAppDrawingPaused)) {
        app->flags &= ~kTKAppDrawingPaused;
        resume = true;
    }
    if (message == kFocusChange) Core(hwnd, lParam == 0 ? WM_SETFOCUS : WM_KILLFOCUS, wParam, 0, object);
    LRESULT answer = Core(hwnd, message, wParam, lParam, object);
    if (resume && TKGetWindowApp()) TKGetWindowApp()->flags |= kTKAppDrawingPaused;
    return answer;
}

LRESULT TKcSysWindow::WindowProc(TKMessageRecord* r)
{
    TKWindowApp* app = TKGetWindowApp();
    switch (r->message) {
    case WM_DESTROY:
        if (state & kTKStateDestroySeen) break;
        state |= kTKStateDestroySeen;
        return CallPrevious(r);
    case WM_SYSCOLORCHANGE:
        new (kTKAllocTracked, kTKGeneralPool) TKcSysColorChangeTask(nativeWindow, kTKAllocTracked);
        return 0;
    case WM_ERASEBKGND:
        return 0;
    case WM_SETCURSOR:
        return 1;
    case WM_NCHITTEST:
        if (style & kTKStyleTransparent) return HTTRANSPARENT;
        break;
    case WM_NCMOUSEMOVE:
        if (app) app->underMouse = nullptr;
        break;
    case WM_MENUSELECT: {
        // A document frame in front is no application view: the menu's own window shows the help.
        TKAppViewLink* view = TKAppViewLinkOf(TKObjectActiveChild(this));
        if (!view) view = TKAppViewLinkOf(this);
        if (view) view->MenuSelect(r);
        break;
    }
    case WM_QUERYNEWPALETTE: {
        HPALETTE palette = HasOwnContext() && context ? WGLGetPalette(WGLGetDC(context)) : 0;
        if (!palette) break;
        HDC dc = GetDC(nativeWindow);
        HPALETTE old = SelectPalette(dc, palette, FALSE);
        UINT changed = RealizePalette(dc);
        SelectPalette(dc, old, FALSE);
        ReleaseDC(nativeWindow, dc);
        if (changed) TKInvalidateTree(this, context, 1);
        return LRESULT(changed);
    }
    case WM_PALETTECHANGED: {
        if (!HasOwnContext() || !context || HWND(r->wParam) == nativeWindow) return 0;
        HPALETTE palette = WGLGetPalette(WGLGetDC(context));
        TKcWindow* child = TKObjectActiveChild(this);
        if (!palette || !child || !child->nativeWindow) return 0;
        HDC dc = GetDC(child->nativeWindow);
        HPALETTE old = SelectPalette(dc, palette, TRUE);
        RealizePalette(dc);
        SelectPalette(dc, old, TRUE);
        ReleaseDC(child->nativeWindow, dc);
        TKInvalidateTree(this, context, 1);
        return 0;
    }
    default:
        break;
    }
    return CallPrevious(r);
}
