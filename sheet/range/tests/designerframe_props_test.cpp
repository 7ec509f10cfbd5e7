// The %DesignerFrame properties by id: showing a frame makes one on every sheet of the range and
// announces its style and colour, hiding removes them all, a style read over sheets whose frames
// differ is the first sheet's marked mixed, a range without a frame reads style 0 and colour 239,
// and a locked layout refuses the change.
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tknotice.h"
#include "sheet/range/shdesignerframe.h"
#include "sheet/range/shrangeborder.h"
#include "sheet/range/shrangestartup.h"
#include "sheet/range/tests/format_fixture.h"
#include "sheet/views/shanchor.h"
#include "shell/vrdmembers.h"

namespace {

class DesignerFrameProps : public FormatTest {
protected:
    void SetUp() override
    {
        FormatTest::SetUp();
        SHRangeStartup();
        SHAnchorsStartup();
        VRDRegisterMemberTables();
    }
    void TearDown() override
    {
        VRDWithdrawMemberTables();
        FormatTest::TearDown();
        SHSetAnchorKeeperFactory(nullptr);
        SHRangeShutdown();
    }
    uint32_t Set(SHcRange* r, uint32_t id, int32_t v)
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKValueSet(&value, uint32_t(v), id == kSHPropShowDesignerFrame ? kTKValBool : kTKValLong);
        return Try([&] { TKSetById(r, 0, id, &value, 0); });
    }
    // The value read by id and whether it is marked mixed.
    std::pair<int32_t, bool> Get(SHcRange* r, uint32_t id)
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKInvokeById(r, 0, id, &value, 0);
        std::pair<int32_t, bool> got{TKValueLong(&value), (value.flags & kTKValMixed) != 0};
        TKValueClear(&value);
        return got;
    }
    bool FrameOn(uint16_t sheet, const uint16_t block[6])
    {
        uint16_t b[6] = {block[0], block[1], sheet, block[3], block[4], sheet};
        return SHFindDesignerFrame(nullptr, sheets_[sheet], b) != nullptr;
    }
};

TEST_F(DesignerFrameProps, ShowingAndHidingWorkOnEverySheet)
{
    const uint16_t block[6] = {1, 1, 0, 2, 3, 2};
    SHcRange* r = Range({1, 1, 0, 2, 3, 2});
    EXPECT_EQ(Get(r, kSHPropShowDesignerFrame).first, 0);
    EXPECT_EQ(Get(r, kSHPropDesignerFrameStyle), std::make_pair(0, false));
    EXPECT_EQ(Get(r, kSHPropDesignerFrameColor), std::make_pair(239, false));
    ASSERT_EQ(Set(r, kSHPropShowDesignerFrame, 1), 0u);
    for (uint16_t s = 0; s < 3; ++s) EXPECT_TRUE(FrameOn(s, block)) << s;
    EXPECT_EQ(Get(r, kSHPropShowDesignerFrame).first, 1);
    ASSERT_EQ(Set(r, kSHPropShowDesignerFrame, 0), 0u);
    for (uint16_t s = 0; s < 3; ++s) EXPECT_FALSE(FrameOn(s, block)) << s;
}

TEST_F(DesignerFrameProps, StylesThatDifferReadAsTheFirstSheetsMarkedMixed)
{
    SHcRange* all = Range({1, 1, 0, 2, 3, 2});
    ASSERT_EQ(Set(all, kSHPropDesignerFrameStyle, 4), 0u) << "frames made where there were none";
    EXPECT_EQ(Get(all, kSHPropDesignerFrameStyle), std::make_pair(4, false));
    EXPECT_EQ(Get(all, kSHPropDesignerFrameColor), std::make_pair(0, false));
    ASSERT_EQ(Set(all, kSHPropDesignerFrameColor, 12), 0u);
    EXPECT_EQ(Get(all, kSHPropDesignerFrameStyle), std::make_pair(4, false)) << "the style kept";
    EXPECT_EQ(Get(all, kSHPropDesignerFrameColor), std::make_pair(12, false));
    ASSERT_EQ(Set(Range({1, 1, 1, 2, 3, 1}), kSHPropDesignerFrameStyle, 7), 0u);
    EXPECT_EQ(Get(all, kSHPropDesignerFrameStyle), std::make_pair(4, true));
    EXPECT_EQ(Get(all, kSHPropDesignerFrameColor), std::make_pair(12, true));
    // The first frame on a later sheet is mixed as well.
    ASSERT_EQ(Set(Range({1, 1, 0, 2, 3, 0}), kSHPropShowDesignerFrame, 0), 0u);
    EXPECT_EQ(Get(Range({1, 1, 0, 2, 3, 1}), kSHPropDesignerFrameStyle), std::make_pair(7, true));
}

TEST_F(DesignerFrameProps, ALockedLayoutRefusesTheChange)
{
    SHcRange* r = Range({1, 1, 0, 2, 3, 0});
    book_->flags |= 0x100;
    EXPECT_EQ(Set(r, kSHPropShowDesignerFrame, 1), 0x8006C102u);
    book_->flags &= ~0x100u;
    const uint16_t block[6] = {1, 1, 0, 2, 3, 0};
    EXPECT_FALSE(FrameOn(0, block));
}

}  // namespace
