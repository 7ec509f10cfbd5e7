// Edit > Find... and Tools > Spelling... as a person uses them: the text typed into the find
// dialog is found on a sheet other than the one shown, which the book turns to with the cell
// selected; the spelling dialog stops at a misspelt label of another sheet. The open-file choices list the open files and
// check a range against the file named.
#include "road_dialog_steps.h"
#include "road_fixture.h"

#include "book/bkpage.h"
#include "dialogs/dialogs.h"
#include "framework/kernel/tkerror.h"
#include "platform/win32/w32button.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32window.h"
#include "sheet/model/shworksheet.h"
#include "shell/vrdmenus.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

class RoadFindDialogs : public RoadTest {
protected:
    // The entries typed down column A from A1 of the sheet shown.
    void TypeColumn(const std::vector<const char*>& entries)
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
    void InsertSheet() { PickFromMenu('E', 'I'); }
    // An item of a menu of the bar picked by its key, the dialog it opens driven by the steps.
    void FromMenu(char menu, char item, const std::vector<Step>& steps)
    {
        W32QueueModalAction([item](HWND) {
            const char typed[2] = {char(item - 'A' + 'a'), 0};
            W32InputText(typed);
        });
        for (const Step& s : steps) W32QueueModalAction(s);
        Stroke(menu, true);
        Turn();
    }
    uint32_t ShownSheet()
    {
        BKcMViewDSet* book = Workbook();
        return BKPageIndex(book, BookGetCurrentSheet(book->currentView));
    }
    // The cell pointer's row on a sheet.
    uint32_t PointerRow(uint16_t sheet)
    {
        SHcMVDS* ws = SHWorksheetOfSheet(Workbook()->folder->record, sheet);
        return ws ? ws->cellPointer.firstRow : ~0u;
    }
};

// Each row: the labels of the first sheet and of a second one inserted after it (which is
// shown), what the dialog is given, and the sheet shown and row of its cell pointer after it.
struct FindCase {
    const char* name;
    char menu, item;
    std::vector<const char*> first, second;
    std::vector<Step> steps;
    uint32_t messages;  // reports answered while the dialog runs
    uint32_t sheet, row;
};

TEST_F(RoadFindDialogs, FindAndSpellingTurnTheBookToTheCellTheyStopAt)
{
    const FindCase cases[] = {
        {"find from the Edit menu on the sheet not shown",
         'E',
         'F',
         {"pear", "plum", "apple pie"},
         {"kiwi"},
         {TypeInto(kDLGFindText, "apple"), Press(1)},
         0,
         0,
         2},
        {"spelling stops at the misspelt label of the other sheet",
         'T',
         'S',
         {"Quarterly budjet"},
         {"Sales"},
         {Press(1)},
         0,
         0,
         0},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        TypeColumn(c.first);
        InsertSheet();
        TypeColumn(c.second);
        ASSERT_EQ(ShownSheet(), 1u);
        for (uint32_t i = 0; i < c.messages; ++i) W32QueueMessageBoxAnswer(IDOK);
        FromMenu(c.menu, c.item, c.steps);
        EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
        EXPECT_EQ(ShownSheet(), c.sheet);
        EXPECT_EQ(PointerRow(uint16_t(c.sheet)), c.row);
        Stop();
    }
}

// A find that searches nothing, or finds nothing, says so in words in one box.
TEST_F(RoadFindDialogs, AFindThatFindsNothingSaysSoInWords)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* message;
    };
    const Case cases[] = {
        {"a word that stands nowhere",
         {TypeInto(kDLGFindText, "mango"), Press(1)},
         "The text was not found."},
        {"no kind chosen: the labels, ticked at first, are cleared",
         {TypeInto(kDLGFindText, "pear"), Press(kDLGFindLabels), Press(1)},
         "Nothing was searched: choose labels, formulas or values to search."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        TypeColumn({"pear", "plum"});
        W32TakeMessageBoxCalls();
        W32QueueMessageBoxAnswer(IDOK);
        FromMenu('E', 'F', c.steps);
        const std::vector<W32MessageBoxCall> boxes = W32TakeMessageBoxCalls();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
        Stop();
    }
}

// The range field shows the selection, and the target is the selection only while it is more
// than one cell of a worksheet view.
TEST_F(RoadFindDialogs, TheFindDialogShowsTheSelectionAsItsRangeAndTakesItAsTargetOnlyWhenLarger)
{
    const struct {
        uint16_t c1, r1, c2, r2;
        const char* shown;
        bool selection;
    } cases[] = {
        {1, 1, 1, 1, "B2", false},
        {2, 3, 1, 1, "B2..C4", true},  // dragged from C4: a press on B2 again would be a double click
    };
    ASSERT_TRUE(Start());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const POINT from = CellPoint(Workbook(), c.c1, c.r1), to = CellPoint(Workbook(), c.c2, c.r2);
        W32InputMouseButton(W32_BUTTON_LEFT, true, from.x, from.y);
        W32InputMouseMove(to.x, to.y);
        W32InputMouseButton(W32_BUTTON_LEFT, false, to.x, to.y);
        Turn();
        auto* dialog =
            dynamic_cast<DLGcFindDlg*>(DLGCreateDialog(nullptr, kDLGFindDialog, nullptr, 0, nullptr));
        ASSERT_NE(dialog, nullptr);
        dialog->Show(1);
        char text[64] = {};
        GetWindowTextA(GetDlgItem(dialog->nativeWindow, kDLGFindRangeField), text, sizeof text);
        EXPECT_STREQ(text, c.shown);
        EXPECT_EQ(dialog->TargetIsSelection(), c.selection);
        delete dialog;
    }
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

// The find dialog stands in a window of its own, centred across and a third down the screen at
// its template's size (while the frame it disables lays out its children), opens with the
// labels ticked, and the document's window stays where it was while it is open and after.
TEST_F(RoadFindDialogs, TheFindDialogStandsCentredAtItsOwnSizeAndLeavesTheDocumentInPlace)
{
    ASSERT_TRUE(Start());
    const auto place = [](HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return std::tuple(r.left, r.top, r.right, r.bottom);
    };
    const HWND document = DocumentFrame();
    ASSERT_NE(document, HWND(0));
    const auto before = place(document);
    RECT dialog{};
    std::tuple<LONG, LONG, LONG, LONG> during{};
    LRESULT labels = -1;
    FromMenu('E', 'F',
             {[&](HWND d) {
                  GetWindowRect(d, &dialog);
                  during = place(document);
                  labels = SendDlgItemMessageA(d, kDLGFindLabels, BM_GETCHECK, 0, 0);
              },
              Press(2)});
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int width = dialog.right - dialog.left, height = dialog.bottom - dialog.top;
    EXPECT_GT(width, 0);
    EXPECT_LT(width, screenWidth / 2);
    EXPECT_LT(height, screenHeight / 2);
    // Centred by its client area, which its frame and caption stand around.
    EXPECT_NEAR(dialog.left, (screenWidth - width) / 2, GetSystemMetrics(SM_CXFRAME) * 2);
    EXPECT_NEAR(dialog.top, (screenHeight - height) / 3, GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(labels, BST_CHECKED);
    EXPECT_EQ(during, before);
    EXPECT_EQ(place(document), before);
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

TEST_F(RoadFindDialogs, TheFileChoicesListTheOpenFilesAndCheckARangeInTheFileNamed)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(SaveAs("alpha.vyn"));
    TKcObject* active = TKAppGetActiveDocument(app);
    for (uint32_t id : {10368u, 11520u}) {
        SCOPED_TRACE(id);
        UIMScDialog* made = DLGCreateDialog(nullptr, id, nullptr, 0, nullptr);
        auto* dialog = dynamic_cast<DLGcFileChoiceDlg*>(made);
        ASSERT_NE(dialog, nullptr);
        dialog->Show(1);
        HWND box = GetDlgItem(dialog->nativeWindow, kDLGFileChoiceList);
        ASSERT_EQ(SendMessageA(box, LB_GETCOUNT, 0, 0), 1);
        char name[64] = {};
        SendMessageA(box, LB_GETTEXT, 0, LPARAM(name));
        EXPECT_STRCASEEQ(name, "alpha.vyn");
        EXPECT_EQ(dialog->files.active, active);
        delete made;
    }
    auto* dialog = dynamic_cast<DLGcFileRangeDlg*>(DLGCreateDialog(nullptr, 10369, nullptr, 0, nullptr));
    ASSERT_NE(dialog, nullptr);
    const struct {
        const char* range;
        const char* file;
        uint32_t status;
    } checks[] = {
        {"B2..D4", "ALPHA.VYN", 0},
        {"B2..D4", "NOTOPEN.VYN", 0},  // read in the active document instead
        {"not a range", "ALPHA.VYN", kDLGStatusRefused},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.range);
        if (c.status) W32QueueMessageBoxAnswer(IDOK);
        DLGItemEvent event;
        event.args = {DLGTextArg(c.range), DLGTextArg(c.file)};
        dialog->OnItemEvent(&event);
        EXPECT_EQ(event.handled, 1u);
        EXPECT_EQ(event.status, c.status);
        EXPECT_EQ(bool(dialog->range), c.status == 0);
        if (dialog->range) {
            EXPECT_EQ(DLGRangeText(dialog->range.Get()), "B2..D4");
        }
    }
    delete dialog;
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

}  // namespace
