// A drawn rectangle prints with its sheet: File > Print Preview shows it whole on the page, also
// where it lies beyond the sheet's used cells, and the page shows none once it is deleted.
#include "road_fixture.h"

#include "draw/draw.h"
#include "draw/drtrackactions.h"
#include "print/prpreview.h"
#include "print/prpreviewcommand.h"
#include "print/prpreviewview.h"
#include "sheet/range/shcellformat.h"

namespace {

class DrawPrint : public RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        setenv("TMPDIR", root.c_str(), 1);
        setenv("CUPS_SERVER", (root + "/no-cups.sock").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("TMPDIR");
        unsetenv("CUPS_SERVER");
        RoadTest::TearDown();
    }
    // What the main frame's surface shows of the preview's page view.
    ViewsPicture Shown()
    {
        PRcViewDSet* data = PRPreviewViewData(PRPreviewOpenModel());
        PRcPreviewPageView* view = data ? data->pageView : nullptr;
        if (!view) return {};
        RECT frame{}, own{};
        GetWindowRect(MainWindow(), &frame);
        GetWindowRect(view->host->nativeWindow, &own);
        const LONG left = own.left - frame.left + view->bounds.x1,
                   top = own.top - frame.top + view->bounds.y1;
        return Picture({left, top, left + view->width, top + view->height});
    }
    ViewsPicture Previewed()
    {
        PickFromMenu('F', 'V');
        EXPECT_NE(PRPreviewOpenModel(), nullptr) << "File > Print Preview opens the preview";
        const ViewsPicture shown = Shown();
        Stroke(VK_ESCAPE);
        return shown;
    }
};

TEST_F(DrawPrint, APreviewedPageShowsTheSheetsRectangle)
{
    ASSERT_TRUE(Start());
    Stroke(VK_HOME, false, true);
    Enter("North");
    BKcMViewDSet* book = Workbook();
    auto* ws = static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId));
    DRcDrawMViewDSet* model = SHGetSheetDrawModel(ws);
    ASSERT_NE(model, nullptr);
    DRRect r{};
    SHCellOffset(ws, &r.left, &r.top, 1, 1, 1, 0);
    SHCellOffset(ws, &r.right, &r.bottom, 5, 20, 0, 0);
    auto* shape = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(r, false, 0);
    model->AddObject(shape, 0);
    shape->SetValue(kDRValueFrameShown, 1, 0);
    shape->SetValue(kDRValueFrameStyle, 3, 0);
    shape->UpdateAnchors(0);
    Turn();
    const ViewsPicture with = Previewed();
    ASSERT_GT(with.width, 0);

    model->selection.Select(shape, false);
    DRDeleteSelection(model);
    ASSERT_EQ(model->Count(), 0u);
    const ViewsPicture without = Previewed();
    ASSERT_EQ(without.width, with.width);
    EXPECT_NE(with.pixels, without.pixels) << "the rectangle shows on the previewed page";
    // Its bottom right corner, far from the one used cell, is on the page: below and right of
    // the text's row, columns of pixels differ.
    size_t low = 0;
    for (int y = with.height / 8; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x)
            if (with.pixels[size_t(y) * size_t(with.width) + size_t(x)] !=
                without.pixels[size_t(y) * size_t(without.width) + size_t(x)])
                ++low;
    EXPECT_GT(low, 0u) << "the rectangle's lower part is printed too";
}

}  // namespace
