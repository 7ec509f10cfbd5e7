// The workbook of the book fixture with three more pages (A to F, the first named Sales), on the
// headless display: a frame holding a window that stands for the book window (it lays out the
// pane rectangles of a split mode at a position or at the halves of its 600 x 400 and may
// refuse a split; a position is one of the pane area), whose child is the pane window of the page that pane 0 shows.
#pragma once

#include "book/tests/book_fixture.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwstartup.h"
#include "platform/display/display.h"

#include <string>

// Answers the split's two questions as a book window would.
class SplitWindow final : public TKcWindow {
public:
    SplitWindow(TKcWindow* parent, int32_t width, int32_t height)
        : TKcWindow(kTKStyleVisible | kTKStyleLightweight, parent, nullptr, nullptr, 0, 0, 0, width, height,
                    kTKAllocUnmanaged)
    {
    }
    uintptr_t AskParent40(uintptr_t mode, uintptr_t rects, uintptr_t, uintptr_t position, uintptr_t) override
    {
        auto* r = reinterpret_cast<int32_t(*)[4]>(rects);
        const auto* at = reinterpret_cast<const int32_t*>(position);
        // A position is one of the pane area, which starts below the tab band.
        const int32_t x = at ? at[0] + 2 : width / 2, y = at ? at[1] + 2 + kBKTabBand : height / 2;
        const int32_t full[4] = {0, 0, width, height};
        for (uint8_t p = 0; p < kBKPaneCount; ++p) std::copy(full, full + 4, r[p]);
        if (mode == kBKSplitRows || mode == kBKSplitFour) {
            r[0][3] = r[1][3] = y;
            r[2][1] = r[3][1] = y;
        }
        if (mode == kBKSplitColumns || mode == kBKSplitFour) {
            r[0][2] = r[2][2] = x;
            r[1][0] = r[3][0] = x;
        }
        for (uint8_t p = 0; p < kBKPaneCount; ++p) {
            r[p][0] += 2;
            r[p][1] += 2;
            r[p][2] -= 2;
            r[p][3] -= 2;
        }
        ++layouts;
        return 1;
    }
    uintptr_t AskParent41(uintptr_t mode, uintptr_t) override { return mode == refused ? 0 : 1; }

    int32_t width = 600, height = 400;
    uintptr_t refused = 0;  // a mode it does not take
    int layouts = 0;
};

class SplitTest : public BookTest {
public:
    void SetUp() override
    {
        BookTest::SetUp();
        ASSERT_TRUE(TKWindowsUp());
        ASSERT_EQ(DisplayStartKind(DisplayKind::Headless), DisplayKind::Headless);
        frame_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcFrame(kTKStyleVisible, 0, nullptr, nullptr, 0, 20, 20, 640, 480, "Book", nullptr,
                     kTKAllocUnmanaged, false);
        window_ = new (kTKAllocUnmanaged, kTKGeneralPool) SplitWindow(frame_, 600, 400);
        pane_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcWindow(kTKStyleVisible | kTKStyleLightweight, window_, nullptr, nullptr, 0, 0, 0, 600, 400,
                      kTKAllocUnmanaged);
        Command([&] { BKInsertPages(book_, 0, kBKAtEnd, nullptr, view_, 3, false); });
        Bind();
        view_->viewFlags &= ~kBKViewScrollBars;  // the pane area is the panes' own
        Command([&] { EXPECT_EQ(BKSetSplitMode(view_, kBKSplitNone, nullptr, kTKUndoMode, false), 0u); });
        EndUndoLog();
    }
    void TearDown() override
    {
        BKPaneForgetWindows(view_);
        TKWindowDestroy(frame_, 0);
        DisplayStop();
        BookTest::TearDown();
    }
    // Each open pane as pane:shown page[list], current pane marked with *.
    std::string PaneState()
    {
        std::string out = std::to_string(view_->splitMode);
        for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
            TKcObjList* list = view_->paneSlots[pane];
            if (!list) continue;
            out += " " + std::to_string(pane) + (pane == view_->currentPane ? "*" : "") + ":";
            out += view_->shown[pane] ? NameOf(view_->shown[pane]->Page()) : "-";
            out += "[";
            for (TKListLink* l = list->First(); l != &list->sentinel; l = l->next)
                out += NameOf(static_cast<BKcPageViewData*>(l->object)->Page());
            out += "]";
        }
        return out;
    }
    std::string Rect(uint8_t pane)
    {
        const int32_t* r = view_->paneRects[pane];
        return std::to_string(r[0]) + "," + std::to_string(r[1]) + "," + std::to_string(r[2]) + "," +
               std::to_string(r[3]);
    }
    // The current pane shows the page (as a click on its tab would).
    void Show(uint8_t pane, uint16_t page)
    {
        Command([&] {
            BKSelectPane(view_, pane == 2 && view_->splitMode == kBKSplitRows ? 1 : pane);
            BKSwitchPage(view_, Page(page), kBKMsgActivate, kTKUndoMode);
        });
        Bind();
    }
    // Every page view data of pane 0 has the pane's window, as the book window gives it.
    void Bind()
    {
        TKcObjList* list = view_->paneLists[0];
        for (TKListLink* l = list->First(); l != &list->sentinel; l = l->next)
            static_cast<BKcPageViewData*>(l->object)->paneWindow = pane_;
    }

    TKcFrame* frame_ = nullptr;
    SplitWindow* window_ = nullptr;
    TKcWindow* pane_ = nullptr;
};
