// Window procedures: their 32-bit numbers, calling them and the default procedure.
#include "platform/win32/w32control_internal.h"
#include "platform/win32/w32nonclient_internal.h"

#include "platform/win32/w32cursor.h"
#include "platform/win32/w32paint_internal.h"
#include "platform/win32/w32queue.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Guards the list below, which windows of several threads may use.
std::mutex procMutex;
std::vector<WNDPROC> procs;  // number = kFirstProcNumber + index
// Procedures are known by list position, not by address: the first gets 0x00500000 and the third
// 0x00500002.
constexpr LONG kFirstProcNumber = 0x00500000;

// Puts x in the low word and y in the high word, each cut to 16 bits. A -5 travels as 0xFFFB, so
// the receiver must read the halves as signed.
LPARAM PackPoint(LONG x, LONG y)
{
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}

// Splits one position change into WM_MOVE and WM_SIZE, as the flags allow. A window that handles
// WM_WINDOWPOSCHANGED without passing it on gets neither from here.
LRESULT OnPosChanged(HWND hwnd, const WINDOWPOS* pos)
{
    auto w = W32WindowGet(hwnd);
    if (!w || !pos) return 0;
    if (!(pos->flags & SWP_NOMOVE)) SendMessageA(hwnd, WM_MOVE, 0, PackPoint(w->rect.left, w->rect.top));
    // The WM_MOVE handler may have destroyed the window.
    if (!(pos->flags & SWP_NOSIZE) && IsWindow(hwnd)) {
        RECT client{};
        GetClientRect(hwnd, &client);
        WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                      : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                 : SIZE_RESTORED;
        SendMessageA(hwnd, WM_SIZE, kind, PackPoint(client.right, client.bottom));
    }
    return 0;
}

LRESULT OnSysCommand(HWND hwnd, WPARAM command)
{
    // The low four bits are not part of the command, so 0xF063 still counts as SC_CLOSE, 0xF060.
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        return SendMessageA(hwnd, WM_CLOSE, 0, 0);
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_MAXIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        return 0;
    default:
        return 0;
    }
}

// Fills what is to be painted with the class background brush: 1 when it did.
LRESULT EraseBackground(const std::shared_ptr<W32Window>& w, HDC dc)
{
    HBRUSH brush = w->cls ? w->cls->info.hbrBackground : 0;
    // With no class brush the answer is 0, which tells the sender that the background was not
    // erased.
    if (!brush) return 0;
    RECT client{};
    GetClientRect(w->hwnd, &client);
    return FillRect(dc, &client, brush) ? 1 : 0;
}

// The cursor a window shows without a choice of its own: the class cursor in the client
// area, the arrow elsewhere.
LRESULT DefaultCursor(const std::shared_ptr<W32Window>& w, LPARAM lParam)
{
    short hit = static_cast<short>(LOWORD(static_cast<uintptr_t>(lParam)));
    HCURSOR cursor = w->cls ? w->cls->info.hCursor : 0;
    if (hit == HTCLIENT) {
        // Without a class cursor the present cursor stays, and FALSE says that none was chosen.
        if (!cursor) return FALSE;
        SetCursor(cursor);
        return TRUE;
    }
    SetCursor(LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW)));
    return FALSE;
}

// Asks the parent first, as a child's mouse activation and cursor are its parent's call.
LRESULT AskParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto w = W32WindowGet(hwnd);
    // A top-level window has nobody to ask, and 0 means no answer. A parent that uses the default
    // procedure asks its own parent in turn, so the question climbs the chain.
    if (!w || !w->parent) return 0;
    return SendMessageA(w->parent, message, wParam, lParam);
}

}  // namespace

LONG W32ProcToLong(WNDPROC proc)
{
    if (!proc) return 0;
    std::lock_guard<std::mutex> lock(procMutex);
    auto it = std::find(procs.begin(), procs.end(), proc);
    // Entries are only added at the end, never removed, so a number once given stays valid, and
    // the same procedure gets the same number again.
    if (it == procs.end()) it = procs.insert(procs.end(), proc);
    return kFirstProcNumber + static_cast<LONG>(it - procs.begin());
}

WNDPROC W32ProcFromLong(LONG value)
{
    std::lock_guard<std::mutex> lock(procMutex);
    // Zero and other numbers below the base fail the first test, which also keeps the subtraction
    // from going negative.
    if (value < kFirstProcNumber || static_cast<size_t>(value - kFirstProcNumber) >= procs.size())
        return nullptr;
    return procs[static_cast<size_t>(value - kFirstProcNumber)];
}

LRESULT W32CallWindow(const std::shared_ptr<W32Window>& w, UINT message, WPARAM wParam, LPARAM lParam)
{
    W32HooksOnSend(w->hwnd, message, wParam, lParam);
    // The hooks run first and may destroy the window, so the handle is tested after them. The
    // caller's shared pointer keeps the record alive meanwhile.
    if (!IsWindow(w->hwnd) || !w->proc) return 0;
    return w->proc(w->hwnd, message, wParam, lParam);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto w = W32WindowGet(hwnd);
    if (!w) return 0;
    LRESULT input = 0;
    // Input handling comes before the switch; a message it takes is answered with its result and
    // goes no further.
    if (W32DefaultInput(hwnd, message, wParam, lParam, &input)) return input;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_SETTEXT: {
        LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
        w->text = text ? text : "";
        W32PaintTitleChanged(*w);
        // The caption drawn in the window shows the text too, not only the display's title.
        if ((w->style & WS_CAPTION) == WS_CAPTION) W32NonClientInvalidate(hwnd);
        if (w->exStyle & WS_EX_MDICHILD) W32MdiChildChanged(w);
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the pair marks the window as painted; without it WM_PAINT would
        // keep coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return EraseBackground(w, static_cast<HDC>(wParam));
    case WM_NCPAINT:
        W32NonClientPaint(hwnd);
        return 0;
    case WM_NCACTIVATE:
        // WS_CAPTION is made of two style bits, so both must be set; a plain border has only one
        // of them.
        if ((w->style & WS_CAPTION) == WS_CAPTION) W32NonClientInvalidate(hwnd);
        return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return static_cast<LRESULT>(W32DefaultControlColor(message, static_cast<HDC>(wParam)));
    case WM_GETTEXT: {
        LPSTR buffer = reinterpret_cast<LPSTR>(lParam);
        // A size of 0 must leave here, as wParam - 1 below would wrap to a huge count.
        if (!buffer || wParam == 0) return 0;
        // One byte is kept for the ending zero: "Title" with a size of 4 copies "Tit" and returns
        // 3.
        size_t n = std::min<size_t>(w->text.size(), wParam - 1);
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        // The ending zero is not counted, so a buffer for WM_GETTEXT needs one byte more.
        return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_WINDOWPOSCHANGED:
        return OnPosChanged(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_ACTIVATE:
        // A focus already on a child is kept, and a minimised window takes none.
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd) && !IsChild(hwnd, GetFocus())) SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE: {
        LRESULT r = AskParent(hwnd, message, wParam, lParam);
        // A non-zero answer from the parent stands; otherwise the window is activated.
        return r ? r : MA_ACTIVATE;
    }
    case WM_SETCURSOR:
        if (AskParent(hwnd, message, wParam, lParam)) return TRUE;
        return DefaultCursor(w, lParam);
    case WM_NCHITTEST: {
        POINT o = W32WindowOrigin(w);
        // The message carries screen coordinates in 16-bit halves. The signed cast keeps points
        // left of or above the origin: 0xFFF6 is -10, not 65526. Subtracting the window's origin
        // gives the point within the window.
        POINT p{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))) - o.x,
                static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam))) - o.y};
        return W32NonClientHit(*w, p);
    }
    case WM_SYSCOMMAND:
        return OnSysCommand(hwnd, wParam);
    default:
        return 0;
    }
}
