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
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwdialog.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwpanel.h"
#include "framework/windows/tkwview.h"
#include "platform/win32/w32dialog.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class SystemToolTest : public KernelTest {
protected:
    // The undo part is created once the kernel is up, and TearDown ends it before the kernel goes.
    void SetUp() override
    {
        KernelTest::SetUp();
        TKUndoCreate();
    }
    void TearDown() override
    {
        // The factory is a global setting that outlives a test. Clearing it keeps a factory set by
        // one test from answering in the next, where its absence may be what is checked.
        DLGSetDialogFactory(nullptr);
        TKUndoTerminate();
        KernelTest::TearDown();
    }
};

TEST_F(SystemToolTest, TheToolIsPlainAndItsFactoryMakesFourClasses)
{
    TKcTool* tool = SYSTEMToolCt(0);
    ASSERT_NE(tool, nullptr);
    // Each object is made without an owner and deleted before the tool that made it.
    for (TKClassId id : {kVRDcSystemId, kVRDcApplOptionsId, kDLGcMgrId, kVRDcDebugId}) {
        TKcObject* made = tool->CreateObject(id, nullptr, nullptr, kTKAllocUnmanaged);
        ASSERT_NE(made, nullptr) << std::hex << id;
        EXPECT_EQ(made->GetClassId(), id);
        delete made;
    }
    // An id outside the four gives null and no raise, so a caller of CreateObject has to check the
    // result.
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
    // QueryIface hands out an untyped pointer, so the address must be exactly that of the part:
    // the caller casts it back without any adjustment.
    EXPECT_EQ(manager->QueryIface(kTKIfaceAppDialogs), static_cast<void*>(&manager->commands));
    EXPECT_EQ(manager->QueryIface(kTKcDSetId), manager->CastTo(kTKcDSetId));
    EXPECT_NE(manager->QueryIface(kTKcDSetId), nullptr);
    EXPECT_EQ(manager->QueryIface(0x01234400), nullptr);
}

// The manager's two lists: read without ownership, set by taking the value's own list (the
// one held before is deleted; leak checking catches one that is not).
TEST_F(SystemToolTest, TheListPropertiesLendTheirListAndTakeTheOneSet)
{
    Owned<TKcTool> tool(SYSTEMToolCt(0));
    Owned<TKcObject> made(tool->CreateObject(kDLGcMgrId, nullptr, nullptr, kTKAllocUnmanaged));
    auto* manager = static_cast<DLGcMgr*>(made.get());
    // Performs one get or set on the command part and returns the code it raised, 0 when it raised
    // nothing.
    auto access = [&](TKCallReason reason, uint32_t id, TKValue* value) {
        TKMemberCall call{reason, 0, id, nullptr, 0, value, 0, 0, 0};
        return Raised([&] { manager->commands.Invoke(call); });
    };
    for (uint32_t id : {kTKPropDialogList, kTKPropDialogList2}) {
        TKValue value;
        TKValueInitRecord(&value);
        EXPECT_EQ(access(kTKCallGet, id, &value), 0u);
        EXPECT_TRUE(value.flags & kTKValEmpty) << "none held: an empty value";

        for (int round = 0; round < 2; ++round) {  // the second set deletes the first list
            // The list goes in as a pointer to its array base, and the comparison below uses the
            // same cast. A pointer to a base can differ from the one to the whole object, so both
            // sides must agree on the type.
            auto* list = new TKCollection(0, 0);
            TKValueSet(&value, reinterpret_cast<uintptr_t>(static_cast<TKcPtrArrayBase*>(list)),
                       kTKValCollection);
            // The owned flag is what allows the set to take the list. The set clears it, so the
            // TKValueClear that follows doesn't delete a list the manager now holds.
            value.flags = kTKValOwned;
            EXPECT_EQ(access(kTKCallSet, id, &value), 0u);
            EXPECT_FALSE(value.flags & kTKValOwned);
            TKValueClear(&value);  // leaves the list to the manager

            EXPECT_EQ(access(kTKCallGet, id, &value), 0u);
            EXPECT_EQ(value.type, kTKValCollection);
            EXPECT_EQ(value.payload, reinterpret_cast<uintptr_t>(static_cast<TKcPtrArrayBase*>(list)));
            EXPECT_FALSE(value.flags & (kTKValOwned | kTKValEmpty));
            // The value came from a get and so only borrows the list, yet the set is accepted
            // because it is the one already held. A different borrowed list is refused below.
            EXPECT_EQ(access(kTKCallSet, id, &value), 0u) << "setting the list it holds keeps it";
            TKValueClear(&value);
        }
        // A list the value only borrows stays its owner's.
        TKCollection borrowed(0, 0);
        TKValueSet(&value, reinterpret_cast<uintptr_t>(static_cast<TKcPtrArrayBase*>(&borrowed)),
                   kTKValCollection);
        // Without the owned flag the manager can't take the list over. It must refuse, because
        // this list is a local that is gone at the end of the loop's turn and would leave the
        // manager with a dead pointer.
        value.flags = 0;
        EXPECT_EQ(access(kTKCallSet, id, &value), kTKErrBadArgument);
        TKValueInitRecord(&value);
        EXPECT_EQ(access(kTKCallGet, id, &value), 0u);
        EXPECT_NE(value.payload, reinterpret_cast<uintptr_t>(static_cast<TKcPtrArrayBase*>(&borrowed)));
        TKValueClear(&value);
    }
    // Each property has its own slot; with a shared one, both would now show the list set last.
    EXPECT_NE(manager->lists[0], manager->lists[1]);
}

// A factory that is present but makes nothing. The manager must treat the null as no dialog to
// run, not as an error.
UIMScDialog* NoDialog(TKcWindow*, uint32_t, TKcObject*, uintptr_t, uint32_t*) { return nullptr; }

TEST_F(SystemToolTest, WithoutAFactoryARunIsRefusedAndADialogNotMadeRunsNothing)
{
    Owned<TKcTool> tool(SYSTEMToolCt(0));
    Owned<TKcObject> made(tool->CreateObject(kDLGcMgrId, nullptr, nullptr, kTKAllocUnmanaged));
    auto* manager = static_cast<DLGcMgr*>(made.get());
    // 77 is a marker: it must still be there after a run that made no dialog, which shows the code
    // is written only when a dialog has ended.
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
    // The base is built with kTKModeBase and the constructor of the final class calls
    // TKConstructed itself as its last step. The dialog classes below follow the same pattern.
    explicit Driver(std::function<void()> act) : TKcTask("Driver", nullptr, 200, 0, 1, kTKModeBase), act(act)
    {
        TKConstructed(this, 0);
    }
    // The task destroys itself after acting, so it runs once and no test has to delete it. Nothing
    // may use the object after that call.
    void Run() override
    {
        act();
        TKTaskDestroy(this);
    }
    std::function<void()> act;
};

// A plain dialog, or one of a class that accepts its end code only at the second run.
UIMScDialog* gMade = nullptr;
// Counts across dialogs and is set back to 0 only in SetUp, so Reluctant refuses just the first
// end of a whole test, not of each dialog made.
int gCanEndCalls = 0;
class Reluctant final : public UIMScDialog {
public:
    Reluctant(TKcWindow* parent, TKcObject* owner, uint16_t mode)
        : UIMScDialog(parent, owner, kTKDlgModal, kTKModeBase)
    {
        TKConstructed(this, mode);
    }
    // The first call gives 0, which makes the manager run the dialog again, and the second gives
    // 1, which accepts the end code.
    uint32_t CanEnd(TKValue*, uint16_t) override { return ++gCanEndCalls >= 2; }
};
UIMScDialog* PlainDialog(TKcWindow* parent, uint32_t, TKcObject* owner, uintptr_t, uint32_t* hasClass)
{
    *hasClass = 0;
    // The flag set above tells the manager that this dialog has no class of its own, so it is run
    // once. The global pointer is how a test reaches the dialog while the manager's call is still
    // waiting.
    gMade =
        new (kTKAllocUnmanaged, kTKGeneralPool) UIMScDialog(parent, owner, kTKDlgModal, kTKAllocUnmanaged);
    return gMade;
}
UIMScDialog* ClassDialog(TKcWindow* parent, uint32_t, TKcObject* owner, uintptr_t, uint32_t* hasClass)
{
    *hasClass = 1;
    // With the flag at 1 the manager repeats the run until CanEnd accepts.
    gMade = new (kTKAllocUnmanaged, kTKGeneralPool) Reluctant(parent, owner, kTKAllocUnmanaged);
    return gMade;
}

class DialogManagerRunTest : public AppTest {
protected:
    // The plain factory is set after Start, so it is the one in force when the test begins. A test
    // that needs another kind of dialog replaces it.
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
        // This has to be called before the modal run, which doesn't return until the dialog ends.
        // The task acts from inside that wait. The code is captured by value because EndWith has
        // returned by then.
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
    // The fields are copied out while the dialog runs, because it is deleted before RunDialog
    // returns. The captured locals outlive the task, as the run ends only through it.
    new (kTKAllocUnmanaged, kTKGeneralPool) Driver([&] {
        text = gMade->text;
        left = gMade->x;
        placement = gMade->placement;
        gMade->iface.SetEndCode(7);
        gMade->iface.EndModal();
    });
    uint16_t code = 0;
    // 40 is a given left edge, and -1 stands for a top edge that is not given. So of the two
    // placement flags only the one for x may be set.
    manager->RunDialog(6147, nullptr, nullptr, 0, "Pick one", 40, -1, &code);
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(text, "Pick one");
    EXPECT_EQ(left, 40);
    EXPECT_EQ(placement & (kTKDlgXGiven | kTKDlgYGiven), kTKDlgXGiven);
    // The frame's own panel makes no dialog and leaves the code.
    gMade = nullptr;
    // 5 is a marker that must survive. Since gMade was set to null just before, a call of the
    // factory would show as well.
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
    // One action is queued for each expected run. The first end is refused by Reluctant and the
    // second accepted, so ShowDialog answers 1 after two runs and two questions.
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
    // The dialog id is at 0, and the end code comes back in the last slot, 3, not through the
    // call's value, which is null here.
    TKArgList args(4);
    args.SetLong(0, 6147);
    args.SetObject(1, app);
    TKMemberCall call{kTKCallCommand, 0, kTKCmdShowDialog, args.Records(), 4, nullptr, 0, 0, 0};
    manager->commands.Invoke(call);
    EXPECT_EQ(uint32_t(args[3].payload), 2u);
    // The application reaches the same manager: its OpenDialog answers the code.
    EndWith(1);
    EXPECT_EQ(app->OpenDialog(6147, nullptr, 0), 1u);
}

TEST_F(DialogManagerRunTest, AModelessDialogIsShownAtItsPlaceAndClosedByItsCommand)
{
    Owned<TKcTool> tool(SYSTEMToolCt(0));
    Owned<TKcObject> made(tool->CreateObject(kDLGcMgrId, nullptr, nullptr, kTKAllocUnmanaged));
    auto* manager = static_cast<DLGcMgr*>(made.get());
    // The slots used here are 0 for the id, 3 for the text, 4 and 5 for left and top, and 6 for
    // the dialog that comes back. The others stay empty.
    TKArgList args(7);
    args.SetLong(0, 6147);
    args.SetText(3, "Where");
    args.SetLong(4, 30);
    args.SetLong(5, 20);
    TKMemberCall call{kTKCallCommand, 0, kTKCmdLaunchModeless, args.Records(), 7, nullptr, 0, 0, 0};
    manager->commands.Invoke(call);
    // The answer carries an object pointer, so it is first read as TKcObject and then cast by
    // class id. Reading it directly as a dialog would skip that check.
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
    // Closing hides the dialog at once but only schedules its deletion, so the pointer can still
    // be read here.
    EXPECT_EQ(dialog->shown, 0u);
    EXPECT_NE(dialog->deleteTask, nullptr);  // goes at the scheduler's next turn
    // Both argument lists are destroyed after the dialog. Their entries are blanked first, without
    // a clear, so that neither list touches an object that is gone.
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
    // These checks keep the later comparison meaningful: the frame's native window must not be
    // null, or a failed lookup would look like a right answer.
    ASSERT_EQ(frameData->GetFrameWindow(), frame);
    ASSERT_NE(frame->nativeWindow, HWND(0));
    TKPtrCell cell{};
    // An empty cell and no cell at all both give a null window handle.
    EXPECT_EQ(manager->creation.ViewHandle(&cell), HWND(0));
    EXPECT_EQ(manager->creation.ViewHandle(nullptr), HWND(0));
    TKPtrSet(&cell, frameData);
    EXPECT_EQ(manager->creation.ViewHandle(&cell), frame->nativeWindow);
    TKPtrSet(&cell, manager);  // not a view data
    EXPECT_EQ(manager->creation.ViewHandle(&cell), HWND(0));
    // The cell is emptied before the test ends, so it no longer refers to the manager when that is
    // deleted.
    TKPtrClear(&cell);
}

}  // namespace

namespace {

// A watch of modal dialogs as the active view: what it was told, in order.
class Watch final : public TKcNRoot, public VRDDialogWatch {
public:
    Watch() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    // The cast to the watch type comes before the conversion to an untyped pointer. The watch is
    // the second base and has its own address, so handing out plain "this" would give the caller
    // the wrong one.
    void* QueryIface(TKClassId id) override
    {
        return id == kVRDIfaceDialogWatch ? static_cast<VRDDialogWatch*>(this) : TKcNRoot::QueryIface(id);
    }
    void DialogUp(uint32_t on) override { told.push_back(int(on)); }
    void DialogDown(uint32_t off) override { told.push_back(int(off) - 10); }
    // Taking 10 off keeps the two kinds apart: up with 1 is stored as 1 and down with 0 as -10,
    // where a down stored as given could be mistaken for an up with 0.
    std::vector<int> told;  // up as given, down less 10
};

class Raising final : public UIMScDialog {
public:
    Raising(TKcWindow* parent, TKcObject* owner, uint16_t mode)
        : UIMScDialog(parent, owner, kTKDlgModal, kTKModeBase)
    {
        TKConstructed(this, mode);
    }
    uint32_t CanEnd(TKValue*, uint16_t) override
    {
        // The object is gone after this line, so the raise that follows uses none of its members.
        // It also leaves the function, which is why no value is returned.
        delete this;  // the run's raise leaves no dialog behind
        TKThrow(kTKErrBadArgument);
    }
};
UIMScDialog* RaisingDialog(TKcWindow* parent, uint32_t, TKcObject* owner, uintptr_t, uint32_t* hasClass)
{
    *hasClass = 1;
    gMade = new (kTKAllocUnmanaged, kTKGeneralPool) Raising(parent, owner, kTKAllocUnmanaged);
    return gMade;
}

}  // namespace

TEST_F(DialogManagerRunTest, TheDialogWatchIsToldOneAndZeroAroundEveryModalRun)
{
    Owned<TKcTool> tool(SYSTEMToolCt(0));
    Owned<TKcObject> made(tool->CreateObject(kDLGcMgrId, nullptr, nullptr, kTKAllocUnmanaged));
    auto* manager = static_cast<DLGcMgr*>(made.get());
    Owned<Watch> watch(new (kTKAllocUnmanaged, kTKGeneralPool) Watch);
    // The active view from before is kept and put back at the end, while the watch still exists,
    // so the application is not left with a deleted object as its view.
    TKcObject* before = TKGetActiveView();
    TKSetActiveView(watch.get());
    const struct {
        const char* name;
        DLGDialogFactory factory;
        // How many modal ends to queue. The dialog of a class needs two because its first end is
        // refused; this works only while the count of CanEnd calls is still 0 when its case
        // begins.
        int runs;
        uint32_t raised;
    } cases[] = {
        {"plain", PlainDialog, 1, 0},
        {"of a class", ClassDialog, 2, 0},  // accepted at its second end
        {"raising", RaisingDialog, 1, kTKErrBadArgument},
    };
    for (const auto& c : cases) {
        DLGSetDialogFactory(c.factory);
        watch->told.clear();
        for (int i = 0; i < c.runs; ++i)
            W32QueueModalAction([&](HWND) {
                // This holds in the second run of the class dialog too: the watch is told once
                // around the repeats, not once for each.
                EXPECT_EQ(watch->told, std::vector<int>{1}) << c.name << ": up while it runs";
                gMade->iface.SetEndCode(1);
                gMade->iface.EndModal();
            });
        EXPECT_EQ(Raised([&] { manager->ShowDialog(6147, nullptr, nullptr); }), c.raised) << c.name;
        // The down must follow in the raising case as well, or the view would go on as if a dialog
        // were still up.
        EXPECT_EQ(watch->told, (std::vector<int>{1, -10})) << c.name;
        // Takes away whatever prompts a case left, so they do not carry over into the next one.
        W32TakeUnexpectedPrompts();
    }
    TKSetActiveView(before);
}

namespace {

// What the popup factory was given; it makes an unregistered popup, which the run shows.
struct PopupCall {
    TKcWindow* owner;
    uint32_t id;
    TKcObject* context;
    // A copy of the four numbers, because the factory is only lent a pointer to them and the test
    // looks at them after the command has returned.
    std::vector<int32_t> rect;
    uint32_t value;
    TKPopupOwnerLink* host;
};
std::vector<PopupCall> gPopups;
UIMScPopup* gPopup = nullptr;
// Records the arguments before making the popup, then keeps the popup in a global so that the test
// can compare and release it.
UIMScPopup* RecordingPopup(TKcWindow* owner, uint32_t id, TKcObject* context, const int32_t rect[4],
                           uint32_t value, TKPopupOwnerLink* host)
{
    gPopups.push_back({owner, id, context, {rect[0], rect[1], rect[2], rect[3]}, value, host});
    gPopup = new (kTKAllocUnmanaged, kTKGeneralPool)
        UIMScPopup(owner, context, rect, value, host, kTKAllocUnmanaged);
    return gPopup;
}

// An object that holds popups: its link.
class Holder final : public TKcNRoot {
public:
    Holder() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    void* QueryIface(TKClassId id) override
    {
        return id == kTKIfacePopupHost ? static_cast<TKPopupOwnerLink*>(&link) : TKcNRoot::QueryIface(id);
    }
    // The link's popup pointer is what the test watches: it is set once the popup is shown and
    // null again when the popup lets go. The notice itself needs no action here.
    struct Link final : TKPopupOwnerLink {
        void PopupLives(uint32_t) override {}
    } link;
};

}  // namespace

TEST_F(DialogManagerRunTest, TheShowPopupPanelCommandShowsThePopupOfItsArgumentsAndAnswersTrue)
{
    Owned<TKcTool> tool(SYSTEMToolCt(0));
    Owned<TKcObject> made(tool->CreateObject(kDLGcMgrId, nullptr, nullptr, kTKAllocUnmanaged));
    auto* manager = static_cast<DLGcMgr*>(made.get());
    Owned<Holder> holder(new (kTKAllocUnmanaged, kTKGeneralPool) Holder);
    // The id is at 0, the rectangle at 3, the value at 4, the host at 5, and the answer comes back
    // at 6. Slots 1 and 2 stay empty on purpose, which brings in the focus window and the active
    // view.
    TKArgList args(7);
    args.SetLong(0, 13120);
    TKMemberCall call{kTKCallCommand, 0, kTKCmdShowPopupPanel, args.Records(), 7, nullptr, 0, 0, 0};
    EXPECT_EQ(Raised([&] { manager->commands.Invoke(call); }), kTKErrNotSupported) << "no popup factory";

    DLGSetPopupFactory(RecordingPopup);
    // Only the address of the array goes into the argument, so the array must live until the
    // command has returned.
    int32_t rect[4] = {10, 20, 110, 40};
    TKValueSet(&args[3], reinterpret_cast<uintptr_t>(rect), kTKValRecord);
    args.SetLong(4, kTKPopupBelow);
    args.SetObject(5, holder.get());
    gPopups.clear();
    EXPECT_EQ(Raised([&] { manager->commands.Invoke(call); }), 0u);
    ASSERT_EQ(gPopups.size(), 1u);
    const PopupCall& c = gPopups[0];
    EXPECT_EQ(c.id, 13120u);
    EXPECT_EQ(c.owner, TKGetFocus()) << "without an owner, the focus window";
    EXPECT_EQ(c.context, TKGetActiveView()) << "without a context, the active view";
    EXPECT_EQ(c.rect, (std::vector<int32_t>{10, 20, 110, 40}));
    EXPECT_EQ(c.value, uint32_t(kTKPopupBelow));
    EXPECT_EQ(c.host, static_cast<TKPopupOwnerLink*>(&holder->link));
    EXPECT_EQ(holder->link.popup, gPopup);
    EXPECT_EQ(args[6].type, kTKValBool);
    EXPECT_EQ(args[6].payload, 1u);
    // The popup has to let go of its host while the holder is still alive, because the link is a
    // member of the holder.
    gPopup->ShowOrDelete(0);
    EXPECT_EQ(holder->link.popup, nullptr);
    // The fixture's TearDown clears only the dialog factory, so the popup factory is cleared by
    // hand. The first check of this test depends on none being set.
    DLGSetPopupFactory(nullptr);
}
