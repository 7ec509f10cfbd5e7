// The fixture's workbook shown in a book window: the headless display, a frame of 600 x 400
// and the window its view data makes there, as the shell makes a document's view (with the
// SHEET tool's member tables and the views showing the worksheets' moves by id).
#pragma once

#include "book/tests/book_fixture.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwpaneframe.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwtabbar.h"
#include "platform/display/display.h"
#include "platform/win32/w32display.h"
#include "platform/win32/w32window.h"
#include "sheet/model/shviewcommands.h"
#include "sheet/range/shrangestartup.h"
#include "sheet/views/shmoves.h"
#include "sheet/views/shsheetview.h"
#include "testsupport/kernel/appl_fixture.h"
#include "testsupport/png/views_png.h"

class BookWindowTest : public BookTest {
public:
    void SetUp() override
    {
        BookTest::SetUp();
        SHRangeRegisterMembers();
        SHSetViewMoveHook(SHViewShowMove);
        ASSERT_EQ(DisplayStartKind(DisplayKind::Headless), DisplayKind::Headless);
        frame_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcFrame(kTKStyleVisible, 0, nullptr, nullptr, 0, 20, 20, 600, 400, "Book", nullptr,
                     kTKAllocUnmanaged, false);
        int32_t w = 0, h = 0;
        frame_->GetSize(&w, &h);
        Command([&] { TKCreateView(0, view_, frame_, 0, 0, w, h); });
        window_ = BKViewWindowOf(view_);
        ASSERT_NE(window_, nullptr);
        EndUndoLog();
    }
    void TearDown() override
    {
        EndUndoLog();
        TKWindowDestroy(frame_, 0);  // and the book window with its panes
        DisplayStop();
        SHSetViewMoveHook(nullptr);
        SHRangeUnregisterMembers();
        BookTest::TearDown();
    }
    // The view splits as the split operation splits it: the mode, its pane flags and
    // rectangles, the page of pane 0 in the new panes, and the panes rebuilt.
    void Split(uint16_t mode)
    {
        Command([&] {
            TKUndoSaveShort(&view_->splitMode, kTKUndoMode);
            view_->splitMode = mode;
            BKViewPaneFlags(view_);
            BKViewSplitRects(window_, mode, view_->paneRects, nullptr, nullptr);
            for (uint8_t pane = 1; pane < kBKPaneCount; ++pane)
                if (view_->paneFlags[pane])
                    BKPaneShowPage(view_, BookGetCurrentSheet(view_), pane, kTKUndoMode);
            TKSendToParts(0, view_, kBKMsgPageHideUndone, 0);
        });
    }
    // The frame's picture after what is pending has painted.
    ViewsPicture Capture()
    {
        ViewsPicture p;
        WGLRECT all{0, 0, window_->width, window_->height};
        window_->InvalidateRect(&all, kTKInvalidateErase);
        W32PaintPending();
        DisplayCapture(frame_->nativeWindow, &p.pixels, &p.width, &p.height);
        return p;
    }
    // The pixel at (x, y) of the book window in a picture of the frame.
    uint32_t Pixel(const ViewsPicture& picture, int32_t x, int32_t y) const
    {
        POINT at{window_->bounds.x1 + x, window_->bounds.y1 + y};
        ClientToScreen(window_->host->nativeWindow, &at);
        RECT frame{};
        GetWindowRect(frame_->nativeWindow, &frame);
        return picture.pixels.at(size_t(at.y - frame.top) * size_t(picture.width) +
                                 size_t(at.x - frame.left));
    }
    std::vector<int32_t> Rect(uint8_t pane) const
    {
        const int32_t* r = view_->paneRects[pane];
        return {r[0], r[1], r[2], r[3]};
    }
    TKcTabMgr* Bar(uint8_t pane = 0) { return BKViewTabBar(window_, pane); }
    // The window that shows the page in the current pane's list, or null.
    TKcWindow* WindowOf(uint16_t page)
    {
        BKcPageViewData* entry = BKPaneFindPageView(view_, Page(page), kBKCurrentPane);
        return entry ? entry->paneWindow : nullptr;
    }
    // The sheet the worksheet view in the window shows, or -1.
    static int32_t SheetOf(TKcWindow* window)
    {
        SHWorksheetViewBase* view = window ? SHWorksheetViewOf(window) : nullptr;
        return view && view->ViewData() ? int32_t(view->ViewData()->Sheet()) : -1;
    }
    static bool Parked(TKcWindow* w) { return w && w->x == kBKParkedAt && w->y == kBKParkedAt; }

    TKcFrame* frame_ = nullptr;
    BKViewWindow* window_ = nullptr;
};

// An application whose frame manager keeps the active view, so that pages can be selected
// together; FreeFrameMgrApp lets its current item go first.
inline TestAppl* NewFrameMgrApp()
{
    auto* app = new (kTKAllocUnmanaged, kTKGeneralPool) TestAppl;
    app->frameMgr = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameMgr(app, 0);
    app->modalList = new TKcRingHolder;
    return app;
}
inline void FreeFrameMgrApp(TestAppl* app)
{
    TKClearCurrentItem(app->frameMgr, 0, 0);
    delete app;
}
