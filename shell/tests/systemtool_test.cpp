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
#include "platform/win32/w32dialog.h"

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

UIMScDialog* NoDialog(TKcWindow*, uint32_t, TKcObject*, uintptr_t, uint32_t*) { return nullptr; }

TEST_F(SystemToolTest, WithoutAFactoryARunIsRefusedAndADialogNotMadeRunsNothing)
{
    Owned<TKcTool> tool(SYSTEMToolCt(0));
    Owned<TKcObject> made(tool->CreateObject(kDLGcMgrId, nullptr, nullptr, kTKAllocUnmanaged));
    auto* manager = static_cast<DLGcMgr*>(made.get());
    uint16_t code = 77;
    EXPECT_EQ(Raised([&] { manager->RunDialog(6147, nullptr, nullptr, 0, nullptr, -1, -1, &code); }),
              kTKErrNotSupported);
    DLGSetDialogFactory(NoDialog);
    EXPECT_EQ(Raised([&] { manager->RunDialog(6147, nullptr, nullptr, 0, nullptr, -1, -1, &code); }), 0u);
    EXPECT_EQ(code, 77u);
    EXPECT_EQ(manager->ShowDialog(6147, nullptr, nullptr), kTKEndCodeNone);
    EXPECT_EQ(manager->LaunchModeless(6147, nullptr, nullptr, nullptr, -1, -1), nullptr);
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

// A plain dialog, or one of a class that accepts its end code only at the second run.
UIMScDialog* gMade = nullptr;
int gCanEndCalls = 0;
class Reluctant final : public UIMScDialog {
public:
    Reluctant(TKcWindow* parent, TKcObject* owner, uint16_t mode)
        : UIMScDialog(parent, owner, kTKDlgModal, kTKModeBase)
    {
        TKConstructed(this, mode);
    }
    uint32_t CanEnd(TKValue*, uint16_t) override { return ++gCanEndCalls >= 2; }
};
UIMScDialog* PlainDialog(TKcWindow* parent, uint32_t, TKcObject* owner, uintptr_t, uint32_t* hasClass)
{
    *hasClass = 0;
    gMade =
        new (kTKAllocUnmanaged, kTKGeneralPool) UIMScDialog(parent, owner, kTKDlgModal, kTKAllocUnmanaged);
    return gMade;
}
UIMScDialog* ClassDialog(TKcWindow* parent, uint32_t, TKcObject* owner, uintptr_t, uint32_t* hasClass)
{
    *hasClass = 1;
    gMade = new (kTKAllocUnmanaged, kTKGeneralPool) Reluctant(parent, owner, kTKAllocUnmanaged);
    return gMade;
}

class DialogManagerRunTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        DLGSetDialogFactory(PlainDialog);
        gCanEndCalls = 0;
    }
    void TearDown() override
    {
        DLGSetDialogFactory(nullptr);
        AppTest::TearDown();
    }
    // Ends the modal run that waits with the code.
    static void EndWith(uint16_t code)
    {
        new (kTKAllocUnmanaged, kTKGeneralPool) Driver([code] {
            gMade->iface.SetEndCode(code);
            gMade->iface.EndModal();
        });
    }
};

TEST_F(DialogManagerRunTest, APlainDialogRunsOnceWithItsTextAndPlaceAndIsDeleted)
{
    Owned<TKcTool> tool(SYSTEMToolCt(0));
    Owned<TKcObject> made(tool->CreateObject(kDLGcMgrId, nullptr, nullptr, kTKAllocUnmanaged));
    auto* manager = static_cast<DLGcMgr*>(made.get());
    std::string text;
    int32_t left = 0;
    uint8_t placement = 0;
    new (kTKAllocUnmanaged, kTKGeneralPool) Driver([&] {
        text = gMade->text;
        left = gMade->x;
        placement = gMade->placement;
        gMade->iface.SetEndCode(7);
        gMade->iface.EndModal();
    });
    uint16_t code = 0;
    manager->RunDialog(6147, nullptr, nullptr, 0, "Pick one", 40, -1, &code);
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(text, "Pick one");
    EXPECT_EQ(left, 40);
    EXPECT_EQ(placement & (kTKDlgXGiven | kTKDlgYGiven), kTKDlgXGiven);
    // The frame's own panel makes no dialog and leaves the code.
    gMade = nullptr;
    code = 5;
    manager->RunDialog(kDLGFrameOwnPanel, nullptr, nullptr, 0, nullptr, -1, -1, &code);
    EXPECT_EQ(code, 5u);
    EXPECT_EQ(gMade, nullptr);
    EXPECT_EQ(manager->ShowDialog(kDLGFrameOwnPanel, nullptr, nullptr), kTKEndCodeNone);
}

TEST_F(DialogManagerRunTest, ADialogOfAClassRunsAgainUntilItAcceptsItsEndCode)
{
    Owned<TKcTool> tool(SYSTEMToolCt(0));
    Owned<TKcObject> made(tool->CreateObject(kDLGcMgrId, nullptr, nullptr, kTKAllocUnmanaged));
    auto* manager = static_cast<DLGcMgr*>(made.get());
    DLGSetDialogFactory(ClassDialog);
    int runs = 0;
    for (int i = 0; i < 2; ++i)
        W32QueueModalAction([&](HWND) {
            ++runs;
            gMade->iface.SetEndCode(1);
            gMade->iface.EndModal();
        });
    EXPECT_EQ(manager->ShowDialog(8065, nullptr, nullptr), 1u);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(gCanEndCalls, 2);
}

TEST_F(DialogManagerRunTest, TheShowDialogCommandAnswersTheEndCodeAfterItsArguments)
{
    Owned<TKcTool> tool(SYSTEMToolCt(0));
    Owned<TKcObject> made(tool->CreateObject(kDLGcMgrId, nullptr, nullptr, kTKAllocUnmanaged));
    auto* manager = static_cast<DLGcMgr*>(made.get());
    EndWith(2);
    TKArgList args(4);
    args.SetLong(0, 6147);
    args.SetObject(1, app);
    TKMemberCall call{kTKCallCommand, 0, kTKCmdShowDialog, args.Records(), 4, nullptr, 0, 0, 0};
    manager->commands.Invoke(call);
    EXPECT_EQ(uint32_t(args[3].payload), 2u);
    // The application reaches the same manager: its OpenDialog answers the code.
    EndWith(1);
    EXPECT_EQ(app->OpenDialog(6147, nullptr, 0), 1u);
    // The popup panel is not served.
    call.id = kTKCmdShowPopupPanel;
    EXPECT_EQ(Raised([&] { manager->commands.Invoke(call); }), kTKErrBadCommand);
}

TEST_F(DialogManagerRunTest, AModelessDialogIsShownAtItsPlaceAndClosedByItsCommand)
{
    Owned<TKcTool> tool(SYSTEMToolCt(0));
    Owned<TKcObject> made(tool->CreateObject(kDLGcMgrId, nullptr, nullptr, kTKAllocUnmanaged));
    auto* manager = static_cast<DLGcMgr*>(made.get());
    TKArgList args(7);
    args.SetLong(0, 6147);
    args.SetText(3, "Where");
    args.SetLong(4, 30);
    args.SetLong(5, 20);
    TKMemberCall call{kTKCallCommand, 0, kTKCmdLaunchModeless, args.Records(), 7, nullptr, 0, 0, 0};
    manager->commands.Invoke(call);
    auto* dialog = TKCastTo<UIMScDialog>(reinterpret_cast<TKcObject*>(args[6].payload), kUIMScDialogId);
    ASSERT_EQ(dialog, gMade);
    EXPECT_STREQ(dialog->text, "Where");
    EXPECT_EQ(dialog->x, 30);
    EXPECT_EQ(dialog->y, 20);
    EXPECT_EQ(dialog->shown, 1u);
    TKArgList close(1);
    close.SetObject(0, dialog);
    TKMemberCall closing{kTKCallCommand, 0, kTKCmdCloseModeless, close.Records(), 1, nullptr, 0, 0, 0};
    manager->commands.Invoke(closing);
    EXPECT_EQ(dialog->shown, 0u);
    EXPECT_NE(dialog->deleteTask, nullptr);  // goes at the scheduler's next turn
    TKValueInitRecord(&args[6]);  // the answer names the dialog, which goes first
    TKValueInitRecord(&close[0]);
    delete dialog;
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
