// The sheet tab bar with thirty tabs in a headless window: layout and arrows, scrolling by
// the arrows and their task, selecting, renaming in place and dragging a tab to a new place
// (the drop runs the page's move command); the painted bar matches its references; the
// edge cases of the tab list (current index on insert, delete and hide, colours, groups).
#include "framework/windows/tkwtabbar.h"
#include "platform/display/display.h"
#include "testsupport/scene/displaytest.h"
#include "testsupport/windows/wintest.h"

#include <string>

namespace {

// The page commands the drop runs (group 5, class 1).
constexpr uint32_t kPageGroup = 5;
// A number and a page (an object of the page's script class tag).
constexpr uint32_t kPageTag = 0x29130001;
// The argument order that Part::Invoke reads back: args[0] says on which side of the target the
// page goes, args[1] is the target page.
const uint32_t kDropArgs[] = {TKTypeWord(1, 2), TKTypeWord(8, 1)};
const TKCommandRecord kDropVariant[] = {{0, 2, kDropArgs}};
// P0 to P5 are fillers that put Move at index 6 and Copy at index 7. The 8 in kPageClass counts
// all the rows.
const TKCommandEntry kPageCommands[] = {
    {"P0", 0, kDropVariant, 1, 0, 0},   {"P1", 0, kDropVariant, 1, 0, 0},  {"P2", 0, kDropVariant, 1, 0, 0},
    {"P3", 0, kDropVariant, 1, 0, 0},   {"P4", 0, kDropVariant, 1, 0, 0},  {"P5", 0, kDropVariant, 1, 0, 0},
    {"Move", 0, kDropVariant, 1, 0, 0}, {"Copy", 0, kDropVariant, 1, 0, 0}};
const TKClassTable kPageClass{kPageCommands, 8, nullptr, 0, nullptr, 0};
const TKToolTable kPageTool{1, &kPageClass};

// One command as the page received it. The target is a plain pointer, kept only to be compared
// with the fixture's pages.
struct DropCall {
    uint32_t id;
    uint32_t where;
    TKcObject* target;
};

// A page that carries out no command but records it, so that a test can see whether a drop ran one
// and with which arguments.
class TestPage : public TKcSafeObj {
public:
    explicit TestPage(std::string label) : name(std::move(label)) { TKConstructed(this, 0); }
    void* QueryIface(TKClassId id) override
    {
        // An id of this group and class that has the bit 0x20000 set is not answered here but left
        // to the base class.
        if (TKClassGroup(id) == kPageGroup && TKClassIndex(id) == 1 && !(id & 0x20000))
            return static_cast<TKcMemberIface*>(&part);
        return TKcSafeObj::QueryIface(id);
    }
    uint32_t GetOleClassTag() override { return kPageTag; }
    struct Part final : TKcMemberIface {
        void Invoke(TKMemberCall& call) override
        {
            if (call.reason == kTKCallCommand)
                calls.push_back({call.id, uint32_t(call.args[0].payload),
                                 reinterpret_cast<TKcObject*>(call.args[1].payload)});
        }
        std::vector<DropCall> calls;
    } part;
    std::string name;
};

// A copy of what a tab notice carried. It is copied because the notice only points at its data; a
// notice without data leaves a null page and an empty rectangle.
struct Heard {
    uint32_t action;
    TKcObject* page;
    WGLRECT edit;
};

// The bar's parent and the receiver of its notices. It sorts them by value: tab notices go to
// heard, notices with value 1 carry a key event and go to keys, and others are accepted without a
// record.
class TabOwner : public TestHost {
public:
    TabOwner() : TestHost("owner", 420, 40) {}
    uint32_t OnNotice(TKEventRecord* e) override
    {
        if (e->notice.value == kTKTabNoticeValue) {
            auto* data = reinterpret_cast<TKTabEventData*>(e->notice.data);
            heard.push_back({e->notice.classBit, data ? data->page : nullptr, data ? data->edit : WGLRECT{}});
        } else if (e->notice.value == 1) {
            keys.push_back(reinterpret_cast<TKEventRecord*>(e->notice.data)->key.keyCode);
        }
        return 1;
    }
    std::vector<Heard> heard;
    std::vector<uint16_t> keys;
};

// Thirty tabs in a bar 420 wide, more than fit, so that scrolling is possible from the start.
// Scheduled work is run by the tests themselves, through RunTasks or a task's own Run, so no test
// has to wait for time to pass.
class TabBar : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_EQ(DisplayStartKind(DisplayKind::Headless), DisplayKind::Headless);
        language = new TestLanguage;
        scheduler = new (kTKAllocUnmanaged, kTKGeneralPool) TKcScheduler(nullptr, 200, 0);
        TKSetScheduler(scheduler);
        TKRegisterToolTable(kPageGroup, &kPageTool);
        owner = new (kTKAllocUnmanaged, kTKGeneralPool) TabOwner;
        bar =
            new (kTKAllocUnmanaged, kTKGeneralPool) TKcTabMgr(kTKStyleVisible, owner, owner, 0, 0, 420, 0, 0);
        for (int i = 0; i < 30; i++) {
            pages.push_back(new (kTKAllocUnmanaged, kTKGeneralPool)
                                TestPage("Sheet" + std::to_string(i + 1)));
            // Without a neighbouring page the tab goes to the end, so pages[i] belongs to tab i.
            // The tests count on this match when they compare pages with indexes. The labels are
            // one ahead: pages[0] is "Sheet1".
            TKTabMgrInsertTab(bar, 1, 0, pages.back()->name.c_str(), pages.back(), nullptr, 0);
        }
    }
    void TearDown() override
    {
        // The bar goes first because it still refers to its owner, to the pages behind its tabs
        // and to the scheduler that runs its tasks.
        delete bar;
        delete owner;
        for (TestPage* p : pages) delete p;
        TKRegisterToolTable(kPageGroup, nullptr);
        TKSetScheduler(nullptr);
        delete scheduler;
        delete language;
        DisplayStop();
        WindowTest::TearDown();
    }
    std::string Picture(const char* name)
    {
        WGLRECT all{0, 0, owner->width, owner->height};
        owner->InvalidateRect(&all, 1);
        W32PaintPending();
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        // A failed capture returns a non-empty text, so a test that expects "" fails instead of
        // passing without a picture.
        if (!DisplayCapture(owner->nativeWindow, &pixels, &w, &h)) return "no capture";
        return CompareWithReference(pixels, w, h, name);
    }
    // Mouse input at a point of the bar.
    void Mouse(uint32_t kind, int32_t x, int32_t y, uint32_t buttons, uint16_t modifiers = 0)
    {
        TKEventRecord e(kind);
        e.target = bar;
        e.modifiers = modifiers;
        e.mouse = {buttons, x, y};
        TKWindowDispatchEvent(bar, &e);
    }
    // Tab positions include the scroll offset, so the middle has to be asked for again after
    // anything that scrolls or changes widths. A tab at 100 that is 50 wide gives 125.
    int32_t Middle(int i) { return bar->Tab(i)->x + bar->Tab(i)->width / 2; }
    void RunTasks() { TKSchedulerDispatch(scheduler, 1, 0); }

    TestLanguage* language = nullptr;
    TKcScheduler* scheduler = nullptr;
    TabOwner* owner = nullptr;
    TKcTabMgr* bar = nullptr;
    std::vector<TestPage*> pages;
};

TEST_F(TabBar, ThirtyTabsOverflowTheAreaAndEnableTheArrows)
{
    EXPECT_EQ(bar->count, 30);
    EXPECT_EQ(bar->current, 0) << "appending never moves the current tab";
    // In a bar 420 wide the arrows start at 398 and the tabs end at 396, which leaves a gap of 2
    // between them.
    EXPECT_EQ(bar->arrowX, 420 - 22);
    EXPECT_EQ(bar->tabAreaRight, 420 - 24);
    EXPECT_GT(bar->contentEnd, bar->tabAreaRight);
    EXPECT_EQ(bar->arrows->arrowState, kTKArrowsEnabled);
    // Neighbouring tabs overlap by 2: after a tab at 50 that is 40 wide, the next one starts at
    // 88, not at 90.
    for (int i = 1; i < 30; i++) EXPECT_EQ(bar->Tab(i)->x, bar->Tab(i - 1)->x + bar->Tab(i - 1)->width - 2);
    EXPECT_GE(bar->Tab(0)->width, bar->minTabWidth);
    EXPECT_EQ(Picture("tabbar_thirty"), "");
}

TEST_F(TabBar, ArrowsScrollByTheirTaskAndShiftJumpsToTheEnd)
{
    int32_t forwardX = bar->arrowX + 15, forwardY = 16;  // below the rising diagonal
    Mouse(kTKEventMouseDown, forwardX, forwardY, kTKButtonLeft | kTKButtonPress);
    // The press itself scrolls the first step of 10 at once; the task only adds the repeats. The
    // offset is negative because the content moves to the left.
    EXPECT_EQ(bar->scrollOffset, -10);
    EXPECT_EQ(bar->arrows->arrowState, kTKArrowsForward);
    ASSERT_NE(bar->scrollTask, nullptr);
    EXPECT_EQ(TKGetCaptureWindow(), bar);
    bar->scrollTask->Run();
    EXPECT_EQ(bar->scrollOffset, -20);
    EXPECT_EQ(bar->scrollTask->period, 70u) << "repeats every 70 ms after the first 300";
    // Leaving the arrows with the button held keeps the task and the capture. Its runs just don't
    // scroll, so the offset stays at -20 until the release ends both.
    Mouse(kTKEventMouseMove, 5, 5, kTKButtonLeft);  // off the control: paused
    bar->scrollTask->Run();
    EXPECT_EQ(bar->scrollOffset, -20);
    Mouse(kTKEventMouseUp, forwardX, forwardY, kTKButtonLeft);
    EXPECT_EQ(bar->scrollTask, nullptr);
    EXPECT_EQ(TKGetCaptureWindow(), nullptr);
    EXPECT_EQ(bar->arrows->arrowState, kTKArrowsEnabled);

    Mouse(kTKEventMouseDown, forwardX, forwardY, kTKButtonLeft | kTKButtonPress, kTKModShift);
    EXPECT_EQ(bar->contentEnd, bar->tabAreaRight) << "the last tab ends at the area's edge";
    EXPECT_EQ(bar->scrollTask, nullptr);
    EXPECT_EQ(Picture("tabbar_scrolled"), "");
    // With the arrows at 398 this is the point (401, 3), on the other side of the diagonal from
    // the forward arrow, so it scrolls back.
    Mouse(kTKEventMouseDown, bar->arrowX + 3, 3, kTKButtonLeft | kTKButtonPress, kTKModShift);
    EXPECT_EQ(bar->scrollOffset, 0) << "back to the first tab in one step";
}

TEST_F(TabBar, PressingATabTellsTheOwnerAndSelectingKeepsItVisible)
{
    Mouse(kTKEventMouseDown, Middle(3), 10, kTKButtonLeft | kTKButtonPress);
    ASSERT_EQ(owner->heard.size(), 1u);
    EXPECT_EQ(owner->heard[0].action, kTKTabPressed);
    EXPECT_EQ(owner->heard[0].page, pages[3]);
    // Each press adds one notice, so this one is heard[1] and the next heard[2]. The context
    // notice that follows them comes from the release of the right button.
    Mouse(kTKEventMouseDown, Middle(4), 10, kTKButtonLeft | kTKButtonPress, kTKModShift | kTKModCapsLock);
    Mouse(kTKEventMouseDown, Middle(5), 10, kTKButtonLeft | kTKButtonPress, kTKModCtrl);
    EXPECT_EQ(owner->heard[1].action, kTKTabExtend) << "Caps Lock is ignored";
    EXPECT_EQ(owner->heard[2].action, kTKTabToggle);
    Mouse(kTKEventMouseUp, Middle(2), 10, kTKButtonRight);
    EXPECT_EQ(owner->heard[3].action, kTKTabContext);

    TKTabMgrSelectTab(bar, pages[29], 0);
    EXPECT_EQ(bar->current, 29);
    // The selected tab must lie wholly inside the area, which for the last of thirty tabs takes
    // scrolling, hence the negative offset.
    EXPECT_LE(bar->Tab(29)->x + bar->Tab(29)->width, bar->tabAreaRight);
    EXPECT_LT(bar->scrollOffset, 0);
    EXPECT_EQ(Picture("tabbar_last_selected"), "");
    EXPECT_EQ(TKTabMgrHitTest(bar, Middle(29)), 29);
    EXPECT_EQ(TKTabMgrHitTest(bar, bar->tabAreaRight + 1), -1);
}

TEST_F(TabBar, DoubleClickWidensTheTabForTheRenameField)
{
    // A one-letter name makes the tab narrow, so that the widening by the double click can be
    // seen.
    TKTabMgrRenameTab(bar, "Q", pages[1], 0);
    int32_t narrow = bar->Tab(1)->width;
    Mouse(kTKEventDoubleClick, Middle(1), 10, kTKButtonLeft);
    ASSERT_EQ(owner->heard.size(), 1u);
    const Heard& h = owner->heard[0];
    EXPECT_EQ(h.action, kTKTabRename);
    EXPECT_EQ(h.page, pages[1]);
    TKTabRecord* tab = bar->Tab(1);
    EXPECT_GT(tab->width, narrow);
    // The tab is widened to the measure of its present name followed by a run of zeros, which
    // leaves room for typing a longer name.
    EXPECT_EQ(tab->width, TKTabMgrMeasure(bar, bar->context, "Q00000000000000", 0));
    // The field is 16 narrower than the tab, 9 at the left and 7 at the right. A tab at 60 that is
    // 120 wide gives a field from 69 to 173.
    EXPECT_EQ(h.edit.x1, tab->x + 9);
    EXPECT_EQ(h.edit.x2, tab->x + tab->width - 7);
    EXPECT_EQ(h.edit.y2, bar->baseline);
    // The book renames the page: the tab is measured again for its new name.
    TKTabMgrRenameTab(bar, "Budget", pages[1], 0);
    EXPECT_STREQ(bar->Tab(1)->name, "Budget");
    EXPECT_EQ(bar->Tab(1)->width, TKTabMgrMeasure(bar, bar->context, "Budget", 0));
}

TEST_F(TabBar, DraggingATabRunsTheMoveCommandOfItsPage)
{
    // A press near a tab's right edge arms a drag, while one in its middle only selects. Because
    // neighbours overlap by 2, the point 3 before the edge still belongs to this tab alone: a tab
    // at 50 that is 40 wide gives 87, and the next starts at 88.
    int32_t edge = bar->Tab(1)->x + bar->Tab(1)->width - 3;
    Mouse(kTKEventMouseDown, edge, 10, kTKButtonLeft | kTKButtonPress);
    EXPECT_EQ(bar->dragState, kTKTabDragArmed);
    ASSERT_GE(owner->heard.size(), 2u);
    EXPECT_EQ(owner->heard[0].action, kTKTabDragStarted);
    EXPECT_EQ(owner->heard[1].action, kTKTabPressed) << "the pressed tab was not the current one";
    // A move of 4 with the button held is enough to turn the armed press into a drag of the page.
    Mouse(kTKEventMouseMove, edge + 4, 10, kTKButtonLeft);
    EXPECT_EQ(bar->dragState, kTKTabDragPage);
    Mouse(kTKEventMouseMove, Middle(5), 10, kTKButtonLeft);
    EXPECT_EQ(bar->dragIndex, 5);
    EXPECT_EQ(Picture("tabbar_drop_mark"), "");
    Mouse(kTKEventMouseUp, Middle(5), 10, kTKButtonLeft);
    EXPECT_EQ(bar->dragState, kTKTabDragNone);
    EXPECT_EQ(TKGetCaptureWindow(), nullptr);
    EXPECT_TRUE(pages[1]->part.calls.empty()) << "the command runs from its task, after the drop";
    RunTasks();
    ASSERT_EQ(pages[1]->part.calls.size(), 1u);
    EXPECT_EQ(pages[1]->part.calls[0].id, kTKCmdPageMove);
    EXPECT_EQ(pages[1]->part.calls[0].where, kTKDropBefore);
    EXPECT_EQ(pages[1]->part.calls[0].target, pages[5]);
}

TEST_F(TabBar, DropsThatWouldNotMoveThePageDoNothing)
{
    // Position p means the gap before tab p. Moving page 4 to position 5 takes it out and puts it
    // back before tab 5, where it already was, so nothing may run. The same holds for tab 29 and
    // position 30. Kind 2 moves and kind 1 copies, and a copy always changes the order's content.
    struct Case {
        int dragged;
        int32_t position;  // the drop position; 30 after the last tab
        uint32_t kind;
        bool runs;
    } cases[] = {
        {4, 4, 2, false},  // onto itself
        {4, 5, 2, false},  // just behind itself
        {29, 30, 2, false},  // the last tab after the last tab
        {29, 30, 1, true},  // a copy of it there still copies
        {4, 30, 2, true},
    };
    for (const Case& c : cases) {
        pages[c.dragged]->part.calls.clear();
        // The drag state is set by hand in place of mouse input, so each row tests the drop's own
        // decision and nothing before it.
        bar->draggedPage = pages[c.dragged];
        bar->dragState = kTKTabDragPage;
        bar->dragIndex = c.position;
        TKTabMgrDrop(bar, c.kind);
        RunTasks();
        EXPECT_EQ(pages[c.dragged]->part.calls.size(), c.runs ? 1u : 0u)
            << "dragged " << c.dragged << " to " << c.position << " kind " << c.kind;
    }
    // These checks read the call left by the last row, {4, 30, 2, true}, so that row has to stay
    // last. No tab stands at position 30, so the command names the last page and the side after
    // it.
    EXPECT_EQ(pages[4]->part.calls[0].where, kTKDropAfter);
    EXPECT_EQ(pages[4]->part.calls[0].target, pages[29]);
}

TEST_F(TabBar, TheCurrentIndexFollowsInsertsDeletesAndHiding)
{
    TKTabMgrDeleteAll(bar, 0);
    EXPECT_EQ(bar->count, 0);
    TKTabMgrInsertTab(bar, 1, 0, "A", pages[0], nullptr, 0);
    EXPECT_EQ(bar->current, 0) << "the first tab of an empty bar";
    // The first number chooses the side of the neighbour, 1 after it and 0 before it. With A
    // current, the list becomes A B with index 0 and then C A B with index 1: the index changes so
    // that the same page stays current.
    TKTabMgrInsertTab(bar, 1, 0, "B", pages[1], pages[0], 0);
    EXPECT_EQ(bar->current, 0) << "inserted after the current tab";
    TKTabMgrInsertTab(bar, 0, 0, "C", pages[2], pages[0], 0);
    EXPECT_EQ(bar->current, 1) << "inserted before it";
    EXPECT_EQ(bar->Tab(0)->page, pages[2]);
    TKTabMgrDeleteTab(bar, pages[1], 0);  // the last one, not current
    EXPECT_EQ(bar->current, 1);
    // Removing C from C A shifts the current tab A from index 1 to 0.
    TKTabMgrDeleteTab(bar, pages[2], 0);
    EXPECT_EQ(bar->current, 0);
    // A hidden tab stays in the list with width 0, so Tab(0) is still valid, but it cannot be the
    // current one.
    TKTabMgrShowHideTab(bar, pages[0], 1, 0);
    EXPECT_EQ(bar->current, kTKTabNone);
    EXPECT_EQ(bar->Tab(0)->width, 0);
    TKTabMgrShowHideTab(bar, pages[0], 0, 0);
    TKTabMgrSelectTab(bar, pages[0], 0);
    EXPECT_EQ(bar->current, 0);
}

TEST_F(TabBar, UndoOfAnInsertLeavesTheBarAsItWas)
{
    // The insert is recorded only because the undo is set up and a step is open before it; the
    // step has to be closed before it can be undone.
    TKUndoCreate();
    TKUndoBeginStep(reinterpret_cast<uintptr_t>(""), kTKStepUndoable, true);
    TestPage extra("Extra");
    // Inserting before the current first tab moves the index from 0 to 1, so the undo has to
    // restore the index as well as remove the tab. It also takes the tab away before the local
    // page it points at ends.
    TKTabMgrInsertTab(bar, 0, 0, "Extra", &extra, pages[0], kTKUndoMode);
    EXPECT_EQ(bar->count, 31);
    EXPECT_EQ(bar->current, 1);
    TKUndoEndStep();
    TKUndoPerform(nullptr);
    EXPECT_EQ(bar->count, 30);
    EXPECT_EQ(bar->current, 0);
    EXPECT_EQ(TKTabMgrFindTab(bar, &extra), -1);
    TKUndoTerminate();
}

TEST_F(TabBar, ColoursGroupsAndMarks)
{
    TKTabMgrSetTabColour(bar, pages[0], 144, 0);  // dark red
    EXPECT_EQ(TKTabMgrFaceClass(bar, bar->Tab(0)), 1u);
    // The dark face brings a label colour of its own. Yellow below falls in another face class and
    // leaves the label without one.
    EXPECT_EQ(bar->Tab(0)->labelColour, 223u);
    TKTabMgrSetTabColour(bar, pages[1], 50, 0);  // yellow
    EXPECT_EQ(TKTabMgrFaceClass(bar, bar->Tab(1)), 2u);
    EXPECT_EQ(bar->Tab(1)->labelColour, kTKPaletteNoColour);
    TKTabMgrSetTabColour(bar, pages[1], kTKPaletteNoColour, 0);
    EXPECT_EQ(TKTabMgrFaceClass(bar, bar->Tab(1)), 0u);
    EXPECT_EQ(TKTabMgrSetTabMarked(bar, pages[2], 1, 0), 0);
    TestPage stranger("x");
    EXPECT_EQ(TKTabMgrSetTabMarked(bar, &stranger, 1, 0), -1);
    // The end index is exclusive: starting at pages[3] with 6, the group covers tabs 3 to 5. The 1
    // sets the group, and the same call with 0 clears it, after which the first index reads -1.
    TKTabMgrSetGroupRange(bar, pages[3], 6, 1, 0);
    int32_t first = 0, last = 0;
    EXPECT_EQ(TKTabMgrGetGroupRange(bar, &first, &last), 1u);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 5);
    TKTabMgrSetGroupRange(bar, pages[3], 6, 0, 0);
    EXPECT_EQ(TKTabMgrGetGroupRange(bar, &first, &last), 0u);
    EXPECT_EQ(first, -1);
}

TEST_F(TabBar, EscapeAndPageKeysReachTheOwnerOnce)
{
    // The letter is sent as a counterexample: it reaches the bar the same way, but the bar must
    // not pass it on to the owner.
    for (uint16_t key : {uint16_t(VK_ESCAPE), uint16_t(VK_PRIOR), uint16_t(VK_NEXT), uint16_t('A')}) {
        TKEventRecord e(kTKEventChar);
        e.target = bar;
        e.key.flags = kTKKeyHasCode;
        e.key.keyCode = key;
        TKWindowDispatchEvent(bar, &e);
    }
    EXPECT_EQ(owner->keys, (std::vector<uint16_t>{VK_ESCAPE, VK_PRIOR, VK_NEXT})) << "one notice a key";
}

TEST_F(TabBar, TheArrowsEnableExactlyWhenTheContentReachesTheEdge)
{
    // Three tabs remain, and the width of the area is then set by hand around their end to test
    // the exact limit. With an end of 150, an area ending at 151 leaves the arrows disabled and
    // one ending at 150 enables them.
    for (int32_t i = 29; i >= 3; i--) TKTabMgrDeleteTab(bar, pages[i], 0);
    int32_t end = bar->contentEnd;
    bar->tabAreaRight = end + 1;
    TKTabMgrLayout(bar, false);
    EXPECT_EQ(bar->arrows->arrowState, kTKArrowsDisabled);
    Mouse(kTKEventMouseDown, bar->arrowX + 15, 16, kTKButtonLeft | kTKButtonPress);
    EXPECT_EQ(bar->scrollTask, nullptr) << "disabled arrows do nothing";
    bar->tabAreaRight = end;
    TKTabMgrLayout(bar, false);
    EXPECT_EQ(bar->arrows->arrowState, kTKArrowsEnabled);
}

TEST_F(TabBar, ButtonsTakeTheRightEndAndMoveTheArrowsLeft)
{
    TKTabMgrAddButton(bar, nullptr, "New", 7, 1, 0, 0);
    ASSERT_NE(bar->buttons[0], nullptr);
    EXPECT_EQ(bar->buttonCount, 1);
    // The button takes its width plus 2 from the right end, and the arrows and the tab area move
    // left by the same amount. A button 50 wide in a bar of 420 starts at 368, the arrows at 346,
    // and the tabs end at 344.
    int32_t x = bar->width - (bar->buttons[0]->width + 2);
    EXPECT_EQ(bar->buttons[0]->x, x);
    EXPECT_EQ(bar->arrowX, x - 22);
    EXPECT_EQ(bar->tabAreaRight, x - 24);
    EXPECT_EQ(bar->buttons[0]->height, bar->baseline - 1);
    // The 4 stands where the valid call above has 1, and the bar refuses it with an error that
    // TKCatch returns as a code.
    EXPECT_EQ(TKCatch([&] { TKTabMgrAddButton(bar, nullptr, "X", 8, 4, 0, 0); }).code, kTKErrBadArgument);
}

}  // namespace
