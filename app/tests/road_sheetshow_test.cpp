// What the sheet shows as a person sees it in the real text of the test fonts: numbers that fit
// the default column are shown, a General number too long for it is shortened before asterisks
// are used, and text keeps its margin from the cell pointer's edge.
#include "road_fixture.h"

#include "platform/gfx/gfx.h"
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
    // The cells from A1 to the cell as the screen shows them.
    ViewsPicture CellsUpTo(uint32_t column, uint32_t row)
    {
        ViewsPicture picture;
        SHWorksheetViewBase* view = SheetView(Workbook());
        SHcPane* cells = view ? view->FindPane(kSHPaneMain) : nullptr;
        WGLBBOX first{}, last{};
        std::vector<uint32_t> all;
        int width = 0, height = 0;
        if (!cells || !SHPaneCellRect(cells, 0, 0, &first) || !SHPaneCellRect(cells, column, row, &last) ||
            !DisplayCapture(MainWindow(), &all, &width, &height))
            return picture;
        int32_t x = 0, y = 0;
        TKWindowHostOffset(cells, &x, &y);
        POINT origin{x, y};
        ClientToScreen(cells->host->nativeWindow, &origin);
        RECT frame{};
        GetWindowRect(MainWindow(), &frame);
        const int left = origin.x - frame.left + first.x, top = origin.y - frame.top + first.y;
        picture.width = last.x + last.width - first.x;
        picture.height = last.y + last.height - first.y;
        for (int py = top; py < top + picture.height; ++py)
            for (int px = left; px < left + picture.width; ++px)
                picture.pixels.push_back(
                    px < width && py < height ? all[size_t(py) * size_t(width) + size_t(px)] : 0);
        return picture;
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

}  // namespace
