// The listing: its lines as text blocks 288 units apart, laid out one below the other at the
// page's width (a long line wrapped taller), and its bands: as many blocks as the page's height
// holds, at least one, page views with the band's blocks, marks on what was placed, the stop
// flag and an empty listing ending the job at once.
#include "draw/draw.h"
#include "draw/tests/draw_fixture.h"

#include "framework/kernel/tkreport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Exercises a listing both as a stack of text blocks and as a source of printed bands. The fixture
// makes the listing with the drawing tool and uses one context for layout and device alike, so
// both measure the same way. Bands plays the part of the print job: it calls PrintPage with the
// same request until the finished bit comes back, and gathers the blocks of each page view. The
// request must be kept between calls, as it carries the job's state, which is null again when the
// job is over.
class Listing : public DrawModelTest {
protected:
    void SetUp() override
    {
        DrawModelTest::SetUp();
        previous_ = TKSetErrorReportHook(TKQuietReportHook);
        listing_ = static_cast<DRcDrawMViewDSet*>(tool_->CreateObject(kDRListingClass, nullptr, nullptr, 0));
        context_ = DRGetHitTestContext(tool_, 0);
        WGLSetStyleMgr(context_, listing_->StyleManager());
        request_.layoutContext = request_.deviceContext = context_;
    }
    void TearDown() override
    {
        delete listing_;
        // The hook is global, so the one found in SetUp is put back for the tests that follow.
        TKSetErrorReportHook(previous_);
        DrawModelTest::TearDown();
    }
    void Lines(int count)
    {
        for (int i = 0; i < count; ++i)
            DRListingAppendLine(listing_, ("line " + std::to_string(i)).c_str(), 0);
    }
    // Turns a height in the listing's units into the device's, in which a request states its
    // available and used heights.
    int32_t Down(int32_t units) { return WGLMapGRULogRel(context_, units, 9); }
    // The blocks of every band of a job, and the results.
    std::vector<std::vector<DRListingBlock>> Bands(std::vector<uint16_t>* results = nullptr)
    {
        std::vector<std::vector<DRListingBlock>> bands;
        // The limit makes a job that never reports its end stop after 100 calls instead of hanging
        // the test.
        for (int call = 0; call < 100; ++call) {
            request_.flags = call == 0 ? kPRRequestFirst : kPRRequestLater;
            TKcViewData* view = nullptr;
            const uint16_t result = listing_->bands.PrintPage(&request_, &view, nullptr);
            if (results) results->push_back(result);
            // A call that hands back no view adds a result but no band. The blocks are copied,
            // because the view is deleted before the next call.
            if (auto* band = dynamic_cast<DRcListingPageView*>(view)) {
                bands.push_back(band->blocks);
                EXPECT_EQ(request_.used.height, Down(band->extent.y));
            }
            delete view;
            if (result & kPRResultFinished) break;
        }
        return bands;
    }

    DRcDrawMViewDSet* listing_ = nullptr;
    WGLHCTX context_ = 0;
    PRPageRequest request_;
    TKErrorReportHook previous_ = nullptr;
};

TEST_F(Listing, LinesAreAddedAsTextBlocksOneBelowTheOther)
{
    DRListingAppendLine(listing_, "A1: +B1", 6);
    DRListingAppendLine(listing_, "A2: note", 7);
    ASSERT_EQ(listing_->Count(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        auto* block = dynamic_cast<DRcTextObject*>(listing_->At(i));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->kind, kDRTextKind);
        EXPECT_EQ(block->GetBounds(true).top, int32_t(288 * i));
        EXPECT_EQ(block->GetBounds(true).bottom, int32_t(288 * (i + 1)));
        EXPECT_EQ(block->GetBounds(true).right, listing_->listingWidth);
        // The third argument of the append comes back as the block's style: 6 for the first line
        // and 7 for the second.
        EXPECT_EQ(block->BearingStyle(), 6 + i);
    }
    EXPECT_STREQ(GetLabel(listing_->At(1)), "A2: note");
    // Two lines of 288 units put the next block's top at 576; clearing must reset this, or a new
    // listing would start that far down.
    EXPECT_EQ(listing_->runningY, 576);
    DRListingClear(listing_);
    EXPECT_EQ(listing_->Count(), 0u);
    EXPECT_EQ(listing_->runningY, 0);
}

TEST_F(Listing, TheLayoutStacksTheBlocksAtTheWidthAndWrapsALongOneTaller)
{
    DRListingAppendLine(listing_, "short", 0);
    // The single space is the only place to break between words, and the text is too long for one
    // line at a width of 2000.
    DRListingAppendLine(listing_, std::string(60, 'w').append(" ").append(std::string(60, 'w')).c_str(), 0);
    DRListingAppendLine(listing_, "short", 0);
    DRListingLayout(listing_, context_, 2000);
    int32_t y = 0;
    std::vector<int32_t> heights;
    for (uint32_t i = 0; i < listing_->Count(); ++i) {
        const DRRect r = listing_->At(i)->GetBounds(true);
        EXPECT_EQ(r.top, y) << i;
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.right, 2000);
        EXPECT_GT(r.bottom - r.top, kDRListingLineGap);
        heights.push_back(r.bottom - r.top);
        // Each block's bottom is the top expected of the next, so a gap or an overlap fails at the
        // block where it occurs.
        y = r.bottom;
    }
    EXPECT_EQ(heights[0], heights[2]);
    EXPECT_GT(heights[1], heights[0]) << "the long line wraps";
    EXPECT_EQ(listing_->listingWidth, 2000);
}

TEST_F(Listing, EachBandTakesTheBlocksThatFitAndAtLeastOne)
{
    Lines(7);
    // Room for three laid-out blocks and a half.
    request_.available = {WGLMapGRULogRel(context_, 5000, 5), 0};
    // The listing is laid out first at the width that the request's available width was mapped
    // from, so the block height measured here fits the job.
    DRListingLayout(listing_, context_, 5000);
    // The first block starts at 0, so its bottom is also its height.
    const int32_t block = listing_->At(0)->GetBounds(true).bottom;
    request_.available.height = Down(3 * block + block / 2);
    std::vector<uint16_t> results;
    const auto bands = Bands(&results);
    std::vector<size_t> counts;
    for (const auto& band : bands) {
        counts.push_back(band.size());
        EXPECT_EQ(band.front().top, 0) << "a band starts with its first block";
    }
    // Seven equal blocks with room for three and a half give bands of 3, 3 and 1; a block that
    // fits only in part waits for the next band.
    EXPECT_EQ(counts, (std::vector<size_t>{3, 3, 1}));
    EXPECT_EQ(bands[1].front().text, "line 3");
    EXPECT_EQ(results, (std::vector<uint16_t>{0x12, 0x12, kPRResultFinished | kPRResultPage}));
    EXPECT_EQ(request_.jobState, nullptr);
    for (uint32_t i = 0; i < listing_->Count(); ++i)
        EXPECT_TRUE(listing_->At(i)->flags & kDRFlagPrinted) << "placed blocks are marked";

    request_.available.height = 1;  // a page lower than any block still takes one
    // The blocks still carry their marks from the first job, yet all seven are placed again, one
    // to a band.
    EXPECT_EQ(Bands().size(), 7u);
}

TEST_F(Listing, TheStopFlagAndAnEmptyListingEndTheJob)
{
    Lines(3);
    // A height of 1 lets one block into the band, so two lines are still waiting when the stop
    // flag arrives.
    request_.available = {1000, 1};
    request_.flags = kPRRequestFirst;
    TKcViewData* view = nullptr;
    EXPECT_EQ(listing_->bands.PrintPage(&request_, &view, nullptr), kPRResultAgain | kPRResultPage);
    delete view;
    request_.flags = kPRRequestStop;
    // No place for a view is passed, since a stopped job has none to hand back; the same goes for
    // the empty listing below.
    EXPECT_EQ(listing_->bands.PrintPage(&request_, nullptr, nullptr), kPRResultFinished);
    EXPECT_EQ(request_.jobState, nullptr);
    DRListingClear(listing_);
    request_.flags = kPRRequestFirst;
    EXPECT_EQ(listing_->bands.PrintPage(&request_, nullptr, nullptr), kPRResultFinished);
    EXPECT_EQ(request_.jobState, nullptr);
    // The listing answers the trait with its bands member, not with itself. The member is cast to
    // PRcPrintable before the pointer becomes void, because untyped addresses are compared as they
    // are.
    EXPECT_EQ(static_cast<TKcObject*>(listing_)->CastTo(kPRTraitPrintable),
              static_cast<void*>(static_cast<PRcPrintable*>(&listing_->bands)));
}

}  // namespace
