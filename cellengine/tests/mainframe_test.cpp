// The main frame as the application opens it: a headless MDI window with the desktop's menu
// bar (each item's text, state and shortcut as the menu resources and the desktop's initial
// state give them), items that run their commands when chosen, menu commands swallowed while
// the frame manager is modal, F1 in the frame's menus asking for their help, and closing the
// frame that quits the application.
#include "testsupport/kernel/notice_log.h"
#include "testsupport/shell/app_fixture.h"

#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwmenu.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32menu.h"
#include "platform/win32/w32message.h"

#include <string>
#include <vector>

namespace {

// What a menu id stands for in the desktop's bar.
enum class State { Shown, Grayed, Hidden };

struct MenuCase {
    uint32_t id;
    const char* text;
    State state;
    uint32_t key;  // its accelerator code, 0 for none
};

const MenuCase kMenus[] = {
    {0x8003, "&File", State::Shown, 0},
    {0x8020, "&New\tCtrl+N", State::Shown, 0x100004E},
    {0x8021, "&Open...\tCtrl+O", State::Shown, 0x100004F},
    {0x8040, "&Close", State::Grayed, 0},
    {0x800D, "&Save\tCtrl+S", State::Grayed, 0x1000053},
    {0x800E, "Save &As...", State::Grayed, 0},
    {0x800F, "&Print...\tCtrl+P", State::Grayed, 0x1000050},
    {0x805C, "E&xit\tAlt+F4", State::Shown, 0xA000073},
    {0x8004, "&Edit", State::Shown, 0},
    {0x8079, "&Undo\tCtrl+Z", State::Shown, 0x100005A},
    {0x8041, "Cu&t\tCtrl+X", State::Grayed, 0x1000058},
    {0x8042, "&Copy\tCtrl+C", State::Grayed, 0x1000043},
    {0x8044, "&Paste\tCtrl+V", State::Grayed, 0x1000056},
    {0x804D, "&Window", State::Hidden, 0},
    {0x8030, "&Cascade", State::Shown, 0},
    {0x8006, "&Help", State::Shown, 0},
    {0x8035, "&Contents", State::Shown, 0},
    {0x8036, "&Help on This\tF1", State::Shown, 0x8000070},
    {0x8034, "&About Vyn", State::Grayed, 0},
};

State StateOf(const TKcItem* item)
{
    if (item->itemFlags & kTKItemNotShown) return State::Hidden;
    if (item->itemFlags & kTKItemUnavailable) return State::Grayed;
    return State::Shown;
}

std::string TextOf(TKcItem* item)
{
    char text[128] = {};
    TKItemGetText(item, text, sizeof text);
    return text;
}

class MainFrameTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
    }
    TKcMenuBar* Bar() { return MainFrame()->menuPart.bar; }
    // The quit was asked for: the "Quit" task is ready, or has run already.
    bool QuitAsked() { return (app->quitTask->state & kTKTaskReady) || (app->flags & kTKApplShuttingDown); }
    // A WM_COMMAND from the menu to the main frame with the command id itself.
    void Command(uint32_t id) { SendMessageA(MainFrame()->nativeWindow, WM_COMMAND, WPARAM(id & 0xFFFF), 0); }
    // Chooses the item from the frame's native menu: the WM_COMMAND carries the id that the
    // native entry of the item's text holds. False when no shown popup holds the text.
    bool Choose(uint32_t id)
    {
        std::string wanted = TextOf(TKMenuGetItem(Bar(), id));
        HMENU bar = GetMenu(MainFrame()->nativeWindow);
        for (INT i = 0; i < GetMenuItemCount(bar); ++i) {
            HMENU popup = GetSubMenu(bar, i);
            for (INT j = 0; popup && j < GetMenuItemCount(popup); ++j) {
                char text[128] = {};
                GetMenuStringA(popup, UINT(j), text, sizeof text, MF_BYPOSITION);
                if (text != wanted) continue;
                SendMessageA(MainFrame()->nativeWindow, WM_COMMAND, WPARAM(GetMenuItemID(popup, j) & 0xFFFF),
                             0);
                return true;
            }
        }
        return false;
    }
};

TEST_F(MainFrameTest, TheMainFrameOpensWithTheDesktopsMenuBar)
{
    TKcAppMDIView* frame = MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->nativeWindow, HWND(0));
    EXPECT_TRUE(IsWindowVisible(frame->nativeWindow));
    ASSERT_NE(Bar(), nullptr);
    for (const MenuCase& c : kMenus) {
        TKcItem* item = TKMenuGetItem(Bar(), c.id);
        ASSERT_NE(item, nullptr) << std::hex << c.id;
        EXPECT_EQ(TextOf(item), c.text) << std::hex << c.id;
        EXPECT_EQ(StateOf(item), c.state) << std::hex << c.id;
        EXPECT_EQ(item->shortcut, c.key) << std::hex << c.id;
        if (c.key) {
            EXPECT_EQ(TKMenuShortcutCommand(Bar(), c.key), c.id) << std::hex << c.id;
        }
    }
    // The native bar of the frame: the popups that show, the hidden Window menu left out.
    HMENU native = GetMenu(frame->nativeWindow);
    ASSERT_NE(native, HMENU(0));
    std::vector<std::string> tops;
    for (INT i = 0; i < GetMenuItemCount(native); ++i) {
        char text[64] = {};
        GetMenuStringA(native, UINT(i), text, sizeof text, MF_BYPOSITION);
        tops.push_back(text);
    }
    EXPECT_EQ(tops, (std::vector<std::string>{"&File", "&Edit", "&Tools", "&Help"}));
    HMENU file = GetSubMenu(native, 0);
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);  // Close
    EXPECT_EQ(GetMenuState(file, GetMenuItemCount(file) - 1, MF_BYPOSITION) & MF_GRAYED, 0u);  // Exit
    // The application's own bar stays as the resources built it.
    EXPECT_EQ(StateOf(TKMenuGetItem(TKAppMenuBar(), 0x8040)), State::Shown);
}

TEST_F(MainFrameTest, ChoosingAnItemRunsItsCommand)
{
    NoticeLog listener;
    app->AddLink(&listener, 0, 0);
    Command(0x8030);  // Cascade, of the Window menu that no document shows yet
    RunTasks();
    EXPECT_NE(std::find(listener.heard.begin(), listener.heard.end(), kVRDCmdWindowCascade),
              listener.heard.end());
    listener.heard.clear();
    ASSERT_TRUE(Choose(0x805C));  // Exit
    RunTasks();
    EXPECT_NE(std::find(listener.heard.begin(), listener.heard.end(), kVRDCmdQuit), listener.heard.end());
    EXPECT_TRUE(QuitAsked());
    app->RemoveLinksTo(&listener, kTKAnyCode, 0);
}

TEST_F(MainFrameTest, AMenuCommandWhileTheFrameManagerIsModalIsSwallowed)
{
    NoticeLog listener;
    app->AddLink(&listener, 0, 0);
    ASSERT_EQ(TKFrameMgrBeginModal(app->frameMgr, app, 0, 0), 1u);
    ASSERT_TRUE(Choose(0x805C));
    RunTasks();
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_FALSE(QuitAsked());
    TKFrameMgrEndModal(app->frameMgr, 0);
    ASSERT_TRUE(Choose(0x805C));
    RunTasks();
    EXPECT_TRUE(QuitAsked());
    app->RemoveLinksTo(&listener, kTKAnyCode, 0);
}

TEST_F(MainFrameTest, ClosingTheMainFrameQuits)
{
    SendMessageA(MainFrame()->nativeWindow, WM_CLOSE, 0, 0);
    EXPECT_TRUE(QuitAsked());
}

// The close box: the system command runs the frame's close item, Exit.
TEST_F(MainFrameTest, TheCloseBoxRunsExit)
{
    SendMessageA(MainFrame()->nativeWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    RunTasks();
    EXPECT_TRUE(QuitAsked());
}

// The frame's keyboard hook: F1 while one of its menus is open asks the frame for the menu's
// help (its context id) once the key is released.
std::vector<std::pair<uint32_t, HWND>> helpShown;

TEST_F(MainFrameTest, F1InAnOpenMenuAsksTheFrameForHelp)
{
    helpShown.clear();
    TKGetWindowApp()->showHelp = [](uint32_t context, HWND window) {
        helpShown.push_back({context, window});
    };
    HWND frame = MainFrame()->nativeWindow;
    SetMenuContextHelpId(GetMenu(frame), 777);
    HMENU file = GetSubMenu(GetMenu(frame), 0);
    ASSERT_NE(file, HMENU(0));
    W32QueueModalAction([](HWND) {
        W32InputKey(VK_F1, true);
        W32InputKey(VK_F1, false);
    });
    W32QueueModalAction([](HWND) { EndMenu(); });
    TrackPopupMenu(file, 0, 10, 10, 0, frame, nullptr);
    RunTasks();
    EXPECT_EQ(helpShown, (std::vector<std::pair<uint32_t, HWND>>{{777, frame}}));
    TKGetWindowApp()->showHelp = nullptr;
}

TEST_F(MainFrameTest, TheMainFramesViewDataAnswersForItsWindow)
{
    TKcAppViewData* view = app->mainView;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetClassId(), kTKcAppMDIViewDataId);
    EXPECT_EQ(TKGetAppViewData(MainFrame()), view);
    char name[64] = {};
    view->GetName(name, sizeof name);
    EXPECT_STREQ(name, "Desktop Window");
    // Part C: the window's height, width and caption for scripts.
    TKValue value;
    TKValueInitRecord(&value);
    TKInvokeById(view, 0, 0x01005C03, &value, 0);
    EXPECT_EQ(int32_t(value.payload), MainFrame()->height);
    TKInvokeById(view, 0, 0x01005C04, &value, 0);
    EXPECT_EQ(int32_t(value.payload), MainFrame()->width);
    TKValueClear(&value);
    TKInvokeById(view, 0, 0x01005C05, &value, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(value.payload), "Tarvo Vyn");
    TKValueClear(&value);
    // The view data is in the application's index of view data.
    TKcNameIndexObj* index = app->indexHost.FindIndex(kTKcAppViewDataIDXId);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(TKNameIndexCount(index), 1u);
}

}  // namespace
