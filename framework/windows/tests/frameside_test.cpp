// The docked parts of a frame's sides: where a part lands, the extent growing under undo,
// a placed window left alone when it already stands in place, and a saved part put back.
#include "testsupport/windows/wintest.h"

#include <optional>

namespace {

// A window that keeps an active child in its frame link.
class Holder : public TestProbe<TKcWindow>, public TKFrameLink {
public:
    using TestProbe<TKcWindow>::TestProbe;
    // The frame link is a second base, so its address may differ from that of the window. The cast
    // picks the right subobject before the result becomes void*.
    void* CastTo(TKClassId id) override
    {
        return id == kTKcFrameId ? static_cast<TKFrameLink*>(this) : TestProbe<TKcWindow>::CastTo(id);
    }
    TKcObject* ContentObject() override { return content; }
    void SetContentObject(TKcWindow* child) override { content = child; }
    // This and the members below answer with nothing, so the content slot is the only part of the
    // link that plays a role in the tests.
    TKViewState* ViewState() override { return nullptr; }
    TKcMenuPart* MenuPart() override { return nullptr; }
    TKcList* FrameList() override { return nullptr; }
    bool RunMenuKey(uint32_t, uint32_t) override { return false; }
    bool RunMenuCommand(uint32_t) override { return false; }
    TKcWindow* content = nullptr;
};

class FrameSides : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        TKUndoCreate();
        host.emplace("host", 400, 300);
        frame = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcOrnamentArea(kTKStyleVisible, &*host, &*host, kTKAllocUnmanaged);
        // Side 0 is a strip across the top, 400 wide and 24 high. Side 1 is a column at the right
        // that starts below it, at x 400 - 24 = 376, and runs from y 24 to 276. The positions
        // expected in the tests follow from these numbers.
        TKFrameSetSideBounds(frame, 0, 0, 0, 400, 24);
        TKFrameSetSideBounds(frame, 1, 376, 24, 24, 252);
    }
    void TearDown() override
    {
        // The frame goes before its parent, the host, and both go while undo still exists. The
        // host is held in an optional so that it can be destroyed here and not only with the
        // fixture, after the base TearDown.
        TKWindowDestroy(frame, 0);
        host.reset();
        TKUndoTerminate();
        WindowTest::TearDown();
    }
    // Whatever the body records becomes one undo step, so a single TKUndoPerform takes all of it
    // back. The calls in the body must pass kTKUndoMode to be recorded.
    static void Step(auto&& body)
    {
        TKUndoBeginStep(0, kTKStepUndoable, true);
        body();
        TKUndoEndStep();
    }
    std::optional<TestHost> host;
    TKcOrnamentArea* frame = nullptr;
};

TEST_F(FrameSides, TheFirstTrailingPartLandsAtTheFarEndOfTheSide)
{
    struct Case {
        uint32_t side;
        int32_t size;
        int32_t x, y, w, h;
        uint32_t kind;
    };
    // A trailing part ends where its side ends: 400 - 100 = 300 on side 0, and 276 - 52 = 224 on
    // side 1. The size runs along the side, and the other measure is the side's full thickness of
    // 24.
    for (const Case& c : {Case{0, 100, 300, 0, 100, 24, kTKSeparatorAcross | kTKSeparatorLined},
                          Case{1, 52, 376, 224, 24, 52, kTKSeparatorUpright | kTKSeparatorLined}}) {
        // No window is passed, since the flag has the call make the separator itself; 7 becomes
        // its id.
        TKcSidePart* entry = TKFrameAddPart(frame, c.side, kTKPartNewSeparator | kTKPartTrailing,
                                            kTKStyleVisible, nullptr, 7, c.size, 0);
        auto* sep = dynamic_cast<TKcSeparator*>(entry->window);
        ASSERT_NE(sep, nullptr);
        EXPECT_EQ(sep->parent, frame);
        EXPECT_EQ(sep->id, 7);
        EXPECT_EQ(sep->kind, c.kind);
        EXPECT_EQ((std::vector<int32_t>{sep->x, sep->y, sep->width, sep->height}),
                  (std::vector<int32_t>{c.x, c.y, c.w, c.h}))
            << "side " << c.side;
        EXPECT_EQ(entry->partFlags, kTKPartNewSeparator | kTKPartTrailing);
    }
}

TEST_F(FrameSides, LaterPartsFollowTheLeadingRunAndPrecedeTheTrailingRun)
{
    // The four windows start at the same place and size, so every difference checked below comes
    // from adding them as parts.
    TestLight* lead = MakeLight("lead", frame, 0, 0, 10, 10);
    TestLight* tail = MakeLight("tail", frame, 0, 0, 10, 10);
    TestLight* next = MakeLight("next", frame, 0, 0, 10, 10);
    TestLight* last = MakeLight("last", frame, 0, 0, 10, 10);
    // The leading run fills 0 to 80 and then 80 to 130. The trailing part takes 340 to 400. The
    // part with neither flag is laid against the trailing run, not the leading one, and so starts
    // at 340 - 40 = 300.
    TKFrameAddPart(frame, 0, kTKPartPlaceWindow | kTKPartLeading, 0, lead, 0, 80, 0);
    TKFrameAddPart(frame, 0, kTKPartPlaceWindow | kTKPartTrailing, 0, tail, 0, 60, 0);
    TKFrameAddPart(frame, 0, kTKPartPlaceWindow | kTKPartLeading, 0, next, 0, 50, 0);
    TKFrameAddPart(frame, 0, kTKPartPlaceWindow, 0, last, 0, 40, 0);
    EXPECT_EQ(lead->x, 0);
    EXPECT_EQ(tail->x, 340);
    EXPECT_EQ(next->x, 80);
    EXPECT_EQ(next->width, 50);
    EXPECT_EQ(last->x, 300);
    std::vector<TKcObject*> order;
    TKcObjList* parts = TKFrameSideOf(frame, 0)->parts;
    // The end of the list is its sentinel, not a null link.
    for (TKListLink* l = parts->First(); l != &parts->sentinel; l = l->next) order.push_back(l->object);
    // The list is in order along the side, not in the order of adding: the part added second
    // stands last.
    EXPECT_EQ(order, (std::vector<TKcObject*>{lead, next, last, tail}));
}

TEST_F(FrameSides, TwoGrowingPartsAddTheirWidthsAndUndoRestoresExtentAndList)
{
    Step([&] {
        // These parts have no window and only raise the extent, from 0 to 120 and then to 210. The
        // extent is separate from the bounds given in SetUp, which do not count towards it.
        TKFrameAddPart(frame, 0, kTKPartGrowExtent, 0, nullptr, 0, 120, kTKUndoMode);
        TKFrameAddPart(frame, 0, kTKPartGrowExtent, 0, nullptr, 0, 90, kTKUndoMode);
    });
    TKFrameSide* side = TKFrameSideOf(frame, 0);
    EXPECT_EQ(side->extent, 210);
    ASSERT_NE(side->parts, nullptr);
    EXPECT_EQ(TKListCount(side->parts), 2u);
    TKUndoPerform(nullptr);
    EXPECT_EQ(side->extent, 0);
    // The list came into being with the first part, so undo has to remove the list itself and not
    // just empty it.
    EXPECT_EQ(side->parts, nullptr);
}

TEST_F(FrameSides, APlacedWindowAlreadyInPlaceIsNeitherMovedNorSized)
{
    // The bar has exactly the bounds of side 0, and with -1 as the size the part takes the whole
    // side, so there is nothing to change.
    TestLight* bar = MakeLight("bar", frame, 0, 0, 400, 24);
    TestLog().clear();
    Step([&] {
        TKFrameAddPart(frame, 0, kTKPartPlaceWindow, 0, bar, 0, -1, kTKUndoMode);
        // were a move or size recorded, undoing the step would put these back
        bar->x = 7;
        bar->width = 70;
    });
    EXPECT_TRUE(TestLog().empty());
    TKUndoPerform(nullptr);
    EXPECT_EQ(bar->x, 7);
    EXPECT_EQ(bar->width, 70);
    // The opposite case: this window is out of place, so it goes to the corner of side 1 with its
    // thickness of 24 and the length 100, and undo returns it to its old bounds.
    TestLight* other = MakeLight("other", frame, 5, 5, 10, 10);
    Step([&] { TKFrameAddPart(frame, 1, kTKPartPlaceWindow, 0, other, 0, 100, kTKUndoMode); });
    EXPECT_EQ((std::vector<int32_t>{other->x, other->y, other->width, other->height}),
              (std::vector<int32_t>{376, 24, 24, 100}));
    TKUndoPerform(nullptr);
    EXPECT_EQ((std::vector<int32_t>{other->x, other->y, other->width, other->height}),
              (std::vector<int32_t>{5, 5, 10, 10}));
}

TEST_F(FrameSides, ASavedPartGoesBackIntoItsSlot)
{
    // The style is 0, so the pane starts hidden and without the 0xC0 bits; the restore has to
    // bring both.
    auto* pane = new (kTKAllocUnmanaged, kTKGeneralPool) TKcOrnamentArea(0, frame, frame, kTKAllocUnmanaged);
    TKFrameAddPart(frame, 1, 0, 0, pane, 0, -1, 0);
    TestLight* scroll = MakeLight("scroll", frame, 0, 0, 16, 16);
    TKOrnamentAddPart(frame, 1, scroll, 0x1, 16);
    TestLight* window = MakeLight("window", frame, 0, 0, 50, 50);
    // Both arrays have one entry for each side, and only index 1, the side named in the saved
    // record, is filled. The rectangle holds edges, not a size, so the pane lands at 30, 40.
    const WGLRECT rects[4] = {{0, 0, 0, 0}, {30, 40, 130, 140}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    const uint16_t layout[4] = {0, 0xC1, 0, 0};
    const TKSavedPart saved{1, window, rects};
    Step([&] { TKFrameRestorePart(&saved, frame, layout); });
    EXPECT_EQ(pane->x, 30);
    EXPECT_EQ(pane->y, 40);
    EXPECT_EQ(pane->activePart, window);
    EXPECT_EQ(pane->owner, window);
    // The scroll part was added to the frame under the same index as the pane, so it passes to the
    // window along with it.
    EXPECT_EQ(scroll->owner, window);
    // These two bits come from the layout word 0xC1 of that side.
    EXPECT_EQ(pane->style & 0xC0u, 0xC0u);
    EXPECT_TRUE(pane->Visible());
    TKUndoPerform(nullptr);
    EXPECT_EQ(pane->activePart, nullptr);
    EXPECT_EQ(pane->owner, frame);
    EXPECT_FALSE(pane->Visible());
    EXPECT_EQ(pane->style & 0xC0u, 0u);
}

TEST_F(FrameSides, ClearingTheActiveSlotGivesTheFramesPartsBackUnderUndo)
{
    auto* pane = new (kTKAllocUnmanaged, kTKGeneralPool) TKcOrnamentArea(0, frame, frame, kTKAllocUnmanaged);
    TKFrameAddPart(frame, 1, 0, 0, pane, 0, -1, 0);
    TestLight* scroll = MakeLight("scroll", frame, 0, 0, 16, 16);
    TKOrnamentAddPart(frame, 1, scroll, 0x1, 16);
    // Holder answers the cast to a frame, so the restore can store the pane as its content, and
    // clearing that slot can then be tested.
    auto* window = new (kTKAllocUnmanaged, kTKGeneralPool)
        Holder("holder", kTKStyleVisible | kTKStyleLightweight, frame, frame, nullptr, 0, 0, 0, 50, 50);
    const WGLRECT rects[4] = {{0, 0, 0, 0}, {30, 40, 130, 140}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    const uint16_t layout[4] = {0, 0xC1, 0, 0};
    const TKSavedPart saved{1, window, rects};
    Step([&] { TKFrameRestorePart(&saved, frame, layout); });
    ASSERT_EQ(window->content, pane);
    ASSERT_EQ(scroll->owner, window);
    // This is a step of its own, so the undo below takes back the clearing only and ends in the
    // state the restore left.
    Step([&] { TKWindowSetActiveChild(window, nullptr, kTKUndoMode); });
    EXPECT_EQ(window->content, nullptr);
    EXPECT_EQ(scroll->owner, frame);
    // The link runs both ways, from the window to its content and from the pane to its active
    // part, and both ends must be cleared together.
    EXPECT_EQ(pane->activePart, nullptr);
    TKUndoPerform(nullptr);
    EXPECT_EQ(window->content, pane);
    EXPECT_EQ(scroll->owner, window);
    EXPECT_EQ(pane->activePart, window);
}

TEST_F(FrameSides, ASideOutsideTheFourRaises)
{
    // Sides are numbered from 0 to 3, so 4 is the first number past the end.
    EXPECT_THROW(TKFrameAddPart(frame, 4, 0, 0, nullptr, 0, -1, 0), TKException);
}

}  // namespace
