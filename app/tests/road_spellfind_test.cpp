// Find, replace and spelling over a workbook typed as a person types it: the SPELLFIND data
// set finds a text on every shown sheet (a hidden one passed over), with letter case matched or
// not and values matched only as a whole cell, replaces every match in one step, and Ctrl+Z
// gives the cells back; spelling finds the misspelt labels of both sheets and corrects one.
#include "road_fixture.h"

#include "book/bkpage.h"
#include "cellengine/cefolder.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkreport.h"
#include "platform/win32/w32dialog.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrange.h"
#include "shell/vrddesktop.h"
#include "shell/vrdspellfind.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPrefMatchCase = 0x174043A;
constexpr uint32_t kPrefSearchLabels = 0x174043D;
constexpr uint32_t kPrefSearchFormulas = 0x174043E;
constexpr uint32_t kPrefSearchValues = 0x174043F;
constexpr uint32_t kPrefSearchString = 0x1740801;
constexpr uint32_t kPrefReplaceString = 0x1740802;

// What the cell holds as it would be typed again, without a label's prefix.
std::string Entry(BKcMViewDSet* book, uint16_t column, uint16_t row, uint16_t sheet)
{
    const std::array<uint16_t, 6> extent{column, row, sheet, column, row, sheet};
    SHcRange* range = SHRangeOver(book->folder->record, extent.data(), 0);
    char text[600] = {};
    const uint16_t cell[3] = {column, row, sheet};
    SHCellEntryText(range, cell, text, sizeof text);
    delete range;
    return text[0] == '\'' ? text + 1 : text;
}

std::vector<uint32_t> gReported;
void Record(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { gReported.push_back(code); }

class RoadFind : public RoadTest {
protected:
    // The entries typed down column A from A1 of the sheet shown.
    void TypeColumn(std::initializer_list<const char*> entries)
    {
        Click(MainWindow(), 300, 300);
        Stroke(VK_HOME);
        for (int i = 0; i < 40; ++i) Stroke(VK_UP);
        for (const char* entry : entries) {
            Enter(entry);
            Stroke(VK_DOWN);
        }
    }
    // Edit > Insert Sheet, which shows the new sheet.
    void InsertSheet()
    {
        W32QueueModalAction([](HWND) {
            W32InputKey('I', true);
            W32InputKey('I', false);
        });
        Stroke('E', true);
    }
    void Options(uint32_t kinds, bool matchCase, const char* search, const char* replace)
    {
        VRDSetPropertyTyped(app, 0, kPrefSearchLabels, (kinds & kSPKindLabels) != 0, false);
        VRDSetPropertyTyped(app, 0, kPrefSearchFormulas, (kinds & kSPKindFormulas) != 0, false);
        VRDSetPropertyTyped(app, 0, kPrefSearchValues, (kinds & kSPKindValues) != 0, false);
        VRDSetPropertyTyped(app, 0, kPrefMatchCase, matchCase, false);
        VRDSetPropertyTyped(app, 0, kPrefSearchString, reinterpret_cast<uintptr_t>(search), false);
        VRDSetPropertyTyped(app, 0, kPrefReplaceString, reinterpret_cast<uintptr_t>(replace), false);
    }
    // A command of the data set by id, as a dialog runs it: its truth value, or its text in
    // *text.
    uint32_t Run(uint32_t id, TKcObject* target = nullptr, std::string* text = nullptr)
    {
        TKValue arg;
        TKValueInitRecord(&arg);
        arg.payload = reinterpret_cast<uintptr_t>(target);
        arg.type = kTKValObject;
        TKValue result;
        TKValueInitRecord(&result);
        EXPECT_FALSE(TKCatch([&] { TKExecuteCommand(finder, &result, id, &arg, target ? 1 : 0, 0, 0); }));
        const uint32_t answer = uint32_t(result.payload);
        if (text) *text = result.type == kTKValText && result.payload ? TKValueText(&result) : "";
        TKValueClear(&result);
        Turn();
        return answer;
    }
    std::string Word(uint32_t id, TKcObject* target = nullptr)
    {
        std::string word;
        Run(id, target, &word);
        return word;
    }
    // Every match of a search of the workbook, as the found cells' texts.
    uint32_t Count(BKcMViewDSet* book)
    {
        uint32_t found = Run(kTKSpellCmdFirst, book);
        for (uint32_t more = found; more; found += more) more = Run(kTKSpellCmdNext);
        return found;
    }
    void StartWithFinder()
    {
        ASSERT_TRUE(Start());
        W32TakeMessageBoxCalls();
        spellTool = SPELLFINDToolCt(0);
        finder = static_cast<SPcSpellFindDSet*>(
            spellTool->CreateObject(kSPcSpellFindDSetId, app, nullptr, kTKAllocUnmanaged));
        previous = TKSetErrorReportHook(Record);
    }
    void TearDown() override
    {
        TKSetErrorReportHook(previous);
        delete finder;
        delete spellTool;
        RoadTest::TearDown();
    }

    TKcTool* spellTool = nullptr;
    SPcSpellFindDSet* finder = nullptr;
    TKErrorReportHook previous = nullptr;
};

TEST_F(RoadFind, FindAndReplaceAcrossSheetsWithCaseAndWholeCellOptionsIsUndoable)
{
    StartWithFinder();
    TypeColumn({"Total sales", "total", "12", "112", "+A3*12"});
    InsertSheet();
    TypeColumn({"Sales TOTAL", "12"});
    InsertSheet();
    TypeColumn({"total hidden", "12"});
    BKcMViewDSet* book = Workbook();
    ASSERT_TRUE(book);
    ASSERT_EQ(book->pageCount, 3u);
    ASSERT_EQ(BKPageHide(BKGetPageEntry(book, 2), true), 1u);
    Turn();

    // Letter case ignored, then matched; the hidden sheet is passed over.
    Options(kSPKindLabels, false, "total", "sum");
    EXPECT_EQ(Count(book), 3u);
    Options(kSPKindLabels, true, "total", "sum");
    EXPECT_EQ(Count(book), 1u);
    SHcMVDS* first = SHWorksheetOfSheet(book->folder->record, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->cellPointer.firstRow, 1u) << "the cell found takes the cell pointer";
    // Values only as a whole cell: 12 on both shown sheets, not 112 nor the formula.
    Options(kSPKindValues, false, "12", "15");
    EXPECT_EQ(Count(book), 2u);

    // Every label match replaced in one step, on both shown sheets.
    Options(kSPKindLabels, false, "total", "sum");
    ASSERT_EQ(Run(kTKSpellCmdFirst, book), 1u);
    Run(kTKSpellCmdRunFirst);
    EXPECT_EQ(Entry(book, 0, 0, 0), "sum sales");
    EXPECT_EQ(Entry(book, 0, 1, 0), "sum");
    EXPECT_EQ(Entry(book, 0, 0, 1), "Sales sum");
    EXPECT_EQ(Entry(book, 0, 0, 2), "total hidden");
    Stroke('Z', false, true);
    EXPECT_EQ(Entry(book, 0, 0, 0), "Total sales");
    EXPECT_EQ(Entry(book, 0, 1, 0), "total");
    EXPECT_EQ(Entry(book, 0, 0, 1), "Sales TOTAL");

    // Whole values replaced: 12 becomes 15 on both sheets, 112 and the formula stay.
    Options(kSPKindValues, false, "12", "15");
    ASSERT_EQ(Run(kTKSpellCmdFirst, book), 1u);
    Run(kTKSpellCmdRunFirst);
    EXPECT_EQ(Entry(book, 0, 2, 0), "15");
    EXPECT_EQ(Entry(book, 0, 3, 0), "112");
    EXPECT_EQ(Entry(book, 0, 4, 0), "+A3*12");
    EXPECT_EQ(Entry(book, 0, 1, 1), "15");
    EXPECT_EQ(Entry(book, 0, 1, 2), "12");
    Stroke('Z', false, true);
    EXPECT_EQ(Entry(book, 0, 2, 0), "12");
    EXPECT_EQ(Entry(book, 0, 1, 1), "12");
    W32TakeMessageBoxCalls();
}

// Spelling reaches the labels of every sheet; a word corrected in its cell stays corrected.
TEST_F(RoadFind, SpellingFindsMisspeltLabelsOnEverySheetAndCorrectsOne)
{
    StartWithFinder();
    TypeColumn({"Quarterly budjet", "12"});
    InsertSheet();
    TypeColumn({"Sales recieved"});
    BKcMViewDSet* book = Workbook();
    ASSERT_TRUE(book);
    Run(kSPCmdInitializeSpelling);
    EXPECT_EQ(Word(kTKSpellCmdText, book), "budjet");
    TKValue text;
    TKValueInitRecord(&text);
    TKValueSetString(&text, "budget", 0);
    EXPECT_FALSE(TKCatch([&] { TKSetById(finder, 0, kSPPropReplaceString, &text, 0); }));
    TKValueClear(&text);
    Run(kTKSpellCmdRunAt);
    EXPECT_EQ(Entry(book, 0, 0, 0), "Quarterly budget");
    EXPECT_EQ(Word(kSPCmdFindNextMisspelling), "recieved");
    EXPECT_EQ(Word(kSPCmdFindNextMisspelling), "");
    EXPECT_EQ(Word(kTKSpellCmdText, book), "recieved");
    Run(kSPCmdShutdownSpelling);
    W32TakeMessageBoxCalls();
}

// A cell found on another sheet turns the book to that sheet's page with the cell pointer on
// it; the range activated for it is let go with its document when the application quits.
TEST_F(RoadFind, ACellFoundOnAnotherSheetTurnsTheBookToItsPage)
{
    StartWithFinder();
    TypeColumn({"apples", "12"});
    InsertSheet();
    TypeColumn({"pears", "3", "apples"});
    BKcMViewDSet* book = Workbook();
    ASSERT_TRUE(book);
    const auto shownPage = [&] { return BookGetCurrentSheet(book->currentView); };
    ASSERT_EQ(shownPage(), BKGetPageEntry(book, 1));
    Options(kSPKindLabels, false, "apples", "");
    ASSERT_EQ(Run(kTKSpellCmdFirst, book), 1u);
    EXPECT_EQ(shownPage(), BKGetPageEntry(book, 0)) << "the book did not turn to the found cell";
    SHcMVDS* first = SHWorksheetOfSheet(book->folder->record, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->cellPointer.firstRow, 0u);
    ASSERT_EQ(Run(kTKSpellCmdNext), 1u);
    EXPECT_EQ(shownPage(), BKGetPageEntry(book, 1));
    SHcMVDS* second = SHWorksheetOfSheet(book->folder->record, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->cellPointer.firstRow, 2u);
    // Typing goes on in the found cell's sheet.
    Stroke(VK_DOWN);
    Enter("9");
    EXPECT_EQ(Entry(book, 0, 3, 1), "9");
    W32TakeMessageBoxCalls();
}

}  // namespace
