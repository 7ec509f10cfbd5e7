// A hosting frame on a workbook's sheet: one member window in each view that shows the
// drawing, over the frame's inner rectangle; moved, resized, hidden and shown with the frame,
// laid out again by undo, and gone with the frame.
#include "road_fixture.h"

#include "draw/draw.h"
#include "draw/drhosting.h"
#include "draw/drview.h"
#include "framework/kernel/tknew.h"
#include "framework/windows/tkwcontrol.h"
#include "framework/windows/tkwedit.h"
#include "sheet/range/shcellformat.h"

#include <vector>

namespace {

// Null when there is no book or it has no pages, so a caller can test the one pointer it gets
// back.
SHcMVDS* FirstSheet(BKcMViewDSet* book)
{
    return book && book->pageCount ? static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId))
                                   : nullptr;
}

// The window starts as 1 by 1 at 0, 0, so whatever place and size the tests later read from it was
// given by the frame's layout.
class MemberWindow final : public TKcWindow {
public:
    explicit MemberWindow(TKcWindow* parent)
        : TKcWindow(kTKStyleVisible | kTKStyleLightweight, parent, parent, nullptr, 0, 0, 0, 1, 1,
                    kTKModeBase)
    {
        TKConstructed(this, 0);
    }
};

// A frame whose member in each view is a plain window of that view.
class WindowFrame final : public DRcHostingFrame {
public:
    explicit WindowFrame(const DRRect& inner) : DRcHostingFrame(kDRRectangleKind, inner, nullptr, nullptr, 0)
    {
    }
    void MakeMemberView(DRcDrawView* view) override
    {
        // FindMember gives the member's index, or a negative number when the view has none. This
        // check is what keeps a repeated call from adding a second window for the same view.
        if (FindMember(view) >= 0) return;
        AddMember(new (kTKAllocUnmanaged, kTKGeneralPool) MemberWindow(view), view);
    }
};

// The lambda captures nothing, so it can be passed as a plain callback, and the vector reaches it
// through the untyped argument. The views keep the order of the walk, which the first test
// compares with the order of the members.
std::vector<DRcDrawView*> ViewsOf(DRcDrawMViewDSet* model)
{
    std::vector<DRcDrawView*> views;
    DRForEachView(
        model, [](DRcDrawView* v, void* out) { static_cast<std::vector<DRcDrawView*>*>(out)->push_back(v); },
        &views);
    return views;
}

// Only addresses are compared and the child itself is never read, so this may be asked about a
// window that has already been destroyed.
bool IsChildOf(TKcWindow* parent, TKcWindow* child)
{
    for (TKcWindow* w = parent->firstChild; w; w = w->nextSibling)
        if (w == child) return true;
    return false;
}

class HostingFrame : public RoadTest {
protected:
    // The frame over B2:D5 of the first sheet, its drawing shown in the main window.
    WindowFrame* Open()
    {
        // A gtest ASSERT needs a function returning void, so failures come back as null here and
        // each test asserts on the result.
        if (!Start()) return nullptr;
        ws_ = FirstSheet(Workbook());
        model_ = ws_ ? SHGetSheetDrawModel(ws_) : nullptr;
        if (!model_) return nullptr;
        DRRect inner{};
        // Cells are counted from zero, column before row: 1, 1 is B2 and 3, 4 is D5.
        SHCellOffset(ws_, &inner.left, &inner.top, 1, 1, 1, 0);
        SHCellOffset(ws_, &inner.right, &inner.bottom, 3, 4, 0, 0);
        auto* frame = new (kTKAllocUnmanaged, kTKObjectsPool) WindowFrame(inner);
        // Journaling is off before the frame joins the drawing; the undo test turns it on just
        // before its own move.
        frame->SetJournaling(false);
        // Adding the frame is what gets its members made: nothing here calls MakeMemberView
        // directly.
        model_->AddObject(frame, 0);
        Turn();
        return frame;
    }
    // Each member lies in its view over the frame's rectangle there.
    void ExpectLaidOut(WindowFrame* frame)
    {
        // With no members this loop checks nothing, so each test first asserts that there are
        // some. The expected box is asked for per member, from the view that member belongs to.
        for (uint32_t i = 0; i < frame->MemberCount(); ++i) {
            TKcWindow* w = frame->MemberView(i);
            const WGLBBOX box = frame->MemberRect(frame->MemberSource(i));
            EXPECT_EQ(w->x, box.x);
            EXPECT_EQ(w->y, box.y);
            EXPECT_EQ(w->width, box.width);
            EXPECT_EQ(w->height, box.height);
            EXPECT_EQ(w->Visible(), frame->IsVisible());
        }
    }

    // Neither pointer is owned. gtest builds a new fixture object for each test, so both start
    // null and are set once the application has started.
    SHcMVDS* ws_ = nullptr;
    DRcDrawMViewDSet* model_ = nullptr;
};

TEST_F(HostingFrame, EachViewOfTheDrawingGetsOneMemberOverTheFrame)
{
    WindowFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    const std::vector<DRcDrawView*> views = ViewsOf(model_);
    ASSERT_FALSE(views.empty()) << "the sheet shows no drawing";
    ASSERT_EQ(frame->MemberCount(), views.size());
    for (uint32_t i = 0; i < frame->MemberCount(); ++i) {
        EXPECT_EQ(frame->MemberView(i)->parent, frame->MemberSource(i));
        // Member i must belong to view i, so the members were made in the order in which the views
        // are walked.
        EXPECT_EQ(frame->FindMember(views[i]), int32_t(i));
    }
    ExpectLaidOut(frame);
    const WGLBBOX box = frame->MemberRect(views[0]);
    EXPECT_GT(box.width, 0);
    EXPECT_GT(box.height, 0);
    // A view that has its member gets no second one.
    frame->MakeMemberView(views[0]);
    EXPECT_EQ(frame->MemberCount(), views.size());
}

TEST_F(HostingFrame, MembersFollowMovesResizesAndVisibility)
{
    WindowFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    ASSERT_GT(frame->MemberCount(), 0u);
    TKcWindow* w = frame->MemberView(0);
    const int32_t x = w->x, y = w->y, width = w->width, height = w->height;
    const WGLPOINT origin = frame->GetOrigin();
    const int32_t column = origin.x, row = origin.y;

    // The move is given in the drawing's units and the window is placed in its view's, so only the
    // direction of the change is checked here; ExpectLaidOut then compares the exact box.
    frame->MoveTo(column + 2000, row + 1000, 0);
    EXPECT_GT(w->x, x);
    EXPECT_GT(w->y, y);
    EXPECT_EQ(w->width, width) << "a move keeps the size";
    ExpectLaidOut(frame);

    const WGLPOINT corner = frame->GetCorner();
    frame->SetCorner(corner.x + 1500, corner.y + 600, 0);
    EXPECT_GT(w->width, width);
    EXPECT_GT(w->height, height);
    ExpectLaidOut(frame);

    // Measured again because the resize above made the first width and height stale.
    const int32_t wide = w->width, high = w->height;
    frame->Rotate(900);
    EXPECT_NEAR(w->width, wide, 2) << "a rotated frame keeps its window upright";
    EXPECT_NEAR(w->height, high, 2);
    ExpectLaidOut(frame);

    // The same window pointer is used throughout: hiding and showing must change that window, not
    // replace it.
    frame->Show(false);
    EXPECT_FALSE(w->Visible());
    frame->Show(true);
    EXPECT_TRUE(w->Visible());

    frame->SetMembersActive(false);
    EXPECT_TRUE(w->Disabled());
    frame->SetMembersActive(true);
    EXPECT_FALSE(w->Disabled());
}

TEST_F(HostingFrame, UndoingAMoveLaysTheMembersOutAgain)
{
    WindowFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    ASSERT_GT(frame->MemberCount(), 0u);
    frame->SetJournaling(true);
    TKcWindow* w = frame->MemberView(0);
    const int32_t x = w->x;
    const WGLPOINT origin = frame->GetOrigin();
    TKUndoBeginStep(uintptr_t("move"), kTKStepUndoable, true);
    // The move runs inside TKCatch and is checked with EXPECT, which does not leave the test, so a
    // failed move still reaches TKUndoEndStep and the step is not left open.
    EXPECT_FALSE(TKCatch([&] { frame->MoveTo(origin.x + 3000, origin.y, frame->UndoZone()); }));
    TKUndoEndStep();
    EXPECT_GT(w->x, x);
    PickFromMenu('E', 'U');
    Turn();
    // Both are checked because the frame's origin could return while its window stayed at the
    // moved place.
    EXPECT_EQ(frame->GetOrigin().x, origin.x);
    EXPECT_EQ(w->x, x);
}

TEST_F(HostingFrame, MembersGoWithTheFrame)
{
    WindowFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    const std::vector<DRcDrawView*> views = ViewsOf(model_);
    ASSERT_EQ(frame->MemberCount(), views.size());
    ASSERT_FALSE(views.empty());
    TKcWindow* w = frame->MemberView(0);
    ASSERT_TRUE(IsChildOf(views[0], w));
    frame->RemoveMembers(nullptr, 0);
    EXPECT_EQ(frame->MemberCount(), 0u);
    EXPECT_FALSE(IsChildOf(views[0], w));

    // The member list is empty now, so FindMember finds nothing and a new window is made, for this
    // one view only.
    frame->MakeMemberView(views[0]);
    ASSERT_EQ(frame->MemberCount(), 1u);
    w = frame->MemberView(0);
    // Removing the frame from the drawing does not free it; the test deletes it afterwards. After
    // that w may dangle and is only compared by address.
    model_->RemoveObject(frame, 0);
    delete frame;
    EXPECT_FALSE(IsChildOf(views[0], w)) << "the frame's window outlived it";
}

// A control whose members are control windows, or edit windows while it edits text.
class CaptionControl final : public DRcControlObject {
public:
    CaptionControl(const DRRect& inner, bool edits) : DRcControlObject(kDRButtonKind, inner, 0)
    {
        // MakeMemberView reads this flag to choose the window's kind, so it has to be set before
        // the control is added to a drawing.
        if (edits) flags |= kDRFlagEditsText;
    }
    void MakeMemberView(DRcDrawView* view) override
    {
        if (FindMember(view) >= 0) return;
        TKcWindow* w = nullptr;
        if (flags & kDRFlagEditsText)
            w = new (kTKAllocUnmanaged, kTKGeneralPool)
                TKcEdit(kTKStyleVisible, 0, view, view, nullptr, 0, 0, 0, 10, 10, kTKAllocUnmanaged);
        else
            w = new (kTKAllocUnmanaged, kTKGeneralPool) TKcControlWindow(
                kTKStyleVisible, view, view, nullptr, 0, 0, 0, 10, 10, 0, nullptr, kTKAllocUnmanaged);
        AddMember(w, view);
    }
};

TEST_F(HostingFrame, TheCaptionAndItsStyleGoIntoEveryMemberWindow)
{
    ASSERT_TRUE(Start());
    ws_ = FirstSheet(Workbook());
    model_ = ws_ ? SHGetSheetDrawModel(ws_) : nullptr;
    ASSERT_NE(model_, nullptr);
    for (const bool edits : {false, true}) {
        SCOPED_TRACE(edits ? "edit windows" : "control windows");
        auto* control = new (kTKAllocUnmanaged, kTKObjectsPool) CaptionControl({0, 0, 2880, 720}, edits);
        control->SetJournaling(false);
        model_->AddObject(control, 0);
        ASSERT_GT(control->MemberCount(), 0u);
        control->SetLabel("Total");
        control->SetTextStyle(0);
        // The label and style are set on the control first, then the two Apply calls carry them to
        // the windows that already exist.
        control->ApplyCaption();
        control->ApplyStyle();
        for (uint32_t i = 0; i < control->MemberCount(); ++i) {
            // Both kinds pass this cast, since an edit window is a control window too. The static
            // cast below relies on edits telling which kind was made.
            auto* w = dynamic_cast<TKcControlWindow*>(control->MemberView(i));
            ASSERT_NE(w, nullptr);
            if (edits) {
                char text[16] = {};
                TKEditGetText(static_cast<TKcEdit*>(w), text, sizeof text);
                EXPECT_STREQ(text, "Total");
                EXPECT_EQ(w->faceStyle, control->GetStyleId());
            } else {
                EXPECT_STREQ(w->text, "Total");
            }
            EXPECT_EQ(w->textStyle, 0);
        }
        // Each pass removes and deletes its control, so the second starts without the first one's
        // windows.
        model_->RemoveObject(control, 0);
        delete control;
    }
}

}  // namespace
