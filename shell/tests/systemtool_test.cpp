// The SYSTEM tool: its plain allocation, its factory of four classes, and the dialog manager's
// parts and dialogs.
#include "archive_fixture.h"

#include "shell/vrdsystemtool.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwdialog.h"

namespace {

class SystemToolTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        TKUndoCreate();
    }
    void TearDown() override
    {
        DLGSetDialogFactory(nullptr);
        TKUndoTerminate();
        KernelTest::TearDown();
    }
};

TEST_F(SystemToolTest, TheToolIsPlainAndItsFactoryMakesFourClasses)
{
    TKcTool* tool = SYSTEMToolCt(0);
    ASSERT_NE(tool, nullptr);
    for (TKClassId id : {kVRDcSystemId, kVRDcApplOptionsId, kDLGcMgrId, kVRDcDebugId}) {
        TKcObject* made = tool->CreateObject(id, nullptr, nullptr, kTKAllocUnmanaged);
        ASSERT_NE(made, nullptr) << std::hex << id;
        EXPECT_EQ(made->GetClassId(), id);
        delete made;
    }
    EXPECT_EQ(tool->CreateObject(0x014E0A00, nullptr, nullptr, kTKAllocUnmanaged), nullptr);
    EXPECT_EQ(tool->CreateObject(0x01760200, nullptr, nullptr, kTKAllocUnmanaged), nullptr);
    delete tool;
}

TEST_F(SystemToolTest, TheDialogManagerAnswersItsCommandPartAndTheDataSets)
{
    Owned<TKcTool> tool(SYSTEMToolCt(0));
    Owned<TKcObject> made(tool->CreateObject(kDLGcMgrId, nullptr, nullptr, kTKAllocUnmanaged));
    auto* manager = dynamic_cast<DLGcMgr*>(made.get());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->QueryIface(kDLGIfaceCommands), static_cast<void*>(&manager->commands));
    EXPECT_EQ(manager->QueryIface(kTKcDSetId), manager->CastTo(kTKcDSetId));
    EXPECT_NE(manager->QueryIface(kTKcDSetId), nullptr);
    EXPECT_EQ(manager->QueryIface(0x01234400), nullptr);
}

UIMScDialog* NoDialog(uint32_t, TKcWindow*, TKcObject*, uintptr_t, uint16_t) { return nullptr; }

TEST_F(SystemToolTest, ADialogThatCannotBeMadeIsRefused)
{
    Owned<TKcTool> tool(SYSTEMToolCt(0));
    Owned<TKcObject> made(tool->CreateObject(kDLGcMgrId, nullptr, nullptr, kTKAllocUnmanaged));
    auto* manager = static_cast<DLGcMgr*>(made.get());
    EXPECT_EQ(Raised([&] { manager->RunDialog(6147, nullptr, nullptr, kDLGKeep, kDLGKeep); }),
              kTKErrNotSupported);
    DLGSetDialogFactory(NoDialog);
    EXPECT_EQ(Raised([&] { manager->RunDialog(6147, nullptr, nullptr, kDLGKeep, kDLGKeep); }),
              kTKErrNotSupported);
}

}  // namespace
