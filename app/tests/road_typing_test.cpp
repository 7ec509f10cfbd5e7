// Typing as the keyboard layout and the input method give it: the text they commit (UTF-8)
// reaches the cells in the document's code page as typed, accents, the euro sign and the
// sharp s among it; a character that the code page has no place for is refused with a beep,
// never dropped unseen. Ctrl+F6 and Ctrl+F4 reach the document windows.
#include "road_fixture.h"

#include "cellengine/celabel.h"
#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkcodepage.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32process.h"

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

}  // namespace
