// The fixture's workbook shown in a book window: the headless display, a frame of 600 x 400
// and the window its view data makes there, as the shell makes a document's view.
#pragma once

#include "book/tests/book_fixture.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwpaneframe.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwtabbar.h"
#include "platform/display/display.h"
#include "platform/win32/w32display.h"
#include "sheet/views/shsheetview.h"

class BookWindowTest : public BookTest {
public:
    void SetUp() override
    {
        BookTest::SetUp();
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
        BookTest::TearDown();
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
