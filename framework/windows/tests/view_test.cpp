// Views and panes: their casts and lightness, the slots a view takes in its view data, the
// frame's current child on activation, the undoable close, the command state of the active
// view, change stamps; and the ornament area's sides, part lookup and splitter drag.
#include "testsupport/windows/wintest.h"

namespace {

// Gives each test a visible frame and an empty view data. The tests destroy their own views, so
// none is left when TearDown deletes the view data the views were made with.
class Views : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        frame = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcFrame(kTKStyleVisible, 0, nullptr, nullptr, 0, 20, 20, 400, 300, "Frame", nullptr,
                     kTKAllocUnmanaged, false);
        data = new (kTKAllocUnmanaged, kTKGeneralPool) TKcViewData(nullptr, kTKAllocUnmanaged);
    }
    void TearDown() override
    {
        delete data;
        TKWindowDestroy(frame, 0);
        WindowTest::TearDown();
    }
    // The view knows its view data but has no slot in it until a test calls
    // TKViewDataRegisterView.
    TKcView* MakeView(uint32_t style = kTKStyleVisible)
    {
        return new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcView(style, frame, frame, nullptr, 0, 0, 0, 100, 100, data, kTKAllocUnmanaged);
    }
    TKcFrame* frame = nullptr;
    TKcViewData* data = nullptr;
};

TEST_F(Views, AViewIsAlwaysLightweightAndAnswersItsParts)
{
    TKcView* view = MakeView(kTKStyleVisible);
    // The style passed in has no lightweight bit: the class itself decides this, not the style.
    EXPECT_TRUE(view->Lightweight());
    EXPECT_EQ(view->CastTo(kTKcViewId), static_cast<TKcObject*>(view));
    EXPECT_EQ(view->CastTo(kTKTraitStatusPart), &view->commandPart);
    EXPECT_EQ(view->CastTo(kTKTraitViewPart), view->viewPart);
    auto* pane = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcViewBase(0, frame, frame, nullptr, 0, 0, 0, 10, 10, kTKAllocUnmanaged);
    EXPECT_TRUE(pane->Lightweight());
    // A plain pane shares the view's base but does not answer to the view's class id, so a cast
    // tells the two apart.
    EXPECT_EQ(pane->CastTo(kTKcViewId), nullptr);
    EXPECT_EQ(pane->classIndex, 11);
    TKWindowDestroy(pane, 0);
    TKWindowDestroy(view, 0);
}

TEST_F(Views, ViewsTakeTheFirstFreeSlotOfTheirViewData)
{
    TKcView* first = MakeView();
    TKcView* second = MakeView();
    // Part numbers count from 1 and the parts array from 0, so part number 1 sits in parts[0].
    EXPECT_EQ(TKViewDataRegisterView(data, first, 0)->partNumber, 1);
    EXPECT_EQ(TKViewDataRegisterView(data, second, 0)->partNumber, 2);
    TKcView* third = MakeView();
    // Both slots are taken, so the third registration throws. The view itself stays usable and is
    // registered further down, once a slot is free.
    EXPECT_EQ(TKCatch([&] { TKViewDataRegisterView(data, third, 0); }).code, kTKErrNotSupported);
    TKWindowDestroy(first, 0);
    EXPECT_EQ(data->parts[0], nullptr);
    // Slot 0 was emptied when the first view was destroyed. The third view fills that gap and gets
    // number 1, while the second keeps number 2.
    EXPECT_EQ(TKViewDataRegisterView(data, third, 0)->partNumber, 1);
    TKWindowDestroy(second, 0);
    TKWindowDestroy(third, 0);
}

TEST_F(Views, UndoingTheCloseOfAViewGivesItsSlotBack)
{
    TKUndoCreate();
    TKcView* view = MakeView();
    TKViewDataRegisterView(data, view, 0);
    // The close is recorded only as part of a step, so it is bracketed by begin and end; the undo
    // below then takes back the whole step.
    TKUndoBeginStep(0, kTKStepUndoable, true);
    view->UndoableDelete();
    TKUndoEndStep();
    EXPECT_EQ(data->parts[0], nullptr);
    TKUndoPerform(nullptr);
    // The view and its part are the same objects as before: the undoable close takes the view out
    // of its slot but does not free it.
    EXPECT_EQ(data->parts[0], view->viewPart);
    EXPECT_EQ(view->parent, frame);
    // The view is destroyed while the undo machinery still exists, and that is ended last.
    TKWindowDestroy(view, 0);
    TKUndoTerminate();
}

TEST_F(Views, ActivatingAViewMakesItTheFramesCurrentChild)
{
    TKcView* a = MakeView();
    TKcView* b = MakeView();
    TKEventRecord on(kTKEventActivate);
    on.activate.active = 1;
    TKEventRecord off(kTKEventActivate);
    off.activate.active = 0;
    frame->style |= kTKStyleFocusChain;
    a->OnActivate(&on);
    EXPECT_EQ(frame->currentChild, a);
    // Deactivating a view that is not the current child leaves the current child alone; just the
    // current child's own deactivation clears it.
    b->OnActivate(&off);
    EXPECT_EQ(frame->currentChild, a);
    a->OnActivate(&off);
    EXPECT_EQ(frame->currentChild, nullptr);
    // Makes b current once more, so that destroying it has a pointer to clear.
    b->OnActivate(&on);
    TKWindowDestroy(b, 0);
    EXPECT_EQ(frame->currentChild, nullptr);  // a view never stays the current child
    TKWindowDestroy(a, 0);
}

TEST_F(Views, EveryViewAnswersTheCommandStateOfTheActiveView)
{
    TKcView* view = MakeView();
    EXPECT_EQ(view->commandPart.CommandState(), kTKNoActiveViewState);
    TKSetActiveView(view);  // a view whose part asks back has no state of its own
    // The active view would answer with the state of the active view, which is itself. The call
    // has to come back with the no-view state and not go round for ever.
    EXPECT_EQ(TKActiveViewCommandState(), kTKNoActiveViewState);
    // Cleared before the view is destroyed, so the active view does not point at a dead object.
    TKSetActiveView(nullptr);
    TKWindowDestroy(view, 0);
}

TEST_F(Views, AStampChangesOnlyAfterTheChangedBitIsSetAndStampsAreUnique)
{
    TKChangeStamped a, b;
    // Both start with the changed bit set, so the first request for each draws a new stamp.
    a.stampState = b.stampState = kTKStampChanged;
    uint32_t first = TKChangeStamp(&a);
    EXPECT_EQ(TKChangeStamp(&a), first);
    uint32_t other = TKChangeStamp(&b);
    EXPECT_NE(other, first);
    a.stampState |= kTKStampChanged;
    // The stamps come from one rising sequence shared by all objects: a's second stamp is above
    // b's, which was drawn in between.
    EXPECT_GT(TKChangeStamp(&a), other);
}

// An owner that keeps the splitter notices it hears.
class SplitOwner : public TestHost {
public:
    SplitOwner() : TestHost("owner", 300, 200) {}
    uint32_t OnNotice(TKEventRecord* e) override
    {
        // Only splitter notices are kept. The drag record is copied out, so a test can read it
        // after the notice is over.
        if (e->notice.value == kTKNoticeOrnament && e->notice.classBit == 2)
            drags.push_back(*reinterpret_cast<const TKSplitterDrag*>(e->notice.data));
        return 1;
    }
    std::vector<TKSplitterDrag> drags;
};

TEST_F(Views, TheSidesGiveTheClientAreaAndPartsAreFoundByIdOrMask)
{
    TestHost host("host", 300, 200);
    auto* area = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcOrnamentArea(kTKStyleVisible, &host, &host, kTKAllocUnmanaged);
    TestLight* bar = MakeLight("bar", area, 0, 0, 10, 10);
    bar->id = 5;
    TestLight* scroll = MakeLight("scroll", area, 0, 0, 10, 10);
    // Side 0 lies along the top and side 1 along the right edge, 24 and 16 thick. Of the 300 by
    // 200 area this leaves 284 by 176 at (0, 24), and the parts lose their own 10 by 10 size to
    // fill their sides.
    TKOrnamentAddPart(area, 0, bar, 0x1, 24);
    TKOrnamentAddPart(area, 1, scroll, 0x4, 16);
    int32_t x = 0, y = 0, w = 0, h = 0;
    TKFrameClientOrigin(area, &x, &y);
    TKFrameClientSize(area, &w, &h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 24);
    EXPECT_EQ(w, 300 - 16);
    EXPECT_EQ(h, 200 - 24);
    EXPECT_EQ(bar->width, 300);
    EXPECT_EQ(scroll->x, 284);
    EXPECT_EQ(scroll->height, 176);
    // A part is looked up within one side, by its id with mask 0 or by its mask with id 0.
    EXPECT_EQ(TKFramePartFind(area, 0, 5, 0), bar);
    EXPECT_EQ(TKFramePartFind(area, 1, 0, 0x4), scroll);
    EXPECT_EQ(TKFramePartFind(area, 2, 0, 0x4), nullptr);
    // Hiding the side gives its 24 back to the client area and hides the part on it.
    TKOrnamentShowSide(area, 0, kTKSideHidden);
    TKFrameClientOrigin(area, &(x = 0), &(y = 0));
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(bar->Visible());
    TKWindowDestroy(area, 0);  // its parts go with it
}

TEST_F(Views, SettingAFramesSizeKeepsFiftyByFiftyAndAnswersItsClientSize)
{
    TestHost host("host", 300, 200);
    auto* area = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcOrnamentArea(kTKStyleVisible, &host, &host, kTKAllocUnmanaged);
    TestLight* bar = MakeLight("bar", area, 0, 0, 10, 10);
    TestLight* scroll = MakeLight("scroll", area, 0, 0, 10, 10);
    TKOrnamentAddPart(area, 0, bar, 0x1, 12);
    TKOrnamentAddPart(area, 1, scroll, 0x4, 8);
    struct Case {
        int32_t width, height, frameWidth, frameHeight;
    };
    for (const Case& c : {Case{10, 10, 50, 50}, Case{120, 90, 120, 90}}) {
        int32_t w = c.width, h = c.height;
        // Width and height go in as the wanted frame size and come back as the client size. Asking
        // for 10 by 10 gives a 50 by 50 frame, and less 8 for the right side and 12 for the top
        // the answer is 42 by 38.
        TKFrameSetSize(area, &w, &h);
        EXPECT_EQ(area->width, c.frameWidth);
        EXPECT_EQ(area->height, c.frameHeight);
        EXPECT_EQ(w, c.frameWidth - 8);
        EXPECT_EQ(h, c.frameHeight - 12);
        EXPECT_EQ(bar->width, c.frameWidth);  // the sides follow the new size
        EXPECT_EQ(scroll->x, c.frameWidth - 8);
    }
    TKWindowDestroy(area, 0);
}

// A window that keeps the frame change it was sent.
struct SizeRecorder : TestProbe<TKcWindow> {
    using TestProbe<TKcWindow>::TestProbe;
    uint32_t OnFrameChange(TKEventRecord* e) override
    {
        change = e->frame.change;
        told[0] = e->frame.width;
        told[1] = e->frame.height;
        return 1;
    }
    uint32_t change = 0;
    int32_t told[2] = {};
};

TEST_F(Views, ASizeEventTellsTheWindowItsSixteenBitSize)
{
    TestHost host("host", 300, 200);
    auto* window = new (kTKAllocUnmanaged, kTKGeneralPool)
        SizeRecorder("window", kTKStyleVisible | kTKStyleLightweight, &host, &host, nullptr, 0, 0, 0, 10, 10);
    // The height is the largest sixteen-bit value: read as a signed number it would arrive as -1.
    TKWindowSendSizeEvent(window, 640, 0xFFFF);
    EXPECT_EQ(window->change, kTKChangeSized | kTKChangeRestored);
    EXPECT_EQ(window->told[0], 640);
    EXPECT_EQ(window->told[1], 0xFFFF);  // the height's high bit stays its own
    TKWindowDestroy(window, 0);
}

TEST_F(Views, DraggingAFourWaySplitterReportsBothCoordinates)
{
    SplitOwner owner;
    auto* area = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcOrnamentArea(kTKStyleVisible, &owner, &owner, kTKAllocUnmanaged);
    // The box covers x 0 to 20 and y 180 to 200, so the press at (10, 190) hits it and the one at
    // (150, 50) further down does not.
    TKOrnamentSetSideBox(area, 2, WGLRECT{0, 180, 20, 20}, kTKSplitBoth, 0);
    W32TestDrag(owner.nativeWindow, POINT{10, 190}, POINT{120, 70});
    W32TestPump();
    // Asserted, not just expected, because the next lines read the first element.
    ASSERT_EQ(owner.drags.size(), 1u);
    EXPECT_EQ(owner.drags[0].x, 120);
    EXPECT_EQ(owner.drags[0].y, 70);
    EXPECT_EQ(owner.drags[0].mode, kTKDragBothLines);
    // Letting the button go must end the drag and give the capture back, or later pointer events
    // would still go to the splitter.
    EXPECT_FALSE(area->dragging);
    EXPECT_EQ(TKGetCaptureWindow(), nullptr);
    // Outside every hit area nothing starts.
    W32TestDrag(owner.nativeWindow, POINT{150, 50}, POINT{160, 60});
    W32TestPump();
    EXPECT_EQ(owner.drags.size(), 1u);
    TKWindowDestroy(area, 0);
}

}  // namespace
