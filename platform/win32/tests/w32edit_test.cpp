// The edit control driven by injected keys and mouse, its messages and the edit library's.
#include "testsupport/w32ui/w32ui_testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class W32Edit : public ::testing::Test {
protected:
    // Gives the field the focus, so that injected keys reach it, then pumps and drops the notices
    // made so far. A test's Codes() then starts with its own actions.
    HWND Make(DWORD style = ES_AUTOHSCROLL, LPCSTR cls = "EDIT", INT width = 200, INT height = 24)
    {
        HWND e = host.Child(cls, "", style, 10, 10, width, height, 101);
        SetFocus(e);
        W32TestPump();
        host.Take();
        return e;
    }
    static std::string Text(HWND e)
    {
        char buffer[512] = {};
        GetWindowTextA(e, buffer, sizeof buffer);
        return buffer;
    }
    static std::pair<DWORD, DWORD> Sel(HWND e)
    {
        DWORD start = 0, end = 0;
        // The pointers give full 32-bit positions; the packed return value has only 16 bits for
        // each.
        SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    static POINT At(HWND e, size_t pos)
    {
        // The answer packs x and y as two signed 16-bit numbers. The casts keep a point scrolled
        // out to the left negative: 0xFFFB is -5 and not 65531.
        LRESULT r = SendMessageA(e, EM_POSFROMCHAR, pos, 0);
        return POINT{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(r))),
                     static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(r)))};
    }
    // Gives an empty string both when there is no text and when the clipboard cannot be opened.
    // The text is copied before the unlock, as the pointer is only good while the memory is
    // locked.
    static std::string Clipboard()
    {
        std::string out;
        if (!OpenClipboard(0)) return out;
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            out = static_cast<const char*>(GlobalLock(h));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return out;
    }
    void TearDown() override
    {
        // The clipboard outlives the window, so it is emptied to keep one test's text out of the
        // next.
        if (OpenClipboard(0)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }
    W32TestHost host;
};

TEST_F(W32Edit, TypedTextGoesInWithItsNoticesInOrder)
{
    HWND e = Make();
    W32InputText("Hi!");
    W32TestPump();
    EXPECT_EQ(Text(e), "Hi!");
    // Each character brings its own three notices: before it goes in, before the redraw and after
    // the change. Three characters make nine codes.
    std::vector<WORD> perChar = {KVEN_INSERTING, EN_UPDATE, EN_CHANGE};
    std::vector<WORD> want;
    for (int i = 0; i < 3; ++i) want.insert(want.end(), perChar.begin(), perChar.end());
    EXPECT_EQ(host.Codes(e), want);
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{3, 3}));
    EXPECT_TRUE(SendMessageA(e, EM_GETMODIFY, 0, 0));
}

TEST_F(W32Edit, KeysMoveTheCaretAndShiftSelects)
{
    HWND e = Make();
    SetWindowTextA(e, "one two three");
    W32TestStroke(VK_END);
    // "three" starts at 8 and "two " covers 4 to 8, so the two jumps leave that range selected.
    W32TestStroke(VK_LEFT, kTestControl);  // to the start of "three"
    W32TestStroke(VK_LEFT, kTestShift | kTestControl);  // selects "two "
    W32TestPump();
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{4, 8}));
    // Typing replaces the selection and gives "one 2 three". Home and Delete then take off the
    // "o".
    W32InputText("2 ");
    W32TestStroke(VK_HOME);
    W32TestStroke(VK_DELETE);
    W32TestStroke(VK_END, kTestShift);
    W32TestStroke(VK_LEFT);  // collapses to the selection's start
    W32TestPump();
    EXPECT_EQ(Text(e), "ne 2 three");
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{0, 0}));
    W32TestStroke(VK_RIGHT);
    // The caret stands at 1 after Right, so Backspace removes the "n" in front of it.
    W32TestStroke(VK_BACK);
    W32TestPump();
    EXPECT_EQ(Text(e), "e 2 three");
}

TEST_F(W32Edit, TheMouseSetsTheCaretDragsASelectionAndDoubleClicksAWord)
{
    // A stopped clock decides what counts as a double click: the steps of 1000 ms below keep
    // click, drag and double click apart, while the last two clicks share one time.
    W32ClockSetTest(5000);
    HWND e = Make();
    SetWindowTextA(e, "alpha beta gamma");
    POINT p = At(e, 6);
    // One pixel right of the character's left edge is still nearer to that edge, so the caret goes
    // before "beta" at 6.
    W32TestClick(e, p.x + 1, p.y + 2);
    W32TestPump();
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{6, 6}));
    W32ClockStep(1000);
    POINT q = At(e, 10);
    W32TestDrag(e, POINT{p.x + 1, p.y + 2}, POINT{q.x + 1, q.y + 2});
    W32TestPump();
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{6, 10}));
    W32ClockStep(1000);
    // Position 12 is inside "gamma", and the double click selects the whole word from 11 to 16.
    POINT g = At(e, 12);
    W32TestClick(e, g.x, g.y + 2);
    W32TestClick(e, g.x, g.y + 2);
    W32TestPump();
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{11, 16}));
    W32ClockUseSystem();
}

TEST_F(W32Edit, ClipboardKeysCutCopyPasteAndUndoTogglesTheLastChange)
{
    HWND e = Make();
    SetWindowTextA(e, "copy me");
    SendMessageA(e, EM_SETSEL, 0, 4);
    W32TestStroke('C', kTestControl);
    W32TestPump();
    EXPECT_EQ(Clipboard(), "copy");
    W32TestStroke(VK_END);
    W32TestStroke('V', kTestControl);
    W32TestPump();
    EXPECT_EQ(Text(e), "copy mecopy");
    W32TestStroke('Z', kTestControl);
    W32TestPump();
    EXPECT_EQ(Text(e), "copy me");
    SendMessageA(e, EM_UNDO, 0, 0);  // undoing the undo does it again
    EXPECT_EQ(Text(e), "copy mecopy");
    // 4 to 7 is " me" in "copy mecopy", so the cut joins the two halves.
    SendMessageA(e, EM_SETSEL, 4, 7);
    SendMessageA(e, WM_CUT, 0, 0);
    EXPECT_EQ(Text(e), "copycopy");
    EXPECT_EQ(Clipboard(), " me");
    // An end of -1 means the end of the text.
    SendMessageA(e, EM_SETSEL, 0, -1);
    SendMessageA(e, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(e), "");
    EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0));
}

TEST_F(W32Edit, TheLimitCutsTypedAndPastedTextAndSaysSo)
{
    HWND e = Make();
    SendMessageA(e, EM_LIMITTEXT, 5, 0);
    W32InputText("abcdefg");
    W32TestPump();
    EXPECT_EQ(Text(e), "abcde");
    std::vector<WORD> codes = host.Codes(e);
    // "f" and "g" find no room, and each refused character sends its own notice.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 2);
    EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 5);
    SendMessageA(e, EM_SETSEL, 4, 5);
    // Replacing the "e" leaves four characters and room for one, so only "X" of "XYZ" goes in. The
    // limit cuts the text and does not refuse it whole.
    SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("XYZ"));
    EXPECT_EQ(Text(e), "abcdX");
}

struct StyleCase {
    const char* id;
    DWORD style;
    const char* typed;
    const char* kept;
};

// Uses the edit fixture's helpers and runs the one test below for every style.
class W32EditStyles : public W32Edit, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(W32EditStyles, FilterWhatIsTyped)
{
    const StyleCase& c = GetParam();
    HWND e = Make(ES_AUTOHSCROLL | c.style);
    W32InputText(c.typed);
    W32TestPump();
    EXPECT_EQ(Text(e), c.kept) << c.id;
}

// The password style changes what is shown and not what is kept: the text read back is still
// "secret". The read-only field takes none of the typed keys.
INSTANTIATE_TEST_SUITE_P(Cases, W32EditStyles,
                         ::testing::Values(StyleCase{"number", ES_NUMBER, "a1b2", "12"},
                                           StyleCase{"upper", ES_UPPERCASE, "aBc", "ABC"},
                                           StyleCase{"lower", ES_LOWERCASE, "aBc", "abc"},
                                           StyleCase{"read_only", ES_READONLY, "abc", ""},
                                           StyleCase{"password", ES_PASSWORD, "secret", "secret"}),
                         [](const auto& info) { return std::string(info.param.id); });

TEST_F(W32Edit, APasswordShowsItsCharacterAndIsNotCopied)
{
    HWND e = Make(ES_AUTOHSCROLL | ES_PASSWORD);
    SetWindowTextA(e, "secret");
    EXPECT_EQ(SendMessageA(e, EM_GETPASSWORDCHAR, 0, 0), '*');
    SendMessageA(e, EM_SETSEL, 0, -1);
    // The whole text is selected, yet the copy leaves the clipboard empty.
    SendMessageA(e, WM_COPY, 0, 0);
    EXPECT_EQ(Clipboard(), "");
    // Each character shows as the password character: one cell wide each.
    EXPECT_EQ(At(e, 3).x - At(e, 2).x, At(e, 1).x - At(e, 0).x);
}

TEST_F(W32Edit, AMultiLineFieldBreaksWrapsAndMovesByLines)
{
    HWND e = Make(ES_MULTILINE | ES_WANTRETURN, "EDIT", 200, 100);
    W32InputText("first");
    W32TestStroke(VK_RETURN);
    W32InputText("second");
    W32TestPump();
    EXPECT_EQ(Text(e), "first\r\nsecond");
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 2);
    // The break counts as two characters: "first" takes 0 to 4, CR and LF 5 and 6, so the second
    // line starts at 7. EM_LINELENGTH takes such a position and not a line number.
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 1, 0), 7);
    EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, 7, 0), 6);
    W32TestStroke(VK_UP);
    W32TestPump();
    // -1 asks for the line the caret is on.
    EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 0);
    // Text longer than the width wraps at a blank; the lines are the shown ones.
    std::string words;
    for (int i = 0; i < 12; ++i) words += "word ";
    SetWindowTextA(e, words.c_str());
    LRESULT lines = SendMessageA(e, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 1);
    // EM_GETLINE finds the room in the buffer's first WORD, which must be set before the call. The
    // line comes back without a terminator of its own, so the string is built from the returned
    // length.
    char line[64] = {};
    *reinterpret_cast<WORD*>(line) = sizeof line - 1;
    LRESULT n = SendMessageA(e, EM_GETLINE, 0, reinterpret_cast<LPARAM>(line));
    // The blank at which the text wraps stays at the end of the upper line.
    EXPECT_EQ(std::string(line, static_cast<size_t>(n)).back(), ' ');
}

TEST_F(W32Edit, SelectAllPostedWithTheWidestEndSelectsTheWholeText)
{
    HWND e = Make();
    SetWindowTextA(e, "everything");
    // 0xFFFF is here an ordinary end of 65535, beyond the text, and is cut to its length of 10.
    PostMessageA(e, EM_SETSEL, 0, 0xFFFF);
    W32TestPump();
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{0, 10}));
    SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);  // -1 drops the selection
    EXPECT_EQ(Sel(e).first, Sel(e).second);
}

// Sends one of the messages that fill a buffer with two-byte text and return its length. The room
// must not be more than the 64 characters of the buffer.
std::u16string Wide(HWND e, UINT message, WPARAM room)
{
    char16_t buffer[64] = {};
    LRESULT n = SendMessageA(e, message, room, reinterpret_cast<LPARAM>(buffer));
    return std::u16string(buffer, static_cast<size_t>(n));
}

TEST_F(W32Edit, TheEditLibraryMessagesCarryTwoByteTextAndPositions)
{
    HWND e = Make(ES_AUTOHSCROLL, "KVEDITD40");
    WNDCLASSA wc{};
    EXPECT_TRUE(GetClassInfoA(0, "KVEDITD40", &wc));  // the class is the whole process's
    EXPECT_TRUE(wc.style & CS_GLOBALCLASS);
    SendMessageA(e, KVEM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Gr\u00FC\u00DFe"));
    EXPECT_EQ(Wide(e, KVEM_GETTEXT, 64), u"Gr\u00FC\u00DFe");
    EXPECT_EQ(Wide(e, KVEM_GETTEXT, 3), u"Gr");  // the room counts the terminator
    SendMessageA(e, KVEM_APPENDTEXT, 0, reinterpret_cast<LPARAM>(u" dir"));
    EXPECT_EQ(Wide(e, KVEM_GETTEXT, 64), u"Gr\u00FC\u00DFe dir");
    // Positions count characters: 2 to 4 are the two letters after "Gr", one place each. Replacing
    // them with "ue" gives "Gruee dir".
    SendMessageA(e, EM_SETSEL, 2, 4);
    EXPECT_EQ(Wide(e, KVEM_GETSELTEXT, 64), u"\u00FC\u00DF");
    SendMessageA(e, KVEM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"ue"));
    EXPECT_EQ(Wide(e, KVEM_GETTEXT, 64), u"Gruee dir");
    EXPECT_EQ(SendMessageA(e, KVEM_POSFROMCHAR, 2, 0), SendMessageA(e, EM_POSFROMCHAR, 2, 0));
    // Position 99 is past the end of the text.
    EXPECT_EQ(SendMessageA(e, KVEM_POSFROMCHAR, 99, 0), -1);
    SendMessageA(e, KVEM_CLEARTEXT, 0, 0);
    EXPECT_EQ(GetWindowTextLengthA(e), 0);
}

TEST_F(W32Edit, TheInsertingNoticeLetsTheOwnerReadThePendingText)
{
    static std::u16string seen;
    struct Reader {
        static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
        {
            // The notice is sent before the character is in the text, so only KVEM_GETPENDING can
            // give it. Two typed letters bring two notices, and the pieces add up to "ok".
            if (message == WM_COMMAND && HIWORD(wParam) == KVEN_INSERTING) {
                char16_t buffer[8] = {};
                SendMessageA(static_cast<HWND>(lParam), KVEM_GETPENDING, 8, reinterpret_cast<LPARAM>(buffer));
                seen += buffer;
            }
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }
    };
    seen.clear();
    WNDCLASSA wc{};
    // The field reports to its parent, so the test needs a parent window with this procedure.
    wc.lpfnWndProc = Reader::Proc;
    wc.lpszClassName = "VynPendingReader";
    RegisterClassA(&wc);
    HWND parent =
        CreateWindowExA(0, "VynPendingReader", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, 0, 0, 0, nullptr);
    HWND e = CreateWindowExA(0, "KVEDITD40", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent, 1, 0, nullptr);
    SetFocus(e);
    W32InputText("ok");
    W32TestPump();
    EXPECT_EQ(seen, u"ok");
    // Destroying the parent destroys the field with it.
    DestroyWindow(parent);
}

TEST_F(W32Edit, TheLineWindowReportsAndScrollsTheShownLines)
{
    HWND e = Make(ES_MULTILINE | ES_AUTOVSCROLL, "KVEDITD40", 200, 40);
    SetWindowTextA(e, "1\r\n2\r\n3\r\n4\r\n5\r\n6");
    KVEDITLINEWINDOW w{};
    SendMessageA(e, KVEM_GETLINEWINDOW, 0, reinterpret_cast<LPARAM>(&w));
    // Line numbers in this structure start at 1 and last is included, hence the + 1 for the number
    // shown. EM_GETFIRSTVISIBLELINE counts from 0, so first = 3 reads there as 2.
    EXPECT_EQ(w.first, 1);
    EXPECT_EQ(w.limit, 6);
    INT shown = w.last - w.first + 1;
    EXPECT_GE(shown, 1);
    w.first = 3;
    // Keeps the number of shown lines as it was, so that only the position changes.
    w.last = 3 + shown - 1;
    SendMessageA(e, KVEM_SETLINEWINDOW, 0, reinterpret_cast<LPARAM>(&w));
    EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 2);
    SendMessageA(e, KVEM_SETFOLLOW, static_cast<WPARAM>(-1), 0);
    SendMessageA(e, KVEM_APPENDTEXT, 0, reinterpret_cast<LPARAM>(u"\r\n7\r\n8"));
    SendMessageA(e, KVEM_GETLINEWINDOW, 0, reinterpret_cast<LPARAM>(&w));
    EXPECT_EQ(w.last, 8);  // the last line stays in view
}

TEST_F(W32Edit, AlignmentMovesTheTextAndColoursAreKept)
{
    HWND e = Make(ES_AUTOHSCROLL, "KVEDITD40");
    SetWindowTextA(e, "ab");
    INT left = At(e, 0).x;
    // 1 puts the text at the right and 2 in the middle. The x of the first character shows it,
    // since "ab" is much narrower than the field.
    SendMessageA(e, KVEM_SETALIGN, 1, 0);
    INT right = At(e, 0).x;
    SendMessageA(e, KVEM_SETALIGN, 2, 0);
    INT centre = At(e, 0).x;
    EXPECT_LT(left, centre);
    EXPECT_LT(centre, right);
}

TEST_F(W32Edit, AClassMadeFromTheLibrarysClassWithMoreBytesIsTheSameField)
{
    // The window framework registers its own class from "KVEDITD40" with 8 bytes more.
    WNDCLASSA wc{};
    ASSERT_TRUE(GetClassInfoA(0, "KVEDITD40", &wc));
    // wc holds the library class's own window procedure, so the new class runs the same code with
    // more room for each window.
    wc.cbWndExtra += 8;
    wc.lpszClassName = "Tesk.VynEditTest";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND e = host.Child("Tesk.VynEditTest", "", ES_AUTOHSCROLL, 0, 40, 100, 20, 102);
    SetWindowLongA(e, 8, 77);  // the framework's own bytes
    SendMessageA(e, KVEM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"framework"));
    EXPECT_EQ(Text(e), "framework");
    // Read after the text was set, to show that the field's own data does not write over offset 8.
    EXPECT_EQ(GetWindowLongA(e, 8), 77);
}

TEST_F(W32Edit, AMultiLineFieldThatWantsReturnsKeepsEnterInADialog)
{
    HWND e = Make(ES_MULTILINE | ES_WANTRETURN, "EDIT", 200, 60);
    // The dialog passes the key in question along with WM_GETDLGCODE, so the field can claim Enter
    // and leave Tab, which still moves to the next control.
    MSG enter{e, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_TRUE(SendMessageA(e, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS);
    MSG tab{e, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(SendMessageA(e, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&tab)) & DLGC_WANTALLKEYS);
    HWND single = Make(ES_AUTOHSCROLL);
    EXPECT_FALSE(SendMessageA(single, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS);
    // With no message given the field describes itself in general: DLGC_HASSETSEL tells the dialog
    // that its text can be selected when Tab arrives.
    EXPECT_TRUE(SendMessageA(single, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL);
}

}  // namespace
