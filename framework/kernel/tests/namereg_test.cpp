// The name registry: tool, class and trait names.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknamereg.h"
#include "framework/kernel/tkreport.h"

#include <gtest/gtest.h>

namespace {

// Ids count from 1 in the order of these lists, so "SHcMVDS" is class 2 and "Shared" is class 3
// but trait 1.
const char* const kSheetClasses[] = {"SHcSheet", "SHcMVDS", "Shared"};
const char* const kSheetTraits[] = {"Shared", "%Wks"};

class NameRegTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        // The baseline is taken after the memory manager starts and before the registry allocates.
        // TearDown ends the registry first, so any block it kept shows up as a difference.
        baseline_ = TKPoolBlocksInUse(kTKGeneralPool);
        descriptor_.classes[6] = {kSheetClasses, 3};
        descriptor_.traits[6] = {kSheetTraits, 2};
        TKNameRegistryInit(&descriptor_);
    }
    void TearDown() override
    {
        TKNameRegistryTerm();
        EXPECT_EQ(TKPoolBlocksInUse(kTKGeneralPool), baseline_);
        TKMMTerm();
    }
    size_t baseline_ = 0;
    TKNameDescriptor descriptor_{};
    TKQuietSection quiet_;
};

TEST_F(NameRegTest, ToolNamesIgnoreCase)
{
    // Tool ids step by 0x40000 from 0x01000000: group 6, whose classes the fixture fills in, gives
    // 0x01180000 for SHEET. Unknown and empty names give 0.
    struct {
        const char* name;
        TKClassId id;
    } cases[] = {{"SHEET", 0x01180000},
                 {"sheet", 0x01180000},
                 {"DESKTOP", 0x01000000},
                 {"HLIGHTER", 0x01B40000},
                 {"TESK", 0x01DC0000},
                 {"FRMMGMT", 0},
                 {"", 0}};
    for (auto& c : cases) EXPECT_EQ(VRDToolIdByName(c.name), c.id) << c.name;
    EXPECT_STREQ(TKToolNameOf(12), "CELLENGINE");
    EXPECT_EQ(TKToolNameOf(56), nullptr);
}

TEST_F(NameRegTest, ClassAndTraitNamesByGroupAndIndex)
{
    EXPECT_EQ(VRDClassIdByName("SHcMVDS"), TKMakeClassId(6, 2));
    // Class 2 of group 6 is the tool's 0x01180000 plus 0x20000 for a class plus 2 times 0x200. The
    // trait with the same number lacks the 0x20000, which gives the 0x01180400 below.
    EXPECT_EQ(VRDClassIdByName("shcmvds"), 0x011A0400u);
    EXPECT_EQ(VRDClassIdByName("VRDCHASRANGESELECTOR"), TKMakeClassId(0, 6));  // the kernel's group 0
    EXPECT_EQ(VRDClassIdByName("TKcAppl"), 0u);  // the framework's group is not searched
    // One name, two meanings: asked as a trait or as a class.
    EXPECT_EQ(VRDTraitIdByName("Shared"), TKMakeTraitId(6, 1));
    EXPECT_EQ(VRDClassIdByName("Shared"), TKMakeClassId(6, 3));
    EXPECT_EQ(VRDTraitIdByName("%wks"), 0x01180400u);
    EXPECT_EQ(VRDTraitIdByName("nothing"), 0u);
}

TEST_F(NameRegTest, LeavingMoreOftenThanEnteringRaises)
{
    TKRegistryEnter();
    TKRegistryEnter();
    TKRegistryLeave();
    EXPECT_EQ(TKRegistryNesting(), 1);
    TKRegistryLeave();
    // Two enters are matched by two leaves, so this third leave raises. The nesting stays at 0 and
    // does not become negative.
    EXPECT_EQ(TKCatch([] { TKRegistryLeave(); }).code, 0x803FC12Fu);
    EXPECT_EQ(TKRegistryNesting(), 0);
}

}  // namespace
