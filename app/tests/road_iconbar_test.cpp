// The main frame's icon bar as a person sees it: made by the start with the icon sets that ship
// beside the program, every icon standing for an item of the menus, its buttons following the
// states of their commands and running them when clicked, and the keys still going to the
// sheet; the started program's frame, icon bar and status bar against their reference picture.
#include "road_fixture.h"
#include "road_xvfb.h"

#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwiconbar.h"
#include "platform/win32/w32clipboard.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32message.h"

#include <string>
#include <vector>

namespace {

constexpr uint16_t kSaveIcon = 1218, kCutIcon = 1221, kCopyIcon = 1222, kInsertRowsIcon = 1232;
constexpr int kButtonMiddle = 14;  // of the first button: 24 pixels two from the edge

TKcSMIL* MainIconBar(RoadApp& road)
{
    TKcFrameState* state = road.app->mainFrame ? TKFrameStateOf(road.app->mainFrame) : nullptr;
    return state ? static_cast<TKcSMIL*>(state->iconBar) : nullptr;
}

LRESULT Send(TKcSMIL* bar, UINT message, WPARAM mp1 = 0, LPARAM mp2 = 0)
{
    return SendMessageA(bar->control, message, mp1, mp2);
}

uint32_t IconState(TKcSMIL* bar, uint16_t icon)
{
    if (!Send(bar, kTKIconSelect, icon)) return 0xFFFFFFFFu;
    return uint32_t(Send(bar, kTKIconState));
}

std::vector<uint16_t> IconIds(TKcSMIL* bar)
{
    std::vector<uint16_t> ids(size_t(Send(bar, kTKIconCount)));
    ids.resize(size_t(Send(bar, kTKIconIds, ids.size(), reinterpret_cast<LPARAM>(ids.data()))));
    return ids;
}

// The window of a shown set and where it is in the main frame.
HWND SetWindow(RoadApp& road, TKcSMIL* bar, const char* name)
{
    TKcIconSet* set = TKIconBarSetRecord(bar, TKIconBarFindSet(bar, name), false);
    if (!set) return 0;
    POINT p{set->block[0] + 1, set->block[1] + 1};
    ClientToScreen(road.MainWindow(), &p);
    return WindowFromPoint(p);
}

TEST_F(RoadTest, TheStartShowsTheIconSetsAlongTheTopAndEveryIconRunsAMenuItem)
{
    ASSERT_TRUE(Start());
    TKcSMIL* bar = MainIconBar(*this);
    ASSERT_NE(bar, nullptr) << "the start made no icon bar";
    ASSERT_NE(bar->control, HWND(0));
    for (const char* name : {"Universal", "Range"}) {
        uintptr_t set = TKIconBarFindSet(bar, name);
        ASSERT_NE(set, 0u) << name << " does not ship";
        EXPECT_TRUE(Send(bar, kTKIconSetState, set) & kTKIconSetIsShown) << name;
        TKcIconSet* record = TKIconBarSetRecord(bar, set, false);
        ASSERT_NE(record, nullptr) << name;
        EXPECT_EQ(record->block[4], kTKSideTop) << name;
        HWND window = SetWindow(*this, bar, name);
        EXPECT_TRUE(window && IsWindowVisible(window)) << name;
    }
    const std::vector<uint16_t> ids = IconIds(bar);
    EXPECT_GE(ids.size(), 10u);
    for (uint16_t id : ids) {
        const uint32_t command = TKIconCommandOf(bar, id);
        EXPECT_NE(command, 0u) << "icon " << id << " stands for no item";
    }
    // The document windows begin below the sets.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bar->SpaceUsed(&left, &top, &right, &bottom);
    EXPECT_GT(top, 0);
    RECT client{};
    GetWindowRect(static_cast<TKcAppMDIView*>(app->mainFrame)->client, &client);
    RECT set{};
    GetWindowRect(SetWindow(*this, bar, "Universal"), &set);
    EXPECT_GE(client.top, set.bottom) << "the document windows lie under the icons";
}

// Typing goes to the cell with the bar made; a click on Insert Rows runs its item on the
// selection, and Save's, Cut's and Copy's buttons are greyed as soon as the last workbook is
// closed, as their items are, and Insert Rows', whose item the desk's menus do not hold.
TEST_F(RoadTest, TheIconsFollowTheirItemsAndRunThemWhileTheKeysGoToTheSheet)
{
    ASSERT_TRUE(Start());
    TKcSMIL* bar = MainIconBar(*this);
    ASSERT_NE(bar, nullptr);
    Enter("5");
    ASSERT_EQ(CellNumber(Workbook(), 0, 0), 5) << "the keys did not reach the sheet";
    Stroke(VK_UP);
    EXPECT_EQ(IconState(bar, kSaveIcon) & kTKIconDisabled, 0u);
    EXPECT_EQ(IconState(bar, kInsertRowsIcon) & kTKIconDisabled, 0u);
    EXPECT_EQ(IconState(bar, kCutIcon) & kTKIconDisabled, 0u) << "the cell pointer's cell is a selection";
    EXPECT_EQ(IconState(bar, kCopyIcon) & kTKIconDisabled, 0u);
    HWND range = SetWindow(*this, bar, "Range");
    ASSERT_NE(range, HWND(0));
    Click(range, kButtonMiddle, kButtonMiddle);  // its first button
    EXPECT_EQ(CellNumber(Workbook(), 0, 1), 5) << "Insert Rows did not run";
    Enter("7");
    EXPECT_EQ(CellNumber(Workbook(), 0, 0), 7) << "the keys left the sheet after the click";
    W32QueueMessageBoxAnswer(IDNO);
    Stroke(VK_F4, false, true);
    ASSERT_TRUE(Documents().empty());
    EXPECT_NE(IconState(bar, kSaveIcon) & kTKIconDisabled, 0u) << "Save is there without a document";
    // No menu has opened since: the buttons were set as the workbook went.
    EXPECT_NE(IconState(bar, kCutIcon) & kTKIconDisabled, 0u) << "Cut is there without a selection";
    EXPECT_NE(IconState(bar, kCopyIcon) & kTKIconDisabled, 0u) << "Copy is there without a selection";
    EXPECT_NE(IconState(bar, kInsertRowsIcon) & kTKIconDisabled, 0u)
        << "the desk's menus hold no Insert Rows";
}

// The started program's frame with its menu, its icon bar and its status bar, as the reference
// shows them: headless, and in an SDL window on Xvfb.
ViewsPicture StartedProgram(RoadApp& road, DisplayKind kind)
{
    // Paste's button is greyed: nothing on the clipboard.
    if (OpenClipboard(0)) {
        EmptyClipboard();
        CloseClipboard();
    }
    if (!road.Start("", kind)) return {};
    MoveWindow(road.MainWindow(), 0, 0, 800, 560, TRUE);
    road.Turn();
    RECT frame{};
    GetWindowRect(road.MainWindow(), &frame);
    ViewsPicture picture = road.Picture({0, 0, frame.right - frame.left, frame.bottom - frame.top});
    road.Stop();
    DisplayStop();
    return picture;
}

TEST_F(RoadTest, TheStartedProgramShowsItsIconBarAndStatusBar)
{
    EXPECT_EQ(ViewsCompareReference(StartedProgram(*this, DisplayKind::Headless), "started_program"), "");
    XvfbServer server;
    if (server.Display().empty()) GTEST_SKIP() << "Xvfb could not start";
    unsetenv("VYN_DISPLAY");
    const ViewsPicture shown = StartedProgram(*this, DisplayKind::Sdl);
    setenv("VYN_DISPLAY", "headless", 1);
    EXPECT_EQ(ViewsCompareReference(shown, "started_program"), "") << "in the SDL window";
}

}  // namespace
