// What the sheet shows as a person sees it, in the fonts the desktop gives the default style:
// numbers that fit the default column are shown and a General number too long for it is
// shortened before asterisks are used; a zoom scales the text of the cells and headings with
// them; dragging the scroll bar's thumb shows the position tip, and the bar spans the sheet.
#include "road_fixture.h"

#include "framework/windows/tkwitems.h"
#include "platform/gfx/gfx.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32scrollbar.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shcellpane.h"
#include "testsupport/png/views_png.h"

#include <string>

namespace {

class RoadShow : public RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        W32SetTextBackend(W32TextBackend::Pango);
    }
    // The text the cell pane lays out for a cell of the shown sheet, in the box its painting
    // gives the cell.
    std::string Shown(uint32_t column, uint32_t row)
    {
        SHWorksheetViewBase* view = SheetView(Workbook());
        auto* cells = view ? dynamic_cast<SHcCellPane*>(view->FindPane(kSHPaneMain)) : nullptr;
        WGLBBOX cell{};
        if (!cells || !cells->worksheet || !SHPaneCellRect(cells, column, row, &cell)) return "no pane";
        const auto& m = cells->margins;
        const WGLRECT box{cell.x + m[0], cell.y + m[1], cell.x + cell.width - m[2],
                          cell.y + cell.height - m[3]};
        SHCellRenderer* r = cells->worksheet->renderer;
        WGLHLAYOUT layout = WGLCreateLayout(cells->context, 0);
        WGLInitLayout(layout, box.y1, box.y2 - box.y1, 0, cells->context);
        r->PrepareBand(row, column, column, cells->worksheet->CurrentSheet());
        r->LayoutCell(column, row, box, layout);
        r->ForgetLaidStyles();
        std::string text;
        WGLRUNINFO run{};
        for (int32_t i = 0; WGLGetRunInfo(layout, i, &run) == kWglOk; ++i)
            text.append(run.text, size_t(run.length));
        WGLDestroyLayout(layout);
        return text;
    }
    // The cells of the cell pane from A1 to the cell.
    ViewsPicture CellsUpTo(uint32_t column, uint32_t row)
    {
        const RECT first = OnScreen(kSHPaneMain, 0, 0), last = OnScreen(kSHPaneMain, column, row);
        return Picture({first.left, first.top, last.right, last.bottom});
    }
};

TEST_F(RoadShow, NumbersThatFitTheDefaultColumnAreShownAndLongerOnesShortened)
{
    ASSERT_TRUE(Start());
    // The digits of the default font are 9 pixels wide; the 72-pixel column keeps room for a
    // closing parenthesis at its right.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"123456", "123456"},
        {"1234567", "1234567"},
        {"1000000", "1000000"},
        {"-123456", "-123456"},
        {"3.141592", "3.14159"},
        {"3.14159265358979", "3.14159"},
        {"+1234567*1000", "1E+009"},
        {"12/25/24", "12/25/24"},
        // The entry gives 1e10 the scientific format with two decimals, which is not shortened.
        {"1e10", "***********"},
    };
    for (const auto& c : cases) {
        Stroke(VK_HOME, false, true);
        Enter(c.typed);
        EXPECT_EQ(Shown(0, 0), c.shown) << c.typed;
    }
}

// The numbers as typed, shortened, and the asterisks of a number whose format no width fits.
TEST_F(RoadShow, NumbersShownShortenedAndAsterisksLookAsTheyShould)
{
    ASSERT_TRUE(Start());
    for (const char* typed : {"1234567", "3.14159265358979", "+1234567*1000", "12/25/24", "1e10"}) {
        Enter(typed);
        Stroke(VK_DOWN);
    }
    Stroke(VK_RIGHT);
    RedrawWindow(MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    Turn();
    const ViewsPicture shown = CellsUpTo(0, 4);
    ASSERT_GT(shown.width, 0);
    EXPECT_EQ(ViewsCompareReference(shown, "numbers_fit"), "");
}

// The extent of the dark pixels of a picture, {width, height}: the text it shows.
std::pair<int, int> Ink(const ViewsPicture& p)
{
    int left = p.width, right = -1, top = p.height, bottom = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if ((p.pixels[size_t(y) * size_t(p.width) + size_t(x)] & 0xFF) < 0x60) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? std::make_pair(0, 0) : std::make_pair(right - left + 1, bottom - top + 1);
}

// Sheet > Zoom In shows a label and the headings' letters and numbers twice as large, as the
// cells grow; 100% brings their size back.
TEST_F(RoadShow, ZoomScalesTheTextOfCellsAndHeadings)
{
    ASSERT_TRUE(Start());
    Enter("Sales");
    Stroke(VK_DOWN);
    Stroke(VK_RIGHT);
    auto inks = [&] {
        return std::vector<std::pair<int, int>>{Ink(Picture(OnScreen(kSHPaneMain, 0, 0))),
                                                Ink(Picture(OnScreen(kSHPaneColumnHeadings, 0, 0))),
                                                Ink(Picture(OnScreen(kSHPaneRowHeadings, 0, 0)))};
    };
    const auto actual = inks();
    for (const auto& ink : actual) ASSERT_GT(ink.first * ink.second, 0);
    W32QueueModalAction([](HWND) {
        W32InputKey('Z', true);
        W32InputKey('Z', false);
    });
    Stroke('S', true);
    ASSERT_EQ(Workbook()->zoom, 200);
    const auto zoomed = inks();
    const RECT corner = OnScreen(kSHPaneRowHeadings, 0, 0), column = OnScreen(kSHPaneColumnHeadings, 1, 0),
               cell = OnScreen(kSHPaneMain, 1, 1);
    EXPECT_EQ(ViewsCompareReference(Picture({corner.left, column.top, cell.right, cell.bottom}), "zoom_200"),
              "");
    const char* names[] = {"the label", "the column letter", "the row number"};
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(zoomed[i].first, 2 * actual[i].first, 3) << names[i];
        EXPECT_NEAR(zoomed[i].second, 2 * actual[i].second, 3) << names[i];
    }
    W32QueueModalAction([](HWND) {
        W32InputKey('1', true);
        W32InputKey('1', false);
    });
    Stroke('S', true);
    EXPECT_EQ(inks(), actual);
}

// The view's size tip while it shows, or null.
TKcWindow* ShownTip(SHWorksheetViewBase* view)
{
    for (TKcWindow* w = view->firstChild; w; w = w->nextSibling)
        if (w->classTag && std::string(w->classTag) == "SzTp" && w->Visible()) return w;
    return nullptr;
}

// Pressing the vertical thumb and dragging it down shows the row it has reached in a tip over
// the cells, which goes when the thumb is let go and the sheet has scrolled there.
TEST_F(RoadShow, DraggingTheThumbShowsThePositionTip)
{
    ASSERT_TRUE(Start());
    SHWorksheetViewBase* view = SheetView(Workbook());
    ASSERT_NE(view, nullptr);
    TKcScrollBar* bar = view->modelFields.vertical.bar;
    ASSERT_TRUE(bar && bar->nativeWindow);
    RECT r{};
    GetWindowRect(bar->nativeWindow, &r);
    const INT x = (r.left + r.right) / 2, y = r.top + GetSystemMetrics(SM_CYVSCROLL) + 4;
    bool shown = false, inked = false;
    W32QueueModalAction([&](HWND) { W32InputMouseMove(x, y + 150); });
    W32QueueModalAction([&](HWND) {
        Turn();
        TKcWindow* tip = ShownTip(view);
        shown = tip != nullptr;
        if (tip) {
            POINT origin{0, 0};
            ClientToScreen(tip->nativeWindow, &origin);
            RECT frame{};
            GetWindowRect(MainWindow(), &frame);
            const LONG left = origin.x - frame.left + tip->bounds.x1,
                       top = origin.y - frame.top + tip->bounds.y1;
            const ViewsPicture seen = Picture(
                {left, top, left + tip->bounds.x2 - tip->bounds.x1, top + tip->bounds.y2 - tip->bounds.y1});
            inked = Ink(seen).first > 0;
        }
        W32InputMouseButton(W32_BUTTON_LEFT, false, x, y + 150);
    });
    W32InputMouseButton(W32_BUTTON_LEFT, true, x, y);
    Turn();
    EXPECT_TRUE(shown) << "no tip while the thumb is dragged";
    EXPECT_TRUE(inked) << "the tip is not seen over the cells";
    EXPECT_EQ(ShownTip(view), nullptr) << "the tip stays after the thumb is let go";
    EXPECT_GT(view->primary->firstRow, 0u) << "the sheet did not scroll";
}

// The vertical bar of an empty sheet spans the sheet's rows: after two pages down its thumb
// stands near the top, with the shown rows as its page, and the rows below can be reached.
TEST_F(RoadShow, TheScrollBarOfAnEmptySheetSpansTheSheet)
{
    ASSERT_TRUE(Start());
    SHWorksheetViewBase* view = SheetView(Workbook());
    ASSERT_NE(view, nullptr);
    Stroke(VK_NEXT);
    Stroke(VK_NEXT);
    const uint32_t first = view->primary->firstRow;
    ASSERT_GT(first, 20u);
    TKcScrollBar* bar = view->modelFields.vertical.bar;
    ASSERT_TRUE(bar && bar->nativeWindow);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(bar->nativeWindow, SB_CTL, &info));
    EXPECT_EQ(info.nPos, INT(first));
    EXPECT_EQ(info.nMax, INT(view->worksheet->ownRange.lastRow));
    EXPECT_GE(info.nPage, 20u);
    EXPECT_LT(info.nPos + INT(info.nPage) - 1, info.nMax) << "the thumb is at the bottom";
}

}  // namespace
