// The worksheet's Range, Format and Data menus as a person uses them: cells typed, a selection
// made with the keys, an item picked from the bar with Alt and the mnemonics (headless and in an
// SDL window on Xvfb); the cells, sizes and outline are then what the item promises, and Ctrl+Z
// gives back the sheet as it was. The sizes asked for in the positive-number dialog.
#include "road_dialog_steps.h"
#include "road_fixture.h"
#include "road_xvfb.h"

#include "dialogs/dlgpositive.h"
#include "framework/kernel/tkdispatch.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32msgbox.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeprops.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kColumns = 5, kRows = 7;

// What a cell of the first sheet holds: a number, a text in quotes, or "-" for nothing.
std::string Held(BKcMViewDSet* book, uint16_t column, uint16_t row)
{
    CECellValue v{};
    CEGetCellValueRecord(book->folder->record, row, column, 0, nullptr, &v, 0);
    char text[64];
    switch (v.kind & ~kCEValueFromFormula) {
    case kCEValueNumber:
        std::snprintf(text, sizeof text, "%g", v.payload.number);
        return text;
    case kCEValueString:
        return std::string("\"") + (v.payload.text ? v.payload.text : "") + "\"";
    default:
        return "-";
    }
}

// A property of the block of the first sheet, as a number.
long Property(BKcMViewDSet* book, uint16_t c1, uint16_t r1, uint16_t c2, uint16_t r2, uint32_t id)
{
    const uint16_t extent[6] = {c1, r1, 0, c2, r2, 0};
    SHcRange* range = SHRangeOver(book->folder->record, extent, 0);
    TKValue v;
    TKValueInitRecord(&v);
    TKCatch([&] { TKInvokeById(range, 0, id, &v, 0); });
    const long answer = TKValueLong(&v);
    TKValueClear(&v);
    delete range;
    return answer;
}

// Everything the menus change, over the block A1:E7: the cells, the column widths, hidden
// columns and their outline levels, the row heights, hidden rows and their outline levels.
std::string Sheet(BKcMViewDSet* book)
{
    std::string s;
    for (uint16_t r = 0; r < kRows; ++r) {
        for (uint16_t c = 0; c < kColumns; ++c) s += Held(book, c, r) + " ";
        s += "| h" + std::to_string(Property(book, 0, r, 0, r, kSHPropRangeRowHeight));
        s += " " + std::to_string(Property(book, 0, r, 0, r, kSHPropIsRowHidden));
        s += " " + std::to_string(Property(book, 0, r, 0, r, kSHPropRowLevel)) + "\n";
    }
    for (uint16_t c = 0; c < kColumns; ++c) {
        s += "w" + std::to_string(Property(book, c, 0, c, 0, kSHPropColumnWidth));
        s += " " + std::to_string(Property(book, c, 0, c, 0, kSHPropIsColumnHidden));
        s += " " + std::to_string(Property(book, c, 0, c, 0, kSHPropColumnLevel)) + "\n";
    }
    return s;
}

struct Entry {
    uint16_t column, row;
    const char* text;
};

struct Case {
    const char* path;  // the menu and the item, as the bar shows them
    const char* keys;  // their mnemonics: the menu's with Alt, then one in each popup
    std::vector<Entry> entries;
    uint16_t fromColumn, fromRow, toColumn, toRow;  // the selection, made with Shift and the arrows
    std::function<void(BKcMViewDSet*, const std::string& before)> after;
};

void Expect(BKcMViewDSet* book, uint16_t column, uint16_t row, const std::string& held, const char* path)
{
    EXPECT_EQ(Held(book, column, row), held) << path << " at column " << column << " row " << row;
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"Range > Insert Rows",
         "RR",
         {{0, 0, "1"}, {0, 1, "2"}},
         0,
         1,
         0,
         1,
         [](BKcMViewDSet* b, const std::string&) {
             Expect(b, 0, 1, "-", "Insert Rows");
             Expect(b, 0, 2, "2", "Insert Rows");
         }},
        {"Range > Insert Columns",
         "RL",
         {{0, 0, "1"}, {1, 0, "2"}},
         1,
         0,
         1,
         0,
         [](BKcMViewDSet* b, const std::string&) {
             Expect(b, 1, 0, "-", "Insert Columns");
             Expect(b, 2, 0, "2", "Insert Columns");
         }},
        {"Range > Delete Rows",
         "RD",
         {{0, 0, "1"}, {0, 1, "2"}, {0, 2, "3"}},
         0,
         1,
         0,
         1,
         [](BKcMViewDSet* b, const std::string&) {
             Expect(b, 0, 1, "3", "Delete Rows");
             Expect(b, 0, 2, "-", "Delete Rows");
         }},
        {"Range > Delete Columns",
         "RE",
         {{0, 0, "1"}, {1, 0, "2"}},
         0,
         0,
         0,
         0,
         [](BKcMViewDSet* b, const std::string&) { Expect(b, 0, 0, "2", "Delete Columns"); }},
        {"Range > Fill Down",
         "RW",
         {{0, 0, "7"}, {1, 0, "'x"}},
         0,
         0,
         1,
         3,
         [](BKcMViewDSet* b, const std::string&) {
             Expect(b, 0, 3, "7", "Fill Down");
             Expect(b, 1, 3, "\"x\"", "Fill Down");
         }},
        {"Range > Fill Right",
         "RH",
         {{0, 0, "7"}},
         0,
         0,
         2,
         0,
         [](BKcMViewDSet* b, const std::string&) { Expect(b, 2, 0, "7", "Fill Right"); }},
        {"Range > Fill by Example",
         "RX",
         {{0, 0, "1"}, {0, 1, "3"}},
         0,
         0,
         0,
         4,
         [](BKcMViewDSet* b, const std::string&) { Expect(b, 0, 4, "9", "Fill by Example"); }},
        {"Range > Clear Contents",
         "RN",
         {{0, 0, "1"}, {0, 1, "2"}, {0, 2, "3"}},
         0,
         0,
         0,
         1,
         [](BKcMViewDSet* b, const std::string&) {
             Expect(b, 0, 0, "-", "Clear Contents");
             Expect(b, 0, 1, "-", "Clear Contents");
             Expect(b, 0, 2, "3", "Clear Contents");
         }},
        {"Range > Clear All",
         "RA",
         {{1, 1, "'word"}},
         1,
         1,
         1,
         1,
         [](BKcMViewDSet* b, const std::string&) { Expect(b, 1, 1, "-", "Clear All"); }},
        {"Range > Group Rows",
         "RG",
         {},
         0,
         1,
         0,
         2,
         [](BKcMViewDSet* b, const std::string&) {
             EXPECT_EQ(Property(b, 0, 1, 0, 1, kSHPropRowLevel), 1);
             EXPECT_EQ(Property(b, 0, 2, 0, 2, kSHPropRowLevel), 1);
             EXPECT_EQ(Property(b, 0, 3, 0, 3, kSHPropRowLevel), 0);
         }},
        {"Range > Group Columns",
         "RO",
         {},
         1,
         0,
         2,
         0,
         [](BKcMViewDSet* b, const std::string&) {
             EXPECT_EQ(Property(b, 1, 0, 1, 0, kSHPropColumnLevel), 1);
             EXPECT_EQ(Property(b, 0, 0, 0, 0, kSHPropColumnLevel), 0);
         }},
        {"Format > Column Width > Fit Column Width",
         "OCF",
         {{0, 0, "'a label much wider than its column"}},
         0,
         0,
         0,
         0,
         [](BKcMViewDSet* b, const std::string&) {
             EXPECT_GT(Property(b, 0, 0, 0, 0, kSHPropColumnWidth),
                       Property(b, 1, 0, 1, 0, kSHPropColumnWidth));
         }},
        {"Format > Column Width > Hide Columns",
         "OCH",
         {},
         1,
         0,
         2,
         0,
         [](BKcMViewDSet* b, const std::string&) {
             EXPECT_NE(Property(b, 1, 0, 1, 0, kSHPropIsColumnHidden), 0);
             EXPECT_NE(Property(b, 2, 0, 2, 0, kSHPropIsColumnHidden), 0);
             EXPECT_EQ(Property(b, 3, 0, 3, 0, kSHPropIsColumnHidden), 0);
         }},
        {"Format > Row Height > Hide Rows",
         "ORI",
         {},
         0,
         2,
         0,
         2,
         [](BKcMViewDSet* b, const std::string&) {
             EXPECT_NE(Property(b, 0, 2, 0, 2, kSHPropIsRowHidden), 0);
             EXPECT_EQ(Property(b, 0, 1, 0, 1, kSHPropIsRowHidden), 0);
         }},
        // The table around the cell, sorted by the cell's column.
        {"Data > Quick Sort",
         "DT",
         {{0, 0, "3"}, {1, 0, "'c"}, {0, 1, "1"}, {1, 1, "'a"}, {0, 2, "2"}, {1, 2, "'b"}},
         0,
         0,
         0,
         0,
         [](BKcMViewDSet* b, const std::string&) {
             for (uint16_t r = 0; r < 3; ++r) {
                 Expect(b, 0, r, std::to_string(r + 1), "Sort");
                 Expect(b, 1, r, std::string("\"") + char('a' + r) + "\"", "Sort");
             }
         }},
        {"Data > Sum",
         "DU",
         {{0, 0, "1"}, {0, 1, "2"}},
         0,
         0,
         0,
         2,
         [](BKcMViewDSet* b, const std::string&) { Expect(b, 0, 2, "3", "Sum"); }},
    };
    return cases;
}

class RoadRangeMenus : public RoadTest {
protected:
    void Go(uint16_t column, uint16_t row)
    {
        Stroke(VK_HOME, false, true);
        for (uint16_t c = 0; c < column; ++c) Stroke(VK_RIGHT);
        for (uint16_t r = 0; r < row; ++r) Stroke(VK_DOWN);
    }
    void Extend(int key, uint16_t steps)
    {
        for (uint16_t i = 0; i < steps; ++i) {
            W32InputKey(VK_SHIFT, true);
            Stroke(key);
            W32InputKey(VK_SHIFT, false);
            Turn();
        }
    }
    // The menu opened by its mnemonic with Alt, then each key in the popup open at the time;
    // then the steps of a dialog the item opens.
    void Pick(const char* keys, const std::vector<Step>& dialog = {})
    {
        // Typed as the letter's text, which both displays give the menu as its key.
        for (const char* k = keys + 1; *k; ++k)
            W32QueueModalAction(
                [text = std::string(1, char(std::tolower(*k)))](HWND) { W32InputText(text.c_str()); });
        for (const Step& step : dialog) W32QueueModalAction(step);
        Stroke(keys[0], true);
    }

    // Each row of the table on a fresh start of the display's kind.
    void RunTable(DisplayKind kind)
    {
        for (const Case& c : Cases()) {
            SCOPED_TRACE(c.path);
            ASSERT_TRUE(Start("", kind));
            ASSERT_EQ(DisplayCurrent(), kind);
            BKcMViewDSet* book = Workbook();
            ASSERT_NE(book, nullptr);
            Click(MainWindow(), 300, 300);  // the keys go to the sheet
            for (const Entry& e : c.entries) {
                Go(e.column, e.row);
                Enter(e.text);
            }
            Go(c.fromColumn, c.fromRow);
            Extend(VK_RIGHT, uint16_t(c.toColumn - c.fromColumn));
            Extend(VK_DOWN, uint16_t(c.toRow - c.fromRow));
            const std::string before = Sheet(book);
            Pick(c.keys);
            EXPECT_NE(Sheet(book), before) << "the item changed nothing";
            c.after(book, before);
            Stroke('Z', false, true);
            EXPECT_EQ(Sheet(book), before) << "Ctrl+Z after the item";
            for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
            // Closed dropping its changes: a real window's question would wait for a person.
            TKValue no;
            TKValueInitRecord(&no);
            TKValueSet(&no, 0, kTKValBool);
            TKExecuteCommand(Documents()[0], nullptr, kTKCmdFrameClose, &no, 1, 0, 0);
            Turn();
            Stop();
            DisplayStop();
        }
    }
};

// What the positive-number dialog's field shows when it opens.
Step ReadField(std::string* shown)
{
    return [shown](HWND dialog) {
        char text[32] = {};
        GetWindowTextA(GetDlgItem(dialog, kDLGPositiveNumberField), text, sizeof text);
        *shown = text;
    };
}

TEST_F(RoadRangeMenus, EachItemDoesWhatItSaysAndCtrlZTakesItBack) { RunTable(DisplayKind::Headless); }

// The same table typed into an SDL window on Xvfb; skipped only where there is no Xvfb.
TEST_F(RoadRangeMenus, TheTableHoldsInAnSdlWindowUnderXvfb)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    unsetenv("VYN_DISPLAY");
    RunTable(DisplayKind::Sdl);
    setenv("VYN_DISPLAY", "headless", 1);
}

// Set Column Width and Set Row Height open the positive-number dialog on the size the
// selection's first line has; the number typed is what its columns or rows get, in one step
// that Ctrl+Z takes back. The dialog's own refusal (0) and the range's (a width above 240) keep
// it open with their messages, and nothing has changed.
TEST_F(RoadRangeMenus, SetWidthAndHeightAskForTheSizeInTheDialog)
{
    struct SizeCase {
        const char* path;
        const char* keys;
        uint32_t property;
        const char* typed;
        long set;
    };
    const SizeCase cases[] = {
        {"Format > Column Width > Set Column Width...", "OCW", kSHPropColumnWidth, "20", 20},
        {"Format > Row Height > Set Row Height...", "ORS", kSHPropRangeRowHeight, "30", 30},
    };
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.path);
        // B2:C3 selected.
        Go(1, 1);
        Extend(VK_RIGHT, 1);
        Extend(VK_DOWN, 1);
        const std::string before = Sheet(book);
        const long current = Property(book, 1, 1, 1, 1, c.property);
        std::string proposed;
        Pick(c.keys, {ReadField(&proposed), TypeInto(kDLGPositiveNumberField, c.typed), Press(IDOK)});
        EXPECT_EQ(proposed, std::to_string(current));
        for (uint16_t i = 1; i <= 2; ++i) EXPECT_EQ(Property(book, i, i, i, i, c.property), c.set) << i;
        EXPECT_EQ(Property(book, 3, 3, 3, 3, c.property), current) << "past the selection";
        Stroke('Z', false, true);
        EXPECT_EQ(Sheet(book), before) << "one Ctrl+Z";
    }
    // Each refusal is told and keeps the dialog open.
    const struct {
        const char* typed;
        const char* told;
    } refusals[] = {{"0", "not 0"}, {"241", "at most 240"}};
    const std::string before = Sheet(book);
    W32TakeMessageBoxCalls();
    for (const auto& r : refusals) {
        W32QueueMessageBoxAnswer(IDOK);
        // The dialog kept after the message waits for input, which the harness answers with Cancel.
        Pick("OCW", {TypeInto(kDLGPositiveNumberField, r.typed), Press(IDOK)});
        EXPECT_EQ(Sheet(book), before) << r.typed;
        const std::vector<W32MessageBoxCall> shown = W32TakeMessageBoxCalls();
        ASSERT_EQ(shown.size(), 1u) << r.typed;
        EXPECT_NE(shown[0].text.find(r.told), std::string::npos) << shown[0].text;
        EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{"dialog 12672 waited for input"});
    }
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// Shown again: columns and rows hidden by their items come back with Show, each of which Ctrl+Z
// takes back to hidden.
TEST_F(RoadRangeMenus, ShowColumnsAndRowsBringBackWhatHideHid)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    Go(1, 1);
    Pick("OCH");
    Pick("ORI");
    ASSERT_NE(Property(book, 1, 0, 1, 0, kSHPropIsColumnHidden), 0);
    ASSERT_NE(Property(book, 0, 1, 0, 1, kSHPropIsRowHidden), 0);
    // A selection across the hidden column and row, from A1 to C3.
    Go(0, 0);
    Extend(VK_RIGHT, 1);
    Extend(VK_DOWN, 1);
    const std::string hidden = Sheet(book);
    Pick("OCS");
    EXPECT_EQ(Property(book, 1, 0, 1, 0, kSHPropIsColumnHidden), 0);
    Stroke('Z', false, true);
    EXPECT_EQ(Sheet(book), hidden);
    Pick("ORO");
    EXPECT_EQ(Property(book, 0, 1, 0, 1, kSHPropIsRowHidden), 0);
    Stroke('Z', false, true);
    EXPECT_EQ(Sheet(book), hidden);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace
