// The text page of a listing: as many lines on each page as the height allows (one at least),
// its page views carrying their lines, and the stop flag ending the job at once.
#include "draw/drtextpage.h"
#include "platform/gfx/gfx.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"

#include <gtest/gtest.h>

namespace {

// Pages through a listing of seven lines by calling PrintPage as a print job would, and checks the
// lines on each view, the result flags and the job state. The request carries the state from one
// call to the next: a job begins with the first flag, goes on with the later flag, and must leave
// jobState null when it finishes or is stopped.
class TextPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        previous_ = TKSetErrorReportHook(TKQuietReportHook);
        page_ = new (kTKAllocUnmanaged, kTKGeneralPool) DRcTextPage(0);
        for (int i = 0; i < 7; ++i) DRTextPageAddLine(page_, ("line " + std::to_string(i)).c_str(), 6);
        request_.layoutContext = request_.deviceContext = 0;
    }
    void TearDown() override
    {
        delete page_;
        TKSetErrorReportHook(previous_);
    }

    DRcTextPage* page_ = nullptr;
    PRPageRequest request_;
    TKErrorReportHook previous_ = nullptr;
};

TEST_F(TextPage, PagesTakeTheLinesThatFit)
{
    const int32_t step = DRTextPageLineStep(0);
    ASSERT_GT(step, 0);
    // Room for three and a half lines: the half is not used, so seven lines split into 3, 3 and 1.
    request_.available = {1000, 3 * step + step / 2};
    std::vector<size_t> counts;
    // The bound of 10 ends the loop even if the finished flag never comes.
    for (int call = 0; call < 10; ++call) {
        request_.flags = call == 0 ? kPRRequestFirst : kPRRequestLater;
        TKcViewData* view = nullptr;
        uint16_t result = page_->PrintPage(&request_, &view, nullptr);
        auto* text = dynamic_cast<DRcTextPageView*>(view);
        ASSERT_NE(text, nullptr);
        counts.push_back(text->lines.size());
        EXPECT_EQ(request_.used.height, int32_t(text->lines.size()) * step);
        // The view belongs to the caller, who deletes it after each page.
        delete view;
        if (result & kPRResultFinished) {
            EXPECT_EQ(result, kPRResultFinished | kPRResultPage);
            break;
        }
        EXPECT_EQ(result, kPRResultAgain | kPRResultPage);
    }
    EXPECT_EQ(counts, (std::vector<size_t>{3, 3, 1}));
    EXPECT_EQ(request_.jobState, nullptr);
}

TEST_F(TextPage, OneLineGoesOnAPageTooLowForIt)
{
    // A height of 1 may hold no whole line, yet one is taken, since a page without lines would
    // never bring the job forward.
    request_.available = {1000, 1};
    request_.flags = kPRRequestFirst;
    TKcViewData* view = nullptr;
    EXPECT_EQ(page_->PrintPage(&request_, &view, nullptr), kPRResultAgain | kPRResultPage);
    EXPECT_EQ(static_cast<DRcTextPageView*>(view)->lines.front().text, "line 0");
    delete view;
    // Stopped with six lines still to go: the result has no page flag, so no place for a view is
    // passed.
    request_.flags = kPRRequestStop;
    EXPECT_EQ(page_->PrintPage(&request_, nullptr, nullptr), kPRResultFinished);
    EXPECT_EQ(request_.jobState, nullptr);
}

TEST_F(TextPage, AnEmptyPageFinishesAtOnce)
{
    DRTextPageReset(page_);
    request_.available = {1000, 1000};
    request_.flags = kPRRequestFirst;
    EXPECT_EQ(page_->PrintPage(&request_, nullptr, nullptr), kPRResultFinished);
    EXPECT_EQ(request_.jobState, nullptr);
}

}  // namespace
