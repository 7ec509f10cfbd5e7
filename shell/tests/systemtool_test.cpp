// The SYSTEM tool: its plain allocation, its factory of four classes, and the dialog manager's
// parts and dialogs.
#include "testsupport/shell/app_fixture.h"
#include "testsupport/shell/archive_fixture.h"

#include "shell/vrdsystemtool.h"
#include "shell/vrdviewdata.h"

#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwdialog.h"
#include "framework/windows/tkwindow.h"

#include <functional>
#include <string>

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
    EXPECT_EQ(manager->QueryIface(kTKIfaceAppDialogs), static_cast<void*>(&manager->commands));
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

// Runs once while the modal dialog waits.
class Driver final : public TKcTask {
public:
    explicit Driver(std::function<void()> act) : TKcTask("Driver", nullptr, 200, 0, 1, kTKModeBase), act(act)
    {
        TKConstructed(this, 0);
    }
    void Run() override
    {
        act();
        TKTaskDestroy(this);
    }
    std::function<void()> act;
};

UIMScDialog* gMade = nullptr;
UIMScDialog* PlainDialog(uint32_t, TKcWindow* parent, TKcObject* owner, uintptr_t, uint16_t mode)
{
    gMade = new (kTKAllocUnmanaged, kTKGeneralPool) UIMScDialog(parent, owner, kTKDlgModal, mode);
    return gMade;
}

class DialogManagerRunTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        DLGSetDialogFactory(PlainDialog);
    }
    void TearDown() override
    {
        DLGSetDialogFactory(nullptr);
        AppTest::TearDown();
    }
};

TEST_F(DialogManagerRunTest, ADialogRunsModallyWithItsTextAndValuesAndIsDeleted)
{
    Owned<TKcTool> tool(SYSTEMToolCt(0));
    Owned<TKcObject> made(tool->CreateObject(kDLGcMgrId, nullptr, nullptr, kTKAllocUnmanaged));
    auto* manager = static_cast<DLGcMgr*>(made.get());
    std::string text;
    uint32_t values[2] = {};
    new (kTKAllocUnmanaged, kTKGeneralPool) Driver([&] {
        text = gMade->text;
        values[0] = gMade->context1;
        values[1] = gMade->context2;
        gMade->iface.SetEndCode(7);
        gMade->iface.EndModal();
    });
    EXPECT_EQ(manager->RunDialog(6147, nullptr, "Pick one", 3, kDLGKeep), 7u);
    EXPECT_EQ(text, "Pick one");
    EXPECT_EQ(values[0], 3u);
    EXPECT_EQ(values[1], kDLGKeep);
}

TEST_F(DialogManagerRunTest, TheOpenDialogCommandAnswersTheEndCodeInItsLastArgument)
{
    Owned<TKcTool> tool(SYSTEMToolCt(0));
    Owned<TKcObject> made(tool->CreateObject(kDLGcMgrId, nullptr, nullptr, kTKAllocUnmanaged));
    auto* manager = static_cast<DLGcMgr*>(made.get());
    new (kTKAllocUnmanaged, kTKGeneralPool) Driver([&] {
        gMade->iface.SetEndCode(2);
        gMade->iface.EndModal();
    });
    TKArgList args(7);
    args.SetLong(0, 6147);
    args.SetObject(1, app);
    args.SetLong(2, 0);
    TKMemberCall call{kTKCallCommand, 0, kTKCmdOpenDialog, args.Records(), 7, nullptr, 0, 0, 0};
    manager->commands.Invoke(call);
    EXPECT_EQ(uint32_t(args[6].payload), 2u);
    // Another command of the part is refused.
    call.id = kTKCmdOpenDialog + 1;
    EXPECT_EQ(Raised([&] { manager->commands.Invoke(call); }), kTKErrBadCommand);
}

TEST_F(DialogManagerRunTest, ItsCreationPartAnswersTheWindowOfTheViewDataACellHolds)
{
    Owned<TKcTool> tool(SYSTEMToolCt(0));
    Owned<TKcObject> made(tool->CreateObject(kDLGcMgrId, nullptr, nullptr, kTKAllocUnmanaged));
    auto* manager = static_cast<DLGcMgr*>(made.get());
    TKcAppViewData* frameData = app->mainView;
    ASSERT_NE(frameData, nullptr);
    TKcWindow* frame = app->mainFrame;
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frameData->GetFrameWindow(), frame);
    ASSERT_NE(frame->nativeWindow, HWND(0));
    TKPtrCell cell{};
    EXPECT_EQ(manager->creation.ViewHandle(&cell), HWND(0));
    EXPECT_EQ(manager->creation.ViewHandle(nullptr), HWND(0));
    TKPtrSet(&cell, frameData);
    EXPECT_EQ(manager->creation.ViewHandle(&cell), frame->nativeWindow);
    TKPtrSet(&cell, manager);  // not a view data
    EXPECT_EQ(manager->creation.ViewHandle(&cell), HWND(0));
    TKPtrClear(&cell);
}

}  // namespace
