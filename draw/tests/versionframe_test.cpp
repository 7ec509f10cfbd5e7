// Version frames without the version manager's library: the band below a range whose top lies
// above 270 and back on top from 271 (held at 270), the title and the button only on a band wide
// enough, the band alone hit, the name from the manager, the manager told of the deletion, the
// record read and thrown away, and display class 2 hiding them.
#include "draw/drframeinsert.h"
#include "draw/drtitleband.h"
#include "draw/drversionframe.h"
#include "draw/tests/stream_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A version whose manager is itself.
class Version final : public TKcSafeObj, public DRVersionManager {
public:
    Version() { TKConstructed(this, 0); }
    // The cast matters because the result is an untyped pointer: the manager is the second base,
    // and its part of the object need not start where the object does.
    void* QueryIface(TKClassId id) override
    {
        return id == kDRTraitVersionManager ? static_cast<DRVersionManager*>(this)
                                            : TKcSafeObj::QueryIface(id);
    }
    void VersionName(TKcSafeObj*, char* buffer, uint32_t size) override
    {
        // Copies at most size - 1 characters and writes no closing zero for a name that long, so
        // the last byte of the buffer is left as the caller set it.
        std::strncpy(buffer, name.c_str(), size - 1);
    }
    // Gives the same rectangle for whatever range is asked. A test changes the rect field to move
    // or empty the range.
    bool VersionRect(TKcSafeObj*, TKcObject*, DRRect* out) override
    {
        *out = rect;
        return true;
    }
    // The manager's calls are recorded here, not carried out, so a test can count them and look at
    // their arguments.
    void FrameGone(uint32_t id) override { gone.push_back(id); }
    void EditTitle(DRcVersionFrame*, const DRRect& over) override { edits.push_back(over); }
    void DropVersionList(TKcSafeObj*, WGLPOINT) override { ++lists; }

    std::string name = "Best case";
    DRRect rect{1000, 2000, 5000, 3000};
    std::vector<uint32_t> gone;
    std::vector<DRRect> edits;
    int lists = 0;
};

class VersionFrameTest : public StreamTest {
protected:
    // The rectangle is that of the range, not of the whole frame: the title band and the lines are
    // laid around it.
    DRcVersionFrame* Frame(DRRect r, uint32_t id = 7)
    {
        return new (kTKAllocUnmanaged, kTKObjectsPool) DRcVersionFrame(&r, &version_, id, 0);
    }
    Version version_;
};

TEST_F(VersionFrameTest, TheBandGoesBelowARangeNearTheTopAndBackFrom271)
{
    struct Case {
        int32_t top;  // of the range as made
        int32_t movedTo;  // the range's top after a move
        int32_t below, belowAfter;
    };
    // At exactly 270 a frame keeps the side it has. One made at 269 has its band below and still
    // has it at 270, while one made at 271 has it on top and keeps it there at 270; a new frame at
    // 270 starts on top.
    const Case cases[] = {
        {0, 271, 1, 0}, {269, 270, 1, 1}, {270, 269, 0, 1}, {271, 270, 0, 0}, {900, 100, 0, 1}};
    for (const Case& c : cases) {
        DRcVersionFrame* f = Frame({1000, c.top, 4000, c.top + 600});
        EXPECT_EQ(f->bandAtBottom, c.below) << c.top;
        EXPECT_EQ(f->GetInnerRect().top, c.top) << "the inner rectangle stays on the range";
        const DRRect inner = f->GetInnerRect();
        // MoveTo takes the corner of the outer rectangle, so the distance wanted for the range is
        // added to the outer top. The band may change sides during the move, and the range must
        // still land on movedTo.
        f->MoveTo(f->GetBounds(true).left, f->GetBounds(true).top + (c.movedTo - inner.top), 0);
        EXPECT_EQ(f->GetInnerRect().top, c.movedTo) << c.top;
        EXPECT_EQ(f->bandAtBottom, c.belowAfter) << c.top << " moved to " << c.movedTo;
        const DRFrameInsets w = f->GetInsets();
        // The side with the band is 360 high and the other has a line of 45; the two swap when the
        // band changes sides.
        EXPECT_EQ(w.top, c.belowAfter ? 45 : 360);
        EXPECT_EQ(w.bottom, c.belowAfter ? 360 : 45);
        delete f;
    }
}

TEST_F(VersionFrameTest, TheTitleNeeds720AndTheButton360)
{
    struct Case {
        int32_t width;  // of the band (the range plus two lines of 45)
        bool title, button;
    };
    for (const Case c :
         {Case{719, false, true}, Case{720, true, true}, Case{359, false, false}, Case{360, false, true}}) {
        // The range is made 90 narrower than the band, for a line of 45 on each side: a band of
        // 720 belongs to a range from 1000 to 1630.
        DRcVersionFrame* f = Frame({1000, 1000, 1000 + c.width - 90, 1500});
        EXPECT_EQ(!DRIsEmptyRect(f->TitleRect()), c.title) << c.width;
        EXPECT_EQ(!DRIsEmptyRect(f->ButtonRect()), c.button) << c.width;
        if (c.button) {
            EXPECT_EQ(f->ButtonRect().right - f->ButtonRect().left, 360) << c.width;
            EXPECT_EQ(f->ButtonRect().bottom - f->ButtonRect().top, 360);
        }
        delete f;
    }
}

TEST_F(VersionFrameTest, OnlyTheBandIsHitAndAnAreaInsideTheRangeLeavesIt)
{
    DRcDrawMViewDSet* m = Model();
    DRcVersionFrame* f = Frame({1000, 2000, 5000, 3000});
    m->AddObject(f, 0);
    WGLHCTX hit = DRGetHitTestContext(tool_, 0);
    // Starts at 99 so that the 0 expected below must have been written by HitTest.
    uint16_t d = 99;
    // The range starts at 2000, well past 270, so the band is on top and reaches from 1640 to
    // 2000.
    EXPECT_EQ(f->HitTest({2000, 1800}, &d, hit, hit), f) << "the title band";
    EXPECT_EQ(d, 0);
    EXPECT_EQ(f->HitTest({3000, 2500}, &d, hit, hit), nullptr) << "the cells inside";
    // This area lies wholly within the range and touches neither the band nor the lines; the next
    // one encloses the whole frame.
    EXPECT_FALSE(f->InRect(hit, {1500, 2200, 4000, 2800}, false, false));
    EXPECT_TRUE(f->InRect(hit, {0, 0, 9000, 9000}, false, false));
}

TEST_F(VersionFrameTest, ItsTitleIsTheVersionsNameAndItsDeletionIsTold)
{
    DRcDrawMViewDSet* m = Model();
    DRcVersionFrame* f = Frame({1000, 2000, 5000, 3000}, 42);
    m->AddObject(f, 0);
    EXPECT_STREQ(f->Title(), "Best case");
    // The new name shows without touching the frame, so the title is asked from the manager again
    // and not kept from the first call.
    version_.name = std::string(400, 'v');
    EXPECT_EQ(std::strlen(f->Title()), 282u) << "cut to the buffer";
    EXPECT_STREQ(f->GetName(), "VersionFrame");
    f->SetLabel("ignored");
    EXPECT_EQ(f->label, nullptr);
    TKUndoBeginStep(uintptr_t("delete"), kTKStepUndoable, true);
    f->UndoableDelete();
    TKUndoEndStep();
    // Comparing the whole list shows that the manager was told once, with the id the frame was
    // made with.
    EXPECT_EQ(version_.gone, std::vector<uint32_t>{42});
}

TEST_F(VersionFrameTest, ItIsNotSavedAndAStoredOneIsReadAndThrownAway)
{
    DRcDrawMViewDSet* m = Model();
    m->AddObject(Frame({1000, 2000, 5000, 3000}), 0);
    m->AddObject(Rect({0, 0, 100, 100}), 0);
    const Bytes saved = SaveDrawing(m);
    DRcDrawMViewDSet* back = Model();
    ASSERT_FALSE(LoadDrawing(back, saved));
    ASSERT_EQ(back->Count(), 1u) << "only the rectangle is written";
    EXPECT_EQ(back->At(0)->kind, kDRRectangleKind);

    // A drawing that carries one (an older writer's) loads without it.
    DRcDrawMViewDSet* older = Model();
    DRcVersionFrame* kept = Frame({1000, 2000, 5000, 3000});
    // The frame is not persistent by itself, so the flag is set by hand to get its record written.
    kept->flags |= kDRFlagPersistent;
    older->AddObject(kept, 0);
    // The rectangle follows the frame, so it can only load properly if the frame's record is read
    // to its end before being dropped.
    older->AddObject(Rect({0, 0, 100, 100}), 0);
    const Bytes withFrame = SaveDrawing(older);
    DRcDrawMViewDSet* read = Model();
    ASSERT_FALSE(LoadDrawing(read, withFrame));
    ASSERT_EQ(read->Count(), 1u);
    EXPECT_EQ(read->At(0)->kind, kDRRectangleKind);
}

TEST_F(VersionFrameTest, HidingDisplayClassTwoHidesVersionFramesAlone)
{
    DRcDrawMViewDSet* m = Model();
    DRcVersionFrame* f = Frame({1000, 2000, 5000, 3000});
    DRcDrawObject* r = Rect({0, 0, 100, 100});
    m->AddObject(f, 0);
    m->AddObject(r, 0);
    // False hides the class and true shows it again; the rectangle is checked to show that other
    // objects are not touched.
    m->SetDisplayFlags(2, false);
    EXPECT_FALSE(f->IsVisible());
    EXPECT_TRUE(r->IsVisible());
    m->SetDisplayFlags(2, true);
    EXPECT_TRUE(f->IsVisible());
}

TEST_F(VersionFrameTest, TheEntryPlacesItOnTheRangeAndHidesOneWithoutCells)
{
    DRcDrawMViewDSet* m = Model();
    TKUndoBeginStep(uintptr_t("insert"), kTKStepUndoable, true);
    DRcDrawObject* f = DRInsertVersionFrame(m, &version_, 3);
    // Changed after the first frame was placed, so only the second gets the range without width.
    // That frame is still added to the drawing, hence the count of 2, but stays hidden.
    version_.rect = {1000, 4000, 1000, 4500};
    DRcDrawObject* empty = DRInsertVersionFrame(m, &version_, 4);
    TKUndoEndStep();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(m->Count(), 2u);
    EXPECT_EQ(static_cast<DRcVersionFrame*>(f)->GetInnerRect().left, 1000);
    EXPECT_EQ(static_cast<DRcVersionFrame*>(f)->GetInnerRect().top, 2000);
    EXPECT_TRUE(f->IsVisible());
    EXPECT_FALSE(empty->IsVisible()) << "a range without width is not shown";
    EXPECT_EQ(DRInsertVersionFrame(m, nullptr, 5), nullptr);
}

TEST_F(VersionFrameTest, AReleaseOnTheTitleEditsItOnceAndOnThePressedButtonDropsTheList)
{
    DRcDrawMViewDSet* m = Model();
    DRcVersionFrame* f = Frame({1000, 2000, 5000, 3000});
    m->AddObject(f, 0);
    const DRRect title = f->TitleRect(), button = f->ButtonRect();
    // Both points lie 100 inside their rectangles, and the third is among the cells, clear of the
    // band.
    const WGLPOINT onTitle{title.left + 100, title.top + 100}, onButton{button.left + 100, button.top + 100};
    const WGLPOINT inside{3000, 2500};
    EXPECT_EQ(f->RunHover(onTitle), 32513u);
    EXPECT_EQ(f->RunHover(onButton), uint32_t(kDRCursorPointing));
    EXPECT_EQ(f->RunHover(inside), 0u);

    EXPECT_EQ(f->RunButtonDown(nullptr, true, onTitle), 0u) << "the secondary button is the view's";
    EXPECT_EQ(f->RunButtonDown(nullptr, false, onTitle), 1u);
    // The release is still taken, since the press was, but no edit starts and the pressed mark is
    // cleared.
    EXPECT_EQ(f->RunButtonUp(nullptr, false, inside), 1u) << "a press that left the title";
    EXPECT_TRUE(version_.edits.empty());
    EXPECT_EQ(f->titlePressed, 0);
    f->RunButtonDown(nullptr, false, onTitle);
    f->RunButtonUp(nullptr, false, onTitle);
    ASSERT_EQ(version_.edits.size(), 1u);
    EXPECT_EQ(version_.edits[0].left, title.left + 45) << "over the title shrunk by 45";
    EXPECT_EQ(version_.edits[0].bottom, title.bottom - 45);
    // Nothing has closed the first edit, so a second full click on the title adds no other.
    f->RunButtonDown(nullptr, false, onTitle);
    f->RunButtonUp(nullptr, false, onTitle);
    EXPECT_EQ(version_.edits.size(), 1u) << "one edit while it is open";

    f->RunButtonDown(nullptr, false, onButton);
    f->RunButtonUp(nullptr, false, inside);
    EXPECT_EQ(version_.lists, 0) << "released off the button";
    // The list drops on the release, and only if both the press and the release are on the button.
    f->RunButtonDown(nullptr, false, onButton);
    EXPECT_EQ(f->RunButtonUp(nullptr, false, onButton), 1u);
    EXPECT_EQ(version_.lists, 1);
    EXPECT_EQ(f->buttonPressed, 0);
    EXPECT_EQ(f->RunButtonUp(nullptr, false, inside), 0u) << "nothing pressed: the view's";
}

}  // namespace
