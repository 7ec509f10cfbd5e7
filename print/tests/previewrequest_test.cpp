// What notices ask of a previewed model, and deferred requests gathered into one run.
#include "framework/ids/ids.h"
#include "print/prpreviewrequest.h"

#include <gtest/gtest.h>

namespace {

// Checks the request byte chosen for a notice and its argument, and how deferred requests add up.
// The argument can decide: kTKNoticeUpdatePending gives 0xB1 with 1 but 0x11 with 2.
TEST(PreviewRequest, NoticesAskForTheirRequests)
{
    struct Case {
        uint32_t notice;
        uintptr_t argument;
        uint8_t request;
    } const cases[] = {
        {kSHNoticeDrawLayer, 0, 0xD0},
        {kCEEventContentsChanged, 0, 0xD0},
        {kSHNoticePrinterChanged, 0, 0},
        {TKNoticeChanged, 0, 0x01},
        {TKNoticeRefresh, 1, 0xB1},
        {TKNoticeRefresh, 0, 0x11},
        {kTKNoticeUpdatePending, 1, 0xB1},
        {kTKNoticeUpdatePending, 2, 0x11},
        {0x12345678, 0, 0x11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PRPreviewRequestFor(c.notice, c.argument), c.request)
            << std::hex << c.notice << " " << c.argument;
}

TEST(PreviewRequest, DeferredRequestsGatherIntoOneRun)
{
    uint8_t pending = 0;
    pending = PRPreviewDefer(pending, kPRRequestDefer | kPRRequestRefresh);
    // The byte from the first call is passed in again, so its bit must survive the second request:
    // 0x0C is 0x04 and 0x08 together.
    pending = PRPreviewDefer(pending, kPRRequestDefer | kPRRequestRepaint);
    EXPECT_EQ(pending, 0x0C);
}

}  // namespace
