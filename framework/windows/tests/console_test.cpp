// The edit console: its native window under the frame, moving with its floating edit window,
// showing and the edit windows' sizes, its font; the sheet edit windows' default handling.
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkstatemachine.h"
#include "platform/win32/w32registry.h"
#include "testsupport/scratchfolder.h"
#include "testsupport/windows/wintest.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The console and its two edit windows hang on one frame host. A test calls Move or Show on the
// console and reads the result back from the console's rectangles and the sizes of the edit
// windows.
class Console : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        frame = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("frame", 400, 200);
        console = new (kTKAllocUnmanaged, kTKGeneralPool)
            TDcEditConsole(TKBarCreation{nullptr, frame, frame, 0}, "Sans", 0);
        // The two rectangles have different widths, 200 in the bar and 210 floating, so a test can
        // tell which rectangle sized which window.
        console->Resize(380, 30, 0);
        console->inBarRect = {40, 4, 200, 20};
        console->floatingRect = {0, 0, 210, 24};
        // Both edit windows start at 10 by 10, a size neither rectangle has, so a resize by the
        // console always shows.
        floating = MakeLight("floating", frame, 0, 0, 10, 10);
        inBar = MakeLight("inBar", frame, 0, 0, 10, 10);
        console->floatingEdit = floating;
        console->inBarEdit = inBar;
    }
    void TearDown() override
    {
        // The console goes before the frame, because its native window is a child of the frame's.
        delete console;
        delete frame;
        WindowTest::TearDown();
    }
    TestHost* frame = nullptr;
    TDcEditConsole* console = nullptr;
    TKcWindow* floating = nullptr;
    TKcWindow* inBar = nullptr;
};

TEST_F(Console, ItsNativeWindowIsAChildOfTheFramesWithItsId)
{
    ASSERT_NE(console->nativeWindow, 0u);
    EXPECT_EQ(GetParent(console->nativeWindow), frame->nativeWindow);
    EXPECT_EQ(console->id, kTKEditConsoleId);
    EXPECT_EQ(console->pointSize, 10);  // outside China, Korea and Taiwan
    EXPECT_EQ(console->bar.propertyId, kTKEditConsoleProperty);
}

// The value 5 is a marker: while the floating window is hidden, Move must leave it alone. Once the
// window is shown, the next Move replaces it with the screen position of the in-bar rectangle's
// corner.
TEST_F(Console, MovingTakesTheFloatingEditWindowAlongOnlyWhileItIsShown)
{
    floating->Show(0);
    console->floatingRect.x = 5;
    console->Move(10, 20, 0);
    EXPECT_EQ(console->floatingRect.x, 5);
    floating->Show(1);
    console->Move(12, 24, 0);
    // This point repeats the x and y of inBarRect from SetUp, so the two must change together. It
    // is converted after the second Move, so it already counts the new position of the console.
    POINT at{40, 4};
    ClientToScreen(console->nativeWindow, &at);
    EXPECT_EQ(console->floatingRect.x, at.x);
    EXPECT_EQ(console->floatingRect.y, at.y);
}

TEST_F(Console, ShowingResizesBothEditWindowsAndHidingDoesNot)
{
    console->Show(1);
    EXPECT_EQ(console->bar.shown, 1u);
    EXPECT_EQ(floating->width, 210);
    EXPECT_EQ(inBar->width, 200);
    EXPECT_EQ(inBar->height, 20);
    // A size of 50 by 10 marks the window before hiding: had Show(0) resized it too, the width
    // would be back at 200.
    inBar->Resize(50, 10, 0);
    console->Show(0);
    EXPECT_EQ(console->bar.shown, 0u);
    EXPECT_EQ(inBar->width, 50);
}

// No machine is ever given to this window, so the handler has to answer by itself. The rectangle
// query is taken (1) and filled with the window's own size; a drag event has no default answer and
// gives 0.
TEST_F(Console, ASheetEditWindowWithoutMachineAnswersItsEditDefaults)
{
    auto* edit = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcSheetEditWindow(kTKStyleVisible, 0, frame, nullptr, nullptr, 3, 0, 0, 80, 20, 0);
    TKEventRecord query(kTKEventRectQuery);
    EXPECT_EQ(SHEditWindowEvent(edit, &query), 1u);
    EXPECT_EQ(query.rect.rect[2], edit->width);
    EXPECT_EQ(query.rect.rect[3], edit->height);
    TKEventRecord other(kTKEventDragOver);
    EXPECT_EQ(SHEditWindowEvent(edit, &other), 0u);
    delete edit;
}

// The sheet edit window's state machine: every event is taken and asks for gActions.
uintptr_t gActions = 0;
// The wanted action bits go out through result, and the return value 1 takes the event. A test
// therefore steers the edit window by setting gActions before it sends an event.
uint16_t AskActions(TKSMContext*, TKcStateMachine*, uintptr_t, uintptr_t* result)
{
    *result = gActions;
    return 1;
}
// A single row for kTKSMAny is shared by the start list and the one state, so the machine behaves
// alike whichever of them is current.
const TKSMTransition kTakeAll[] = {{0, kTKSMAny, 0, AskActions, 0}};
const TKSMList kStates[] = {{1, kTakeAll}};
const TKSMList kStart = {1, kTakeAll};
const TKSMGroup kMachine[] = {{0, 0, nullptr, 0, kStates, &kStart}};

// The worksheet view of the tests: what the edit window asks of it, and its window.
class View final : public TKSheetEditView {
public:
    TKcWindow* ViewWindow() override { return window; }
    uint32_t EntryMode() override { return entryMode; }
    // These three methods append to said in call order. Tests compare the whole vector, so a
    // changed order or an extra call fails them.
    void BeginTracking() override { said.push_back("track"); }
    void TellViewsCurrentCell() override { said.push_back("cell"); }
    void SetViewValue(uint32_t value) override { said.push_back("value " + std::to_string(value)); }
    TKcWindow* window = nullptr;
    uint32_t entryMode = 1;
    std::vector<std::string> said;
};

// EditView hands out whatever the test stored in view. It stays null until a test assigns it,
// which is the case of a window without a view.
class SheetEdit final : public TKcSheetEditWindow {
public:
    using TKcSheetEditWindow::TKcSheetEditWindow;
    TKSheetEditView* EditView() override { return view; }
    TKSheetEditView* view = nullptr;
};

// The sheet edit window's actions with a user registry of its own (TabReturnKeyMovement).
class SheetEditActions : public Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        root = folder.Path();
        // The old value is copied into a string before setenv, which may invalidate the pointer
        // getenv gave. hadHome is kept apart so that a variable set to an empty text is not
        // mistaken for an unset one.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadHome = old != nullptr;
        oldHome = old ? old : "";
        setenv("XDG_CONFIG_HOME", (root + "/user").c_str(), 1);
        // The registry is reloaded after the variable has changed, so that it reads the scratch
        // folder; in the other order the user's own settings would stay loaded.
        W32RegReload();
        edit = new (kTKAllocUnmanaged, kTKGeneralPool)
            SheetEdit(kTKStyleVisible, 0, frame, nullptr, nullptr, 3, 0, 0, 80, 20, 0);
        edit->machine = new (kTKAllocUnmanaged, kTKGeneralPool) TKcStateMachine(1, kMachine, 0);
        TKStateMachineStart(edit->machine, 0, 0, 0);
        // Send picks log entries by the name "view", so this name and the one there must agree.
        view.window = MakeLight("view", frame, 0, 40, 50, 20);
        TestLog().clear();
    }
    void TearDown() override
    {
        // The machine is reached through edit, so it has to be deleted first. Console::TearDown
        // comes last because it deletes the frame, the parent of edit.
        delete edit->machine;
        delete edit;
        if (hadHome)
            setenv("XDG_CONFIG_HOME", oldHome.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        W32RegReload();
        Console::TearDown();
    }
    // Writes the preference that Enter handling reads. A failed ASSERT here leaves this helper
    // only, not the test that called it.
    void SetTabReturn(uint32_t value)
    {
        TKRegData data{};
        data.number = value;
        ASSERT_EQ(TKRegWrite(50, &data, sizeof(uint32_t), true), 1);
    }
    // An Enter or another character through the handler; the kinds the view received.
    std::vector<uint32_t> Send(uint16_t character)
    {
        TKEventRecord event(kTKEventChar);
        event.key.flags = kTKKeyHasChar;
        event.key.character = character;
        TestLog().clear();
        SHEditWindowEvent(edit, &event);
        std::vector<uint32_t> kinds;
        // Kind and detail are packed into one number, kind * 1000 + detail: a character event of
        // kind 3 with 'a' (97) becomes 3097. Entries of other windows are dropped.
        for (const TestSeen& seen : TestLog())
            if (seen.window == "view") kinds.push_back(seen.kind * 1000 + seen.detail);
        return kinds;
    }
    ScratchFolder folder{"console"};
    std::string root, oldHome;
    bool hadHome = false;
    SheetEdit* edit = nullptr;
    View view;
};

// The action bits ask for delivery, but view is still null: the handler gives back the machine's 1
// and no window sees an event.
TEST_F(SheetEditActions, WithoutAViewNothingIsDeliveredAndTheMachinesAnswerStands)
{
    gActions = kTKEditActDeliver;
    TKEventRecord event(kTKEventChar);
    event.key.flags = kTKKeyHasChar;
    event.key.character = 'a';
    EXPECT_EQ(SHEditWindowEvent(edit, &event), 1u);
    EXPECT_TRUE(TestLog().empty());
}

// The steps build on each other: the registry starts empty, then holds 256 from the middle step
// on, and said is cleared where the next comparison needs a fresh list.
TEST_F(SheetEditActions, EnterFollowsTabReturnKeyMovement)
{
    edit->view = &view;
    gActions = kTKEditActDeliver;
    EXPECT_EQ(Send('a'), std::vector<uint32_t>{3 * 1000 + 'a'});
    EXPECT_EQ(view.said, std::vector<std::string>{"value 1"});
    view.said.clear();

    // By default Enter in entry mode 1 starts tracking and tells the views; nothing is delivered.
    gActions = kTKEditActFocus | kTKEditActDeliver;
    EXPECT_EQ(Send(13), std::vector<uint32_t>{});
    EXPECT_EQ(view.said, (std::vector<std::string>{"track", "cell"}));
    view.said.clear();

    // 256: Enter reaches the view as the down key.
    SetTabReturn(256);
    // The view gets 3040, which is kind 3 with 40, the virtual key code of the down arrow, in
    // place of 13.
    EXPECT_EQ(Send(13), std::vector<uint32_t>{3 * 1000 + 40});
    EXPECT_EQ(view.said, (std::vector<std::string>{"track", "value 1"}));

    // Delivered as Enter while the preference is not 257: then as a key release once more.
    gActions = kTKEditActDeliver;
    // The value 256 written above still stands. The view sees 3013 and then 2000, an event of kind
    // 2 without detail, in this order.
    EXPECT_EQ(Send(13), (std::vector<uint32_t>{3 * 1000 + 13, 2 * 1000 + 0}));
}

}  // namespace
