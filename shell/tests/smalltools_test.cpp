// The TRAITS, FMEM and RIDIDIRI tools: what their factories make, the FMEM object's parts, and
// the recorder's data sets sharing one pool "Learn" for their line rings.
#include "shell/vrdfmemobject.h"
#include "shell/vrdrecorderset.h"
#include "shell/vrdsmalltools.h"

#include "framework/kernel/tkmemory.h"

#include <gtest/gtest.h>

namespace {

// Checks three small tool factories by asking each for objects and looking at what comes back.
// TRAITS answers null to each id tried, FMEM makes one class whose embedded parts are reached by
// id, and RIDIDIRI makes recorder data sets. Those data sets draw their line rings from one pool,
// which has a nonzero id only while a data set lives. The kernel's memory manager must be up
// before an object is made, so the fixture starts and ends it around each test.
class SmallToolsTest : public ::testing::Test {
protected:
    void SetUp() override { TKMMInit(); }
    void TearDown() override { TKMMTerm(); }
};

TEST_F(SmallToolsTest, TheTraitsFactoryMakesNothingEvenOfItsOwnGroup)
{
    TKcTool* tool = TRAITSToolCt(0);
    ASSERT_NE(tool, nullptr);
    for (TKClassId id : {0x01A80200u, 0x01A80400u, kFMEMcFMemId, kVRDLTcDSetId})
        EXPECT_EQ(tool->CreateObject(id, nullptr, nullptr, kTKAllocTracked), nullptr) << std::hex << id;
    delete tool;
}

TEST_F(SmallToolsTest, TheFmemFactoryMakesItsOneClass)
{
    TKcTool* tool = FMEMToolCt(0);
    EXPECT_EQ(tool->CreateObject(0x018E0400, nullptr, nullptr, kTKAllocTracked), nullptr);
    TKcObject* made = tool->CreateObject(kFMEMcFMemId, nullptr, nullptr, kTKAllocTracked);
    ASSERT_NE(made, nullptr);
    auto* fmem = dynamic_cast<FMEMcFMem*>(made);
    ASSERT_NE(fmem, nullptr);
    EXPECT_EQ(made->GetClassId(), kFMEMcFMemId);
    // The answers are compared by address: a query has to give the part embedded in this very
    // object.
    EXPECT_EQ(made->QueryIface(kFMEMIface), &fmem->iface);
    EXPECT_EQ(made->CastTo(kTKcNRootId), static_cast<TKcObject*>(fmem));
    EXPECT_EQ(made->QueryIface(0x01007200), nullptr);
    // %Persistent is the named part, which dispatch by id can call.
    EXPECT_EQ(made->CastTo(kTKIfaceNamed), static_cast<TKcMemberIface*>(&fmem->namedIface));
    for (TKClassId part : {0x01FC2A00u, 0x01000200u, kTKIfaceScript})
        EXPECT_EQ(made->CastTo(part), &fmem->objectIface) << std::hex << part;
    delete made;
    delete tool;
}

TEST_F(SmallToolsTest, RecorderDataSetsOfAnyClassIdShareOneLearnPool)
{
    TKcTool* tool = RIDIDIRIToolCt(0);
    EXPECT_EQ(LTLearnPool(), 0u);
    TKcObject* first = tool->CreateObject(kVRDLTcDSetId, nullptr, nullptr, kTKAllocTracked);
    ASSERT_NE(first, nullptr);
    const TKPoolId pool = LTLearnPool();
    EXPECT_NE(pool, 0u);
    TKcObject* second = tool->CreateObject(0x01540200, nullptr, nullptr, kTKAllocTracked);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(LTLearnPool(), pool) << "made once";
    auto* recorder = dynamic_cast<LTcDSet*>(second);
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(second->GetClassId(), kVRDLTcDSetId);
    EXPECT_NE(second->CastTo(kTKTraitLinkIface), nullptr);
    for (LTcLineRing* ring : recorder->rings) {
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->capacity, 128);
        EXPECT_EQ(ring->next, 0);
        EXPECT_EQ(ring->last, 0xFFFF);
        ASSERT_NE(ring->lines, nullptr);
        // 128 lines of 6 bytes need 768 bytes; the allocator may hand out a larger block, so only
        // the lower bound is checked.
        EXPECT_GE(TKMemSize(ring->lines), 128u * 6);
    }
    // The first one going leaves the second's rings whole.
    delete first;
    EXPECT_EQ(LTLearnPool(), pool);
    // Writes into a surviving ring, which would be freed memory had the first data set taken the
    // pool with it.
    recorder->rings[0]->lines[0] = 1;
    delete second;
    EXPECT_EQ(LTLearnPool(), 0u);
    delete tool;
}

}  // namespace
