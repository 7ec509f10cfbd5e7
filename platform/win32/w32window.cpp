// Window records, creation, destruction and the window tree.
#include "platform/win32/w32nonclient_internal.h"

#include "platform/win32/w32handles.h"
#include "platform/win32/w32menu.h"
#include "platform/win32/w32paint_internal.h"
#include "platform/win32/w32queue.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include <unistd.h>

namespace {

// Even handles from 0x20002 on, clear of module handles and of the desktop.
W32HandleTable<W32Window>& Windows()
{
    // The table is built on the first call, so it is ready however early a window is created. With
    // a step of 2 the handles run 0x20002, 0x20004 and so on.
    static W32HandleTable<W32Window> table(0x00020002, 2);
    return table;
}

// The desktop has no record in the table, so W32WindowGet fails for it. Code that takes a parent
// must turn it into 0 first, as CreateWindowExA and SetParent do.
constexpr HWND kDesktop = 0x00020000;

// Guards topLevels, which windows of several threads share. A window's own children list needs no
// lock because only its thread changes it.
std::mutex topMutex;
std::vector<HWND> topLevels;  // top of the stack first

INT screenWidth = 1024;
INT screenHeight = 768;
INT cascadeStep = 0;

// Picks the stack by w->parent, so it must run before that field is changed. The field itself is
// left as it was.
void Unlink(const std::shared_ptr<W32Window>& w)
{
    if (w->parent) {
        if (auto p = W32WindowGet(w->parent)) std::erase(p->children, w->hwnd);
        return;
    }
    std::lock_guard<std::mutex> lock(topMutex);
    std::erase(topLevels, w->hwnd);
}

// Default place and size for CW_USEDEFAULT: cascading top-level windows on the screen.
void PlaceDefault(const std::shared_ptr<W32Window>& w, INT& x, INT& y, INT& cx, INT& cy)
{
    bool child = (w->style & WS_CHILD) != 0;
    // Only x is tested: when it is CW_USEDEFAULT, a given y is replaced as well. Top-level windows
    // step by 26 pixels, 0, 26, 52 up to 182, and the ninth starts at 0 again.
    if (x == CW_USEDEFAULT) {
        if (child) {
            x = y = 0;
        } else {
            x = y = 26 * (cascadeStep++ % 8);
        }
    }
    // As with x, the given height is dropped when the width is CW_USEDEFAULT. On a 1024 x 768
    // screen a top-level window gets 768 x 576.
    if (cx == CW_USEDEFAULT) {
        if (child) {
            cx = cy = 0;
        } else {
            cx = screenWidth * 3 / 4;
            cy = screenHeight * 3 / 4;
        }
    }
}

LRESULT SendOwn(const std::shared_ptr<W32Window>& w, UINT message, WPARAM wParam, LPARAM lParam)
{
    return W32CallWindow(w, message, wParam, lParam);
}

// WM_NCDESTROY children first, then the window itself; then the record goes.
void FinalDestroy(const std::shared_ptr<W32Window>& w)
{
    // Works on a copy, since each child's FinalDestroy unlinks it from w->children while the loop
    // runs.
    std::vector<HWND> children = w->children;
    for (HWND c : children) {
        if (auto cw = W32WindowGet(c)) FinalDestroy(cw);
    }
    // The handle still resolves here, so the procedure can use the window during its last message.
    SendOwn(w, WM_NCDESTROY, 0, 0);
    // A top-level window's menu bar and system menu go with it.
    if (w->menu && !(w->style & WS_CHILD)) DestroyMenu(w->menu);
    if (w->systemMenu) DestroyMenu(w->systemMenu);
    W32TimerForgetWindow(w->hwnd);
    // Needs the parent's record to find its children list. It is still there, because a parent
    // removes its own record only after its children are done.
    Unlink(w);
    w->props.clear();
    w->children.clear();
    w->paint.reset();
    // Balances the increment in CreateWindowExA.
    if (w->cls) --w->cls->windows;
    // Comes last: from here on the handle is dead, while the record lives as long as some caller
    // holds its shared_ptr.
    Windows().Remove(w->hwnd);
}

// WM_DESTROY the window first, then its children.
void SendDestroy(const std::shared_ptr<W32Window>& w)
{
    // Set before the message, so that a DestroyWindow call from within the WM_DESTROY handler
    // returns at once instead of starting a second destruction.
    w->destroying = true;
    SendOwn(w, WM_DESTROY, 0, 0);
    // Copied after WM_DESTROY, so children the handler has destroyed itself are no longer listed.
    // Those that go during the loop are skipped by the lookup.
    std::vector<HWND> children = w->children;
    for (HWND c : children) {
        if (auto cw = W32WindowGet(c)) SendDestroy(cw);
    }
}

// Asks the table directly, so a dead handle gives 0 without touching the last error.
HWND Owner(HWND hwnd)
{
    auto w = Windows().Get(hwnd);
    return w ? w->owner : 0;
}

}  // namespace

// Null gives an empty string. The cast to unsigned char is needed because toupper is undefined for
// negative values, which chars above 0x7F can be.
std::string W32FoldName(LPCSTR name)
{
    std::string s = name ? name : "";
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The result keeps the record alive, not the window: after sending a message, check the handle
// again with IsWindow before relying on it.
std::shared_ptr<W32Window> W32WindowGet(HWND hwnd)
{
    auto w = Windows().Get(hwnd);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

// A dead handle leaves ERROR_INVALID_WINDOW_HANDLE, another thread's window ERROR_ACCESS_DENIED.
std::shared_ptr<W32Window> W32WindowOwn(HWND hwnd)
{
    auto w = W32WindowGet(hwnd);
    if (w && w->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return w;
}

// Answers a copy, so callers can send messages or destroy windows while walking it without holding
// the lock.
std::vector<HWND> W32TopLevelWindows()
{
    std::lock_guard<std::mutex> lock(topMutex);
    return topLevels;
}

// The window must already have its handle, since the handle is what the stack stores.
void W32WindowLink(const std::shared_ptr<W32Window>& w)
{
    if (w->parent) {
        if (auto p = W32WindowGet(w->parent)) p->children.insert(p->children.begin(), w->hwnd);
        return;
    }
    std::lock_guard<std::mutex> lock(topMutex);
    topLevels.insert(topLevels.begin(), w->hwnd);
}

// Follows parent links only, not owners. If a parent no longer resolves, the last window reached
// is the answer.
HWND W32TopLevelOf(HWND hwnd)
{
    auto w = W32WindowGet(hwnd);
    while (w && w->parent) {
        auto p = W32WindowGet(w->parent);
        if (!p) break;
        w = p;
    }
    return w ? w->hwnd : 0;
}

void W32StackPlace(std::vector<HWND>& stack, HWND hwnd, HWND after)
{
    // Removed first, so the window never appears twice. In the stack A, B, C, placing C after A
    // gives A, C, B. An `after` that is not in the stack, such as HWND_TOPMOST or the window
    // itself, puts it on top.
    std::erase(stack, hwnd);
    auto at = std::find(stack.begin(), stack.end(), after);
    if (after == HWND_BOTTOM) {
        stack.push_back(hwnd);
    } else if (after != HWND_TOP && at != stack.end()) {
        stack.insert(at + 1, hwnd);
    } else {
        stack.insert(stack.begin(), hwnd);
    }
}

void W32TopLevelRestack(HWND hwnd, HWND after)
{
    // Held for the whole restack, so nothing below may call W32TopLevelWindows or W32WindowLink,
    // which take the same mutex.
    std::lock_guard<std::mutex> lock(topMutex);
    W32StackPlace(topLevels, hwnd, after);
    // The windows it owns, and theirs, stay above it in the order they had.
    std::vector<HWND> owned;
    for (HWND top : topLevels) {
        HWND at = top == hwnd ? 0 : Owner(top);
        // Climbs the owner chain until it meets hwnd. The limit of 16 steps ends the walk if
        // owners form a ring, which SetWindowLongA with GWL_HWNDPARENT does not rule out.
        for (int depth = 0; at && at != hwnd && depth < 16; ++depth) at = Owner(at);
        if (at == hwnd) owned.push_back(top);
    }
    for (HWND top : owned) std::erase(topLevels, top);
    // Reinserts them just in front of hwnd. If H was placed on top of X and D, and H owns D, then
    // H, X, D becomes D, H, X.
    topLevels.insert(std::find(topLevels.begin(), topLevels.end(), hwnd), owned.begin(), owned.end());
}

RECT W32MinimizedRect(const RECT& normal)
{
    return RECT{normal.left, normal.top, normal.left + 160, normal.top + 24};
}

RECT W32ScreenRect() { return RECT{0, 0, screenWidth, screenHeight}; }

RECT W32MaximizedRect(const std::shared_ptr<W32Window>& w)
{
    if (auto p = w->parent ? W32WindowGet(w->parent) : nullptr) {
        RECT client{};
        GetClientRect(p->hwnd, &client);
        // An ordinary child simply fills its parent's client area.
        if (!(w->exStyle & WS_EX_MDICHILD)) return client;
        // A maximised document window's frame lies outside its client's area.
        W32Window sized = *w;
        // Works on a copy of the record, to learn where the client area would lie in a maximised
        // frame of this size. With a client of 500 x 400 and an inner area of (4, 23, 496, 396),
        // the result is (-4, -23, 504, 404), whose inside is again 500 x 400.
        sized.rect = client;
        sized.style = (sized.style & ~WS_MINIMIZE) | WS_MAXIMIZE;
        RECT inner = W32ClientArea(sized);
        return RECT{-inner.left, -inner.top, client.right + (client.right - inner.right),
                    client.bottom + (client.bottom - inner.bottom)};
    }
    return W32ScreenRect();
}

void W32SetScreenSize(INT width, INT height)
{
    // At least 1 x 1. Windows that already exist are not moved or resized here.
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
}

HWND GetDesktopWindow() { return kDesktop; }

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, INT x, INT y, INT width,
                     INT height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    auto cls = W32ClassFind(className);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return 0;
    }
    if (parent == kDesktop) parent = 0;
    std::shared_ptr<W32Window> parentWindow;
    if (parent != 0) {
        // A parent or owner must belong to the calling thread, otherwise creation fails.
        parentWindow = W32WindowOwn(parent);
        if (!parentWindow) return 0;
    }
    if ((style & WS_CHILD) && !parentWindow) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto w = std::make_shared<W32Window>();
    w->threadId = GetCurrentThreadId();
    w->cls = cls;
    w->proc = cls->info.lpfnWndProc;
    // WS_VISIBLE is held back, so the window stays hidden during its creation messages; ShowWindow
    // at the end makes it visible.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    if (style & WS_CHILD) {
        w->parent = parent;
        w->id = menu;
    } else {
        // A child given as owner is replaced by the top-level window it belongs to.
        if (parent) w->owner = W32TopLevelOf(parent);
        if (IsMenu(menu)) w->menu = menu;
    }
    w->instance = instance;
    w->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
    w->extra.assign(static_cast<size_t>(cls->info.cbWndExtra), 0);
    PlaceDefault(w, x, y, width, height);
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    // Kept before the maximised or minimised rectangle is applied, so there is a place to restore
    // to.
    w->normalRect = w->rect;
    if (style & WS_MAXIMIZE) w->rect = W32MaximizedRect(w);
    // Follows the maximised case, so with both styles given the minimised box wins.
    if (style & WS_MINIMIZE) w->rect = W32MinimizedRect(w->normalRect);
    w->hwnd = Windows().Add(w);
    ++cls->windows;
    W32WindowLink(w);

    // Carries the position and size after defaults were resolved, but the style as the caller gave
    // it, WS_VISIBLE included. It lives on this stack frame, so procedures must not keep the
    // pointer.
    CREATESTRUCTA cs{param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                     windowName, className, exStyle};
    LPARAM csArg = reinterpret_cast<LPARAM>(&cs);
    // A refusal skips WM_DESTROY: the window gets only WM_NCDESTROY.
    if (SendOwn(w, WM_NCCREATE, 0, csArg) == 0) {
        FinalDestroy(w);
        return 0;
    }
    if (SendOwn(w, WM_CREATE, 0, csArg) == -1) {
        DestroyWindow(w->hwnd);
        return 0;
    }
    // The WM_CREATE handler may have destroyed the window; w still holds the record, but the
    // handle is gone.
    if (!IsWindow(w->hwnd)) return 0;
    W32SendPosChanged(w, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    if (style & WS_VISIBLE) {
        INT show = (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : (style & WS_MAXIMIZE) ? SW_MAXIMIZE : SW_SHOW;
        // Back to the normal state and rectangle, so that ShowWindow itself makes the change to
        // minimised or maximised.
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        w->rect = w->normalRect;
        ShowWindow(w->hwnd, show);
    }
    return IsWindow(w->hwnd) ? w->hwnd : 0;
}

BOOL DestroyWindow(HWND hwnd)
{
    auto w = W32WindowOwn(hwnd);
    if (!w) return FALSE;
    if (w->destroying) return TRUE;
    // Owned windows go before their owner.
    for (HWND owned : W32TopLevelWindows()) {
        auto ow = W32WindowGet(owned);
        // Windows owned from another thread are left alone, since DestroyWindow would refuse them
        // here.
        if (ow && ow->owner == hwnd && ow->threadId == w->threadId) DestroyWindow(owned);
    }
    W32FocusForget(hwnd);
    W32PaintWindowDestroying(*w);
    // Two passes: the whole tree hears WM_DESTROY while all its remaining records still exist, and
    // only then does FinalDestroy remove them from the bottom up.
    SendDestroy(w);
    FinalDestroy(w);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Windows().Get(hwnd) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND hwnd)
{
    auto w = W32WindowGet(hwnd);
    for (; w; w = w->parent ? W32WindowGet(w->parent) : nullptr) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
    }
    // The loop also ends at once for a dead handle, so this tells that case from a chain that was
    // visible to the top.
    return IsWindow(hwnd);
}

BOOL IsWindowEnabled(HWND hwnd)
{
    auto w = W32WindowGet(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    auto w = W32WindowGet(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    auto w = W32WindowGet(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    auto w = W32WindowGet(hwnd);
    while (w && w->parent) {
        if (w->parent == parent) return TRUE;
        w = W32WindowGet(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd)
{
    auto w = W32WindowGet(hwnd);
    if (!w) return 0;
    if (w->parent) return w->parent;
    // An owned window without WS_POPUP answers 0; GetWindow with GW_OWNER still gives its owner.
    return (w->style & WS_POPUP) ? w->owner : 0;
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    auto w = W32WindowOwn(hwnd);
    if (!w) return 0;
    if (newParent == kDesktop) newParent = 0;
    // Refuses the window itself and its descendants, which would turn the tree into a ring.
    if (newParent && (newParent == hwnd || IsChild(hwnd, newParent) || !W32WindowOwn(newParent))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A top-level window answers the desktop, so that 0 is left to mean failure.
    HWND old = w->parent ? w->parent : kDesktop;
    // Must come before the parent changes, because Unlink finds the old stack through it.
    Unlink(w);
    w->parent = newParent;
    if (newParent) w->owner = 0;
    W32WindowLink(w);
    W32PaintPlacementChanged(*w, SWP_NOSIZE | SWP_NOMOVE);
    return old;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    // Handled before the lookup, which would fail for the desktop.
    if (hwnd == kDesktop && relation == GW_CHILD) {
        auto tops = W32TopLevelWindows();
        return tops.empty() ? 0 : tops.front();
    }
    auto w = W32WindowGet(hwnd);
    if (!w) return 0;
    if (relation == GW_OWNER) return w->owner;
    if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    std::vector<HWND> siblings;
    if (w->parent) {
        if (auto p = W32WindowGet(w->parent)) siblings = p->children;
    } else {
        siblings = W32TopLevelWindows();
    }
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (siblings.empty() || it == siblings.end()) return 0;
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return it + 1 == siblings.end() ? 0 : *(it + 1);
    case GW_HWNDPREV:
        return it == siblings.begin() ? 0 : *(it - 1);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

HWND GetDlgItem(HWND parent, INT id)
{
    auto p = W32WindowGet(parent);
    if (!p) return 0;
    for (HWND c : p->children) {
        auto cw = W32WindowGet(c);
        // Direct children only. The cast lets negative ids match: -1 is compared as 0xFFFFFFFF.
        if (cw && cw->id == static_cast<UINT>(id)) return c;
    }
    return 0;
}

INT GetDlgCtrlID(HWND hwnd)
{
    auto w = W32WindowGet(hwnd);
    return w && w->parent ? static_cast<INT>(w->id) : 0;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    auto w = W32WindowGet(hwnd);
    if (processId) *processId = w ? static_cast<DWORD>(getpid()) : 0;
    return w ? w->threadId : 0;
}

namespace {

// False once f asked to stop.
bool EnumBelow(const std::shared_ptr<W32Window>& p, WNDENUMPROC f, LPARAM param)
{
    // A copy, because the callback may create, destroy or restack children; those destroyed
    // meanwhile are skipped.
    std::vector<HWND> children = p->children;
    for (HWND c : children) {
        if (!IsWindow(c)) continue;
        if (!f(c, param)) return false;
        // Looked up after the callback, which may have destroyed the window it was given.
        auto cw = W32WindowGet(c);
        if (cw && !EnumBelow(cw, f, param)) return false;
    }
    return true;
}

}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC f, LPARAM param)
{
    auto p = W32WindowGet(parent);
    if (!p || !f) return FALSE;
    return EnumBelow(p, f, param) ? TRUE : FALSE;
}

LONG GetWindowLongA(HWND hwnd, INT index)
{
    auto w = W32WindowGet(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_WNDPROC:
        return W32ProcToLong(w->proc);
    case GWL_HINSTANCE:
        return static_cast<LONG>(w->instance);
    case GWL_HWNDPARENT:
        return static_cast<LONG>(w->parent ? w->parent : w->owner);
    case GWL_ID:
        return static_cast<LONG>(w->id);
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    case GWL_USERDATA:
        return w->userData;
    default:
        break;
    }
    DWORD v = 0;
    // Every index not named above ends here, unknown negative ones included.
    return W32ExtraRead(w->extra, index, v) ? static_cast<LONG>(v) : 0;
}

LONG SetWindowLongA(HWND hwnd, INT index, LONG value)
{
    auto w = W32WindowOwn(hwnd);
    if (!w) return 0;
    // Read before anything changes. A result of 0 can be a genuine old value as well as a failure.
    LONG old = GetWindowLongA(hwnd, index);
    switch (index) {
    case GWL_WNDPROC: {
        WNDPROC proc = W32ProcFromLong(value);
        if (!proc) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        w->proc = proc;
        return old;
    }
    case GWL_HINSTANCE:
        w->instance = static_cast<HINSTANCE>(value);
        return old;
    case GWL_HWNDPARENT:
        // A child's parent is not changed through this index; SetParent does that and keeps the
        // stacks in step.
        if (w->parent) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        w->owner = static_cast<HWND>(value);
        return old;
    case GWL_ID:
        w->id = static_cast<UINT>(value);
        return old;
    case GWL_STYLE:
        w->style = static_cast<DWORD>(value);
        W32WindowLayoutChanged();
        return old;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        return old;
    case GWL_USERDATA:
        w->userData = value;
        return old;
    default:
        break;
    }
    return W32ExtraWrite(w->extra, index, static_cast<DWORD>(value)) ? old : 0;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

INT GetWindowTextA(HWND hwnd, LPSTR buffer, INT size)
{
    if (!buffer || size <= 0) return 0;
    // Terminated first, so the buffer holds an empty string even if no procedure fills it.
    buffer[0] = 0;
    return static_cast<INT>(
        SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

INT GetWindowTextLengthA(HWND hwnd) { return static_cast<INT>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0)); }
