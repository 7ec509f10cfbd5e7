// The text caret of a thread: its shape and place in one window, shown by inverting pixels,
// blinking on a timer of that window and hidden while the window paints.
#include "platform/win32/w32cursor.h"

#include "platform/win32/w32metrics.h"
#include "platform/win32/w32paint_internal.h"
#include "platform/win32/w32timer.h"

#include <atomic>

namespace {

// Everything here keeps one flag, drawn, in step with the screen: it says whether an inversion is
// on the window now. Moving, hiding or destroying the caret calls Erase first, while position and
// size are still those it was drawn with. The caret shows only while hidden is 0 and paintHidden
// is false; ShowCaret and HideCaret count the first, the two paint functions set and clear the
// second. Each thread has its own caret, but the blink time is shared.
constexpr UINT_PTR kBlinkTimer = 0xCA7E0001u;

struct Caret {
    HWND hwnd = 0;
    HBITMAP bitmap = 0;
    INT width = 0;
    INT height = 0;
    POINT pos{0, 0};
    // A count, not a flag: a new caret needs one ShowCaret, and three HideCaret calls need three
    // ShowCaret calls to undo them.
    INT hidden = 1;  // shown while 0
    bool drawn = false;  // inverted on the window now
    bool paintHidden = false;  // taken off for BeginPaint, back at EndPaint
};

thread_local Caret caret;
std::atomic<UINT> blinkTime{530};

// Inverts the caret's pixels on its window: drawn twice, the window is as it was.
void Invert()
{
    HDC dc = GetDC(caret.hwnd);
    // Without a device context nothing was inverted, so drawn must stay as it is.
    if (!dc) return;
    if (caret.bitmap) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, caret.bitmap);
        BitBlt(dc, caret.pos.x, caret.pos.y, caret.width, caret.height, memory, 0, 0, SRCINVERT);
        SelectObject(memory, old);
        DeleteDC(memory);
    } else {
        PatBlt(dc, caret.pos.x, caret.pos.y, caret.width, caret.height, DSTINVERT);
    }
    ReleaseDC(caret.hwnd, dc);
    caret.drawn = !caret.drawn;
}

void Erase()
{
    if (caret.drawn) Invert();
}

void Blink(HWND, UINT, UINT_PTR, DWORD)
{
    // The timer keeps running while the window paints; its ticks just do nothing then.
    if (caret.hwnd && caret.hidden == 0 && !caret.paintHidden) Invert();
}

void StartBlinking()
{
    UINT time = blinkTime.load();
    // INFINITE means no timer, so the caret stays on steadily.
    if (time != INFINITE) SetTimer(caret.hwnd, kBlinkTimer, time, Blink);
}

void Restart()
{
    if (caret.hidden != 0 || !IsWindow(caret.hwnd)) return;
    // Shows the caret at once and begins a full interval, so it stays visible while it is being
    // moved.
    if (!caret.drawn) Invert();
    StartBlinking();
}

bool Mine(HWND hwnd)
{
    if (!caret.hwnd) return false;
    // A destroyed window takes its caret along: the record is dropped without drawing. An hwnd of
    // 0 stands for whichever window has the caret.
    if (!IsWindow(caret.hwnd)) {
        caret = Caret{};
        return false;
    }
    return hwnd == 0 || hwnd == caret.hwnd;
}

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, INT width, INT height)
{
    if (!W32WindowOwn(hwnd)) return FALSE;
    DestroyCaret();
    caret.hwnd = hwnd;
    // Handles 0 and 1 select no bitmap, and the caret is a solid inverted block.
    caret.bitmap = bitmap > 1 ? bitmap : 0;
    if (caret.bitmap) {
        BITMAP bm{};
        // The bitmap's own size replaces the width and height passed in. On failure the previous
        // caret is already gone.
        if (!GetObjectA(caret.bitmap, sizeof bm, &bm)) {
            caret = Caret{};
            return FALSE;
        }
        width = bm.bmWidth;
        height = bm.bmHeight;
    }
    caret.width = width ? width : GetSystemMetrics(SM_CXBORDER);
    caret.height = height ? height : GetSystemMetrics(SM_CYBORDER);
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!Mine(0)) return FALSE;
    Erase();
    KillTimer(caret.hwnd, kBlinkTimer);
    caret = Caret{};
    return TRUE;
}

BOOL SetCaretPos(INT x, INT y)
{
    if (!Mine(0)) return FALSE;
    bool wasDrawn = caret.drawn;
    Erase();
    caret.pos = POINT{x, y};
    if (wasDrawn || (caret.hidden == 0 && !caret.paintHidden)) Restart();
    return TRUE;
}

BOOL GetCaretPos(POINT* point)
{
    if (!point || !Mine(0)) return FALSE;
    *point = caret.pos;
    return TRUE;
}

BOOL ShowCaret(HWND hwnd)
{
    if (!Mine(hwnd) || caret.hidden == 0) return FALSE;
    // During painting only the count changes; W32CaretShowAfterPaint then draws the caret.
    if (--caret.hidden == 0 && !caret.paintHidden) Restart();
    return TRUE;
}

BOOL HideCaret(HWND hwnd)
{
    if (!Mine(hwnd)) return FALSE;
    // Only the step from 0 to 1 takes it off the window; further calls just raise the count.
    if (caret.hidden++ == 0) {
        Erase();
        KillTimer(caret.hwnd, kBlinkTimer);
    }
    return TRUE;
}

UINT GetCaretBlinkTime() { return blinkTime.load(); }

BOOL SetCaretBlinkTime(UINT milliseconds)
{
    if (milliseconds == 0) return FALSE;
    blinkTime.store(milliseconds);
    if (caret.hwnd && caret.hidden == 0) {
        // Needed because StartBlinking sets no timer for INFINITE, and the old one would go on.
        // Carets of other threads take the new time when they next start blinking.
        KillTimer(caret.hwnd, kBlinkTimer);
        if (!caret.drawn && !caret.paintHidden) Invert();
        StartBlinking();
    }
    return TRUE;
}

void W32CaretHideForPaint(HWND hwnd)
{
    if (!Mine(hwnd) || caret.paintHidden) return;
    // Must happen before the window is painted over; inverting afterwards would leave a mark
    // instead of removing one.
    Erase();
    caret.paintHidden = true;
}

void W32CaretShowAfterPaint(HWND hwnd)
{
    if (!Mine(hwnd) || !caret.paintHidden) return;
    caret.paintHidden = false;
    if (caret.hidden == 0) Restart();
}
