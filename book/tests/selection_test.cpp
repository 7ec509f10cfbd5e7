// Several pages selected together: runs extended, shrunk and replaced by clicks on tabs from
// the anchor page, the selection's properties over its members, hiding and deleting them all
// with their refusals, and the refused move.
#include "book/tests/book_fixture.h"

#include "book/bkcommands.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkvalue.h"
#include "testsupport/kernel/appl_fixture.h"

namespace {

uint32_t Raised(const std::function<void()>& f)
{
    TKQuietSection quiet;
    return TKCatch(f).code;
}

// The workbook of six pages (Sales, B to F) in an application whose frame manager keeps the
// active view.
class SelectionTest : public BookTest {
public:
    void SetUp() override
    {
        BookTest::SetUp();
        app_ = new (kTKAllocUnmanaged, kTKGeneralPool) TestAppl;
        app_->frameMgr = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameMgr(app_, 0);
        app_->modalList = new TKcRingHolder;
        Command([&] { BKInsertPages(book_, 0, kBKAtEnd, nullptr, view_, 3, false); });
        EndUndoLog();
    }
    void TearDown() override
    {
        TKClearCurrentItem(app_->frameMgr, 0, 0);
        delete app_;
        BookTest::TearDown();
    }
    // The selected pages in page order, then what the frame's active view is.
    std::string Selected()
    {
        std::string out;
        for (uint16_t i = 0; i < book_->pageCount; ++i)
            if (Page(i)->viewPart.IsActive()) out += NameOf(Page(i)) + " ";
        TKcObject* active = TKAppActiveObject();
        if (BKPageSelection* selection = BKActivePageSelection())
            out += "selection of " + std::to_string(selection->MemberCount());
        else if (active)
            out += "page " + NameOf(static_cast<BKcPage*>(active->CastTo(kBKcPageId)));
        else
            out += "none";
        return out;
    }
    void Click(uint16_t page, uint32_t forward)
    {
        Command([&] { BKPageSelectClick(Page(page), forward); });
    }
    // The run first..last selected from first as the anchor.
    BKPageSelection* SelectRun(uint16_t first, uint16_t last)
    {
        Page(first)->viewPart.Activate(Page(first), 1, 1);
        Click(last, 1);
        return BKActivePageSelection();
    }

    TestAppl* app_ = nullptr;
};

}  // namespace

TEST_F(SelectionTest, ClicksExtendAShrinkAndReplaceTheRunFromTheAnchor)
{
    // Without an active page the click only shows the page.
    Click(3, 1);
    EXPECT_EQ(Selected(), "none");
    EXPECT_EQ(BookGetCurrentSheet(view_), Page(3));
    struct {
        uint16_t page;
        uint32_t forward;
        const char* selected;
        const char* shows;
    } clicks[] = {
        {5, 1, "C D E F selection of 4", "F"},  // from the anchor C forward to F
        {4, 1, "C D E selection of 3", "E"},  // back inside the run: F drops out
        {0, 0, "Sales B C selection of 3", "Sales"},  // the other way: a new run up to the anchor
        {1, 0, "B C selection of 2", "B"},           {2, 0, "C page C", "C"},  // the anchor alone
        {4, 1, "C D E selection of 3", "E"},
    };
    Page(2)->viewPart.Activate(Page(2), 1, 1);
    for (const auto& c : clicks) {
        SCOPED_TRACE(NameOf(Page(c.page)));
        Click(c.page, c.forward);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(NameOf(BookGetCurrentSheet(view_)), c.shows);
        EXPECT_EQ(book_->anchor, Page(2));
        EXPECT_EQ(book_->selecting, 0u);
    }
    // A hidden page inside a run is left out of it.
    TKClearCurrentItem(app_->frameMgr, 0, 0);
    Command([&] { BKPageHide(Page(3), false); });
    SelectRun(1, 5);
    EXPECT_EQ(Selected(), "B C E F selection of 4");
}

TEST_F(SelectionTest, PropertiesAreReadFromEveryMemberAndWrittenToEach)
{
    BKPageSelection* selection = SelectRun(1, 2);
    ASSERT_NE(selection, nullptr);
    struct {
        uint32_t id;
        bool mixed;
    } reads[] = {{kBKPropPageName, true}, {kBKPropTabColour, false}, {kVRDPropPageHidden, false}};
    for (const auto& r : reads) {
        TKValue v;
        TKValueInitRecord(&v);
        selection->Property(&v, r.id, 16);
        EXPECT_EQ((v.flags & kTKValMixed) != 0, r.mixed) << std::hex << r.id;
        TKValueClear(&v);
    }
    // Hidden and visible members read as mixed.
    Command([&] { BKPageHide(Page(2), false); });
    TKValue v;
    TKValueInitRecord(&v);
    selection->Property(&v, kVRDPropPageHidden, 16);
    EXPECT_NE(v.flags & kTKValMixed, 0);
    TKValueClear(&v);
    TKValueSet(&v, 12, kTKValLong);
    Command([&] { selection->Property(&v, kBKPropTabColour, 32); });
    EXPECT_EQ(Page(1)->tabColour, 12u);
    EXPECT_EQ(Page(2)->tabColour, 12u);
    EXPECT_EQ(Raised([&] { selection->MoveOrCopy(); }), kBKErrSelectionMove);
}

TEST_F(SelectionTest, HidingOrDeletingEveryPageIsRefusedAndAlmostEveryPageIsNot)
{
    BKPageSelection* all = SelectRun(0, 5);
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->MemberCount(), 6);
    const auto before = State();
    EXPECT_EQ(Raised([&] { Command([&] { all->HideAll(); }); }), kBKErrLastVisible);
    EXPECT_EQ(Raised([&] { Command([&] { all->DeleteAll(); }); }), kBKErrOnlyPage);
    EXPECT_EQ(State(), before);

    TKClearCurrentItem(app_->frameMgr, 0, 0);
    BKPageSelection* three = SelectRun(1, 3);
    ASSERT_NE(three, nullptr);
    const auto shown = State();
    Command([&] { three->DeleteAll(); });
    EXPECT_EQ(Pages(), "Sales:1 B:- C:-");
    EXPECT_EQ(Selected(), "none");
    Undo();
    EXPECT_EQ(State(), shown);

    BKPageSelection* two = SelectRun(4, 5);
    ASSERT_NE(two, nullptr);
    Command([&] { two->HideAll(); });
    EXPECT_EQ(Pages(), "Sales:1 B:2 C:3 D:- E:-(h) F:-(h)");
}

TEST_F(SelectionTest, AHiddenActivePageHandsTheActiveViewToThePageThePaneShows)
{
    Command([&] { BKSwitchPage(view_, Page(2), kBKMsgActivate, kTKUndoMode); });
    Page(2)->viewPart.Activate(Page(2), 1, 1);
    Command([&] { BKPageHideOperation(Page(2)); });
    EXPECT_EQ(NameOf(BookGetCurrentSheet(view_)), "D");
    EXPECT_EQ(Selected(), "D page D");
    // A page that is not the active view hides without taking the active view away.
    Command([&] { BKPageHideOperation(Page(4)); });
    EXPECT_EQ(Selected(), "D page D");
}

TEST_F(SelectionTest, ThePageCommandsOfASelectionTakeEveryMember)
{
    BKPageSelection* selection = SelectRun(1, 2);
    ASSERT_NE(selection, nullptr);
    auto run = [&](uint32_t id) {
        Command([&] { TKExecuteCommand(selection, nullptr, id, nullptr, 0, 0, 0); });
    };
    run(kBKCmdPageHide);
    EXPECT_EQ(Pages(), "Sales:1 B:2(h) C:3(h) D:- E:- F:-");
    TKValue hidden;
    TKValueInitRecord(&hidden);
    TKGetById(selection, 0, kVRDPropPageHidden, &hidden);
    EXPECT_EQ(TKValueLong(&hidden), 1);
    EXPECT_EQ(hidden.flags & kTKValMixed, 0);
    TKValueClear(&hidden);
    run(kBKCmdPageShow);
    EXPECT_EQ(Pages(), "Sales:1 B:2 C:3 D:- E:- F:-");
    run(kBKCmdPageDelete);
    EXPECT_EQ(Pages(), "Sales:1 B:- C:- D:-");
}
