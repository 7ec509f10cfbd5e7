// The container's state switches: changed and saved, undone with the step that made them,
// the embedding's switch of its own, and the Changed property that sets them.
#include "shell/vrddocprops.h"
#include "shell/vrddocstate.h"
#include "shell/vrdframeworktool.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DocStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKUndoCreate();
        doc.reset(new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNVardle(nullptr, 0));
    }
    void TearDown() override
    {
        doc.reset();
        TKUndoTerminate();
    }
    bool Changed()
    {
        TKValue v;
        TKValueInitRecord(&v);
        VRDDocProperty(doc.get(), &v, kVRDDocChanged, kVRDDocReadMode);
        return v.payload != 0;
    }
    void SetChanged(bool on)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, on ? 1 : 0, kTKValBool);
        VRDDocProperty(doc.get(), &v, kVRDDocChanged, 0);
    }
    std::unique_ptr<VRDcCNVardle> doc;
};

TEST_F(DocStateTest, FlagZeroMarksChangedAndAnyOtherSaved)
{
    EXPECT_FALSE(VRDDocIsChanged(doc.get()));
    doc->NoteModified(0, 0);
    EXPECT_TRUE(VRDDocIsChanged(doc.get()));
    EXPECT_TRUE(Changed());
    EXPECT_FALSE(doc->IsOleClean());
    doc->NoteModified(2, 0);
    EXPECT_FALSE(VRDDocIsChanged(doc.get()));
    EXPECT_TRUE(doc->IsOleClean());
}

TEST_F(DocStateTest, UndoingTheStepUndoesTheMark)
{
    TKUndoBeginStep(0, kTKStepUndoable, true);
    doc->NoteModified(0, kTKUndoMode);
    TKUndoEndStep();
    EXPECT_TRUE(VRDDocIsChanged(doc.get()));
    TKUndoPerform(nullptr);
    EXPECT_FALSE(VRDDocIsChanged(doc.get()));
}

TEST_F(DocStateTest, TheEmbeddingSwitchIsItsOwn)
{
    doc->MarkOleState(0, 0);
    EXPECT_FALSE(doc->IsOleClean());
    EXPECT_FALSE(VRDDocIsChanged(doc.get()));
    doc->MarkOleState(1, 0);
    EXPECT_TRUE(doc->IsOleClean());
}

TEST_F(DocStateTest, TheChangedPropertySetsTheSwitch)
{
    SetChanged(true);
    EXPECT_TRUE(VRDDocIsChanged(doc.get()));
    EXPECT_FALSE(doc->IsOleClean());
    SetChanged(false);
    EXPECT_FALSE(Changed());
    EXPECT_TRUE(doc->IsOleClean());
    // A document of sub-kind 5 never counts as changed.
    SetChanged(true);
    doc->flags |= kVRDDocFlagSubKind5;
    EXPECT_FALSE(Changed());
}

}  // namespace
