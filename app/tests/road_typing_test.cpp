// Typing as the keyboard layout and the input method give it: the text they commit (UTF-8)
// reaches the cells in the document's code page as typed, accents, the euro sign and the
// sharp s among it; a character that the code page has no place for is refused with a beep and
// the status bar names it, never dropped unseen. Ctrl+F6 and Ctrl+F4 reach the document windows.
#include "road_fixture.h"
#include "road_statusbar.h"

#include "cellengine/celabel.h"
#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkcodepage.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32process.h"

#include "road_xvfb.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/wait.h>

#include <string>

namespace {

// The label of a cell of the first sheet in the system code page (the window system's), as
// the edit line shows it.
std::string StoredLabel(BKcMViewDSet* book, uint16_t row)
{
    const CEDocument* doc = book->folder->record;
    const char* label = CMLabelText(CMAddrMake(0, row, uint32_t(CMFileFirstSheet(uint32_t(doc->fileId)))));
    if (!label) return "(none)";
    char shown[256] = {};
    uint32_t size = sizeof shown - 1;
    if (TKCharConvert(label, -1, 1, shown, &size, 0, 6, nullptr) != kTKTextDone) return "(unconvertible)";
    return std::string(shown, size);
}

// The text committed in pieces, as an input method hands it over, then Down: entered, and
// the cell below is next.
void EnterCommitted(RoadApp& road, const std::vector<const char*>& pieces)
{
    for (const char* piece : pieces) {
        W32InputCommittedText(piece);
        road.Turn();
    }
    road.Stroke(VK_DOWN);
}

TEST_F(RoadTest, CommittedTextIsStoredAsTyped)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    W32TakeBeeps();  // the beeps of what came before
    const struct {
        std::vector<const char*> pieces;  // UTF-8, as committed
        const char* stored;  // in the system code page
    } cases[] = {
        {{"c", "a", "f", "\xC3\xA9", " ", "\xE2\x82\xAC"}, "'caf\xE9 \x80"},
        {{"na", "\xC3\xAF", "ve"}, "'na\xEFve"},
        {{"Gr\xC3\xBC\xC3\x9F"
          "e"},
         "'Gr\xFC\xDF"
         "e"},
        // An accented letter first: it starts the entry.
        {{"\xC3\xB1"}, "'\xF1"},
        {{"\xC3\xA9t\xC3\xA9"}, "'\xE9t\xE9"},
    };
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    for (uint16_t row = 0; row < std::size(cases); ++row) EnterCommitted(*this, cases[row].pieces);
    for (uint16_t row = 0; row < std::size(cases); ++row)
        EXPECT_EQ(StoredLabel(book, row), cases[row].stored) << "row " << row + 1;
    EXPECT_TRUE(W32TakeBeeps().empty());
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(RoadTest, ACharacterTheCodePageCannotHoldIsRefusedWithABeep)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    W32TakeBeeps();
    // A Greek capital omega between two letters: the letters stay, the omega is refused.
    EnterCommitted(*this, {"a\xCE\xA9"
                           "b"});
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(StoredLabel(book, 0), "'ab");
    EXPECT_EQ(W32TakeBeeps().size(), 1u);
    EXPECT_EQ(Message(MainBar(*this)).rfind("The character U+03A9 was not typed", 0), 0u)
        << "the status bar does not say which character was refused";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(RoadTest, TextCommittedWhileCtrlOrAltIsDownIsTheKeysNotTyped)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("1");
    W32InputKey(VK_CONTROL, true);
    W32InputCommittedText("9");
    W32InputKey(VK_CONTROL, false);
    Turn();
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(CellNumber(book, 0, 0), 1);
    EXPECT_EQ(CellNumber(book, 0, 1), -1) << "nothing typed into A2";
}

// The main frame's MDI client.
HWND ClientOf(HWND frame)
{
    for (HWND c = GetWindow(frame, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char name[16] = {};
        if (GetClassNameA(c, name, sizeof name) && std::string(name) == "MDICLIENT") return c;
    }
    return 0;
}

TEST_F(RoadTest, CtrlF6AndCtrlF4ReachTheDocumentWindows)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    // Window > New Window: a second window onto the workbook, in front.
    W32QueueModalAction([](HWND) {
        W32InputKey('N', true);
        W32InputKey('N', false);
    });
    Stroke('W', true);
    HWND client = ClientOf(MainWindow());
    ASSERT_NE(client, 0u);
    HWND second = HWND(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
    HWND first = GetWindow(second, GW_HWNDNEXT);
    ASSERT_NE(first, 0u);
    // Ctrl+F6 brings the next window forward, Ctrl+Shift+F6 the one before.
    Stroke(VK_F6, false, true);
    EXPECT_EQ(HWND(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), first);
    W32InputKey(VK_SHIFT, true);
    Stroke(VK_F6, false, true);
    W32InputKey(VK_SHIFT, false);
    EXPECT_EQ(HWND(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), second);
    // Ctrl+F4 closes the window in front; the other stays, with the document.
    Stroke(VK_F4, false, true);
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(HWND(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), first);
    EXPECT_EQ(Documents().size(), 1u);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// A person at an X server with a keyboard layout of their own: the keys that the layout gives
// a key symbol on (Shift and AltGr as its level asks), pressed through XTest.
class XKeyboard {
public:
    explicit XKeyboard(const std::string& display) : x_(XOpenDisplay(display.c_str())) {}
    ~XKeyboard()
    {
        if (x_) XCloseDisplay(x_);
    }
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;
    bool Open() const { return x_ != nullptr; }
    // The keyboard goes to the native window.
    void Focus(uint64_t window)
    {
        XSetInputFocus(x_, Window(window), RevertToParent, CurrentTime);
        XSync(x_, False);
    }
    // The layout of the server's keyboard, as setxkbmap sets it; false when it could not be.
    bool SetLayout(const std::string& display, const char* layout)
    {
        const pid_t child = fork();
        if (child == 0) {
            execl("/usr/bin/setxkbmap", "setxkbmap", "-display", display.c_str(), "-layout", layout,
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            return false;
        XSync(x_, False);
        return true;
    }
    // The key of the symbol pressed and released; false when the layout has none.
    bool Press(KeySym symbol)
    {
        int minimum = 0, maximum = 0;
        XDisplayKeycodes(x_, &minimum, &maximum);
        for (int code = minimum; code <= maximum; ++code)
            for (unsigned level = 0; level < 4; ++level) {
                if (XkbKeycodeToKeysym(x_, KeyCode(code), 0, int(level)) != symbol) continue;
                const KeyCode shift = XKeysymToKeycode(x_, XK_Shift_L);
                const KeyCode third = XKeysymToKeycode(x_, XK_ISO_Level3_Shift);
                if (level >= 2 && !third) return false;
                if (level & 1) XTestFakeKeyEvent(x_, shift, True, 0);
                if (level >= 2) XTestFakeKeyEvent(x_, third, True, 0);
                XTestFakeKeyEvent(x_, KeyCode(code), True, 0);
                XTestFakeKeyEvent(x_, KeyCode(code), False, 0);
                if (level >= 2) XTestFakeKeyEvent(x_, third, False, 0);
                if (level & 1) XTestFakeKeyEvent(x_, shift, False, 0);
                XFlush(x_);
                return true;
            }
        return false;
    }

private:
    Display* x_;
};

// The application's loop turned for a while, so that what the X server sent has come.
void TurnAWhile(RoadApp& road)
{
    for (int i = 0; i < 20; ++i) {
        road.Turn();
        usleep(5000);
    }
}

// Typed on a German, a French and a Spanish keyboard in an SDL window on Xvfb, with AltGr and
// dead keys: what the layouts commit is stored.
TEST_F(RoadTest, TextTypedOnGermanFrenchAndSpanishKeyboardsIsStoredAsTyped)
{
    XvfbServer server;
    if (server.Display().empty()) GTEST_SKIP() << "Xvfb could not start";
    if (access("/usr/bin/setxkbmap", X_OK) != 0) GTEST_SKIP() << "setxkbmap is not installed";
    XKeyboard keyboard(server.Display());
    ASSERT_TRUE(keyboard.Open());
    // The application leaves the X server before the server goes, however the test ends.
    struct StopFirst {
        RoadApp& road;
        ~StopFirst()
        {
            // What was typed is not kept: no question at the quit, which a window would ask.
            if (road.app)
                for (VRDcCNVardle* doc : road.Documents()) doc->NoteModified(1, 0);
            if (road.app) road.Stop();
            DisplayStop();
            setenv("VYN_DISPLAY", "headless", 1);
        }
    } stopFirst{*this};
    unsetenv("VYN_DISPLAY");
    ASSERT_TRUE(Start("", DisplayKind::Sdl));
    ASSERT_EQ(DisplayCurrent(), DisplayKind::Sdl);
    keyboard.Focus(DisplayNativeWindow(MainWindow()));
    TurnAWhile(*this);
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    const struct {
        const char* layout;
        std::vector<KeySym> keys;
        const char* stored;  // in the system code page
    } cases[] = {
        {"de",
         {XK_G, XK_r, XK_udiaeresis, XK_ssharp, XK_e},
         "'Gr\xFC\xDF"
         "e"},
        // AltGr+E gives the euro sign; the key right of the sharp s is the dead acute.
        {"de", {XK_EuroSign, XK_space, XK_dead_acute, XK_e}, "'\x80 \xE9"},
        {"fr", {XK_c, XK_a, XK_f, XK_eacute, XK_space, XK_EuroSign}, "'caf\xE9 \x80"},
        // Shift with the dead circumflex is the dead diaeresis.
        {"fr", {XK_n, XK_a, XK_dead_diaeresis, XK_i, XK_v, XK_e}, "'na\xEFve"},
        {"es", {XK_ntilde}, "'\xF1"},
    };
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    for (uint16_t row = 0; row < std::size(cases); ++row) {
        ASSERT_TRUE(keyboard.SetLayout(server.Display(), cases[row].layout)) << cases[row].layout;
        TurnAWhile(*this);
        for (KeySym key : cases[row].keys) {
            ASSERT_TRUE(keyboard.Press(key))
                << cases[row].layout << " has no key for " << XKeysymToString(key);
            TurnAWhile(*this);
        }
        ASSERT_TRUE(keyboard.Press(XK_Down));
        TurnAWhile(*this);
        EXPECT_EQ(StoredLabel(book, row), cases[row].stored)
            << "row " << row + 1 << ", " << cases[row].layout;
    }
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace
