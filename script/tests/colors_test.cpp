// The Colors collection: a colour per palette entry, made once and kept, found by position and
// walked in palette order; the position of an RGB value; its colours read their entry and
// refuse sets; everything goes with the collection.
#include "framework/kernel/tknew.h"
#include "script/sbcolors.h"
#include "script/sbobj.h"
#include "testsupport/kernel/tkobject_fixture.h"

#include <set>

namespace {

// Each test gets a fresh collection, and items is the enumeration interface of that same object,
// so it is valid only until TearDown deletes list.
class Colors : public KernelObjectTest {
protected:
    void SetUp() override
    {
        KernelObjectTest::SetUp();
        list = new (kTKAllocUnmanaged, kTKGeneralPool)
            VirtualColorList(nullptr, kTKGeneralPool, kTKAllocUnmanaged);
        items = static_cast<TKcEnumIface*>(list->CastTo(kTKTraitEnumIface));
    }
    void TearDown() override
    {
        delete list;
        KernelObjectTest::TearDown();
    }
    // The key carries a kind beside the position. Kinds 2 and 3 find the same colour, while kind 1
    // is tried with a string pointer in place of the position and must find nothing.
    TKcObject* At(uintptr_t position, uint8_t kind = 2)
    {
        const TKEnumKey key{position, kind};
        return items->FindItem(&key);
    }
    // A member of a colour read through its colour part, or the code it raises on a set.
    static uint32_t Get(TKcObject* colour, uint32_t id)
    {
        // The record is initialised before the call because Invoke writes the answer into it. Only
        // the low 32 bits of the payload are returned, and the value's type is not checked.
        TKValue value;
        TKValueInitRecord(&value);
        TKMemberCall call{kTKCallGet, 0, id, nullptr, 0, &value, 0, 0, 0};
        static_cast<TKcMemberIface*>(colour->CastTo(kTKTraitColor))->Invoke(call);
        return uint32_t(value.payload);
    }
    static uint32_t Set(TKcObject* colour, uint32_t id, uint32_t payload)
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKValueSet(&value, payload, kTKValLong);
        TKMemberCall call{kTKCallSet, 0, id, nullptr, 0, &value, 0, 0, 0};
        return TKCatch([&] { static_cast<TKcMemberIface*>(colour->CastTo(kTKTraitColor))->Invoke(call); })
            .code;
    }
    VirtualColorList* list = nullptr;
    TKcEnumIface* items = nullptr;
};

TEST_F(Colors, EachEntryHasOneColourFoundByPositionAndWalkedInOrder)
{
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Count(), 246u);
    TKcObject* red = At(129);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(At(129, 3), red) << "made once and kept";
    EXPECT_EQ(Get(red, kSBPropRGB), 0xFF0000u);
    EXPECT_EQ(Get(red, kSBPropRed), 0xFFu);
    EXPECT_EQ(Get(red, kSBPropRed + 1), 0u);
    EXPECT_EQ(Get(red, kSBPropColorIndex), 129u);
    // With 246 entries the last position is 245, so 246 is the first one past the end.
    for (uintptr_t beyond : {246u, 0xFFFFu}) EXPECT_EQ(At(beyond), nullptr) << beyond;
    EXPECT_EQ(At(reinterpret_cast<uintptr_t>("Red"), 1), nullptr) << "no names";

    TKcIterIface* it = items->NewIterator();
    ASSERT_NE(it, nullptr);
    std::set<TKcObject*> walked;
    uint32_t index = 0;
    for (TKcObject* c = it->First(); c; c = it->Next(), ++index) {
        EXPECT_EQ(Get(c, kSBPropColorIndex), index);
        walked.insert(c);
    }
    EXPECT_EQ(index, 246u);
    // The set drops duplicates, so 246 steps with 246 members mean that no colour came up twice.
    // The next check ties the walk to FindItem: both hand out the same object.
    EXPECT_EQ(walked.size(), 246u);
    EXPECT_TRUE(walked.count(red));
    EXPECT_EQ(it->Next(), nullptr) << "past the end it stays there";
    items->DeleteObject(it->GetNamedObject());
}

TEST_F(Colors, TheColourPartGivesThePositionOfAnRGBValueAndColoursRefuseSets)
{
    // CastTo returns an untyped pointer, so it is first cast to the interface the trait stands
    // for; only then can dynamic_cast check for the colour part.
    auto* part = dynamic_cast<TKcColorPart*>(static_cast<TKcMemberIface*>(list->CastTo(kTKTraitColor)));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->NearestIndex(0xFFFFFF), 0u) << "white is entry 0, not 15";
    EXPECT_EQ(part->NearestIndex(0), 239u) << "the first exact black";
    // 0xFE0101 is one off pure red in each of its three bytes, and no exact entry is needed for an
    // answer.
    EXPECT_EQ(part->NearestIndex(0xFE0101), 129u) << "the nearest: pure red";
    TKcObject* white = At(0);
    for (uint32_t id : {kSBPropRed, kSBPropRGB, kSBPropFrameColor, kSBPropColorIndex})
        EXPECT_EQ(Set(white, id, 5), kTKErrReadOnly) << std::hex << id;
    // A set of 5 that got through to the entry would show here.
    EXPECT_EQ(Get(white, kSBPropRGB), 0xFFFFFFu);
}

}  // namespace
