// Showing and selecting a range: the refusals of hidden columns, rows and sheets when a range is
// shown or activated, the cover test of a multiple selection, the searches over the active
// view's selection, the same-document answer and the hit test of the selection frame.
#include "framework/kernel/tkviewdata.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/windows/tkwview.h"
#include "testsupport/range/range_fixture.h"

namespace {

// Checks how ranges are shown, found in a selection and hit by the mouse, mostly through the
// active view, which a test sets to nothing, to a single range or to a set built by Select. The
// ranges come from the base fixture, while set_ holds the current set and belongs to this one.
// Show and CanBeShown turn a raised error into a plain number, so a refusal is compared like any
// other answer. The active view and the show hook are global, so TearDown resets both before the
// base fixture cleans up.
class RangeShow : public RangeTest {
protected:
    void TearDown() override
    {
        // The active view is let go while the set and the ranges still exist.
        TKSetActiveView(nullptr);
        SHSetRangeShowHook(nullptr);
        delete set_;
        RangeTest::TearDown();
    }
    // Gives 0 when nothing was raised, otherwise the raised code. A 0 alone does not prove that a
    // view showed the range.
    uint32_t Show(SHcRange* r)
    {
        TKCaught caught = TKCatch([&] { SHShowRange(r, 2); });
        return caught ? caught.code : 0;
    }
    // A raised code takes the place of the answer, so 1 means selectable and an error code tells
    // why not.
    uint32_t CanBeShown(SHcRange* r)
    {
        uint32_t answer = 0;
        TKCaught caught = TKCatch([&] { answer = r->view.IsSelectable(); });
        return caught ? caught.code : answer;
    }
    // A multiple selection of the ranges made the active view.
    void Select(std::initializer_list<SHcRange*> members)
    {
        // The pointer is overwritten, so a test that selects twice must delete the earlier set
        // first.
        set_ = new (kTKAllocUnmanaged, kTKGeneralPool) TKcViewDSet(nullptr, 0);
        // The set releases its members; the fixture deletes them.
        for (SHcRange* m : members) {
            m->AddRef(0);
            set_->memberPart.Add(m, 0);
        }
        TKSetActiveView(set_);
    }

    TKcViewDSet* set_ = nullptr;
};

TEST_F(RangeShow, HiddenColumnsRowsAndSheetsRefuseShowing)
{
    // Static because the hook is a lambda without captures. They outlive the test, hence the reset
    // below.
    static TDcRange* shown;
    static uint32_t shownMode;
    shown = nullptr;
    shownMode = 0;
    SHSetRangeShowHook([](TKcViewData*, TDcRange* range, uint32_t mode) {
        shown = range;
        shownMode = mode;
    });
    SHcRange* r = Range({1, 1, 0, 3, 3, 0});  // B2..D4
    SHHideColumns(ws_, 2, 2);
    EXPECT_EQ(Show(r), 0u) << "only column C hidden";
    EXPECT_EQ(shown, nullptr) << "the worksheet has no view to show it in";
    // Now all of B..D is hidden, which refuses; with C alone hidden the range still passed.
    SHHideColumns(ws_, 1, 3);
    EXPECT_EQ(Show(r), kSHErrColumnsHidden);
    SHUnhideColumns(ws_, 1, 3);
    // The columns are visible again, so only the rows can cause this refusal.
    SHHideRows(ws_, 1, 3);
    EXPECT_EQ(Show(r), kSHErrRowsHidden);
    SHUnhideRows(ws_, 1, 3);
    // The two checks differ here: showing needs all of B..D hidden to refuse, while IsSelectable
    // already refuses for column B.
    SHHideColumns(ws_, 1, 1);
    EXPECT_EQ(Show(r), 0u) << "columns B..D do not share one hidden state";
    EXPECT_EQ(CanBeShown(r), kSHErrColumnsHidden) << "its first column is hidden";
    EXPECT_EQ(CanBeShown(Range({1, 0, 0, 1, 65535, 0})), 1u) << "whole columns can be shown";
    SHSetSheetHidden(ws_, 1);
    EXPECT_EQ(Show(r), kSHErrSheetHidden);
    // E5..F6 has no hidden column or row, so the sheet alone refuses it.
    EXPECT_EQ(CanBeShown(Range({4, 4, 0, 5, 5, 0})), kSHErrSheetHidden);
    SHSetSheetHidden(ws_, 0);

    // Given a view, the view shows the range with the mode.
    SHcRange* shows = Range({4, 4, 0, 5, 5, 0});
    auto* view = new (kTKAllocUnmanaged, kTKGeneralPool) TKcViewData(nullptr, 0);
    TKCaught caught = TKCatch([&] { SHShowRangeIn(shows, 2, view); });
    EXPECT_FALSE(caught);
    EXPECT_EQ(shown, shows);
    EXPECT_EQ(shownMode, 2u);
    delete view;
}

TEST_F(RangeShow, AnUnresolvableRangeIsNotShown)
{
    SHcRange* empty = SHRangeNew(nullptr, 0);
    TKCaught caught = TKCatch([&] { SHShowRangeDefault(empty); });
    EXPECT_EQ(caught.code, kSHErrUnresolvable);
    delete empty;
}

TEST_F(RangeShow, IsSelectedWhenTheSelectionCoversTheRange)
{
    SHcRange* block = Range({0, 0, 0, 1, 1, 0});  // A1..B2
    EXPECT_EQ(block->view.IsActive(), 0u) << "no active view";
    SHcRange* left = Range({0, 0, 0, 0, 1, 0});
    SHcRange* right = Range({1, 0, 0, 1, 1, 0});
    Select({left, right});
    EXPECT_EQ(block->view.IsActive(), 1u) << "A1..A2 and B1..B2 together";
    delete set_;
    set_ = nullptr;
    Select({left});
    EXPECT_EQ(block->view.IsActive(), 0u) << "A1..A2 alone";
    // Overlapping members leave the strips outside each to the later ones.
    delete set_;
    set_ = nullptr;
    SHcRange* wide = Range({0, 0, 0, 3, 3, 0});  // A1..D4
    // Five pieces tile the sixteen cells: B2..C3 (4), A1..D1 (4), A2..A4 (3), D2..D4 (3) and
    // B4..C4 (2). With the centre taken first, the rest is a ring that no single later member
    // covers.
    Select({Range({1, 1, 0, 2, 2, 0}), Range({0, 0, 0, 3, 0, 0}), Range({0, 1, 0, 0, 3, 0}),
            Range({3, 1, 0, 3, 3, 0}), Range({1, 3, 0, 2, 3, 0})});
    EXPECT_EQ(wide->view.IsActive(), 1u);
    delete set_;
    set_ = nullptr;
    // A single range must hold both corners.
    TKSetActiveView(wide);
    EXPECT_EQ(block->view.IsActive(), 1u);
    // D4 lies inside A1..D4 but E5 does not, so one corner is not enough.
    EXPECT_EQ(Range({3, 3, 0, 4, 4, 0})->view.IsActive(), 0u);
    block->view.SetActive(1);
    // With no active view left, only the flag can give the answer 1.
    TKSetActiveView(nullptr);
    EXPECT_EQ(block->view.IsActive(), 1u) << "its own active flag";
    block->view.SetActive(0);
}

TEST_F(RangeShow, SearchesOverTheActiveSelection)
{
    SHcRange* columns = Range({1, 0, 0, 3, 65535, 0});  // B..D
    SHcRange* outside = Range({0, 0, 0, 0, 3, 0});
    SHcRange* inside = Range({2, 5, 0, 3, 9, 0});
    // Neither start value is a valid answer, so the checks below see that both were written.
    uint32_t inCollection = 9;
    int32_t index = -1;
    EXPECT_EQ(SHFindSelectedWithin(columns, true, &inCollection, &index), nullptr) << "no active view";
    Select({outside, inside});
    // A1..A4 lies outside columns B..D and is passed over; C6..D10 lies within them, hence index
    // 1.
    EXPECT_EQ(SHFindSelectedWithin(columns, true, &inCollection, &index), static_cast<TKcObject*>(inside));
    EXPECT_EQ(inCollection, 1u);
    EXPECT_EQ(index, 1);
    // With false the rows are compared: the members have rows 1..4 and 6..10, and neither lies
    // within 3..5.
    EXPECT_EQ(SHFindSelectedWithin(Range({0, 2, 0, 255, 4, 0}), false, &inCollection, &index), nullptr)
        << "no member's rows lie within 3..5";
    EXPECT_EQ(SHFindSelectedEqual(Range({3, 9, 0, 2, 5, 0}), &index), static_cast<TKcObject*>(inside))
        << "corners in either order";
    EXPECT_EQ(index, 1);
    EXPECT_EQ(SHFindSelectedEqual(Range({2, 5, 0, 3, 8, 0}), &index), nullptr);
    delete set_;
    set_ = nullptr;
    // A single range as the active view is searched too, and reported as index 0 outside a
    // collection.
    TKSetActiveView(inside);
    EXPECT_EQ(SHFindSelectedWithin(columns, true, &inCollection, &index), static_cast<TKcObject*>(inside));
    EXPECT_EQ(inCollection, 0u);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(SHFindSelectedEqual(inside, &index), static_cast<TKcObject*>(inside));
}

TEST_F(RangeShow, SameDocumentAsTheRangeOrTheSelectionsFirstRange)
{
    SHcRange* a = Range({0, 0, 0, 0, 0, 0});
    SHcRange* other = Range({5, 5, 2, 6, 6, 2});
    EXPECT_EQ(a->view.ShowsSame(&other->view), 1u) << "another sheet of the same document";
    EXPECT_EQ(a->view.ShowsSame(nullptr), 0u);
    SHcRange* unbound = SHRangeNew(nullptr, 0);
    EXPECT_EQ(a->view.ShowsSame(&unbound->view), 0u) << "a range of no document";
    delete unbound;
    auto* set = new (kTKAllocUnmanaged, kTKGeneralPool) TKcViewDSet(nullptr, 0);
    other->AddRef(0);
    set->memberPart.Add(other, 0);
    // The set is not the active view; it is compared through its member, which lies on another
    // sheet of the same document.
    EXPECT_EQ(a->view.ShowsSame(&set->view), 1u);
    delete set;
}

TEST_F(RangeShow, SelectionFrameAndItsHandle)
{
    const WGLRECT selection{10, 10, 50, 40};
    // Shares the selection's lower right corner. Its middle, x 40 and y 35, divides the edge
    // halves below: on the bottom edge x 45 is on the handle and x 35 is not; on the right edge y
    // 38 is and y 33 is not.
    const WGLRECT last{30, 30, 50, 40};
    uint32_t handle = 9;
    EXPECT_EQ(SHHitSelectionFrame(&selection, &last, 51, 20, &handle), 0u) << "no active view";
    SHcRange* r = Range({0, 0, 0, 1, 1, 0});
    TKSetActiveView(r);
    const struct {
        const char* id;
        int32_t x, y;
        uint32_t hit, handle;
    } cases[] = {
        {"1 pixel right of the right edge", 51, 20, 1, 0},
        {"3 pixels right of it", 53, 20, 0, 0},
        {"3 pixels inside", 47, 20, 0, 0},
        {"on the left edge", 9, 20, 1, 0},
        {"the bottom edge's right half", 45, 40, 1, 1},
        {"the bottom edge's left half", 35, 40, 1, 0},
        {"the right edge's lower half", 50, 38, 1, 1},
        {"the right edge's upper half", 50, 33, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SHHitSelectionFrame(&selection, &last, c.x, c.y, &handle), c.hit) << c.id;
        EXPECT_EQ(handle, c.handle) << c.id;
    }
    // The same range and the same point hit before, so being in a set is what makes the frame
    // miss.
    Select({r});
    EXPECT_EQ(SHHitSelectionFrame(&selection, &last, 51, 20, &handle), 0u) << "a multiple selection";
}

}  // namespace
