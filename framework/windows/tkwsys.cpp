// System windows: native window classes, creation and subclassing of native windows, the
// "TESK" property, native child ids, destruction, the adopting and the clip window.
#include "framework/windows/tkwsys.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwpaint.h"
#include "framework/windows/tkwshow.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/win32/w32shim.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const kClassNames[kTKWindowClassCount] = {
#define TK_WINDOW_CLASS_NAME(index, name) name,
    TK_WINDOW_CLASSES(TK_WINDOW_CLASS_NAME)
#undef TK_WINDOW_CLASS_NAME
};

uint32_t gRegistered = 0;
ATOM gAtom = 0;

// The framework style bits behind each native style bit.
struct StylePair {
    DWORD native;
    uint32_t framework;
};
constexpr StylePair kStyleMap[] = {
    {WS_VISIBLE, kTKStyleVisible}, {WS_DISABLED, kTKStyleDisabled}, {WS_BORDER, kTKStyleBorder}};

LPCSTR PropertyName() { return gAtom ? MAKEINTATOM(gAtom) : "TESK"; }

int32_t Clamp(int64_t v) { return int32_t(std::clamp<int64_t>(v, -32767, 32767)); }

// The undo record of a system window's undoable delete: what ties it to its native window.
struct NativeTie {
    TKcSysWindow* window;
    TKcWindow* object;
    LONG procedure;
};

void RestoreTie(void* payload)
{
    auto* r = static_cast<NativeTie*>(payload);
    HWND h = r->window->nativeWindow;
    if (!IsWindow(h)) return;
    TKWindowSetHandleObject(h, r->object);
    r->window->previousProc = W32ProcFromLong(SetWindowLongA(h, GWL_WNDPROC, r->procedure));
}

void Detach(TKcSysWindow* w)
{
    TKWindowRemoveHandleObject(w->nativeWindow);
    if (w->previousProc) SetWindowLongA(w->nativeWindow, GWL_WNDPROC, W32ProcToLong(w->previousProc));
    w->previousProc = nullptr;
}

}  // namespace

const char* TKWindowClassName(uint16_t index)
{
    return index < kTKWindowClassCount ? kClassNames[index] : nullptr;
}

const char* TKWindowNativeClassName(uint16_t index)
{
    const char* name = TKWindowClassName(index);
    if (!name) return nullptr;
    const char* dot = std::strchr(name, '.');
    return dot ? dot + 1 : name;
}

uint32_t TKRegisteredClasses() { return gRegistered; }

void TKSetClassRegistered(uint16_t index, bool registered)
{
    if (index >= 32) return;
    if (registered)
        gRegistered |= 1u << index;
    else
        gRegistered &= ~(1u << index);
}

ATOM TKWindowAtom()
{
    if (!gAtom) gAtom = GlobalAddAtomA("TESK");
    return gAtom;
}

void TKDeleteWindowAtom()
{
    if (gAtom) GlobalDeleteAtom(gAtom);
    gAtom = 0;
}

TKcWindow* TKWindowFromHandle(HWND hwnd)
{
    if (!hwnd) return nullptr;
    if (HWND client = GetDlgItem(hwnd, 0x8008)) hwnd = client;
    return static_cast<TKcWindow*>(GetPropA(hwnd, PropertyName()));
}

void TKWindowSetHandleObject(HWND hwnd, TKcWindow* window)
{
    if (HWND client = GetDlgItem(hwnd, 0x8008)) hwnd = client;
    SetPropA(hwnd, PropertyName(), window);
}

void TKWindowRemoveHandleObject(HWND hwnd) { RemovePropA(hwnd, PropertyName()); }

int32_t TKGetWindowTextLength(TKcWindow* window)
{
    return int32_t(SendMessageA(window->nativeWindow, WM_GETTEXTLENGTH, 0, 0));
}

uint16_t TKWindowNativeId(TKcWindow* window)
{
    auto* sys = dynamic_cast<TKcSysWindow*>(window);
    if (!sys) return 0;
    if (sys->nativeId) return sys->nativeId;
    TKcWindow* p = window->parent;
    while (p && p->Lightweight()) p = p->parent;
    auto* ancestor = dynamic_cast<TKcSysWindow*>(p);
    if (ancestor) {
        ancestor->nextChildId = ancestor->nextChildId == 0xFFFF ? 1 : uint16_t(ancestor->nextChildId + 1);
        sys->nativeId = ancestor->nextChildId;
    } else {
        sys->nativeId = 1;
    }
    return sys->nativeId;
}

void TKDestroyNativeWindow(HWND* cell)
{
    if (!*cell) return;
    TKWindowRemoveHandleObject(*cell);
    if (IsWindow(*cell)) DestroyWindow(*cell);
    *cell = 0;
}

uint32_t TKDefaultThree() { return 3; }

TKcSysWindow::TKcSysWindow(uint32_t windowStyle, TKcWindow* parentWindow, TKcWindow* ownerWindow,
                           TKcWindow* after, uint16_t windowId, int32_t px, int32_t py, int32_t w, int32_t h,
                           uint16_t mode)
    : TKcWindow(windowStyle, parentWindow, ownerWindow, after, windowId, px, py, w, h, mode | kTKModeBase)
{
    if (!Lightweight()) state &= ~kTKStateOwnContext;
    for (const StylePair& p : kStyleMap)
        if ((style & p.framework) == p.framework) nativeStyle |= p.native;
    TKConstructed(this, mode);
}

TKcSysWindow::~TKcSysWindow()
{
    TKWindowTableRemove(this);
    if (!Lightweight() && nativeWindow) {
        state |= kTKStateClosing;
        if (!(state & kTKStateUnlinked)) Detach(this);
        while (lightweightChildren) {
            TKcWindow* child = firstChild;
            while (child && !child->Lightweight()) child = child->nextSibling;
            if (!child) break;
            TKWindowDestroy(child, 0);
        }
        if (HasOwnContext() && context) TKWindowDestroyContext(this);
        if (!(state & kTKStateDestroySeen)) {
            if (std::memcmp(classTag, "Fram", 4) == 0 && IsWindow(nativeWindow))
                SendMessageA(GetParent(nativeWindow), WM_MDIDESTROY, nativeWindow, 0);
            else
                TKDestroyNativeWindow(&nativeWindow);
        }
        nativeWindow = 0;
    }
}

void TKcSysWindow::UndoableDelete()
{
    TKcWindow::UndoableDelete();
    if (Lightweight() || !nativeWindow) return;
    if (auto* r = static_cast<NativeTie*>(TKUndoAlloc(RestoreTie, nullptr, sizeof(NativeTie), true))) {
        *r = {this, TKWindowFromHandle(nativeWindow), GetWindowLongA(nativeWindow, GWL_WNDPROC)};
        TKUndoCommit();
    }
    Detach(this);
}

uint32_t TKcSysWindow::RegisterWindowClass()
{
    if (classIndex < 32 && (gRegistered & (1u << classIndex))) return 0;
    const char* name = TKWindowClassName(classIndex);
    if (!name) return kTKErrNotSupported;
    if (!std::strchr(name, '.')) {
        WNDCLASSA wc{};
        wc.style = (style & kTKStyleNoPrivateDc) ? (CS_GLOBALCLASS | CS_DBLCLKS)
                                                 : (CS_GLOBALCLASS | CS_DBLCLKS | CS_OWNDC);
        wc.lpfnWndProc = DefWindowProcA;
        wc.cbWndExtra = 8;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = (style & kTKStyleWindowColour) ? HBRUSH(COLOR_WINDOW + 1) : 0;
        wc.lpszClassName = name;
        // A class whose bit was cleared stays registered: finding it there is success.
        if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return kTKErrNotSupported;
    }
    TKSetClassRegistered(classIndex, true);
    return 0;
}

uint32_t TKcSysWindow::UnregisterWindowClass()
{
    TKSetClassRegistered(classIndex, false);
    return 0;
}

uint32_t TKcSysWindow::CreateHandle()
{
    HMENU menu = (nativeStyle & WS_CHILD) ? HMENU(TKWindowNativeId(this)) : 0;
    nativeWindow =
        CreateWindowExA(0, TKWindowNativeClassName(classIndex), "", nativeStyle, x, y, width, height,
                        parent ? parent->nativeWindow : 0, menu, GetModuleHandleA(nullptr), nullptr);
    return nativeWindow ? 0u : uint32_t(kTKErrNotSupported);
}

uint32_t TKcSysWindow::NativeMessage(TKMessageRecord*) { return 0; }

LRESULT TKcSysWindow::CallPrevious(const TKMessageRecord* r)
{
    return previousProc ? CallWindowProcA(previousProc, r->hwnd, r->message, r->wParam, r->lParam) : 0;
}

bool TKcSysWindow::NativeDevice() const { return context && (WGLGetType(context) & WGL_DEV_NATIVE); }

void TKcSysWindow::CreateContext()
{
    if (!Lightweight()) {
        int32_t keptX = x, keptY = y;
        bool made = false;
        TKCaught caught = TKCatch([&] {
            if (parent && parent->Lightweight() && parent->context) {
                int32_t ox = 0, oy = 0;
                WGLGetGlobalOffset(parent->context, &ox, &oy);
                x = Clamp(int64_t(x) + ox);
                y = Clamp(int64_t(y) + oy);
            }
            if (RegisterWindowClass() || CreateHandle()) TKThrow(kTKErrCreateWindow);
            made = true;
            x = keptX;
            y = keptY;
            TKWindowSetHandleObject(nativeWindow, this);
            previousProc =
                W32ProcFromLong(SetWindowLongA(nativeWindow, GWL_WNDPROC, W32ProcToLong(TKWindowProcedure)));
            TKWindowPlaceNative(this);
            RECT r{};
            GetWindowRect(nativeWindow, &r);
            width = r.right - r.left;
            height = r.bottom - r.top;
        });
        if (caught) {
            x = keptX;
            y = keptY;
            if (made) {
                TKWindowRemoveHandleObject(nativeWindow);
                if (previousProc) SetWindowLongA(nativeWindow, GWL_WNDPROC, W32ProcToLong(previousProc));
                previousProc = nullptr;
                DestroyWindow(nativeWindow);
                nativeWindow = 0;
                UnregisterWindowClass();
            }
            TKThrow(caught.code);
        }
        if (style & kTKStyleFocusChain) Refresh();
        if (HasOwnContext()) TKWindowMakeNativeContext(this);
    }
    TKcWindow::CreateContext();
}

TKcAdoptWindow::TKcAdoptWindow(HWND native, uint16_t mode)
    : TKcSysWindow(0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, mode | kTKModeBase)
{
    nativeWindow = native;
    TKConstructed(this, mode);
}

TKcAdoptWindow::~TKcAdoptWindow() { nativeWindow = 0; }
uint32_t TKcAdoptWindow::RegisterWindowClass() { return kTKErrNotSupported; }
uint32_t TKcAdoptWindow::CreateHandle() { return kTKErrNotSupported; }

uint32_t TKcAdoptWindow::NativeMessage(TKMessageRecord* record)
{
    record->handled = 1;
    return 0;
}

TKcClipWindow::TKcClipWindow(uint32_t windowStyle, TKcWindow* parentWindow, TKcWindow* ownerWindow,
                             TKcWindow* after, uint16_t windowId, int32_t px, int32_t py, int32_t w,
                             int32_t h, uint16_t mode)
    : TKcSysWindow(windowStyle, parentWindow, ownerWindow, after, windowId, px, py, w, h, mode | kTKModeBase)
{
    classTag = "RPan";
    classIndex = 11;
    state |= kTKStateOwnContext | kTKStateNativeDc;
    nativeStyle |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (parentWindow ? WS_CHILD : WS_POPUP);
    CreateContext();
    TKConstructed(this, mode);
}
