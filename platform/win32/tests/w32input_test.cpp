// Input routing (keys to the focus window, mouse to the window under the pointer with hit
// tests, activation and double clicks), the cursor and the caret.
#include "platform/win32/w32shim.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the shim's input layer through its injection calls and checks which messages reach which
// window. InputProc serves the fixture's windows: it records the sent messages in the shared list
// and lets the globals below it steer its answers to hit tests and activation. Posted messages are
// read from the queue by Take, Moves or TranslatedCharacters, which also dispatch what they
// remove. A test injects input first, then drains the queue, and checks key state only after that.
// The cursor and caret tests do without the fixture and put back the shared state they change.
struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> sent;  // sent messages the tests follow
// The answer to WM_NCHITTEST for windows other than transparentWindow. HTERROR is not returned: it
// tells InputProc to leave the question to DefWindowProcA.
LRESULT hitAnswer = HTCLIENT;
// Zero makes no window transparent, since a message arrives with a real window handle.
HWND transparentWindow = 0;
LRESULT activateAnswer = MA_ACTIVATE;

// Two kinds of message are recorded and answered here, the hit test is answered from the globals,
// and the remaining ones get default handling. WM_SETCURSOR and WM_MOUSEACTIVATE share one case,
// so their order in the list is the order in which they were sent.
LRESULT InputProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        if (hwnd == transparentWindow) return HTTRANSPARENT;
        if (hitAnswer == HTERROR) break;  // the default hit test
        return hitAnswer;
    case WM_SETCURSOR:
    case WM_MOUSEACTIVATE:
        sent.push_back({hwnd, message, wParam, lParam});
        if (message == WM_MOUSEACTIVATE) return activateAnswer;
        // TRUE says the cursor has been dealt with, so WM_SETCURSOR never reaches the default
        // procedure from here.
        return TRUE;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class W32Input : public ::testing::Test {
protected:
    // Runs once for the suite, as a class name can be registered only once; doing it in SetUp
    // would fail from the second test on.
    static void SetUpTestSuite()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = InputProc;
        // Without this style a quick second press would come as another WM_LBUTTONDOWN, and the
        // double click test would find no WM_LBUTTONDBLCLK.
        wc.style = CS_DBLCLKS;
        wc.lpszClassName = "VynInputTest";
        RegisterClassA(&wc);
    }
    void SetUp() override
    {
        // The globals outlive a test, so they go back to their defaults before the windows exist
        // and creation can call InputProc.
        sent.clear();
        hitAnswer = HTCLIENT;
        transparentWindow = 0;
        activateAnswer = MA_ACTIVATE;
        top = CreateWindowExA(0, "VynInputTest", "top", WS_OVERLAPPED | WS_VISIBLE, 100, 100, 200, 100, 0, 0,
                              0, nullptr);
        // Lies at 10,10 in the client area of top, which begins at 100,100, so it covers the
        // screen from 110,110 up to 160,160. The client coordinates expected below follow from
        // that: 125 on the screen is 125 - 110 = 15 in the child.
        child = CreateWindowExA(0, "VynInputTest", "child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, 0, 0,
                                nullptr);
        // Messages left by the creation would otherwise be counted by the first Take of a test.
        Drain();
    }
    void TearDown() override
    {
        // Destroying top takes child with it. The pointer and the clock belong to the whole
        // process, so they are reset too; at 0,0 the pointer is outside the windows the next test
        // makes.
        DestroyWindow(top);
        Drain();
        W32ClockUseSystem();
        SetCursorPos(0, 0);
    }
    // The posted messages of a kind, leaving the rest handled.
    std::vector<MSG> Take(UINT first, UINT last)
    {
        std::vector<MSG> out;
        MSG m;
        // Zero for both limits means no filter, so the whole queue is emptied and the range is
        // applied only to what is kept. TranslateMessage is left out on purpose of the counts: a
        // WM_CHAR lies between WM_KEYFIRST and WM_KEYLAST and would be counted among the keys.
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message >= first && m.message <= last) out.push_back(m);
            DispatchMessageA(&m);
        }
        return out;
    }
    // No number is at least 1 and at most 0, so Take keeps nothing and just dispatches the queue.
    void Drain() { Take(1, 0); }
    // The moves over the client and non-client areas, leaving the rest handled.
    std::vector<MSG> Moves()
    {
        std::vector<MSG> out;
        // WM_NCMOUSEMOVE is 0xA0 and WM_MOUSEMOVE 0x200, so the range between them also holds key
        // and timer messages; the test on the next line drops these.
        for (const MSG& m : Take(WM_NCMOUSEMOVE, WM_MOUSEMOVE))
            if (m.message == WM_NCMOUSEMOVE || m.message == WM_MOUSEMOVE) out.push_back(m);
        return out;
    }
    HWND top = 0;
    HWND child = 0;
};

TEST_F(W32Input, KeysCarryScanCodesAndStateBits)
{
    SetFocus(child);
    W32InputKey('C', true);
    W32InputKey('C', false);
    W32InputKey(0x24, true);  // Home in the cursor block: extended
    W32InputKey(0x67, true);  // keypad 7 (the same scan code, not extended)
    auto keys = Take(WM_KEYFIRST, WM_KEYLAST);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].hwnd, child);
    EXPECT_EQ(keys[0].message, WM_KEYDOWN);
    // The low word is the repeat count, 1, and bits 16 to 23 hold the scan code, 0x2E for C. The
    // release below adds bits 30 and 31, the key was down and is going up, which makes 0xC02E0001.
    // Home sets bit 24 for an extended key: 0x01470001 against 0x00470001 for the keypad.
    EXPECT_EQ(static_cast<DWORD>(keys[0].lParam), 0x002E0001u);
    EXPECT_EQ(keys[1].message, WM_KEYUP);
    EXPECT_EQ(static_cast<DWORD>(keys[1].lParam), 0xC02E0001u);
    EXPECT_EQ(static_cast<DWORD>(keys[2].lParam), 0x01470001u);
    EXPECT_EQ(static_cast<DWORD>(keys[3].lParam), 0x00470001u);
    // These two releases stay in the queue and are the first of the eight messages taken below.
    // Alt down is then at index 2, F down at 3, F up at 4, Alt up at 5, and the X pair at 6 and 7.
    W32InputKey(0x24, false);
    W32InputKey(0x67, false);
    // With Alt down the keys are system keys with the context bit; without a focus window
    // they go to the active window.
    W32InputKey(VK_MENU, true);
    W32InputKey('F', true);
    W32InputKey('F', false);
    W32InputKey(VK_MENU, false);
    // Only the focus is given up; top stays the active window and gets the X. It arrives as a
    // system key although Alt is up, because no window has the focus.
    SetFocus(0);
    W32InputKey('X', true);
    W32InputKey('X', false);
    keys = Take(WM_KEYFIRST, WM_KEYLAST);
    ASSERT_EQ(keys.size(), 8u);
    EXPECT_EQ(keys[2].message, WM_SYSKEYDOWN);
    EXPECT_EQ(keys[3].wParam, static_cast<WPARAM>('F'));
    EXPECT_EQ(static_cast<DWORD>(keys[3].lParam) & 0x20000000u, 0x20000000u);
    EXPECT_EQ(keys[6].hwnd, top);
    EXPECT_EQ(keys[6].message, WM_SYSKEYDOWN);
}

TEST_F(W32Input, TypedTextTranslatesToCharacters)
{
    SetFocus(child);
    W32InputText("aB1!");
    std::vector<WPARAM> chars;
    MSG m;
    // TranslateMessage posts WM_CHAR to the same queue, so a later pass of this loop finds it. The
    // loop ends once neither keys nor characters are left.
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        if (m.message == WM_CHAR) chars.push_back(m.wParam);
        DispatchMessageA(&m);
    }
    EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 'B', '1', '!'}));
    // The capital B and the exclamation mark need Shift on a US keyboard. Its releases have been
    // taken from the queue by now, so it must read as up.
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

// The characters of a run of key messages and committed text, as the loop translates them.
std::vector<std::pair<UINT, WPARAM>> TranslatedCharacters()
{
    std::vector<std::pair<UINT, WPARAM>> chars;
    MSG m;
    // Each character posted by TranslateMessage is picked up on a later pass. The queue is empty
    // afterwards, so a call whose result is dropped serves as a flush.
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        if (m.message == WM_CHAR || m.message == WM_SYSCHAR || m.message == WM_UNICHAR)
            chars.push_back({m.message, m.wParam});
        DispatchMessageA(&m);
    }
    return chars;
}

TEST_F(W32Input, CommittedTextComesAsCharactersOfTheSystemCodePage)
{
    // The literal below is in two pieces because a hex escape takes every hex digit that follows
    // it: joined, the letter a would become part of the escape before it.
    SetFocus(child);
    // e acute, the euro sign, a sharp s (1252: E9, 80, DF); a capital omega has no place there;
    // a broken sequence is no character either.
    W32InputCommittedText(
        "\xC3\xA9\xE2\x82\xAC\xC3\x9F\xCE\xA9"
        "a\xC3");
    using Char = std::pair<UINT, WPARAM>;
    // The bytes are read as UTF-8. C3 A9 is U+00E9 and has its own place in code page 1252; E2 82
    // AC is U+20AC, which maps to 0x80. CE A9 gives U+03A9, which the code page lacks, so it comes
    // as WM_UNICHAR with the code point itself. The lone C3 at the end becomes U+FFFD.
    EXPECT_EQ(TranslatedCharacters(), (std::vector<Char>{{WM_CHAR, 0xE9},
                                                         {WM_CHAR, 0x80},
                                                         {WM_CHAR, 0xDF},
                                                         {WM_UNICHAR, 0x3A9},
                                                         {WM_CHAR, 'a'},
                                                         {WM_UNICHAR, 0xFFFD}}));
    // While Ctrl is down the text is the key's.
    W32InputKey(VK_CONTROL, true);
    EXPECT_FALSE(W32InputCommittedText("x"));
    W32InputKey(VK_CONTROL, false);
    // Takes the Ctrl press and release off the queue, so that neither they nor a held Ctrl are
    // left for the next test.
    TranslatedCharacters();
}

TEST_F(W32Input, WithCommittedTextOnKeysGiveOnlyControlCharacters)
{
    SetFocus(child);
    // A switch for the whole process. It stays on until the queue has been translated and is
    // turned off before the check, so later tests get characters from keys again.
    W32SetCommittedTextInput(true);
    auto press = [](int key) {
        W32InputKey(key, true);
        W32InputKey(key, false);
    };
    press('A');
    press(VK_RETURN);
    W32InputKey(VK_CONTROL, true);
    press('C');
    W32InputKey(VK_CONTROL, false);
    W32InputKey(VK_MENU, true);
    press('F');
    W32InputKey(VK_MENU, false);
    W32InputCommittedText("a");
    // The tests' US typing commits its characters as such a display does.
    W32InputText("b");
    const auto chars = TranslatedCharacters();
    W32SetCommittedTextInput(false);
    using Char = std::pair<UINT, WPARAM>;
    // Plain A gives nothing, as its text would be committed separately, while Return still gives
    // its control character. Ctrl+C gives 3, the place of C in the alphabet, and Alt+F gives a
    // system character in lower case because Shift is up. The last two are the committed texts.
    EXPECT_EQ(chars, (std::vector<Char>{
                         {WM_CHAR, '\r'}, {WM_CHAR, 3}, {WM_SYSCHAR, 'f'}, {WM_CHAR, 'a'}, {WM_CHAR, 'b'}}));
}

TEST_F(W32Input, MouseGoesToTheWindowUnderThePointer)
{
    // With no active window, the check on GetActiveWindow below can pass only if the press itself
    // activates top.
    SetActiveWindow(0);
    W32InputMouseButton(W32_BUTTON_LEFT, true, 125, 125);
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0].message, WM_SETCURSOR);  // for the move there
    EXPECT_EQ(sent[1].message, WM_SETCURSOR);
    // The high word of the WM_SETCURSOR lParam names the mouse message that caused it, which tells
    // the press apart from the move before it.
    EXPECT_EQ(HIWORD(static_cast<uintptr_t>(sent[1].lParam)), WM_LBUTTONDOWN);
    EXPECT_EQ(sent[2].message, WM_MOUSEACTIVATE);
    EXPECT_EQ(sent[2].hwnd, child);
    // The press hit the child, and WM_MOUSEACTIVATE went there, but activation belongs to its
    // top-level window.
    EXPECT_EQ(GetActiveWindow(), top);
    auto mouse = Take(WM_MOUSEFIRST, WM_MOUSELAST);
    ASSERT_EQ(mouse.size(), 2u);
    EXPECT_EQ(mouse[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(mouse[1].hwnd, child);
    EXPECT_EQ(mouse[1].lParam, static_cast<LPARAM>(MAKELONG(15, 15)));
    EXPECT_EQ(mouse[1].wParam, MK_LBUTTON);
    EXPECT_NE(GetKeyState(0x01) & 0x8000, 0);
    W32InputMouseButton(W32_BUTTON_LEFT, false, 125, 125);
    // A second press soon after is a double click; the pointer is where it was pressed.
    W32InputMouseButton(W32_BUTTON_LEFT, true, 126, 125);
    W32InputMouseButton(W32_BUTTON_LEFT, false, 126, 125);
    // The range starts above WM_MOUSEMOVE, so the move to 126 is not kept. What is left is the
    // first release, the double click and the second release.
    mouse = Take(WM_LBUTTONDOWN, WM_LBUTTONDBLCLK);
    ASSERT_EQ(mouse.size(), 3u);
    EXPECT_EQ(mouse[1].message, WM_LBUTTONDBLCLK);  // between the two releases
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.x, 126);
    EXPECT_EQ(GetKeyState(0x01) & 0x8000, 0);
}

TEST_F(W32Input, TransparentWindowsCaptureAndFrameHits)
{
    transparentWindow = child;
    // 120,120 is inside the child, which answers HTTRANSPARENT, so the search goes on to top.
    // There the point is 120 - 100 = 20 in both directions.
    W32InputMouseMove(120, 120);
    auto moves = Take(WM_MOUSEMOVE, WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, top);  // through the child to the window below
    EXPECT_EQ(moves[0].lParam, static_cast<LPARAM>(MAKELONG(20, 20)));
    transparentWindow = 0;
    hitAnswer = HTCAPTION;
    // A point in top but outside the child. As the hit test names the caption, the move is a
    // non-client message: wParam carries the hit code and lParam stays in screen coordinates.
    W32InputMouseMove(250, 150);
    auto frame = Take(WM_NCMOUSEMOVE, WM_NCMOUSEMOVE);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_EQ(frame[0].lParam, static_cast<LPARAM>(MAKELONG(250, 150)));
    SetCapture(child);
    W32InputMouseMove(5, 5);  // outside every window, still the capture window's
    moves = Take(WM_MOUSEMOVE, WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, child);
    // Client coordinates are signed 16-bit words and go negative outside the window: 5 - 110 =
    // -105. Without the cast the word would read as 65431. The message is a client move although
    // hitAnswer still names the caption, as capture comes before the hit test.
    EXPECT_EQ(static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(moves[0].lParam))), -105);
    ReleaseCapture();
    activateAnswer = MA_NOACTIVATEANDEAT;
    SetActiveWindow(0);
    W32InputMouseButton(W32_BUTTON_LEFT, true, 125, 125);
    W32InputMouseButton(W32_BUTTON_LEFT, false, 125, 125);
    EXPECT_EQ(Take(WM_LBUTTONDOWN, WM_LBUTTONDOWN).size(), 0u);  // eaten
    EXPECT_EQ(GetActiveWindow(), 0u);
}

// A window's children lie in its client area, below its caption and menu bar: a press on the
// menu bar is the window's own, a press just below it the child's at the client origin.
TEST_F(W32Input, ChildrenLieInTheClientAreaOfAFramedWindow)
{
    // Selects the default hit test; a fixed HTCLIENT would hide the difference between menu bar
    // and client area.
    hitAnswer = HTERROR;
    HWND framed = CreateWindowExA(0, "VynInputTest", "framed", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 300,
                                  300, 200, 150, 0, 0, 0, nullptr);
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "&File");
    SetMenu(framed, bar);
    HWND inner = CreateWindowExA(0, "VynInputTest", "inner", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, framed, 0,
                                 0, nullptr);
    Drain();
    POINT origin{0, 0};
    ClientToScreen(framed, &origin);
    // The client area starts below both caption and menu bar, so its distance from the window's
    // top at 300 must exceed the height of a menu bar alone.
    ASSERT_GT(origin.y, 300 + GetSystemMetrics(SM_CYMENU));

    W32InputMouseMove(origin.x + 5, origin.y - 3);
    auto moves = Moves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, framed);
    EXPECT_EQ(moves[0].message, static_cast<UINT>(WM_NCMOUSEMOVE));
    EXPECT_EQ(moves[0].wParam, static_cast<WPARAM>(HTMENU));

    W32InputMouseMove(origin.x + 5, origin.y + 2);
    moves = Moves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, inner);
    EXPECT_EQ(moves[0].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(moves[0].lParam, static_cast<LPARAM>(MAKELONG(5, 2)));
    // This window is not a child of top, so TearDown would leave it standing.
    DestroyWindow(framed);
    Drain();
}

TEST(W32Cursor, SystemCursorsVisibilityAndPosition)
{
    HCURSOR wait = LoadCursorA(0, MAKEINTRESOURCEA(IDC_WAIT));
    HCURSOR arrow = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
    EXPECT_NE(wait, 0u);
    EXPECT_NE(wait, arrow);
    EXPECT_EQ(W32CursorId(wait), IDC_WAIT);
    // Neither a number nor a name without a matching cursor falls back to the arrow; both give 0.
    EXPECT_EQ(LoadCursorA(0, MAKEINTRESOURCEA(32000)), 0u);
    EXPECT_EQ(LoadCursorA(0, "Pointer"), 0u);
    HCURSOR old = SetCursor(wait);
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_EQ(SetCursor(old), wait);
    // ShowCursor returns a display count, not a flag. It starts at 0, the cursor shows while it is
    // 0 or more, and each hide needs its own show.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    W32SetScreenSize(800, 600);
    SetCursorPos(5000, -3);
    POINT p{};
    GetCursorPos(&p);
    // Positions are held inside the screen, whose last column is 800 - 1 = 799; the negative y
    // becomes 0.
    EXPECT_EQ(p.x, 799);
    EXPECT_EQ(p.y, 0);
    RECT confine{10, 10, 20, 20};
    ClipCursor(&confine);
    SetCursorPos(0, 0);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 10);
    // The confinement must end before the last SetCursorPos, or the pointer would stop at 10,10
    // rather than 0,0 and stay confined for later tests.
    ClipCursor(nullptr);
    W32SetScreenSize(1024, 768);
    SetCursorPos(0, 0);
}

TEST(W32Caret, ShownByInvertingAndHiddenWhilePainting)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "VynCaretTest";
    RegisterClassA(&wc);
    HWND w =
        CreateWindowExA(0, "VynCaretTest", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0, nullptr);
    // The background has to be painted first: the caret inverts what is there, and the checks
    // count on white turning black and back.
    W32PaintPending();
    auto at = [&](INT x, INT y) {
        cairo_surface_t* s = W32WindowSurface(w);
        // Cairo may hold back drawing, so the surface is flushed before its memory is read
        // directly. The stride counts bytes, hence the row is found before the cast to 32-bit
        // pixels, and the mask leaves only the colour.
        cairo_surface_flush(s);
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                                y * cairo_image_surface_get_stride(s));
        return row[x] & 0xFFFFFF;
    };
    // Stops the blinking, so that a pixel changes only through the calls made here.
    SetCaretBlinkTime(INFINITE);
    ASSERT_TRUE(CreateCaret(w, 0, 2, 10));
    SetCaretPos(5, 5);
    EXPECT_EQ(at(5, 5), 0xFFFFFFu);  // created hidden
    ShowCaret(w);
    EXPECT_EQ(at(5, 5), 0u);
    // The caret is 2 wide and 10 high from 5,5, so its last pixel is 6,14 and column 7 is the
    // first outside it.
    EXPECT_EQ(at(6, 14), 0u);
    EXPECT_EQ(at(7, 5), 0xFFFFFFu);
    // A move inverts the old place a second time, which restores it, and then inverts the new one.
    SetCaretPos(20, 5);
    EXPECT_EQ(at(5, 5), 0xFFFFFFu);
    EXPECT_EQ(at(20, 5), 0u);
    PAINTSTRUCT ps;
    // BeginPaint takes the caret off, so that drawing does not run over inverted pixels, and
    // EndPaint puts it back.
    BeginPaint(w, &ps);
    EXPECT_EQ(at(20, 5), 0xFFFFFFu);
    EndPaint(w, &ps);
    EXPECT_EQ(at(20, 5), 0u);
    HideCaret(w);
    HideCaret(w);
    ShowCaret(w);
    EXPECT_EQ(at(20, 5), 0xFFFFFFu);  // hiding counts
    ShowCaret(w);
    POINT p{};
    GetCaretPos(&p);
    EXPECT_EQ(p.x, 20);
    EXPECT_TRUE(DestroyCaret());
    EXPECT_EQ(at(20, 5), 0xFFFFFFu);
    EXPECT_FALSE(ShowCaret(w));
    // The blink time is shared by all carets, and the next test steps its clock by it, so INFINITE
    // must not remain.
    SetCaretBlinkTime(530);
    DestroyWindow(w);
}

TEST(W32Caret, BlinksOnItsWindowTimer)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "VynBlinkTest";
    RegisterClassA(&wc);
    // The clock is under the test's control before the caret exists, so one step of the blink time
    // is enough to make its timer due.
    W32ClockSetTest(1000);
    HWND w =
        CreateWindowExA(0, "VynBlinkTest", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 20, 20, 0, 0, 0, nullptr);
    W32PaintPending();
    CreateCaret(w, 0, 1, 5);
    ShowCaret(w);
    HDC dc = GetDC(w);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    W32ClockStep(GetCaretBlinkTime());
    // The step alone draws nothing: the timer's message has to be taken and dispatched before the
    // caret inverts again.
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    ReleaseDC(w, dc);
    DestroyCaret();
    DestroyWindow(w);
    W32ClockUseSystem();
}

}  // namespace
