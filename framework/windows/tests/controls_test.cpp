// The scroll bar's notices (from a real click and from messages of every code), the parts
// of the bar, the item window's text margins and the aligned control's content offset.
#include "testsupport/windows/wintest.h"

#include <tuple>

namespace {

using Owner = NoticeOwner;
using Notice = NoticeOwner::Notice;

// The bar's parent and its owner are different windows here: scroll messages are sent to the host,
// while the notices made from them are collected by the owner.
class Controls : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        host = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("host", 200, 200);
        owner = new (kTKAllocUnmanaged, kTKGeneralPool)
            Owner("owner", 0u, nullptr, nullptr, nullptr, uint16_t(0), 0, 0, 10, 10);
        bar = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcScrollBar(kTKStyleVisible, kTKScrollVertical, host, owner, 10, 10, 16, 120, kTKAllocUnmanaged);
        // Position 40 leaves room both ways: with a range of 0 to 99 and a page of 10 the last
        // position is 99 - 10 + 1 = 90, so an arrow click can still move the bar.
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 40, 0};
        SetScrollInfo(bar->nativeWindow, SB_CTL, &si, TRUE);
        W32TestPump();
    }
    void TearDown() override
    {
        // The bar goes first, while the owner and the host it was created with still exist.
        TKWindowDestroy(bar, 0);
        TKWindowDestroy(owner, 0);
        TKWindowDestroy(host, 0);
        WindowTest::TearDown();
    }
    // Builds the message as a native scroll bar does: code in the low word, position in the high
    // word, the bar's handle in lParam. SendMessageA returns after the handler has run, so notices
    // can be compared at once.
    void Scroll(WORD code, WORD position)
    {
        SendMessageA(host->nativeWindow, WM_VSCROLL, MAKELONG(code, position), LPARAM(bar->nativeWindow));
    }
    TestHost* host = nullptr;
    Owner* owner = nullptr;
    TKcScrollBar* bar = nullptr;
};

TEST_F(Controls, AClickOnTheBarsArrowIsANoticeToItsOwner)
{
    // x 8 is the middle of the 16 wide bar and y 116 lies 4 above its lower end, which is inside
    // the lower arrow.
    W32TestClick(bar->nativeWindow, 8, 120 - 4);
    // An ASSERT is needed here, as front and back of an empty vector are undefined. The number of
    // notices between them is left open.
    ASSERT_FALSE(owner->notices.empty());
    EXPECT_EQ(owner->notices.front(), (Notice{kTKNoticeScroll, 2048, 0}));
    EXPECT_EQ(owner->notices.back(), (Notice{kTKNoticeScroll, 0x10000, 0}));
}

// For the codes sent here the bit is 1024 << code: line up (0) gives 1024, page down (3) 8192,
// thumb position (4) 0x4000 and thumb track (5) 0x8000.
TEST_F(Controls, ScrollCodesBecomeBitsAndThumbPositionsFollowTheShift)
{
    Scroll(SB_LINEUP, 0);
    Scroll(SB_PAGEDOWN, 0);
    Scroll(SB_THUMBTRACK, 77);
    Scroll(9, 0);  // no such code: no notice
    // The shift turns position 77 into 77 << 2 = 308.
    bar->shifts = 1;
    bar->shiftCount = 2;
    Scroll(SB_THUMBPOSITION, 77);
    // A shift by 32 is undefined in C++ for a 32 bit value, so the bar needs a case of its own for
    // it; the expected position is 0.
    bar->shiftCount = 32;
    Scroll(SB_THUMBPOSITION, 77);
    EXPECT_EQ(owner->notices, (std::vector<Notice>{{kTKNoticeScroll, 1024, 0},
                                                   {kTKNoticeScroll, 8192, 0},
                                                   {kTKNoticeScroll, 0x8000, 77},
                                                   {kTKNoticeScroll, 0x4000, 77 << 2},
                                                   {kTKNoticeScroll, 0x4000, 0}}));
    owner->notices.clear();
    bar->refusedKinds = 1024;
    Scroll(SB_LINEUP, 0);
    EXPECT_TRUE(owner->notices.empty()) << "a refused bit gives no notice";
}

TEST_F(Controls, TheBarAnswersTheRectanglesOfItsParts)
{
    // The arrow height comes from the system, not from a constant. With 16, for example, part 5
    // between the arrows would run from 16 to 104. Part 7 is answered too, with an empty
    // rectangle.
    int32_t arrow = GetSystemMetrics(SM_CYVSCROLL);
    struct Part {
        uint32_t request;
        int32_t rect[4];
    };
    const Part parts[] = {{1, {0, 0, 16, arrow}},
                          {2, {0, 120 - arrow, 16, 120}},
                          {5, {0, arrow, 16, 120 - arrow}},
                          {7, {0, 0, 0, 0}}};
    for (const Part& p : parts) {
        TKEventRecord query(kTKEventRectQuery);
        query.rect.request = p.request;
        EXPECT_EQ(TKWindowDispatchEvent(bar, &query), 1u);
        for (int i = 0; i < 4; i++) EXPECT_EQ(query.rect.rect[i], p.rect[i]) << "part " << p.request;
    }
}

TEST_F(Controls, ItemTextIsCentredAndMovesWhenPressed)
{
    auto* item = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcItemWindow(kTKStyleVisible, 0, host, host, 20, 20, 100, 30, "OK", kTKAllocUnmanaged);
    // The text size is set by hand, so the margins do not depend on a font: (100 - 20) / 2 = 40
    // across and (30 - 10) / 2 = 10 down. Pressing adds 1 to both.
    item->textWidth = 20;
    item->textHeight = 10;
    int32_t x = 0, y = 0;
    TKItemTextMargins(item, &x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 10);
    item->controlState |= kTKControlPressed;
    TKItemTextMargins(item, &x, &y);
    EXPECT_EQ(x, 41);
    EXPECT_EQ(y, 11);
    // Centring would give (100 - 200) / 2 = -50 here; the margin stops at 4 instead.
    item->textWidth = 200;  // wider than the item: the smallest margin
    item->controlState = 0;
    TKItemTextMargins(item, &x, &y);
    EXPECT_EQ(x, 4);
    TKWindowDestroy(item, 0);
}

// Content 40 wide in a control of 100 leaves 60 spare: none of it goes to the left side, half of
// it (30), or all of it.
TEST_F(Controls, AlignedContentSitsLeftCentredOrRight)
{
    for (auto [align, expected] : {std::pair{kTKAlignLeft, 0}, {kTKAlignCentre, 30}, {kTKAlignRight, 60}}) {
        auto* aligned = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAlignedControl(
            kTKStyleVisible | kTKStyleLightweight, align, host, host, 0, 0, 100, 20, kTKAllocUnmanaged);
        aligned->contentWidth = 40;
        // Starting at -1 shows whether TextMargins wrote both values, since 0 is a valid answer.
        int32_t x = -1, y = -1;
        aligned->TextMargins(&x, &y);
        EXPECT_EQ(x, expected);
        EXPECT_EQ(y, 0);
        TKWindowDestroy(aligned, 0);
    }
}

}  // namespace
