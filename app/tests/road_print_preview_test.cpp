// File > Print Preview as a person reaches it: a sheet of two pages down on the PDF file
// printer's letter paper shows its first page over the workbook's window, Page Down turns to the
// second and, on the last page, changes nothing; Escape gives the worksheet back.
#include "road_fixture.h"

#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwitems.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwpaneframe.h"
#include "platform/win32/w32metrics.h"
#include "print/prguidedrag.h"
#include "print/prmgmt.h"
#include "print/prpagewindow.h"
#include "print/prpreview.h"
#include "print/prpreviewcommand.h"
#include "print/prpreviewrequest.h"
#include "print/prpreviewview.h"
#include "print/prsetobj.h"

#include <algorithm>
#include <string>

namespace {

class RoadPrintPreview : public RoadTest {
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
    // South in A61: the sheet's used cells from A1 take two pages down, the first without text
    // (whose glyphs a process draws alike only the first time it draws them at a scale).
    void TypeTwoPages()
    {
        Click(MainWindow(), 300, 300);
        Stroke(VK_HOME, false, true);
        for (int row = 0; row < 60; ++row) Stroke(VK_DOWN);
        Enter("South");
    }
    // A point of the page window on the screen.
    static POINT OnScreen(PRcPageWindow* window, int32_t x, int32_t y)
    {
        POINT at{window->bounds.x1 + x, window->bounds.y1 + y};
        ClientToScreen(window->host->nativeWindow, &at);
        return at;
    }
    PRcPreviewPageView* PageView()
    {
        PRcViewDSet* view = PRPreviewViewData(PRPreviewOpenModel());
        return view ? view->pageView : nullptr;
    }
    // What the main frame's surface shows of the preview's page view.
    ViewsPicture Shown()
    {
        PRcPreviewPageView* view = PageView();
        if (!view) return {};
        int32_t x = 0, y = 0;
        TKWindowHostOffset(view, &x, &y);
        POINT origin{x, y};
        ClientToScreen(view->host->nativeWindow, &origin);
        RECT frame{};
        GetWindowRect(MainWindow(), &frame);
        const LONG left = origin.x - frame.left, top = origin.y - frame.top;
        return Picture({left, top, left + view->width, top + view->height});
    }
    // The scroll bar along the page view's right edge (side 1) or bottom (side 2), while shown.
    TKcScrollBar* Bar(uint32_t side)
    {
        PRcPreviewPageView* view = PageView();
        TKcScrollBar* bar = view ? TKPaneFrameScrollBar(view->scrollFrame, side) : nullptr;
        return bar && bar->Visible() ? bar : nullptr;
    }
    // What the main frame's surface shows of a scroll bar.
    ViewsPicture Shown(TKcScrollBar* bar)
    {
        RECT frame{}, own{};
        GetWindowRect(MainWindow(), &frame);
        GetWindowRect(bar->nativeWindow, &own);
        return Picture(
            {own.left - frame.left, own.top - frame.top, own.right - frame.left, own.bottom - frame.top});
    }
    static bool Plain(const ViewsPicture& picture)
    {
        return std::all_of(picture.pixels.begin(), picture.pixels.end(),
                           [&](uint32_t p) { return p == picture.pixels.front(); });
    }
};

TEST_F(RoadPrintPreview, PageDownTurnsThePreviewsPagesUpToTheLast)
{
    ASSERT_TRUE(Start());
    TypeTwoPages();
    PickFromMenu('F', 'V');
    PRcMViewDSet* model = PRPreviewOpenModel();
    ASSERT_NE(model, nullptr) << "File > Print Preview opens the preview";
    ASSERT_NE(PageView(), nullptr);
    EXPECT_EQ(model->pages.pageCount, 2);
    EXPECT_EQ(model->status, "Page 1 of 2");
    const ViewsPicture first = Shown();
    ASSERT_GT(first.width, 0);
    EXPECT_EQ(ViewsCompareReference(first, "print_preview_first"), "");
    PickFromMenu('F', 'V');
    EXPECT_EQ(PRPreviewOpenModel(), model) << "Print Preview again keeps the open preview";
    EXPECT_EQ(W32TakeMessageBoxCalls().size(), 0u) << "and reports nothing";

    Stroke(VK_NEXT);
    EXPECT_EQ(model->status, "Page 2 of 2");
    const ViewsPicture second = Shown();
    EXPECT_NE(second.pixels, first.pixels) << "the second page shows";
    Stroke(VK_NEXT);
    EXPECT_EQ(model->status, "Page 2 of 2") << "Page Down on the last page";
    EXPECT_EQ(Shown().pixels, second.pixels);
    Stroke(VK_PRIOR);
    EXPECT_EQ(model->status, "Page 1 of 2");
    EXPECT_EQ(Shown().pixels, first.pixels);

    ASSERT_NE(PRGetManager(), nullptr);
    EXPECT_EQ(PRGetManager()->preview, &model->commandLink) << "the print commands reach the open preview";
    Stroke(VK_ESCAPE);
    EXPECT_EQ(PRPreviewOpenModel(), nullptr) << "Escape ends the preview";
    EXPECT_EQ(PRGetManager()->preview, nullptr);
    Stroke(VK_HOME, false, true);
    Enter("7");
    EXPECT_EQ(CellNumber(Workbook(), 0, 0), 7) << "the worksheet takes the keys again";
}

}  // namespace

namespace {

// Requests to the previewer made before its task runs are gathered into one run; the task goes
// with its run.
TEST_F(RoadPrintPreview, DeferredRequestsRunOnceTogether)
{
    ASSERT_TRUE(Start());
    TypeTwoPages();
    PickFromMenu('F', 'V');
    PRcMViewDSet* model = PRPreviewOpenModel();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->task, nullptr);
    EXPECT_EQ(PRPreviewerTaskRun(model, kPRRequestDefer | kPRRequestRefresh), 0);
    EXPECT_EQ(PRPreviewerTaskRun(model, kPRRequestDefer | kPRRequestRepaint), 0);
    ASSERT_NE(model->task, nullptr);
    EXPECT_EQ(model->task->pending, kPRRequestRefresh | kPRRequestRepaint);
    model->preview.NextPage();
    EXPECT_EQ(model->status, "Page 2 of 2") << "a turn is made at once";
    Turn();
    EXPECT_EQ(model->task, nullptr) << "the task ran and went";
    EXPECT_EQ(model->status, "Page 1 of 2") << "a refresh without keeping the page shows the first";
    Stroke(VK_ESCAPE);
}

// A previewed page shows the cells, not the user's selection: the first page looks the same
// whichever of its cells the cell pointer is on.
TEST_F(RoadPrintPreview, APreviewedPageShowsNoCellPointer)
{
    ASSERT_TRUE(Start());
    TypeTwoPages();
    Stroke(VK_HOME, false, true);
    Stroke(VK_DOWN);
    Stroke(VK_RIGHT);
    PickFromMenu('F', 'V');
    ASSERT_NE(PRPreviewOpenModel(), nullptr);
    const ViewsPicture atB2 = Shown();
    ASSERT_GT(atB2.width, 0);
    Stroke(VK_ESCAPE);
    Stroke(VK_DOWN);
    Stroke(VK_DOWN);
    Stroke(VK_RIGHT);
    PickFromMenu('F', 'V');
    ASSERT_NE(PRPreviewOpenModel(), nullptr);
    EXPECT_TRUE(Shown().pixels == atB2.pixels) << "the page drew the cell pointer";
    Stroke(VK_ESCAPE);
}

// The zoom keys step out to 1 by 2, 2 by 2 and 3 by 3 pages and no further, back in to the
// fitted page and on to 150 %, where the page is larger than the fitted one and the arrows and
// Page Down scroll over it instead of turning pages.
TEST_F(RoadPrintPreview, ZoomStepsAndScrollingOverAZoomedPage)
{
    ASSERT_TRUE(Start());
    TypeTwoPages();
    PickFromMenu('F', 'V');
    PRcPreviewPageView* view = PageView();
    ASSERT_NE(view, nullptr);
    PRcViewDSet* data = view->viewData;
    const WGLRECT fitted = data->pageRect;
    const int32_t pairs[][2] = {{1, 2}, {2, 2}, {3, 3}, {3, 3}};
    for (const auto& pair : pairs) {
        Type("-");
        EXPECT_EQ(data->zoom.across, pair[0]);
        EXPECT_EQ(data->zoom.down, pair[1]);
    }
    for (int step = 0; step < 3; ++step) Type("+");
    EXPECT_EQ(data->zoom.across, 1);
    EXPECT_EQ(data->zoom.zoom, 0);
    EXPECT_EQ(data->pageRect.x2 - data->pageRect.x1, fitted.x2 - fitted.x1) << "the fitted page again";

    Type("+");
    ASSERT_EQ(data->zoom.zoom, 150);
    EXPECT_GT(data->pageRect.y2 - data->pageRect.y1, fitted.y2 - fitted.y1);
    EXPECT_EQ(data->scroll.y, 0);
    Stroke(VK_DOWN);
    EXPECT_EQ(data->scroll.y, 70) << "a line down";
    Stroke(VK_NEXT);
    EXPECT_EQ(data->scroll.y, 70 + view->height / 2) << "half the view down";
    EXPECT_EQ(PRPreviewOpenModel()->status, "Page 1 of 2") << "zoomed, Page Down does not turn";
    Stroke(VK_HOME);
    EXPECT_EQ(data->scroll.x, 0);
    EXPECT_EQ(data->scroll.y, 0);
    Stroke(VK_ESCAPE);
}

// The top margin's guide pressed on the shown page and dragged down: the release stores the
// margin in whole tenths of an inch, larger than before, and the page is divided again.
TEST_F(RoadPrintPreview, ADraggedMarginGuideSetsTheMargin)
{
    ASSERT_TRUE(Start());
    TypeTwoPages();
    PickFromMenu('F', 'V');
    PRcMViewDSet* model = PRPreviewOpenModel();
    ASSERT_NE(model, nullptr);
    PRcPageWindow* window = PRPreviewViewData(model)->pageWindow;
    ASSERT_NE(window, nullptr);
    bool grabbable = false;
    const PRGuideLines lines = PRPageWindowGuides(window, &grabbable);
    ASSERT_TRUE(grabbable) << "one page at the fitted zoom shows its guides";
    PRcSetObj* settings = PRSettingsOf(model->document);
    ASSERT_EQ(settings->measures[kPRTopMargin], 720);
    const int32_t x = (lines.left + lines.right) / 2;
    const POINT press = OnScreen(window, x, lines.top);
    const POINT moved = OnScreen(window, x, lines.top + (lines.bottom - lines.top) / 40);
    W32InputMouseButton(W32_BUTTON_LEFT, true, press.x, press.y);
    Turn();
    W32InputMouseMove(moved.x, moved.y);
    Turn();
    W32InputMouseButton(W32_BUTTON_LEFT, false, moved.x, moved.y);
    Turn();
    const int32_t top = settings->measures[kPRTopMargin];
    EXPECT_GT(top, 720);
    EXPECT_EQ(top % 144, 0) << top << " twips: a whole tenth of an inch";
    EXPECT_EQ(model->status, "Page 1 of 2");
    Stroke(VK_ESCAPE);
}

// File > Close with the preview open closes the document, and its preview with it; a new
// workbook previews again.
TEST_F(RoadPrintPreview, ClosingTheDocumentEndsItsPreview)
{
    ASSERT_TRUE(Start());
    TypeTwoPages();
    PickFromMenu('F', 'V');
    ASSERT_NE(PRPreviewOpenModel(), nullptr);
    W32QueueMessageBoxAnswer(IDNO);
    PickFromMenu('F', 'C');
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(PRPreviewOpenModel(), nullptr) << "the preview went with its document";
    Stroke('N', false, true);
    ASSERT_EQ(Documents().size(), 1u);
    PickFromMenu('F', 'V');
    ASSERT_NE(PRPreviewOpenModel(), nullptr);
    EXPECT_EQ(PRPreviewOpenModel()->status, "Page 1 of 1");
}

// The page control's property: a typed page number is clamped to the page range, its text is
// the status, and its list holds the page numbers with the shown page marked.
TEST_F(RoadPrintPreview, ThePageControlClampsATypedPage)
{
    ASSERT_TRUE(Start());
    TypeTwoPages();
    PickFromMenu('F', 'V');
    PRcMViewDSet* model = PRPreviewOpenModel();
    ASSERT_NE(model, nullptr);
    const auto type = [&](const char* text) {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSetString(&v, text, 0);
        model->preview.Property(kPRPropPreviewPage, &v, kPRPropertySet);
        TKValueClear(&v);
        TKValueInitRecord(&v);
        model->preview.Property(kPRPropPreviewPage, &v, kPRPropertyGetText);
        std::string status = TKValueText(&v);
        TKValueClear(&v);
        return status;
    };
    EXPECT_EQ(type("9"), "Page 2 of 2");
    EXPECT_EQ(type("0"), "Page 1 of 2");
    EXPECT_EQ(type("2"), "Page 2 of 2");
    TKValue list;
    TKValueInitRecord(&list);
    model->preview.Property(kPRPropPreviewPage, &list, kPRPropertyGetList);
    auto* pages = reinterpret_cast<TKCollection*>(list.payload);
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->Count(), 2u);
    EXPECT_STREQ(TKCollectionGetName(pages, 0), "1");
    EXPECT_FALSE(TKCollectionIsMarked(pages, 0));
    EXPECT_TRUE(TKCollectionIsMarked(pages, 1)) << "the shown page";
    Stroke(VK_ESCAPE);
}

// A long sheet previewed: End turns to its last page, far past the pages kept composed about the
// first, and the page shows its cell where the blank page before it shows none.
TEST_F(RoadPrintPreview, TheLastPageOfALongSheetShowsItsCells)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("First");
    Stroke(VK_HOME, false, true);
    for (int row = 0; row < 1799; ++row) Stroke(VK_DOWN);
    Enter("Last");
    PickFromMenu('F', 'V');
    PRcMViewDSet* model = PRPreviewOpenModel();
    ASSERT_NE(model, nullptr);
    ASSERT_GT(model->pages.pageCount, 31);
    Stroke(VK_END);
    EXPECT_EQ(model->status, "Page " + std::to_string(model->pages.pageCount) + " of " +
                                 std::to_string(model->pages.pageCount));
    const ViewsPicture last = Shown();
    ASSERT_GT(last.width, 0);
    Stroke(VK_PRIOR);
    const ViewsPicture blank = Shown();
    EXPECT_NE(last.pixels, blank.pixels) << "the last page shows its cell";
    Stroke(VK_ESCAPE);
}

// Zoomed in, the page has a scroll bar across and one down beside it; a click on the vertical
// bar below its thumb scrolls the page down by half the view, a second one further, and the
// page shows what lay below. Zoomed out to the fitted page again the horizontal bar goes and the
// vertical one turns the pages.
TEST_F(RoadPrintPreview, TheScrollBarsOfAZoomedPageScrollIt)
{
    ASSERT_TRUE(Start());
    TypeTwoPages();
    PickFromMenu('F', 'V');
    PRcPreviewPageView* view = PageView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(Bar(1), nullptr) << "two pages: the vertical bar turns them";
    EXPECT_EQ(Bar(2), nullptr) << "the fitted page needs no horizontal bar";
    EXPECT_EQ(TKScrollBarGetPos(Bar(1)), 1u);
    Stroke(VK_NEXT);
    EXPECT_EQ(TKScrollBarGetPos(Bar(1)), 2u) << "the bar follows the page turned";
    Stroke(VK_PRIOR);

    Type("+");
    ASSERT_EQ(view->viewData->zoom.zoom, 150);
    TKcScrollBar* down = Bar(1);
    TKcScrollBar* across = Bar(2);
    ASSERT_NE(down, nullptr);
    ASSERT_NE(across, nullptr) << "zoomed, the page scrolls across too";
    EXPECT_FALSE(Plain(Shown(across))) << "the horizontal bar is drawn";
    EXPECT_FALSE(Plain(Shown(down))) << "the vertical bar is drawn";
    uint32_t low = 0, high = 0;
    TKScrollBarGetRange(down, &low, &high);
    EXPECT_EQ(low, 0u);
    EXPECT_GT(high, 0u) << "the page at 150 % is taller than the view";
    const ViewsPicture top = Shown();
    ASSERT_GT(top.width, 0);
    RECT frame{}, right{}, bottom{};
    GetWindowRect(MainWindow(), &frame);
    GetWindowRect(down->nativeWindow, &right);
    GetWindowRect(across->nativeWindow, &bottom);
    EXPECT_TRUE(Plain(Picture({right.left - frame.left, bottom.top - frame.top, right.right - frame.left,
                               bottom.bottom - frame.top})))
        << "the corner between the bars shows neither";

    RECT shaft{};
    GetClientRect(down->nativeWindow, &shaft);
    const int below = shaft.bottom - GetSystemMetrics(SM_CYVSCROLL) - 2;
    Click(down->nativeWindow, shaft.right / 2, below);
    const int32_t once = view->viewData->scroll.y;
    EXPECT_EQ(once, std::min(view->height / 2, int32_t(high)))
        << "a click below the thumb: half the view down";
    EXPECT_EQ(TKScrollBarGetPos(down), uint32_t(once));
    const ViewsPicture scrolled = Shown();
    EXPECT_NE(scrolled.pixels, top.pixels) << "the page shows what lay below";
    Click(down->nativeWindow, shaft.right / 2, below);
    EXPECT_GT(view->viewData->scroll.y, once);
    EXPECT_EQ(PRPreviewOpenModel()->status, "Page 1 of 2") << "zoomed, the bar does not turn pages";

    Type("+");
    ASSERT_EQ(view->viewData->zoom.zoom, 300);
    TKScrollBarGetRange(down, &low, &high);
    EXPECT_LE(uint32_t(view->viewData->scroll.y), high) << "the scroll stays within the page";
    EXPECT_EQ(TKScrollBarGetPos(down), uint32_t(view->viewData->scroll.y));
    for (int step = 0; step < 2; ++step) Type("-");
    ASSERT_EQ(view->viewData->zoom.zoom, 0) << "back to the fitted page";
    EXPECT_EQ(view->viewData->scroll.y, 0);
    EXPECT_EQ(Bar(2), nullptr) << "the horizontal bar goes";
    ASSERT_NE(Bar(1), nullptr);
    EXPECT_EQ(TKScrollBarGetPos(Bar(1)), 1u);
    Stroke(VK_ESCAPE);
}

// While the preview is active the application is in its preview mode, and File shows Close
// Print Preview, which ends the preview; then the mode is over and the item hidden again.
TEST_F(RoadPrintPreview, ClosePrintPreviewShowsWhileThePreviewIsActive)
{
    ASSERT_TRUE(Start());
    TypeTwoPages();
    TKWindowApp* windows = TKGetWindowApp();
    ASSERT_NE(windows, nullptr);
    const auto hidden = [&] {
        TKcItem* item = TKFrameFindMenuItem(windows->mainFrame, kPRItemClosePreview);
        return !item || (item->itemFlags & kTKItemNotShown);
    };
    EXPECT_TRUE(hidden());
    EXPECT_EQ(TKAppActiveStates() & kPRPreviewMode, 0u);
    PickFromMenu('F', 'V');
    ASSERT_NE(PRPreviewOpenModel(), nullptr);
    EXPECT_NE(TKAppActiveStates() & kPRPreviewMode, 0u) << "the preview's mode is on";
    EXPECT_FALSE(hidden());
    PickFromMenu('F', 'E');
    Turn();
    EXPECT_TRUE(MenuShows(0, "Print Pre&view"));
    EXPECT_TRUE(MenuShows(0, "Clos&e Print Preview")) << "as File showed while the preview was active";
    EXPECT_EQ(PRPreviewOpenModel(), nullptr) << "Close Print Preview ends the preview";
    EXPECT_EQ(TKAppActiveStates() & kPRPreviewMode, 0u) << "and its mode";
    EXPECT_TRUE(hidden());
    Stroke(VK_HOME, false, true);
    Enter("7");
    EXPECT_EQ(CellNumber(Workbook(), 0, 0), 7) << "the worksheet takes the keys again";
}

// The preview's fit choice: a worksheet's pages offer the five choices of FitToPage; "Fit all to
// page" takes the two pages onto one, and a text that is no choice gives the actual size back.
TEST_F(RoadPrintPreview, TheFitChoiceScalesThePages)
{
    ASSERT_TRUE(Start());
    TypeTwoPages();
    PickFromMenu('F', 'V');
    PRcMViewDSet* model = PRPreviewOpenModel();
    ASSERT_NE(model, nullptr);
    const auto ask = [&](uint32_t kind, const char* text) {
        TKValue v;
        TKValueInitRecord(&v);
        if (text) TKValueSetString(&v, text, 0);
        model->preview.Property(kPRPropPreviewFit, &v, kind);
        std::string answer = kind == kPRPropertyGetText ? TKValueText(&v) : "";
        TKValueClear(&v);
        return answer;
    };
    TKValue list;
    TKValueInitRecord(&list);
    model->preview.Property(kPRPropPreviewFit, &list, kPRPropertyGetList);
    auto* choices = reinterpret_cast<TKCollection*>(list.payload);
    ASSERT_NE(choices, nullptr);
    ASSERT_EQ(choices->Count(), 5u);
    EXPECT_STREQ(TKCollectionGetName(choices, 1), "Fit all to page");
    EXPECT_EQ(TKCollectionGetValue(choices, 4), 260);
    EXPECT_EQ(ask(kPRPropertyGetText, nullptr), "Actual size");

    ask(kPRPropertySet, "Fit all to page");
    Turn();
    EXPECT_EQ(PRSettingsOf(model->document)->fitToPage, 257);
    EXPECT_EQ(model->pages.pageCount, 1) << "both pages on one";
    EXPECT_EQ(model->status, "Page 1 of 1");
    EXPECT_EQ(ask(kPRPropertyGetText, nullptr), "Fit all to page");
    ask(kPRPropertySet, "fit all to page");
    Turn();
    EXPECT_EQ(PRSettingsOf(model->document)->fitToPage, 256) << "no choice: the actual size";
    EXPECT_EQ(model->pages.pageCount, 2);
    Stroke(VK_ESCAPE);
}

// The preview stands over the whole of the document's window: where the book's tab bar was, the
// preview shows; Escape gives the tab bar back as it was.
TEST_F(RoadPrintPreview, ThePreviewCoversTheBooksTabBar)
{
    ASSERT_TRUE(Start());
    TypeTwoPages();
    const POINT tab = TabOnScreen(Workbook(), 0);
    ASSERT_GE(tab.x, 0) << "the book shows its tab bar";
    RECT frame{};
    GetWindowRect(MainWindow(), &frame);
    const RECT around{tab.x - frame.left - 4, tab.y - frame.top - 2, tab.x - frame.left + 4,
                      tab.y - frame.top + 2};
    const ViewsPicture before = Picture(around);
    PickFromMenu('F', 'V');
    PRcPreviewPageView* view = PageView();
    ASSERT_NE(view, nullptr);
    int32_t x = 0, y = 0;
    TKWindowHostOffset(view->scrollFrame, &x, &y);
    POINT origin{x, y};
    ClientToScreen(view->scrollFrame->host->nativeWindow, &origin);
    EXPECT_TRUE(tab.x >= origin.x && tab.x < origin.x + view->scrollFrame->width && tab.y >= origin.y &&
                tab.y < origin.y + view->scrollFrame->height)
        << "the preview stands where the tab bar was";
    EXPECT_NE(Picture(around).pixels, before.pixels) << "the tab bar does not show";
    Stroke(VK_ESCAPE);
    EXPECT_EQ(Picture(around).pixels, before.pixels) << "the tab bar shows again";
}

// File's guides item hides the preview's guides, then shows them, its text saying what it does
// next; its zoom items step the preview in to 150 % and 300 % (Zoom In checked there) and out
// again to the fitted page and 1 by 2 pages.
TEST_F(RoadPrintPreview, FileZoomsAndTogglesTheGuides)
{
    ASSERT_TRUE(Start());
    TypeTwoPages();
    PickFromMenu('F', 'V');
    PRcPreviewPageView* view = PageView();
    ASSERT_NE(view, nullptr);
    TKWindowApp* windows = TKGetWindowApp();
    ASSERT_NE(windows, nullptr);
    const auto checked = [&](uint32_t id) {
        TKcItem* item = TKFrameFindMenuItem(windows->mainFrame, id);
        return item && (item->itemFlags & kTKItemChecked);
    };
    PRcPageWindow* window = view->viewData->pageWindow;
    bool grabbable = false;
    PRPageWindowGuides(window, &grabbable);
    ASSERT_TRUE(grabbable);
    PickFromMenu('F', 'G');
    EXPECT_EQ(PRGetManager()->hideGuides, 1u);
    PRPageWindowGuides(view->viewData->pageWindow, &grabbable);
    EXPECT_FALSE(grabbable) << "the guides are hidden";
    PickFromMenu('F', 'G');
    Turn();
    EXPECT_TRUE(MenuShows(0, "Show &Guides")) << "as File showed while the guides were hidden";
    EXPECT_EQ(PRGetManager()->hideGuides, 0u);
    PRPageWindowGuides(view->viewData->pageWindow, &grabbable);
    EXPECT_TRUE(grabbable) << "the guides show again";

    struct Step {
        char key;
        int32_t zoom, across, down;
        bool zoomInChecked;
    };
    const Step steps[] = {{'Z', 150, 1, 1, false}, {'Z', 300, 1, 1, true}, {'U', 150, 1, 1, false},
                          {'U', 0, 1, 1, false},   {'U', 0, 1, 2, false},  {'Z', 0, 1, 1, false}};
    for (const Step& step : steps) {
        PickFromMenu('F', step.key);
        EXPECT_EQ(view->viewData->zoom.zoom, step.zoom) << step.key;
        EXPECT_EQ(view->viewData->zoom.across, step.across);
        EXPECT_EQ(view->viewData->zoom.down, step.down);
        EXPECT_EQ(checked(kPRItemPreviewZoomIn), step.zoomInChecked);
    }
    Stroke(VK_ESCAPE);
    EXPECT_EQ(PRPreviewOpenModel(), nullptr);
}

}  // namespace
