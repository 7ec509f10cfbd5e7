// The range collection: a range's view interface makes it, it stays the framework's view data
// set with the ranges as members, and its range-or-collection part answers for all of them.
#include "sheet/range/tests/range_fixture.h"

namespace {

class Collection : public RangeTest {
protected:
    void TearDown() override
    {
        delete set_;
        RangeTest::TearDown();
    }
    SHcRangeOrCollection* Make(SHcRange* first)
    {
        set_ = TKViewIfaceOf(first)->NewViewSet(0);
        EXPECT_NE(set_, nullptr);
        return set_ ? static_cast<SHcRangeOrCollection*>(set_->CastTo(kSHTraitRangeOrCollection)) : nullptr;
    }
    TKcViewSetMembers* Members()
    {
        return static_cast<TKcViewSetMembers*>(set_->CastTo(kTKTraitViewSetMembers));
    }

    TKcObject* set_ = nullptr;
};

TEST_F(Collection, ARangesViewMakesACollectionThatAnswersForItsRanges)
{
    // The collection's entries hold the ranges: the last one to let go deletes them.
    const uint16_t ea[6] = {0, 0, 0, 0, 2, 0}, ec[6] = {2, 0, 0, 2, 2, 0};  // A1..A3, C1..C3
    SHcRange* a = SHRangeOver(doc_, ea, 0);
    SHcRange* c = SHRangeOver(doc_, ec, 0);
    SHcRangeOrCollection* part = Make(a);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(set_->GetClassId(), kTKViewDSetId) << "the framework's collection class";
    auto* members = static_cast<TKcViewSetMemberPart*>(Members());
    members->Add(a, 0);
    members->Add(c, 0);
    EXPECT_EQ(members->Count(), 2);
    EXPECT_EQ(members->At(1), static_cast<TKcObject*>(c));

    for (auto ask : {&SHcRangeOrCollection::IsARange, &SHcRangeOrCollection::IsACollection}) {
        TKValue value;
        TKValueInitRecord(&value);
        value.flags = 8;
        (part->*ask)(&value);
        EXPECT_EQ(value.type, kTKValBool);
        EXPECT_EQ(value.payload, 1u);
        EXPECT_EQ(value.flags, 0u);
    }

    EXPECT_EQ(part->Protected(), 0u) << "no sheet is protected";
    ProtectSheet(0);
    EXPECT_EQ(part->Protected(), 1u) << "cells are protected until they are unprotected";
    for (uint16_t row = 0; row <= 2; ++row) {
        SetFormat(0, row, 0x80, 0);
        SetFormat(2, row, 0x80, 0);
    }
    EXPECT_EQ(part->Protected(), 0u);
    SetFormat(2, 1, 0x80, 0x80);  // C2, in the second member
    EXPECT_EQ(part->Protected(), 1u) << "the second member answers";
    members->RemoveAt(1);
    EXPECT_EQ(part->Protected(), 0u);
    members->RemoveAt(0);
    EXPECT_EQ(part->Protected(), 0u) << "an empty collection";
}

}  // namespace
