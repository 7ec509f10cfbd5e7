// File > Close closes the active document window: the last window of a workbook takes the
// workbook with it, typed work asking first whether to save it (Cancel keeps the workbook, No
// closes it); a saved workbook closes without a question, and of two windows onto a workbook
// only the active one closes.
#include "road_fixture.h"

#include "framework/ids/ids.h"

#include "platform/win32/w32class.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32window.h"
#include "shell/vrdopendoc.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class RoadClose : public RoadTest {
protected:
    // File > Close picked by its mnemonic with the save question's answer queued (0: none
    // expected): the questions asked.
    size_t CloseAnswering(int answer)
    {
        W32TakeMessageBoxCalls();
        if (answer) W32QueueMessageBoxAnswer(answer, "Save the changes to");
        PickFromMenu('F', 'C');
        return W32TakeMessageBoxCalls().size();
    }
};

TEST_F(RoadClose, TypedWorkIsAskedAboutAndCancelKeepsTheWorkbook)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Enter("5");
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(CloseAnswering(IDCANCEL), 1u);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(CloseAnswering(IDNO), 1u);
    EXPECT_TRUE(Documents().empty());
    // The application stays, with its File menu, for the next workbook.
    EXPECT_FALSE(app->runState & kVRDRunQuitting);
    EXPECT_NE(MainWindow(), HWND(0));
}

TEST_F(RoadClose, ASavedWorkbookClosesWithoutAQuestion)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Enter("5");
    ASSERT_TRUE(SaveAs("closed.vyn"));
    EXPECT_EQ(CloseAnswering(0), 0u);
    EXPECT_TRUE(Documents().empty());
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    W32SetDrive('D', {});
}

// The windows of the main frame's MDI client.
size_t DocumentWindows(HWND frame)
{
    size_t n = 0;
    for (HWND c = GetWindow(frame, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char name[16] = {};
        if (!GetClassNameA(c, name, sizeof name) || std::string(name) != "MDICLIENT") continue;
        for (HWND w = GetWindow(c, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w)) ++n;
    }
    return n;
}

TEST_F(RoadClose, WithTwoWindowsOnlyTheActiveOneClosesAndTheLastAsks)
{
    ASSERT_TRUE(Start());
    Enter("5");
    PickFromMenu('W', 'N');  // Window > New Window
    ASSERT_EQ(DocumentWindows(MainWindow()), 2u);
    EXPECT_EQ(CloseAnswering(0), 0u);
    EXPECT_EQ(DocumentWindows(MainWindow()), 1u);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(CloseAnswering(IDNO), 1u);
    EXPECT_TRUE(Documents().empty());
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
}

// The File, Edit and Tools items that need a document gray once the last workbook has closed,
// and the worksheet's menus leave the bar; both come back with the next workbook.
TEST_F(RoadClose, TheItemsThatNeedADocumentGrayOnceTheLastWorkbookCloses)
{
    ASSERT_TRUE(Start());
    const struct {
        uint32_t item;
        const char* name;
    } items[] = {
        {kVRDItemClose, "Close"}, {kVRDItemSave, "Save"}, {kVRDItemSaveAs, "Save As"},
        {kVRDItemSend, "Send"},   {kVRDItemFind, "Find"}, {kDLGItemSpelling, "Spelling"},
    };
    // Searched through the whole bar: Tools stands at another place with a workbook open.
    auto grayed = [&](uint32_t item) {
        SendMessageA(MainWindow(), WM_INITMENU, WPARAM(GetMenu(MainWindow())), 0);
        Turn();
        return (GetMenuState(GetMenu(MainWindow()), item, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    // The bar's popups as the user reads them.
    auto bar = [&] {
        std::vector<std::string> texts;
        HMENU menu = GetMenu(MainWindow());
        for (INT n = 0; n < GetMenuItemCount(menu); ++n) {
            char text[64] = {};
            GetMenuStringA(menu, UINT(n), text, sizeof text, MF_BYPOSITION);
            texts.emplace_back(text);
        }
        return texts;
    };
    const auto shows = [](const std::vector<std::string>& texts, const char* text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    for (const char* step : {"the first workbook", "the next workbook"}) {
        ASSERT_EQ(Documents().size(), 1u) << step;
        for (const auto& i : items) EXPECT_FALSE(grayed(i.item)) << step << ": " << i.name;
        EXPECT_TRUE(shows(bar(), "&Sheet")) << step;
        EXPECT_EQ(CloseAnswering(0), 0u) << step;
        ASSERT_TRUE(Documents().empty()) << step;
        for (const auto& i : items) EXPECT_TRUE(grayed(i.item)) << step << " closed: " << i.name;
        // The worksheet's menus go with the last workbook.
        EXPECT_FALSE(shows(bar(), "&Sheet")) << step << " closed";
        EXPECT_FALSE(shows(bar(), "&Window")) << step << " closed";
        EXPECT_TRUE(shows(bar(), "&File")) << step << " closed";
        PickFromMenu('F', 'N');
    }
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
}

TEST_F(RoadClose, TheFramesKeysWorkOnceTheLastWindowCloses)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_F4, false, true);
    ASSERT_TRUE(Documents().empty());
    // A letter opens no menu and Ctrl+N still makes a workbook.
    Stroke('T');
    Stroke('N', false, true);
    EXPECT_EQ(Documents().size(), 1u);
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
}

}  // namespace
