// Range names as a person meets them: Edit > Range Names... names a range typed into the
// dialog and refuses a range that is none; Edit > Go To... with that name selects its cells.
#include "road_dialog_steps.h"
#include "road_fixture.h"

#include "cellengine/cedoc.h"
#include "cellengine/cenames.h"
#include "cellengine/cerange.h"
#include "cellengine/cerefholder.h"
#include "dialogs/dialogs.h"
#include "framework/kernel/tkerror.h"
#include "platform/display/display.h"
#include "platform/win32/w32button.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32window.h"
#include "sheet/model/shworksheet.h"

#include <array>
#include <functional>
#include <string>

namespace {

// The entry of the list whose text is the text, as a click on it tells the dialog.
Step ChooseText(int list, const char* text)
{
    return [list, text](HWND dialog) {
        HWND box = GetDlgItem(dialog, list);
        const LRESULT at = SendMessageA(box, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text));
        ASSERT_GE(at, 0) << text << " is not listed";
        SendMessageA(box, LB_SETCURSEL, WPARAM(at), 0);
        SendMessageA(dialog, WM_COMMAND, WPARAM(uint32_t(list) | (LBN_SELCHANGE << 16)), LPARAM(box));
    };
}

// The colour the main frame shows at a point of the screen.
uint32_t PixelAt(RoadApp& t, POINT at)
{
    std::vector<uint32_t> all;
    int width = 0, height = 0;
    RECT frame{};
    GetWindowRect(t.MainWindow(), &frame);
    if (!DisplayCapture(t.MainWindow(), &all, &width, &height)) return 0;
    const int x = at.x - frame.left, y = at.y - frame.top;
    return x >= 0 && y >= 0 && x < width && y < height ? all[size_t(y) * size_t(width) + size_t(x)] : 0;
}

class RoadRangeNames : public RoadTest {
protected:
    // The Edit menu's item picked by its key, the dialog it opens driven by the steps.
    void FromEditMenu(char item, const std::vector<Step>& steps)
    {
        W32QueueModalAction([item](HWND) {
            const char typed[2] = {char(item - 'A' + 'a'), 0};
            W32InputText(typed);
        });
        for (const Step& s : steps) W32QueueModalAction(s);
        Stroke('E', true);
        Turn();
    }
    // The sheet's cell pointer: its first and last column and row.
    std::array<uint32_t, 4> Selection()
    {
        SHWorksheetViewBase* view = SheetView(Workbook());
        if (!view || !view->worksheet) return {};
        const SHCellRange& p = view->worksheet->cellPointer;
        return {p.firstColumn, p.firstRow, p.lastColumn, p.lastRow};
    }
    // The active view's selection as first and last column and row.
    std::array<uint32_t, 4> Selected()
    {
        DLGRangeRef range(DLGSelectionRange(nullptr));
        if (!range) return {};
        uint16_t e[6];
        range.Get()->Extent(e, kRGFlagNormalised);
        return {e[0], e[1], e[3], e[4]};
    }
    // A click at the middle of a window, as the display gives it.
    static void ClickOn(HWND window)
    {
        RECT r{};
        GetWindowRect(window, &r);
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        W32InputMouseButton(W32_BUTTON_LEFT, true, x, y);
        W32InputMouseButton(W32_BUTTON_LEFT, false, x, y);
    }
    // A drag over the sheet's cells from one cell to another.
    Step DragOnSheet(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
    {
        return [this, c1, r1, c2, r2](HWND) {
            const POINT from = CellPoint(Workbook(), c1, r1), to = CellPoint(Workbook(), c2, r2);
            ASSERT_GE(from.x, 0);
            W32InputMouseButton(W32_BUTTON_LEFT, true, from.x, from.y);
            W32InputMouseMove(to.x, to.y);
            W32InputMouseButton(W32_BUTTON_LEFT, false, to.x, to.y);
        };
    }
    std::string NameText(const char* name)
    {
        char text[kCERefTextRoom] = "";
        CEDocument* doc = CEGetActiveDoc();
        if (!doc || TKCatch([&] { CENameText(doc->folder, name, text, sizeof text); })) return {};
        return text;
    }
};

TEST_F(RoadRangeNames, ARangeNamedInTheDialogStandsForItsCells)
{
    ASSERT_TRUE(Start());
    FromEditMenu('N',
                 {TypeInto(kDLGRangeNameText, "Sales"), TypeInto(kDLGRangeNameRange, "B2..D4"), Press(1)});
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    EXPECT_NE(NameText("Sales"), "") << "the name stands for a range";
    EXPECT_EQ(Selection(), (std::array<uint32_t, 4>{0, 0, 0, 0})) << "naming leaves the selection";
}

// The range field points: a click on it, a drag over B2..D4 on the sheet fills it, and OK
// names that block.
TEST_F(RoadRangeNames, ARangePointedAtOnTheSheetFillsTheRangeFieldAndIsNamed)
{
    ASSERT_TRUE(Start());
    std::string pointed;
    FromEditMenu(
        'N', {TypeInto(kDLGRangeNameText, "Sales"),
              [](HWND dialog) { ClickOn(GetDlgItem(dialog, kDLGRangeNameRange)); }, DragOnSheet(1, 1, 3, 3),
              [&pointed](HWND dialog) {
                  char text[64] = {};
                  GetWindowTextA(GetDlgItem(dialog, kDLGRangeNameRange), text, sizeof text);
                  pointed = text;
              },
              Press(1)});
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    EXPECT_EQ(pointed, "B2..D4");
    FromEditMenu('G', {ChooseText(kDLGGoToObjects, "Sales"), Press(1)});
    EXPECT_EQ(Selected(), (std::array<uint32_t, 4>{1, 1, 3, 3})) << "the name stands for B2..D4";
}

// The dialog's selection line shows the block selected on the sheet, not only its first cell.
TEST_F(RoadRangeNames, TheSelectionLineShowsTheSelectedBlock)
{
    ASSERT_TRUE(Start());
    DragOnSheet(1, 1, 2, 2)(HWND(0));
    Turn();
    std::string shown;
    FromEditMenu('N', {[&shown](HWND dialog) {
                           char text[64] = {};
                           GetWindowTextA(GetDlgItem(dialog, kDLGRangeNameSelection), text, sizeof text);
                           shown = text;
                       },
                       Press(2)});
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    EXPECT_EQ(shown, "B2..C3");
}

// A full stop in the empty range field opens the range dialog to point with; the dialog
// stays open with what was typed, and Cancel closes both.
TEST_F(RoadRangeNames, TheRangeDialogOpenedFromTheFieldLeavesTheDialogOpen)
{
    ASSERT_TRUE(Start());
    bool stayed = false;
    FromEditMenu('N', {TypeInto(kDLGRangeNameText, "Sales"), TypeInto(kDLGRangeNameRange, "."),
                       [&stayed](HWND dialog) {
                           char name[16] = {};
                           GetWindowTextA(GetDlgItem(dialog, kDLGRangeNameText), name, sizeof name);
                           stayed = IsWindowVisible(dialog) && std::string(name) == "Sales";
                       },
                       Press(2)});
    Turn();
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    EXPECT_TRUE(stayed);
    EXPECT_EQ(NameText("Sales"), "");
}

TEST_F(RoadRangeNames, GoToANamedRangeSelectsItsCells)
{
    ASSERT_TRUE(Start());
    FromEditMenu('N',
                 {TypeInto(kDLGRangeNameText, "Sales"), TypeInto(kDLGRangeNameRange, "B2..D4"), Press(1)});
    const POINT c3 = CellPoint(Workbook(), 2, 2);
    ASSERT_GE(c3.x, 0);
    const uint32_t plain = PixelAt(*this, c3);

    FromEditMenu('G', {ChooseText(kDLGGoToObjects, "Sales"), Press(1)});
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    EXPECT_EQ(Selected(), (std::array<uint32_t, 4>{1, 1, 3, 3}));
    EXPECT_EQ(Selection(), (std::array<uint32_t, 4>{1, 1, 1, 1})) << "the cell pointer on its first cell";
    EXPECT_NE(PixelAt(*this, c3), plain) << "the block shows as selected";
}

TEST_F(RoadRangeNames, ANameForNoRangeIsRefusedAndTheDialogStaysUntilCancelled)
{
    ASSERT_TRUE(Start());
    W32QueueMessageBoxAnswer(IDOK);
    FromEditMenu('N', {TypeInto(kDLGRangeNameText, "Costs"), TypeInto(kDLGRangeNameRange, "no such"),
                       Press(1), Press(2)});
    EXPECT_EQ(NameText("Costs"), "");
}

// The dialog's labels stand on its own white, not on the button face: a label's corner
// beside its text shows the window colour.
TEST_F(RoadRangeNames, TheDialogsLabelsStandOnItsBackground)
{
    ASSERT_TRUE(Start());
    std::vector<std::pair<int, uint32_t>> corners;
    FromEditMenu('N', {[&](HWND dialog) {
                           std::vector<uint32_t> all;
                           int width = 0, height = 0;
                           ASSERT_TRUE(DisplayCapture(dialog, &all, &width, &height));
                           RECT frame{};
                           GetWindowRect(dialog, &frame);
                           for (int id : {96, 97, 98, 99}) {
                               HWND label = GetDlgItem(dialog, id);
                               RECT r{};
                               GetWindowRect(label, &r);
                               const int x = r.right - 2 - frame.left, y = r.bottom - 2 - frame.top;
                               ASSERT_TRUE(x >= 0 && y >= 0 && x < width && y < height) << id;
                               corners.emplace_back(id, all[size_t(y) * size_t(width) + size_t(x)]);
                           }
                       },
                       Press(2)});
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const uint32_t white = (GetRValue(window) << 16) | (GetGValue(window) << 8) | GetBValue(window);
    ASSERT_EQ(corners.size(), 4u);
    for (const auto& [id, colour] : corners) EXPECT_EQ(colour, white) << "label " << id;
}

}  // namespace
