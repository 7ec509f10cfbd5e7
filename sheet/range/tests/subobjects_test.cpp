// Script sub-objects of ranges: made once per member and kept, bound to the range's borders and
// designer-frame colour; a border set from another range's border copies it; the border
// collections of a range collection; a class no tool makes leaves the cell empty for the next
// request.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkviewiface.h"
#include "script/script.h"
#include "sheet/range/shrangestartup.h"
#include "sheet/range/tests/range_fixture.h"
#include "sheet/views/shanchor.h"
#include "shell/vrdmembers.h"

namespace {

class SubObjects : public RangeTest {
protected:
    void SetUp() override
    {
        RangeTest::SetUp();
        tool_ = SBOBJToolCt(0);
        entry_.tool = tool_;
        registry_.tools = &entry_;
        registry_.toolCount = registry_.toolCapacity = 1;
        previous_ = TKAppToolRegistry();
        TKSetAppToolRegistry(&registry_);
        SHRangeStartup();  // the range's and the sub-objects' member tables
        SHAnchorsStartup();  // designer frames keep their anchors
        VRDRegisterMemberTables();
    }
    void TearDown() override
    {
        VRDWithdrawMemberTables();
        TKSetAppToolRegistry(previous_);
        delete tool_;
        RangeTest::TearDown();
        SHSetAnchorKeeperFactory(nullptr);
        SHRangeShutdown();
    }
    static TKValue Fresh()
    {
        TKValue v;
        TKValueInitRecord(&v);
        return v;
    }
    // The sub-object of a member, asked for as a script reads it.
    SBcSubObject* Ask(TKcObject* owner, uint32_t member)
    {
        TKValue v = Fresh();
        uint32_t code = TKCatch([&] { TKInvokeById(owner, 0, member, &v, 0); }).code;
        EXPECT_EQ(code, 0u) << std::hex << member;
        auto* object = reinterpret_cast<TKcObject*>(v.payload);
        SBcSubObject* sub = object ? static_cast<SBcSubObject*>(object->CastTo(kSBcSubObjectId)) : nullptr;
        TKValueClear(&v);
        return sub;
    }
    int32_t Property(SBcSubObject* sub, uint32_t id)
    {
        TKValue v = Fresh();
        sub->GetProperty(id, &v);
        const int32_t n = TKValueLong(&v);
        TKValueClear(&v);
        return n;
    }

    TKcTool* tool_ = nullptr;
    TKToolRegistry registry_{};
    TKToolRegistry* previous_ = nullptr;
    char library_[8] = "SBOBJ", name_[8] = "SBOBJ";
    TKToolEntry entry_{TKToolIdOfGroup(kSBToolGroup), kTKToolIdGiven, library_, name_, nullptr, nullptr};
};

TEST_F(SubObjects, TheSameBorderTwiceIsOneObjectBoundToItsKind)
{
    SHcRange* r = Range({1, 1, 0, 3, 3, 0});
    SBcSubObject* top = Ask(r, kSBTraitHasRngBorderObj + 6);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetClassId(), kSBcRngbdrId);
    EXPECT_EQ(Ask(r, kSBTraitHasRngBorderObj + 6), top);
    EXPECT_NE(Ask(r, kSBTraitHasRngBorderObj + 7), top) << "each kind has a cell of its own";
    EXPECT_EQ(top->Owner(), static_cast<TKcObject*>(r));

    // The top border's line style is the range's TopBorderStyle, both ways.
    TKValue thin = Fresh();
    TKValueSet(&thin, kSHBorderThin, kTKValLong);
    Command([&] { top->SetProperty(kSBPropLineStyle, &thin); });
    uint32_t style = 0;
    SHGetRangeBorder(r, kSHPropTopBorderStyle, &style, true);
    EXPECT_EQ(style, kSHBorderThin);
    EXPECT_EQ(Property(top, kSBPropLineStyle), int32_t(kSHBorderThin));
    Command([&] { SHSetRangeBorder(r, kSHPropTopBorderStyle, kSHBorderNone); });
    top->Refresh(0);
    EXPECT_EQ(Property(top, kSBPropLineStyle), int32_t(kSHBorderNone));
    EXPECT_EQ(Property(Ask(r, kSBTraitHasRngBorderObj + 7), kSBPropLineStyle), int32_t(kSHBorderNone));
}

TEST_F(SubObjects, SettingABorderFromAnotherRangesBorderCopiesIt)
{
    SHcRange* a = Range({0, 0, 0, 1, 1, 0});
    SHcRange* b = Range({4, 4, 0, 5, 6, 0});
    Command([&] {
        SHSetRangeBorder(a, kSHPropTopBorderStyle, kSHBorderThin + 2);
        SHSetRangeBorder(a, kSHPropTopBorderColor, 12);
    });
    SBcSubObject* topA = Ask(a, kSBTraitHasRngBorderObj + 6);
    ASSERT_NE(topA, nullptr);

    // Set b.BorderTop = a.BorderTop: a set of the member with the other object, before b
    // has made its own.
    TKValue given = Fresh();
    TKValueSet(&given, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(topA)), kTKValReference);
    EXPECT_EQ(
        TKCatch([&] { Command([&] { TKSetById(b, 0, kSBTraitHasRngBorderObj + 6, &given, 0); }); }).code, 0u);
    TKValueClear(&given);
    uint32_t style = 0, colour = 0;
    EXPECT_EQ(SHGetRangeBorder(b, kSHPropTopBorderStyle, &style, true), 1u) << "over every top edge of b";
    EXPECT_EQ(style, kSHBorderThin + 2);
    SHGetRangeBorder(b, kSHPropTopBorderColor, &colour, false);
    EXPECT_EQ(colour, 12u);
    SBcSubObject* topB = Ask(b, kSBTraitHasRngBorderObj + 6);
    EXPECT_NE(topB, topA);
    EXPECT_EQ(Property(topB, kSBPropLineStyle), int32_t(kSHBorderThin + 2));
    EXPECT_EQ(Property(topB, kSBPropBorderColor), 12);
    uint32_t bottom = 0;
    SHGetRangeBorder(b, kSHPropBottomBorderStyle, &bottom, true);
    EXPECT_EQ(bottom, kSHBorderNone) << "only the top border is copied";
}

TEST_F(SubObjects, TheFrameColourIsTheDesignerFrameColour)
{
    SHcRange* r = Range({1, 1, 0, 2, 2, 0});
    SBcSubObject* frame = Ask(r, kSBTraitHasFrameColorObj);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetClassId(), kSBcColorId);
    EXPECT_EQ(Property(frame, kSBPropFrameColor), 239) << "no frame yet";
    TKValue colour = Fresh();
    TKValueSet(&colour, 12, kTKValLong);
    EXPECT_EQ(TKCatch([&] { Command([&] { frame->SetProperty(kSBPropFrameColor2, &colour); }); }).code, 0u);
    TKValue read = Fresh();
    TKInvokeById(r, 0, kSHPropDesignerFrameColor, &read, 0);
    EXPECT_EQ(TKValueLong(&read), 12);
    TKValueClear(&read);
    EXPECT_EQ(Property(frame, kSBPropFrameColor), 12);
    EXPECT_EQ(Property(frame, kSBPropFrameColor2), 12);
}

TEST_F(SubObjects, ACollectionMakesItsBorderCollectionsAndAMissingClassLeavesTheCellEmpty)
{
    SHcRange* a = Range({0, 0, 0, 0, 2, 0});
    TKcObject* set = TKViewIfaceOf(a)->NewViewSet(0);
    ASSERT_NE(set, nullptr);
    auto* counted = static_cast<TKcRefCountObj*>(set->CastTo(kTKcRefCountObjId));
    counted->AddRef(0);  // the test's hold: the collection goes with its last holder
    for (uint32_t k = 0; k < 9; ++k) {
        SBcSubObject* border = Ask(set, kSBTraitHasRngBorderObj + k);
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(border->GetClassId(), kSBcHsColorCollId);
        EXPECT_EQ(border->Owner(), set);
        EXPECT_EQ(Ask(set, kSBTraitHasRngBorderObj + k), border);
    }
    counted->Release(0);

    // Without the tool the factory makes nothing: the request fails and the next one tries again.
    SHcRange* r = Range({1, 1, 0, 1, 1, 0});
    TKSetAppToolRegistry(nullptr);
    TKValue v = Fresh();
    EXPECT_EQ(TKCatch([&] { TKInvokeById(r, 0, kSBTraitHasRngBorderObj, &v, 0); }).code, kTKErrNotSupported);
    TKSetAppToolRegistry(&registry_);
    SBcSubObject* outline = Ask(r, kSBTraitHasRngBorderObj);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->GetClassId(), kSBcRngbdrId);
}

}  // namespace
