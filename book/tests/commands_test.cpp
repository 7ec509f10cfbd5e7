// The book commands run through the dispatcher on the workbook and its pages: insertion with
// its refusals, the page walks, the sheet group, revealed pages and the content of a class.
#include "book/tests/book_fixture.h"

#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "sheet/model/shdispctx.h"

#include <functional>

namespace {

// Runs f inside TKCatch and hands back the code it caught, so a refusal can be compared as a
// number; 0 means that f raised nothing.
uint32_t Raised(const std::function<void()>& f)
{
    TKQuietSection quiet;
    return TKCatch(f).code;
}

// The cases reach the workbook by command id through TKExecuteCommand, so the decoding of
// arguments and the choice of view are tested along with the effect. Direct BK calls inside
// Command mostly prepare a state.
class CommandTest : public BookTest {
public:
    // Runs the command on the workbook from its view; the result's object, or null.
    TKcObject* Run(uint32_t id, TKArgList* args = nullptr, TKcObject* target = nullptr)
    {
        TKValue result;
        TKValueInitRecord(&result);
        // The workbook is the default target. A page given as target still runs with view_ as the
        // last argument, which is how a page command learns the view to work on.
        TKExecuteCommand(target ? target : book_, &result, id, args ? args->Records() : nullptr,
                         args ? args->Count() : 0, 0, reinterpret_cast<uintptr_t>(view_));
        // The pointer is taken out before the clear, after which the payload may not be read; a
        // result of another type gives null rather than a misread payload.
        TKcObject* object =
            result.type == kTKValObject ? reinterpret_cast<TKcObject*>(result.payload) : nullptr;
        TKValueClear(&result);
        return object;
    }
    // Returns a copy, so a group fetched before a command does not follow later changes; call it
    // again after each command.
    SHSheetGroup Group() { return SHCadbOf(folder_->displayDatabase)->displayContext->group; }
    std::string Shown() { return NameOf(BookGetCurrentSheet(view_)); }
};

// Without a third argument one page is made. It takes index 1, so the old B and C move on and,
// having only default names, become C and D with their numbers 2 and 3, while Sales keeps its
// given name. The dash is the new sheet's empty first cell.
TEST_F(CommandTest, InsertingWithTwoArgumentsShowsOneWorksheetAfterTheCurrentPage)
{
    TKArgList args(2);
    args.SetLong(0, 0);
    args.SetLong(1, kBKAfter);
    TKcObject* made = Run(kBKCmdInsertPages, &args);
    EXPECT_EQ(made, Page(1));
    EXPECT_EQ(Pages(), "Sales:1 B:- C:2 D:3");
    EXPECT_EQ(Shown(), "B");
    EXPECT_EQ(Page(1)->contentClass, kSHcMVDSId);
    Undo();
    EXPECT_EQ(Pages(), "Sales:1 B:2 C:3");
}

// Two pages asked for after the existing three land at indexes 3 and 4, and the result is the
// first of them. With false as the third argument the view stays on Sales.
TEST_F(CommandTest, TheNewSheetsCommandInsertsThroughTheWorkbooksOwnCommand)
{
    TKArgList args(3);
    args.SetLong(0, kBKAtEnd);
    args.SetLong(1, 2);
    args.SetBool(2, false);
    TKcObject* made = Run(kBKCmdNewSheetPages, &args);
    EXPECT_EQ(made, Page(3));
    EXPECT_EQ(Pages(), "Sales:1 B:2 C:3 D:- E:-");
    EXPECT_EQ(Shown(), "Sales");
}

TEST_F(CommandTest, ACountOfNoneOrOnePastTheLimitIsRefusedAndMarksTheCount)
{
    struct Case {
        int32_t count;
        uint32_t code;
    } cases[] = {{0, kBKErrZeroCount}, {254, kBKErrTooManyPages}};
    for (const Case& c : cases) {
        // With three pages present, 254 more would make 257. The list is built anew for each case,
        // so a mark left by the first cannot satisfy the check of the second.
        TKArgList args(3);
        args.SetLong(0, 0);
        args.SetLong(1, kBKAfter);
        args.SetLong(2, c.count);
        EXPECT_EQ(Raised([&] { Run(kBKCmdInsertPages, &args); }), c.code) << c.count;
        // Run hands over the list's own records, so the mark the command puts on the count can be
        // read back here.
        EXPECT_TRUE(args[2].flags & kTKValOutOfRange) << c.count;
        EXPECT_EQ(Pages(), "Sales:1 B:2 C:3") << c.count;
    }
    // An unknown place to insert raises the general bounds error instead of a count error, and
    // must leave the pages just as untouched.
    TKArgList badMode(2);
    badMode.SetLong(0, 0);
    badMode.SetLong(1, 7);
    EXPECT_EQ(Raised([&] { Run(kBKCmdInsertPages, &badMode); }), kTKErrOutOfBounds);
    EXPECT_EQ(Pages(), "Sales:1 B:2 C:3");
}

TEST_F(CommandTest, FirstAndLastPageSwitchButRefuseAHiddenTarget)
{
    Run(kBKCmdLastPage);
    EXPECT_EQ(Shown(), "C");
    Run(kBKCmdFirstPageKey);
    EXPECT_EQ(Shown(), "Sales");
    // With C hidden the command does not fall back to B: it raises, and the view stays where it
    // was. The page walks differ, since they pass over hidden pages.
    Command([&] { BKPageHide(Page(2), false); });
    EXPECT_EQ(Raised([&] { Run(kBKCmdLastPage); }), kBKErrSheetHidden);
    EXPECT_EQ(Shown(), "Sales");
}

TEST_F(CommandTest, PageWalksSkipHiddenPagesAndStopAtTheEnds)
{
    Command([&] { BKPageHide(Page(1), false); });
    Run(kBKCmdNextPage);
    EXPECT_EQ(Shown(), "C");
    Run(kBKCmdNextPage);
    EXPECT_EQ(Shown(), "C");
    // Two steps back are asked for, but from C only Sales is left before it once B is hidden. The
    // walk ends there, as this workbook lies in no document and has no neighbour to go on into.
    TKArgList two(1);
    two.SetLong(0, 2);
    Run(kBKCmdPrevPageAcross, &two);
    EXPECT_EQ(Shown(), "Sales");
    Run(kBKCmdNextPageAcross);
    EXPECT_EQ(Shown(), "C");
}

TEST_F(CommandTest, GroupingCutsItsRangeToThePagesThereAre)
{
    Command([&] { BKInsertPages(book_, 0, kBKAtEnd, nullptr, view_, 1, false); });
    // Four pages have indexes 0 to 3. For 5 and 2 the 5 is cut to 3 and the ends are put in order,
    // giving 2 to 3; -3 and 1 give 0 to 1; 2 and 2 name a single page, which makes no group.
    struct Case {
        int32_t first, last;
        uint32_t on, from, to;
    } cases[] = {{5, 2, 1, 2, 3}, {-3, 1, 1, 0, 1}, {2, 2, 0, 0, 0}};
    for (const Case& c : cases) {
        // Each case starts ungrouped, or a group left by the case before could pass for this one's
        // result.
        Command([&] { BKUngroupPages(book_); });
        TKArgList args(3);
        args.SetLong(0, c.first);
        args.SetLong(1, c.last);
        args.SetLong(2, c.last);
        Run(kBKCmdGroupPages, &args);
        SHSheetGroup g = Group();
        EXPECT_EQ(g.on, c.on) << c.first << " " << c.last;
        if (c.on) {
            EXPECT_EQ(std::vector<uint32_t>({g.first, g.last}), std::vector<uint32_t>({c.from, c.to}));
        }
    }
    Run(kBKCmdUngroupPages);
    EXPECT_EQ(Group().on, 0u);
    Run(kBKCmdGroupPages);  // without arguments the selected pages: none are selected
    EXPECT_EQ(Group().on, 0u);
}

TEST_F(CommandTest, AGroupEntersTheOtherPanesButNotPaneZero)
{
    Command([&] {
        view_->paneSlots[2] = view_->paneLists[2];
        TKArgList args(3);
        args.SetLong(0, 1);
        args.SetLong(1, 2);
        args.SetLong(2, 1);
        Run(kBKCmdGroupPages, &args);
    });
    // Both pages of the range get an entry in pane 2. Page 0 lies outside the range, and pane 0
    // gains no entry for a page it has not shown.
    EXPECT_NE(BKPaneFindPageView(view_, Page(1), 2), nullptr);
    EXPECT_NE(BKPaneFindPageView(view_, Page(2), 2), nullptr);
    EXPECT_EQ(BKPaneFindPageView(view_, Page(0), 2), nullptr);
    EXPECT_EQ(BKPaneFindPageView(view_, Page(2), 0), nullptr);
    Undo();
    EXPECT_EQ(BKPaneFindPageView(view_, Page(1), 2), nullptr);
    // The slot was opened by plain assignment, so the test closes it by hand as well.
    view_->paneSlots[2] = nullptr;
}

TEST_F(CommandTest, RevealingAndHidingAgainLeavesEveryPageAsItWas)
{
    Command([&] { BKPageHide(Page(1), false); });
    TKArgList on(1);
    on.SetBool(0, true);
    Run(kBKCmdRevealHiddenPages, &on);
    EXPECT_EQ(Pages(), "Sales:1 B:2 C:3");
    // Revealing trades the hidden flag for this one, which records the pages that switching the
    // reveal off has to hide again.
    EXPECT_TRUE(Page(1)->flags & kBKPageRevealed);
    TKArgList off(1);
    off.SetBool(0, false);
    Run(kBKCmdRevealHiddenPages, &off);
    EXPECT_EQ(Pages(), "Sales:1 B:2(h) C:3");
    EXPECT_FALSE(Page(1)->flags & kBKPageRevealed);
    Run(kBKCmdShowHiddenPages);
    EXPECT_EQ(Pages(), "Sales:1 B:2 C:3");
}

TEST_F(CommandTest, TheContentOfAClassIsTheFirstInTableOrder)
{
    TKArgList args(1);
    args.SetLong(0, int32_t(kSHcMVDSId));
    EXPECT_EQ(Run(kBKCmdFindContentOfClass, &args), Page(0)->content);
    TKArgList other(1);
    // This is the class of the pages themselves, not of a content, so the search ends with null.
    other.SetLong(0, int32_t(kBKcPageId));
    EXPECT_EQ(Run(kBKCmdFindContentOfClass, &other), nullptr);
}

TEST_F(CommandTest, APageIsSelectedRenamedAndHiddenThroughItsInterface)
{
    Run(kTKCmdPageSelect, nullptr, Page(2));
    EXPECT_EQ(Shown(), "C");
    TKValue name;
    TKValueInitRecord(&name);
    TKValueSetString(&name, "Costs", 0);
    TKSetById(Page(1), 0, kBKPropPageName, &name, 0);
    TKValueClear(&name);
    Run(kBKCmdPageHide, nullptr, Page(1));
    // Pages() also compares each name with the content's own, so a rename that stopped at the page
    // would show up here as "(content B)".
    EXPECT_EQ(Pages(), "Sales:1 Costs:2(h) C:3");
}

TEST_F(CommandTest, TheNextPaneCommandFocusesNothingWithoutPaneWindows)
{
    EXPECT_EQ(BKNextPaneWindow(view_), nullptr);
    // Code 0 means the command passes quietly when there is no pane window to focus.
    EXPECT_EQ(Raised([&] { Run(kBKCmdNextPane); }), 0u);
    EXPECT_EQ(BKCommandView(book_, nullptr), view_);
}

}  // namespace

namespace {

TEST_F(CommandTest, TheBookViewsPropertiesAreReadAndWrittenThroughTheWorkbook)
{
    TKValue value;
    TKValueInitRecord(&value);
    // The object asked is the workbook; the view travels beside it as the context argument.
    TKGetById(book_, reinterpret_cast<uintptr_t>(view_), kBKPropPageCount, &value);
    EXPECT_EQ(TKValueLong(&value), 3);
    TKValueClear(&value);
    TKValueSet(&value, 1, kTKValBool);
    TKSetById(book_, reinterpret_cast<uintptr_t>(view_), kBKPropViewOption, &value, 0);
    TKValueClear(&value);
    EXPECT_EQ(book_->viewOption, 1u);
}

// The zoom part by id: the property reads the percentage and a set goes through SetZoom; the
// commands double and halve within 25 to 400 and are undone; a percentage past the bounds is
// refused with nothing changed; the engine document keeps the scales and its display database's
// listeners hear of them.
TEST_F(CommandTest, TheZoomIsReadSetDoubledAndHalvedByIdWithinItsBounds)
{
    struct Listener final : TKcListenIface {
        TKcObject* GetNamedObject() override { return nullptr; }
        uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t) override
        {
            // The comparison adds 1 for a scales notice and 0 for another code.
            heard += code == kCENoticeDisplayScales;
            return 0;
        }
        int heard = 0;
    } listener;
    SHcCADB* cadb = SHCadbOf(folder_->displayDatabase);
    cadb->AddLink(&listener, kCENoticeDisplayScales, 0);
    TKValue value;
    TKValueInitRecord(&value);
    auto zoom = [&] {
        TKGetById(book_, 0, kBKPropZoom, &value);
        const int32_t z = TKValueLong(&value);
        TKValueClear(&value);
        return z;
    };
    EXPECT_EQ(zoom(), 100);
    const double vertical = book_->verticalScale;

    Run(kBKCmdZoomIn);
    EXPECT_EQ(zoom(), 200);
    EXPECT_NEAR(book_->verticalScale, 2 * vertical, 1e-9);
    EXPECT_EQ(folder_->displayScales[0], book_->verticalScale);
    EXPECT_EQ(folder_->displayScales[1], book_->horizontalScale);
    // Both scales changed, yet the listener hears one notice for the whole zoom.
    EXPECT_EQ(listener.heard, 1);
    Run(kBKCmdZoomIn);
    EXPECT_EQ(zoom(), 400);
    Undo();
    EXPECT_EQ(zoom(), 200);
    EXPECT_NEAR(book_->verticalScale, 2 * vertical, 1e-9);
    Run(kBKCmdZoomIn);
    // Stepping past a bound raises nothing and keeps the zoom, whereas kBKCmdSetZoom raises for a
    // percentage out of range.
    Run(kBKCmdZoomIn);  // 800 is past the bound
    EXPECT_EQ(zoom(), 400);

    TKValueSet(&value, 50, kTKValLong);
    TKSetById(book_, 0, kBKPropZoom, &value, 0);
    TKValueClear(&value);
    EXPECT_EQ(zoom(), 50);
    Run(kBKCmdZoomOut);
    Run(kBKCmdZoomOut);  // 12 is past the bound
    EXPECT_EQ(zoom(), 25);

    for (int32_t wrong : {24, 401, 0}) {
        TKArgList args(1);
        args.SetLong(0, wrong);
        EXPECT_EQ(Raised([&] { Run(kBKCmdSetZoom, &args); }), kTKErrOutOfBounds) << wrong;
        EXPECT_EQ(zoom(), 25);
    }
    TKArgList args(1);
    args.SetLong(0, 100);
    Run(kBKCmdSetZoom, &args);
    EXPECT_EQ(zoom(), 100);
    EXPECT_NEAR(book_->verticalScale, vertical, 1e-9);

    TKValue range;
    TKValueInitRecord(&range);
    TKExecuteCommand(book_, &range, kBKCmdZoomRange, nullptr, 0, 0, 0);
    // Both bounds share one number, the upper in the high 16 bits and the lower in the low 16: 400
    // * 65536 + 25 = 26214425.
    EXPECT_EQ(uint32_t(TKValueLong(&range)), (400u << 16) | 25u);
    TKValueClear(&range);
    // The listener is a local while the display database lives until TearDown, so the link has to
    // go first or a later notice would reach a dead object.
    cadb->RemoveLinksTo(&listener, kTKAnyCode, 0);
}

}  // namespace
