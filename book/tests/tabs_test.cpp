// The book window's tab events, by mouse and keys handed to its tab bars: a press switches the
// bar's pane to the page, a context release selects before its menu, presses on the current
// tab and with Ctrl run the view framework's selection commands, Ctrl with Page Up and
// Page Down steps over hidden pages and beeps at the ends, a double click opens the rename,
// and a window that goes while its rename is open gives back the modal count.
#include "book/bkrename.h"
#include "book/bkselection.h"
#include "book/bksplit.h"
#include "book/bktabs.h"
#include "book/tests/window_fixture.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32process.h"
#include "shell/vrdmembers.h"
#include "testsupport/kernel/appl_fixture.h"

#include <gtest/gtest.h>

namespace {

class TabsTest : public BookWindowTest {
public:
    void SetUp() override
    {
        BookWindowTest::SetUp();
        W32TakeBeeps();
    }
    void Mouse(TKcTabMgr* bar, uint32_t kind, int32_t tab, uint32_t buttons, uint16_t modifiers = 0)
    {
        TKEventRecord e(kind);
        e.target = bar;
        e.modifiers = modifiers;
        // In the host's coordinates, where the bar's own position is added back.
        e.mouse = {buttons, bar->bounds.x1 + bar->Tab(tab)->x + bar->Tab(tab)->width / 2,
                   bar->bounds.y1 + 10};
        TKWindowDispatchEvent(bar, &e);
    }
    void Press(int32_t tab, uint8_t pane = 0)
    {
        Command([&] { Mouse(Bar(pane), kTKEventMouseDown, tab, kTKButtonLeft | kTKButtonPress); });
    }
    void PageKey(int key, uint16_t modifiers)
    {
        TKEventRecord e(kTKEventChar);
        e.target = Bar();
        e.modifiers = modifiers;
        e.key.flags = kTKKeyHasCode;
        e.key.keyCode = uint16_t(key);
        Command([&] { TKWindowDispatchEvent(Bar(), &e); });
    }
    static uint32_t ModalCount()
    {
        TKModalCount(0);
        return TKModalCount(1);
    }
    std::string Shown(uint8_t pane = kBKCurrentPane)
    {
        const uint8_t p = pane == kBKCurrentPane ? view_->currentPane : pane;
        return view_->shown[p] ? NameOf(view_->shown[p]->Page()) : "";
    }
};

TEST_F(TabsTest, APressOnATabShowsItsPageAndUndoGoesBack)
{
    Press(2);
    EXPECT_EQ(Shown(), "C");
    EXPECT_EQ(SheetOf(window_->panes[0]->activePart), 2);
    Undo();
    EXPECT_EQ(Shown(), "Sales");
    Press(2);
    Press(2);  // the current tab again: the page stays
    EXPECT_EQ(Shown(), "C");
}

TEST_F(TabsTest, APressOnAnotherPanesBarMakesThatPaneCurrentAndSwitchesIt)
{
    Split(kBKSplitFour);
    ASSERT_EQ(view_->currentPane, 0);
    Press(1, 3);
    EXPECT_EQ(view_->currentPane, 3);
    EXPECT_EQ(Shown(3), "B");
    EXPECT_EQ(Shown(0), "Sales");
}

TEST_F(TabsTest, AContextReleaseOnATabThatIsNotCurrentSelectsItsPageFirst)
{
    Command([&] { Mouse(Bar(), kTKEventMouseUp, 1, kTKButtonRight); });
    EXPECT_EQ(Shown(), "B");
}

TEST_F(TabsTest, CtrlPageUpStepsOverHiddenPagesAndBeepsOnTheLastVisiblePage)
{
    Command([&] { BKPageHide(Page(1), false); });
    PageKey(VK_PRIOR, kTKModCtrl);
    EXPECT_EQ(Shown(), "C");
    EXPECT_TRUE(W32TakeBeeps().empty());
    PageKey(VK_PRIOR, kTKModCtrl);
    EXPECT_EQ(Shown(), "C");
    EXPECT_EQ(W32TakeBeeps().size(), 1u);
    PageKey(VK_NEXT, kTKModCtrl | kTKModShift);
    EXPECT_EQ(Shown(), "Sales");
    PageKey(VK_NEXT, kTKModCtrl);
    EXPECT_EQ(W32TakeBeeps().size(), 1u);
    PageKey(VK_NEXT, 0);  // without Ctrl the bar's key changes nothing
    EXPECT_EQ(Shown(), "Sales");
}

TEST_F(TabsTest, ADoubleClickRenamesAndAWindowThatGoesMeanwhileGivesBackTheModalCount)
{
    TKQuietSection quiet;
    const uint32_t modal = ModalCount();
    Mouse(Bar(), kTKEventDoubleClick, 2, kTKButtonLeft | kTKButtonPress);
    ASSERT_NE(book_->renameHost, nullptr);
    EXPECT_TRUE(book_->renameHost->editor->open);
    EXPECT_EQ(book_->renameHost->editor->page, Page(2));
    EXPECT_EQ(ModalCount(), modal + 1);
    TKWindowDestroy(frame_, 0);
    frame_ = nullptr;
    EXPECT_EQ(book_->renameHost, nullptr);
    EXPECT_EQ(ModalCount(), modal);
    frame_ = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrame(
        kTKStyleVisible, 0, nullptr, nullptr, 0, 20, 20, 600, 400, "Book", nullptr, kTKAllocUnmanaged, false);
}

TEST_F(TabsTest, CtrlPageUpInThePagesViewGoesOnToTheNextPage)
{
    TKcWindow* shown = WindowOf(0);
    TKEventRecord e(kTKEventChar);
    e.target = shown;
    e.modifiers = kTKModCtrl;
    e.key.flags = kTKKeyHasCode;
    e.key.keyCode = VK_PRIOR;
    Command([&] { TKWindowDispatchEvent(shown, &e); });
    EXPECT_EQ(Shown(), "B");
    EXPECT_EQ(SheetOf(window_->panes[0]->activePart), 1);
}

TEST_F(TabsTest, CtrlHomeInALaterPagesViewGoesToTheFirstPagesHomeCell)
{
    Press(2);
    ASSERT_EQ(Shown(), "C");
    auto* first = static_cast<SHcMVDS*>(Page(0)->content->CastTo(kSHcMVDSId));
    Command([&] { SHSetCursorCell(first, 3, 7); });
    TKcWindow* shown = WindowOf(2);
    TKEventRecord e(kTKEventChar);
    e.target = shown;
    e.modifiers = kTKModCtrl;
    e.key.flags = kTKKeyHasCode;
    e.key.keyCode = VK_HOME;
    Command([&] { TKWindowDispatchEvent(shown, &e); });
    EXPECT_EQ(Shown(), "Sales");
    EXPECT_EQ(SheetOf(window_->panes[0]->activePart), 0);
    SHCellTriple cell{};
    ASSERT_NE(SHGetCursorCell(first, &cell), nullptr);
    EXPECT_EQ(cell.column, 0);
    EXPECT_EQ(cell.row, 0);
    EXPECT_TRUE(W32TakeBeeps().empty()) << "a move onto the first sheet is no refused move";
}

TEST_F(TabsTest, TheClearSplitCommandLeavesOnePane)
{
    Split(kBKSplitFour);
    Command([&] {
        TKExecuteCommand(book_, nullptr, kBKCmdClearSplit, nullptr, 0, 0,
                         reinterpret_cast<uintptr_t>(window_));
    });
    EXPECT_EQ(view_->splitMode, kBKSplitNone);
    EXPECT_EQ(view_->paneSlots[3], nullptr);
}

TEST_F(TabsTest, TheNextPaneCommandWalksTheFourPanesAndTheFocusMakesEachCurrent)
{
    Split(kBKSplitFour);
    std::vector<int> panes;
    for (int i = 0; i < 4; ++i) {
        Command([&] {
            TKExecuteCommand(book_, nullptr, kBKCmdNextPane, nullptr, 0, 0,
                             reinterpret_cast<uintptr_t>(window_));
        });
        EXPECT_EQ(TKGetFocus(), view_->shown[view_->currentPane]->paneWindow);
        panes.push_back(view_->currentPane);
    }
    EXPECT_EQ(panes, (std::vector<int>{1, 3, 2, 0}));
}

// The same window in an application whose frame manager keeps the active view, so that pages
// can be selected together.
class TabsSelectionTest : public TabsTest {
public:
    void SetUp() override
    {
        TabsTest::SetUp();
        app_ = NewFrameMgrApp();
    }
    void TearDown() override
    {
        FreeFrameMgrApp(app_);
        TabsTest::TearDown();
    }
    TestAppl* app_ = nullptr;
};

TEST_F(TabsSelectionTest, AShiftPressExtendsTheSelectionAndAContextReleaseInsideItOnlyShowsTheMenu)
{
    Page(0)->viewPart.Activate(Page(0), 1, 1);
    Command([&] { Mouse(Bar(), kTKEventMouseDown, 2, kTKButtonLeft | kTKButtonPress, kTKModShift); });
    BKPageSelection* selection = BKActivePageSelection();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->MemberCount(), 3);
    const std::string shown = Shown();
    Command([&] { Mouse(Bar(), kTKEventMouseUp, 1, kTKButtonRight); });
    EXPECT_EQ(Shown(), shown) << "a page of the selection is not switched to";
    EXPECT_EQ(BKActivePageSelection(), selection);
}

// The selection commands by id (the shell's member table names them): a press on the current
// tab selects its page, which becomes the active view and the anchor; Ctrl with a press adds
// a page to the selection, and again takes it out.
TEST_F(TabsSelectionTest, PressesOnTheCurrentTabAndWithCtrlSelectAddAndDropPages)
{
    VRDRegisterMemberTables();
    auto active = [] { return TKAppActiveObject(); };
    Press(0);
    EXPECT_EQ(active(), static_cast<TKcObject*>(Page(0)));
    EXPECT_EQ(book_->anchor, Page(0));
    Command([&] { Mouse(Bar(), kTKEventMouseDown, 2, kTKButtonLeft | kTKButtonPress, kTKModCtrl); });
    BKPageSelection* selection = BKActivePageSelection();
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->MemberCount(), 2);
    EXPECT_EQ(selection->Member(1), Page(2));
    EXPECT_EQ(book_->anchor, Page(2));
    EXPECT_EQ(Shown(), "C");
    Command([&] { Mouse(Bar(), kTKEventMouseDown, 2, kTKButtonLeft | kTKButtonPress, kTKModCtrl); });
    selection = BKActivePageSelection();
    EXPECT_TRUE(!selection || selection->MemberCount() == 1);
    EXPECT_EQ(active(), static_cast<TKcObject*>(Page(0)));
    // By id on a page of its own.
    TKValue none;
    TKValueInitRecord(&none);
    Command([&] { TKExecuteCommand(Page(1), nullptr, kTKCmdSelect, &none, 0, 0, 0); });
    EXPECT_EQ(active(), static_cast<TKcObject*>(Page(1)));
    EXPECT_EQ(book_->anchor, Page(1));
    VRDWithdrawMemberTables();
}

}  // namespace
