// The host window and the message pump of the control tests.
#include "testsupport/w32ui/w32ui_testkit.h"

namespace {

// Gives control tests a window that logs what reaches it and functions that inject keys and mouse
// actions. HostProc appends to this vector, and Take and Codes empty it. The vector is shared by
// every W32TestHost, so creating or destroying one host discards the notices of another; keep one
// alive at a time.
std::vector<W32TestNotice> recorded;

LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
    case WM_SYSCOMMAND:
        recorded.push_back({message, wParam, lParam});
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

W32TestHost::W32TestHost(INT width, INT height, DWORD style)
{
    // The static's initializer runs once per process; registering the same class name again for a
    // later host would fail.
    static bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = "VynTestHost";
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
    recorded.clear();
    // Must be read before the switch to FixedMetric, since the destructor puts this value back.
    backend_ = W32GetTextBackend();
    W32SetTextBackend(W32TextBackend::FixedMetric);
    hwnd_ = CreateWindowExA(0, "VynTestHost", "host", style | WS_VISIBLE, 100, 100, width, height, 0, 0, 0,
                            nullptr);
    SetActiveWindow(hwnd_);
}

W32TestHost::~W32TestHost()
{
    // The order matters: the pump delivers messages still queued after the destruction, and the
    // clear then drops whatever they recorded, so the next test starts empty.
    DestroyWindow(hwnd_);
    W32TestPump();
    recorded.clear();
    W32SetTextBackend(backend_);
}

std::vector<W32TestNotice> W32TestHost::Take()
{
    std::vector<W32TestNotice> out;
    out.swap(recorded);
    return out;
}

std::vector<WORD> W32TestHost::Codes(HWND child)
{
    std::vector<WORD> codes;
    // Take empties the whole record, so notices of other children and scroll or menu messages are
    // lost here too.
    for (const W32TestNotice& n : Take()) {
        // WM_COMMAND carries the control's handle in lParam and its code in the high word of
        // wParam: 0x03000065 is code 0x0300 from id 0x65.
        if (n.message == WM_COMMAND && static_cast<HWND>(n.lParam) == child)
            codes.push_back(HIWORD(n.wParam));
    }
    return codes;
}

HWND W32TestHost::Child(LPCSTR className, LPCSTR text, DWORD style, INT x, INT y, INT width, INT height,
                        UINT id)
{
    HWND child = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                                 hwnd_, id, 0, nullptr);
    // Children stand in the order made, as the controls of a dialog do.
    SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return child;
}

void W32TestPump(HWND dialog)
{
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
        // IsWindow is asked for each message because handling an earlier one may destroy the
        // dialog. A message IsDialogMessageA took is already processed and must not be dispatched
        // again.
        if (dialog && IsWindow(dialog) && IsDialogMessageA(dialog, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

void W32TestStroke(int virtualKey, UINT modifiers)
{
    if (modifiers & kTestShift) W32InputKey(VK_SHIFT, true);
    if (modifiers & kTestControl) W32InputKey(VK_CONTROL, true);
    if (modifiers & kTestAlt) W32InputKey(VK_MENU, true);
    W32InputKey(virtualKey, true);
    W32InputKey(virtualKey, false);
    // Released in the reverse of the order pressed. Nothing is pumped here, unlike in
    // W32TestClick.
    if (modifiers & kTestAlt) W32InputKey(VK_MENU, false);
    if (modifiers & kTestControl) W32InputKey(VK_CONTROL, false);
    if (modifiers & kTestShift) W32InputKey(VK_SHIFT, false);
}

void W32TestClick(HWND hwnd, INT x, INT y)
{
    POINT p{x, y};
    // Converted once, before the press: if handling the press moves the window, the release still
    // comes at the old screen point.
    ClientToScreen(hwnd, &p);
    W32InputMouseButton(W32_BUTTON_LEFT, true, p.x, p.y);
    W32TestPump();
    W32InputMouseButton(W32_BUTTON_LEFT, false, p.x, p.y);
    W32TestPump();
}

void W32TestDrag(HWND hwnd, POINT from, POINT to)
{
    ClientToScreen(hwnd, &from);
    ClientToScreen(hwnd, &to);
    W32InputMouseButton(W32_BUTTON_LEFT, true, from.x, from.y);
    W32TestPump();
    W32InputMouseMove(to.x, to.y);
    W32TestPump();
    W32InputMouseButton(W32_BUTTON_LEFT, false, to.x, to.y);
    W32TestPump();
}
