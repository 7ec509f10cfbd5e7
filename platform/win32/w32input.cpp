// Routing of device input to windows: key messages to the focus window, mouse messages to the
// capture window or the window under the pointer, with hit tests, cursor and activation
// messages and double clicks.
#include "platform/win32/w32input.h"

#include "platform/win32/w32ansi_internal.h"
#include "platform/win32/w32clock.h"
#include "platform/win32/w32cursor.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32nonclient_internal.h"
#include "platform/win32/w32queue.h"
#include "platform/win32/w32window_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Scan codes of the US keyboard: set 1, with the extended bit for the separate keys.
struct ScanCode {
    BYTE key;
    BYTE scan;
    bool extended;
};
// Some scan codes stand twice, told apart by the extended flag: 0x47 is numpad 7 (0x67) without it
// and Home (0x24) with it. A new row needs the right flag, because KeyOfScan ignores the extended
// rows.
constexpr ScanCode kScanCodes[] = {
    {0x1B, 0x01, false}, {0x08, 0x0E, false}, {0x09, 0x0F, false}, {0x0D, 0x1C, false}, {0x11, 0x1D, false},
    {0x10, 0x2A, false}, {0x12, 0x38, false}, {0x20, 0x39, false}, {0x14, 0x3A, false}, {0x90, 0x45, false},
    {0x91, 0x46, false}, {0x7A, 0x57, false}, {0x7B, 0x58, false}, {0x67, 0x47, false}, {0x68, 0x48, false},
    {0x69, 0x49, false}, {0x6D, 0x4A, false}, {0x64, 0x4B, false}, {0x65, 0x4C, false}, {0x66, 0x4D, false},
    {0x6B, 0x4E, false}, {0x61, 0x4F, false}, {0x62, 0x50, false}, {0x63, 0x51, false}, {0x60, 0x52, false},
    {0x6E, 0x53, false}, {0x6A, 0x37, false}, {0x6F, 0x35, true},  {0x24, 0x47, true},  {0x26, 0x48, true},
    {0x21, 0x49, true},  {0x25, 0x4B, true},  {0x27, 0x4D, true},  {0x23, 0x4F, true},  {0x28, 0x50, true},
    {0x22, 0x51, true},  {0x2D, 0x52, true},  {0x2E, 0x53, true},  {0xBA, 0x27, false}, {0xBB, 0x0D, false},
    {0xBC, 0x33, false}, {0xBD, 0x0C, false}, {0xBE, 0x34, false}, {0xBF, 0x35, false}, {0xC0, 0x29, false},
    {0xDB, 0x1A, false}, {0xDC, 0x2B, false}, {0xDD, 0x1B, false}, {0xDE, 0x28, false},
};
// Indexed by letter minus 'A', so the order is alphabetical and not that of the keyboard rows: 'A'
// gives 0x1E, 'Z' gives 0x2C.
constexpr BYTE kLetterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                   0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                   0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Answers the scan code already in bits 16-23 and the extended flag in bit 24, ready to be or-ed
// into a key message's lParam. Left (0x25) has scan 0x4B and is extended, so it gives 0x014B0000.
// A key found nowhere gives 0.
DWORD ScanBits(int vk)
{
    BYTE scan = 0;
    bool extended = false;
    if (vk >= 'A' && vk <= 'Z') {
        scan = kLetterScans[vk - 'A'];
    } else if (vk >= '1' && vk <= '9') {
        // '1' to '9' run from 0x02 to 0x0A. '0' follows at 0x0B, after '9', so it needs a branch
        // of its own.
        scan = static_cast<BYTE>(0x02 + (vk - '1'));
    } else if (vk == '0') {
        scan = 0x0B;
    } else if (vk >= VK_F1 && vk <= VK_F1 + 9) {
        // Only F1 to F10 are contiguous (0x3B to 0x44). F11 and F12 lie apart at 0x57 and 0x58 and
        // come from the table.
        scan = static_cast<BYTE>(0x3B + (vk - VK_F1));
    } else {
        for (const ScanCode& s : kScanCodes) {
            if (s.key == vk) {
                scan = s.scan;
                extended = s.extended;
                break;
            }
        }
    }
    return (static_cast<DWORD>(scan) << 16) | (extended ? 0x01000000u : 0);
}

// The key of a scan code on the US keyboard (the key without the extended bit first), or 0.
UINT KeyOfScan(UINT scan)
{
    // The reverse of ScanBits, asked in the same order: letters, digits, F1 to F10, then the
    // table.
    for (int i = 0; i < 26; i++)
        if (kLetterScans[i] == scan) return UINT('A' + i);
    if (scan >= 0x02 && scan <= 0x0A) return UINT('1' + (scan - 0x02));
    if (scan == 0x0B) return '0';
    if (scan >= 0x3B && scan <= 0x44) return UINT(VK_F1 + (scan - 0x3B));
    for (const ScanCode& s : kScanCodes)
        if (s.scan == scan && !s.extended) return s.key;
    return 0;
}

// The names of the keys that are neither letters, digits nor function keys, by scan code and
// extended bit.
struct KeyName {
    BYTE scan;
    bool extended;
    const char* name;
};
// Looked up by scan code and extended bit together. Some rows, such as Right Shift (0x36) and the
// extended Num Enter, have no entry in kScanCodes, so they are reached only through an lParam that
// came from elsewhere.
constexpr KeyName kKeyNames[] = {
    {0x01, false, "Esc"},         {0x0C, false, "-"},         {0x0D, false, "="},
    {0x0E, false, "Backspace"},   {0x0F, false, "Tab"},       {0x1A, false, "["},
    {0x1B, false, "]"},           {0x1C, false, "Enter"},     {0x1C, true, "Num Enter"},
    {0x1D, false, "Ctrl"},        {0x1D, true, "Right Ctrl"}, {0x27, false, ";"},
    {0x28, false, "'"},           {0x29, false, "`"},         {0x2A, false, "Shift"},
    {0x2B, false, "\\"},          {0x33, false, ","},         {0x34, false, "."},
    {0x35, false, "/"},           {0x35, true, "Num /"},      {0x36, false, "Right Shift"},
    {0x37, false, "Num *"},       {0x38, false, "Alt"},       {0x38, true, "Right Alt"},
    {0x39, false, "Space"},       {0x3A, false, "Caps Lock"}, {0x45, false, "Num Lock"},
    {0x46, false, "Scroll Lock"}, {0x47, false, "Num 7"},     {0x47, true, "Home"},
    {0x48, false, "Num 8"},       {0x48, true, "Up"},         {0x49, false, "Num 9"},
    {0x49, true, "Page Up"},      {0x4A, false, "Num -"},     {0x4B, false, "Num 4"},
    {0x4B, true, "Left"},         {0x4C, false, "Num 5"},     {0x4D, false, "Num 6"},
    {0x4D, true, "Right"},        {0x4E, false, "Num +"},     {0x4F, false, "Num 1"},
    {0x4F, true, "End"},          {0x50, false, "Num 2"},     {0x50, true, "Down"},
    {0x51, false, "Num 3"},       {0x51, true, "Page Down"},  {0x52, false, "Num 0"},
    {0x52, true, "Insert"},       {0x53, false, "Num Del"},   {0x53, true, "Delete"},
    {0x57, false, "F11"},         {0x58, false, "F12"},
};

// Only the top bit says that the key is down now; the other bits of the answer are masked off.
bool Down(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

// Reads the key state at the moment of the call, so a button's change must be recorded before its
// message is built; W32InputMouseButton does that ahead of Route.
WPARAM MouseKeys()
{
    WPARAM keys = 0;
    if (Down(0x01)) keys |= MK_LBUTTON;
    if (Down(0x02)) keys |= MK_RBUTTON;
    if (Down(0x04)) keys |= MK_MBUTTON;
    if (Down(VK_SHIFT)) keys |= MK_SHIFT;
    if (Down(VK_CONTROL)) keys |= MK_CONTROL;
    return keys;
}

// Each coordinate is cut to its low 16 bits, so a negative one survives only as two's complement:
// x = -5 becomes 0xFFFB. The receiver must sign-extend the words again.
LPARAM Pack(LONG x, LONG y)
{
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}

// The right and bottom edges are outside, so two windows that share an edge never both contain the
// same point.
bool Contains(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The deepest visible window under a point (in the parent's client coordinates), skipping
// windows that let the mouse through; disabled children leave the point to their parent.
// Children lie in the client area, below the caption and menu bar and inside the frame.
HWND Below(HWND hwnd, POINT inParent, const std::vector<HWND>& through)
{
    auto w = W32WindowGet(hwnd);
    if (!w || !(w->style & WS_VISIBLE) || !Contains(w->rect, inParent)) return 0;
    // The point is moved one origin at a time: with the window's left at 100 and its client area
    // starting at 4, a parent x of 150 becomes 50 in the window and 46 in the client area, which
    // is the space the children's rectangles use.
    POINT inWindow{inParent.x - w->rect.left, inParent.y - w->rect.top};
    RECT client = W32ClientArea(*w);
    if (Contains(client, inWindow)) {
        POINT inClient{inWindow.x - client.left, inWindow.y - client.top};
        for (HWND c : w->children) {
            auto cw = W32WindowGet(c);
            if (!cw || (cw->style & WS_DISABLED)) continue;
            // The first child with a hit ends the search, so the order of the children list
            // decides between overlapping siblings.
            if (HWND hit = Below(c, inClient, through)) return hit;
        }
    }
    // The list is consulted only after the children, so a window that lets the mouse through can
    // still have a child that takes it.
    return std::find(through.begin(), through.end(), hwnd) == through.end() ? hwnd : 0;
}

// The window that takes the mouse at a screen point, and its hit code.
HWND Target(POINT screen, LRESULT* hit)
{
    // Each window that answers HTTRANSPARENT is added and the search starts over. Below never
    // returns a listed window, so every pass finds a new one or ends the loop.
    std::vector<HWND> through;
    for (;;) {
        HWND found = 0;
        for (HWND top : W32TopLevelWindows()) {
            auto w = W32WindowGet(top);
            // The hit test is sent and its answer needed at once, so only windows of the calling
            // thread are considered.
            if (!w || w->threadId != GetCurrentThreadId()) continue;
            if ((found = Below(top, screen, through))) break;
        }
        // The hit code may still hold HTTRANSPARENT from an earlier pass here, so the caller must
        // look at the returned window first.
        if (!found) return 0;
        *hit = SendMessageA(found, WM_NCHITTEST, 0, Pack(screen.x, screen.y));
        if (*hit != HTTRANSPARENT) return found;
        through.push_back(found);
    }
}

// The last press, to tell a double click.
struct Press {
    HWND hwnd = 0;
    UINT button = 0;
    DWORD time = 0;
    POINT at{0, 0};
    // False before the first press and again after a double click, when there is no press to pair
    // with.
    bool valid = false;
};
thread_local Press lastPress;

// Compares this press with the last one and replaces it. A completed pair clears the record, so
// three quick presses give single, double, single and not two doubles.
bool DoubleClick(HWND hwnd, UINT button, POINT at)
{
    DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: a press at 0xFFFFFFFB and one
    // at 5 are 10 ms apart. The distance is halved because the metrics give the whole width and
    // height around the first press.
    bool twice = lastPress.valid && lastPress.hwnd == hwnd && lastPress.button == button &&
                 now - lastPress.time <= GetDoubleClickTime() &&
                 std::abs(at.x - lastPress.at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                 std::abs(at.y - lastPress.at.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    lastPress = twice ? Press{} : Press{hwnd, button, now, at, true};
    return twice;
}

// The button indexes the arrays directly, so it must be 0 to 2; W32InputMouseButton refuses larger
// values before it gets here.
UINT ButtonMessage(UINT button, bool down)
{
    static const UINT downs[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT ups[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    return down ? downs[button] : ups[button];
}

// Sends the cursor and activation messages and posts a mouse message to its window.
BOOL Route(UINT message, POINT screen, UINT button)
{
    // With a capture window no hit test runs and the code stays HTCLIENT, so that window gets
    // client coordinates even for points outside it. The enabled check and WM_SETCURSOR are
    // skipped as well.
    LRESULT hit = HTCLIENT;
    HWND target = GetCapture();
    if (!target) {
        target = Target(screen, &hit);
        if (!target) return FALSE;
        if (!IsWindowEnabled(W32TopLevelOf(target))) return FALSE;
        SendMessageA(target, WM_SETCURSOR, target, Pack(static_cast<LONG>(hit), static_cast<LONG>(message)));
        // The WM_SETCURSOR handler may have destroyed the window; the same is checked again after
        // WM_MOUSEACTIVATE.
        if (!IsWindow(target)) return FALSE;
    }
    bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
    if (press) {
        HWND top = W32TopLevelOf(target);
        if (top != GetActiveWindow()) {
            LRESULT answer = SendMessageA(target, WM_MOUSEACTIVATE, top,
                                          Pack(static_cast<LONG>(hit), static_cast<LONG>(message)));
            if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) SetActiveWindow(top);
            // A swallowed press still answers TRUE, since a window took it, although no button
            // message is posted.
            if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT || !IsWindow(target))
                return TRUE;
        }
        auto w = W32WindowGet(target);
        // Outside the client area double clicks do not depend on the class style. DoubleClick is
        // not called for a window that takes none, so such presses leave the last press as it was.
        bool dblclks = hit != HTCLIENT || (w && w->cls && (w->cls->info.style & CS_DBLCLKS));
        // The distance from press to double click is 2 for each of the three buttons, so the left
        // button's difference serves them all: 0x0204 (right down) becomes 0x0206.
        if (dblclks && DoubleClick(target, button, screen)) message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    }
    if (hit == HTCLIENT) {
        POINT client = screen;
        ScreenToClient(target, &client);
        return PostMessageA(target, message, MouseKeys(), Pack(client.x, client.y));
    }
    // The non-client mouse messages run parallel to the client ones: WM_LBUTTONDOWN (0x0201) minus
    // WM_MOUSEMOVE (0x0200) plus WM_NCMOUSEMOVE (0x00A0) gives 0x00A1.
    return PostMessageA(target, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit),
                        Pack(screen.x, screen.y));
}

}  // namespace

BOOL W32InputKey(int vk, bool down)
{
    if (vk <= 0 || vk > 0xFF) return FALSE;
    // Read before the message is posted, because bit 30 of lParam tells the state before this
    // change.
    bool wasDown = Down(vk);
    // For the Alt key itself the new state counts. Its release therefore has bit 29 clear, yet
    // still goes out as WM_SYSKEYUP through the test for VK_MENU below.
    bool alt = vk == VK_MENU ? down : Down(VK_MENU);
    // This window only picks the thread's queue; the message itself is addressed to
    // W32_INPUT_FOCUS.
    HWND now = GetFocus();
    if (!now) now = GetActiveWindow();
    auto w = now ? W32WindowGet(now) : nullptr;
    auto q = w ? W32QueueOf(w->threadId) : nullptr;
    if (!q) return FALSE;
    bool system = alt || vk == VK_MENU || vk == 0x79;  // F10
    // A first press of A gives 0x001E0001 and its release 0xC01E0001. F4 pressed while Alt is down
    // gives 0x203E0001.
    LPARAM lParam = static_cast<LPARAM>(1 | ScanBits(vk) | (alt ? 0x20000000u : 0) |
                                        (wasDown || !down ? 0x40000000u : 0) | (down ? 0 : 0x80000000u));
    UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // Keys typed ahead go to the window that has the focus when they are taken: the first
    // key of an entry gives the focus to the entry field, which must get the keys after it.
    W32QueuePost(*q, W32_INPUT_FOCUS, message, static_cast<WPARAM>(vk), lParam);
    return TRUE;
}

// Fills in the window from the focus at the time of the call. It answers false when the thread has
// neither a focus nor an active window; the message may by then already have become a system key.
bool W32InputAddress(MSG* msg)
{
    msg->hwnd = GetFocus();
    if (msg->hwnd) return true;
    // Without a focus window, keys go to the active window as system keys.
    msg->hwnd = GetActiveWindow();
    if (msg->message == WM_KEYDOWN) msg->message = WM_SYSKEYDOWN;
    if (msg->message == WM_KEYUP) msg->message = WM_SYSKEYUP;
    return msg->hwnd != 0;
}

// A character without a key makes the answer FALSE but does not stop the rest. The answer says
// nothing of whether a window took the keys.
BOOL W32InputText(LPCSTR text)
{
    if (!text) return FALSE;
    BOOL all = TRUE;
    for (const char* p = text; *p; ++p) {
        int vk = 0;
        bool shift = false;
        if (*p == '\n') {
            vk = VK_RETURN;
        } else if (!W32KeyForChar(*p, &vk, &shift)) {
            all = FALSE;
            continue;
        }
        // Shift goes down before the key and up after it, so that both the key's press and its
        // release fall while it is held.
        if (shift) W32InputKey(VK_SHIFT, true);
        W32InputKey(vk, true);
        // Control characters are left out because the key press still produces them itself in this
        // mode; committing them too would double them.
        if (W32CommittedTextInput() && static_cast<unsigned char>(*p) >= 0x20) {
            const char one[2] = {*p, 0};
            W32InputCommittedText(one);
        }
        W32InputKey(vk, false);
        if (shift) W32InputKey(VK_SHIFT, false);
    }
    return all;
}

BOOL W32InputCommittedText(const char* utf8)
{
    if (!utf8) return FALSE;
    if ((GetAsyncKeyState(VK_CONTROL) | GetAsyncKeyState(VK_MENU)) & 0x8000) return FALSE;
    HWND now = GetFocus();
    if (!now) now = GetActiveWindow();
    auto w = now ? W32WindowGet(now) : nullptr;
    auto q = w ? W32QueueOf(w->threadId) : nullptr;
    if (!q) return FALSE;
    for (char32_t c : W32Utf8CodePoints(utf8)) {
        std::string bytes;
        if (!W32CodePointToAnsi(c, &bytes)) {
            W32QueuePost(*q, W32_INPUT_FOCUS, WM_UNICHAR, WPARAM(c), 1);
            continue;
        }
        // The cast keeps bytes from 0x80 up positive: a lead byte 0x82 must arrive as 0x82 and not
        // sign-extended. The bytes of one character are posted back to back, lead byte first.
        for (char b : bytes)
            W32QueuePost(*q, W32_INPUT_FOCUS, WM_CHAR, WPARAM(static_cast<unsigned char>(b)), 1);
    }
    return TRUE;
}

BOOL W32InputMouseMove(INT x, INT y)
{
    SetCursorPos(x, y);
    POINT at{};
    // The position is read back, so the message carries the point where the cursor really is after
    // the call.
    GetCursorPos(&at);
    return Route(WM_MOUSEMOVE, at, 0);
}

BOOL W32InputMouseButton(UINT button, bool down, INT x, INT y)
{
    if (button > W32_BUTTON_MIDDLE) return FALSE;
    POINT at{};
    GetCursorPos(&at);
    // No extra WM_MOUSEMOVE is made when the cursor is already there, so a press and release on
    // one spot give only button messages.
    if (at.x != x || at.y != y) W32InputMouseMove(x, y);
    GetCursorPos(&at);
    // The button is down (or up) from now on, so the message's key flags include it.
    UINT message = ButtonMessage(button, down);
    W32KeysPosted(message, 0);
    return Route(message, at, button);
}

BOOL W32InputMouseWheel(INT delta, INT x, INT y)
{
    HWND target = GetFocus();
    if (!target) target = GetActiveWindow();
    if (!target) return FALSE;
    // The keys go in the low word and the signed delta in the high word: -120 is stored as 0xFF88.
    // The point stays in screen coordinates.
    WPARAM w = MAKELONG(static_cast<WORD>(MouseKeys()), static_cast<WORD>(static_cast<int16_t>(delta)));
    return PostMessageA(target, WM_MOUSEWHEEL, w, Pack(x, y));
}

int GetKeyNameTextA(LONG lParam, LPSTR buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    const UINT scan = (UINT(lParam) >> 16) & 0xFF;
    const bool extended = (UINT(lParam) & 0x01000000u) != 0;
    // Room for the longest name built here, "F10" with its NUL.
    char own[4] = {};
    const char* name = nullptr;
    // Numpad keys come back as 0x60 to 0x6F, outside the letter and digit ranges, and so get their
    // names from the table. Extended codes skip the lookup, since KeyOfScan would name the main
    // block's key.
    const UINT key = extended ? 0 : KeyOfScan(scan);
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        own[0] = char(key);
        name = own;
    } else if (scan >= 0x3B && scan <= 0x44 && !extended) {
        std::snprintf(own, sizeof own, "F%u", scan - 0x3A);
        name = own;
    } else {
        for (const KeyName& k : kKeyNames)
            if (k.scan == scan && k.extended == extended) name = k.name;
    }
    if (!name) return 0;
    // One byte is kept for the NUL: "Page Down" with size 4 becomes "Pag" and the answer is 3.
    const int length = std::min(int(std::strlen(name)), size - 1);
    std::memcpy(buffer, name, size_t(length));
    buffer[length] = 0;
    return length;
}

UINT MapVirtualKeyA(UINT code, UINT mapType)
{
    // Only the scan code is given back; the extended bit is masked off, so Home and numpad 7 both
    // give 0x47.
    if (mapType == MAPVK_VK_TO_VSC) return (ScanBits(int(code)) >> 16) & 0xFF;
    if (mapType == MAPVK_VSC_TO_VK) return KeyOfScan(code & 0xFF);
    return 0;
}
