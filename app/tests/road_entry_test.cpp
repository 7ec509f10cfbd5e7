// Entries as a person types them into the application: @functions take their names from the
// language module, although the cell engine's own module holds none.
#include "road_fixture.h"

#include "cellengine/celabel.h"
#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/windows/tkwframestate.h"
#include "platform/win32/w32process.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shrange.h"

#include <array>
#include <string>

namespace {

// A text of the interface code page in the window system's, as the person sees it.
std::string Seen(const char* text)
{
    char shown[256] = {};
    uint32_t size = sizeof shown - 1;
    if (TKCharConvert(text, -1, 1, shown, &size, 0, 6, nullptr) != kTKTextDone) return "(unconvertible)";
    return std::string(shown, size);
}

// What cell A<row + 1> of the first sheet shows.
std::string Shown(BKcMViewDSet* book, uint16_t row)
{
    const std::array<uint16_t, 6> extent{0, row, 0, 0, row, 0};
    SHcRange* range = SHRangeOver(book->folder->record, extent.data(), 0);
    char text[600] = {};
    SHCellDisplayTextAt(range, 0, 0, row, text, sizeof text);
    delete range;
    return Seen(text);
}

// The label of cell A<row + 1>, its prefix included; "(none)" when it holds no label.
std::string Label(BKcMViewDSet* book, uint16_t row)
{
    const CEDocument* doc = book->folder->record;
    const char* label = CMLabelText(CMAddrMake(0, row, uint32_t(CMFileFirstSheet(uint32_t(doc->fileId)))));
    return label ? Seen(label) : "(none)";
}

TEST_F(RoadTest, FormulasWithFunctionsAreStored)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12", 12}, {"30", 30}, {"@SUM(A1..A2)", 42}, {"@pi*0+@ABS(-2)", 2}, {"(1+2)*3", 9}};
    for (const auto& c : cases) {
        Enter(c.text);
        Stroke(VK_DOWN);
    }
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    for (uint16_t row = 0; row < std::size(cases); ++row)
        EXPECT_EQ(CellNumber(book, 0, row), cases[row].value) << cases[row].text;
}

// Keys typed faster than the application takes them: the first key of an entry gives the
// focus to the entry field, and the keys queued behind it must follow it there.
TEST_F(RoadTest, KeysTypedAheadAreAllStored)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    for (int vk : {int('2'), int('0'), VK_DOWN, int('3'), int('4'), VK_DOWN}) {
        W32InputKey(vk, true);
        W32InputKey(vk, false);
    }
    Turn();
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(CellNumber(book, 0, 0), 20);
    EXPECT_EQ(CellNumber(book, 0, 1), 34);
}

// A formula the sheet refuses: a box says which and why, the beep sounds, the frames show
// EDIT, and the entry stays as typed for correcting; Escape empties it, a second one leaves
// it, and what is typed next is an entry of its own.
TEST_F(RoadTest, ARefusedFormulaSaysSoAndStaysAsTyped)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    TKcFrameState* frame = TKFrameStateOf(app->mainFrame);
    ASSERT_NE(frame, nullptr);
    const char* refused[] = {"=SUM(A1..A5)", "=SUM(A1:A5)", "@SUM(A1:A5)", "@SUM(A1,A2)"};
    for (uint16_t row = 0; row < std::size(refused); ++row) {
        const char* text = refused[row];
        W32TakeBeeps();
        W32QueueMessageBoxAnswer(IDOK, "contains an error");
        Enter(text);
        const std::vector<W32MessageBoxCall> boxes = W32TakeMessageBoxCalls();
        ASSERT_EQ(boxes.size(), 1u) << text << ": no word of the refusal";
        EXPECT_NE(boxes[0].text.find(text), std::string::npos) << boxes[0].text;
        EXPECT_FALSE(W32TakeBeeps().empty()) << text << ": no beep";
        EXPECT_EQ(TKStateShownMode(frame), uint32_t(kSHEntryModeEdit)) << text;
        EXPECT_EQ(WindowText(GetFocus()), text) << "the entry as typed";
        EXPECT_EQ(CellNumber(book, 0, row), -1) << text << " was stored";
        Stroke(VK_ESCAPE);
        Stroke(VK_ESCAPE);
        EXPECT_EQ(TKStateShownMode(frame), uint32_t(kTKModeReady)) << text;
        Enter("7");
        EXPECT_EQ(CellNumber(book, 0, row), 7) << "typed after " << text;
        Stroke(VK_DOWN);
    }
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// A text that is no number in the formats the person has is a label: a letter before a digit
// is no currency sign; the signs of the currency formats, typed, give amounts shown with them.
TEST_F(RoadTest, TextsThatAreNoNumbersOfTheFormatsAreLabels)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    const struct {
        const char* typed;  // UTF-8, as committed
        double value;  // -1: a label
        const char* shown;  // in the window system's code page
    } cases[] = {
        {"n1", -1, "n1"},
        {"N1", -1, "N1"},
        {"\xC3\xB1"
         "1",
         -1,
         "\xF1"
         "1"},  // n with a tilde
        {"e1", -1, "e1"},
        {"x1", -1, "x1"},
        {"1$", -1, "1$"},
        {"1e3", 1000, "1.00E+003"},
        {"$1", 1, "$1"},
        {"\xC2\xA5"
         "1",
         1,
         "\xA5"
         "1"},  // the yen sign
        {"\xC2\xA3"
         "2.50",
         2.5,
         "\xA3"
         "2.50"},  // the pound sign
    };
    for (const auto& c : cases) {
        W32InputCommittedText(c.typed);
        Turn();
        Stroke(VK_DOWN);
    }
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    for (uint16_t row = 0; row < std::size(cases); ++row) {
        const auto& c = cases[row];
        EXPECT_EQ(CellNumber(book, 0, row), c.value) << c.shown;
        if (c.value < 0) {
            EXPECT_EQ(Label(book, row), std::string("'") + c.shown);
        }
        EXPECT_EQ(Shown(book, row), c.shown);
    }
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace
