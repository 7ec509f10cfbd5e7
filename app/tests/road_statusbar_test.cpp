// The main frame's status bar as a person sees it: along the frame's bottom at every size with
// the document windows above it, the mode the frame is in, the view's status text and the hint
// of the menu item under the highlight.
#include "road_statusbar.h"
#include "road_fixture.h"

#include "framework/ids/ids.h"
#include "framework/windows/tkwappview.h"
#include "platform/win32/w32button.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32menu.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A window's rectangle in its parent's client coordinates.
RECT InParent(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ScreenToClient(GetParent(window), &corners[0]);
    ScreenToClient(GetParent(window), &corners[1]);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

TEST_F(RoadTest, TheStatusBarRunsAlongTheFrameBottomWithTheDocumentWindowsAboveIt)
{
    ASSERT_TRUE(Start());
    TKcStatusBar* bar = MainBar(*this);
    ASSERT_NE(bar, nullptr) << "the start made no status bar";
    HWND client = static_cast<TKcAppMDIView*>(app->mainFrame)->client;
    ASSERT_NE(client, HWND(0));
    const struct {
        const char* step;
        std::function<void()> act;
    } cases[] = {
        {"as it starts", [] {}},
        {"restored", [&] { ShowWindow(MainWindow(), SW_RESTORE); }},
        {"made smaller", [&] { MoveWindow(MainWindow(), 10, 10, 700, 500, TRUE); }},
        {"made larger", [&] { MoveWindow(MainWindow(), 0, 0, 1100, 650, TRUE); }},
    };
    for (const auto& c : cases) {
        c.act();
        Turn();
        RECT frame{};
        GetClientRect(MainWindow(), &frame);
        const RECT own = InParent(bar->nativeWindow);
        EXPECT_TRUE(IsWindowVisible(bar->nativeWindow)) << c.step;
        EXPECT_EQ(own.top, frame.bottom - bar->barHeight) << c.step;
        EXPECT_GE(own.right - own.left, frame.right) << c.step << ": across the frame";
        EXPECT_EQ(InParent(client).bottom, own.top) << c.step << ": the document windows end at the bar";
    }
}

// The mode section names the frame's mode, and the view's status text reaches the bar.
TEST_F(RoadTest, TheStatusBarShowsTheModeAndTheViewsStatusText)
{
    ASSERT_TRUE(Start());
    TKcStatusBar* bar = MainBar(*this);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Section(bar, kVRDItemStatusModes), "Ready");
    auto* window = dynamic_cast<TKcAppView*>(app->mainFrame);
    ASSERT_NE(window, nullptr);
    TKAppViewSetStatusText(window, 0, "Creates a new workbook");
    EXPECT_EQ(Message(bar), "Creates a new workbook");
    TKAppViewClearStatusText(window);
    EXPECT_EQ(Message(bar), "");
}

// An entry shows its mode, and ended it gives the mode section its "Ready" back.
TEST_F(RoadTest, TheStatusBarFollowsTheEntryMode)
{
    ASSERT_TRUE(Start());
    TKcStatusBar* bar = MainBar(*this);
    ASSERT_NE(bar, nullptr);
    for (int key : {VK_ESCAPE, VK_RETURN}) {
        Type("Gr");
        EXPECT_EQ(Section(bar, kVRDItemStatusModes), "Label") << key;
        Stroke(key);
        EXPECT_EQ(Section(bar, kVRDItemStatusModes), "Ready") << key << ": the entry ended";
    }
}

// While a menu is open the bar says "Menu" and shows the hint of the item under the highlight;
// closed, the menu gives back "Ready" and an empty message.
TEST_F(RoadTest, TheStatusBarShowsTheHighlightedItemsHintWhileAMenuIsOpen)
{
    ASSERT_TRUE(Start());
    TKcStatusBar* bar = MainBar(*this);
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> seen;
    auto look = [&](int key, int times) {
        W32QueueModalAction([&, key, times](HWND) {
            seen.push_back(Section(bar, kVRDItemStatusModes) + ": " + Message(bar));
            for (int i = 0; i < times; ++i) {
                W32InputKey(key, true);
                W32InputKey(key, false);
            }
        });
    };
    look(VK_DOWN, 1);
    look(VK_ESCAPE, 2);
    Stroke('F', true);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Menu: Creates a new workbook", "Menu: Opens an existing file"}));
    EXPECT_EQ(Section(bar, kVRDItemStatusModes), "Ready");
    EXPECT_EQ(Message(bar), "");
}

// While a dialog opened from a menu is up the bar shows the dialog's own frame mode (a modal
// box's is the one message boxes and menus show; Go To, whose range field points, has none),
// without the hint of the item that opened it; closed, it leaves the bar in "Ready", with no
// hint left.
TEST_F(RoadTest, TheStatusBarIsReadyAgainAfterADialogOpenedFromAMenu)
{
    const struct {
        char menu, item;
        const char* dialog;
        const char* mode;
    } cases[] = {
        {'E', 'F', "Find", "Menu"}, {'E', 'G', "Go To", "Ready"}, {'E', 'N', "Range Names", "Menu"},
        {'D', 'S', "Sort", "Menu"}, {'D', 'F', "Fill", "Menu"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Start());
        TKcStatusBar* bar = MainBar(*this);
        ASSERT_NE(bar, nullptr);
        std::string title, during;
        W32QueueModalAction([&](HWND) {
            const char typed[2] = {char(c.item - 'A' + 'a'), 0};
            W32InputText(typed);
        });
        W32QueueModalAction([&](HWND dialog) {
            title = WindowText(dialog);
            during = Section(bar, kVRDItemStatusModes) + ": " + Message(bar);
            SendDlgItemMessageA(dialog, IDCANCEL, BM_CLICK, 0, 0);
        });
        Stroke(c.menu, true);
        Turn();
        EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{}) << c.dialog;
        EXPECT_EQ(title, c.dialog);
        EXPECT_EQ(during, std::string(c.mode) + ": ") << c.dialog;
        EXPECT_EQ(Section(bar, kVRDItemStatusModes), "Ready") << c.dialog;
        EXPECT_EQ(Message(bar), "") << c.dialog;
        Stop();
    }
}

// The number-format section names the format of the cell pointer's cell; a click on it opens
// the list of formats, and the one picked is the selection's, taken back by one Ctrl+Z.
TEST_F(RoadTest, TheNumberFormatSectionShowsTheCellsFormatAndSetsThePickedOne)
{
    ASSERT_TRUE(Start());
    TKcStatusBar* bar = MainBar(*this);
    ASSERT_NE(bar, nullptr);
    auto shown = [&] { return Section(bar, kVRDItemStatusFormat); };
    Enter("7");
    Stroke(VK_UP);
    const std::string plain = shown();
    EXPECT_EQ(plain, "General") << "a new sheet's cells";
    auto a1 = [&] { return Picture(OnScreen(kSHPaneMain, 0, 0)).pixels; };
    const std::vector<uint32_t> general = a1();
    ASSERT_FALSE(general.empty());
    TKcStatusSection* section = TKStatusBarFindSection(bar, kVRDItemStatusFormat);
    ASSERT_NE(section, nullptr);
    TKStatusRectRecord box{};
    box.section = section->native;
    ASSERT_EQ(TKStatusBarQueryRect(bar, &box), 1u);
    std::vector<std::string> listed;
    W32QueueModalAction([&](HWND) {
        HMENU menu = W32TrackedMenu();
        for (INT i = 0; menu && i < GetMenuItemCount(menu); ++i) {
            char text[130] = {};
            GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
            listed.push_back(text);
        }
        const auto fixed = std::find(listed.begin(), listed.end(), "Fixed");
        for (auto i = listed.begin(); fixed != listed.end() && i <= fixed; ++i) {
            W32InputKey(VK_DOWN, true);
            W32InputKey(VK_DOWN, false);
        }
        W32InputKey(fixed != listed.end() ? VK_RETURN : VK_ESCAPE, true);
        W32InputKey(fixed != listed.end() ? VK_RETURN : VK_ESCAPE, false);
    });
    Click(bar->nativeWindow, (box.rect[0] + box.rect[2]) / 2, (box.rect[1] + box.rect[3]) / 2);
    Turn();
    EXPECT_NE(std::find(listed.begin(), listed.end(), "General"), listed.end());
    ASSERT_NE(std::find(listed.begin(), listed.end(), "Fixed"), listed.end());
    EXPECT_NE(a1(), general) << "A1 shows 7 in its new format at once";
    const struct {
        const char* step;
        int key;
        bool ctrl;
        std::string format;
    } steps[] = {
        {"picked for A1", 0, false, "Fixed"},
        {"right to B1", VK_RIGHT, false, plain},
        {"back to A1", VK_LEFT, false, "Fixed"},
        {"Ctrl+Z", 'Z', true, plain},
    };
    for (const auto& st : steps) {
        if (st.key) Stroke(st.key, false, st.ctrl);
        EXPECT_EQ(shown(), st.format) << st.step;
    }
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

}  // namespace
