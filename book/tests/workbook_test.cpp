// The workbook built through the BOOK tool: its classes, a new workbook's first page, pages
// inserted, deleted, moved, copied, renamed and hidden with their sheets and cells, each
// undone back to the fixture exactly, and the limits and refusals of the page table.
#include "book/tests/book_fixture.h"

#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkframe.h"
#include "sheet/model/sheetmodel.h"

#include <functional>

namespace {

// Gives the code of the error that f raises, or 0 when it raises none. The quiet section covers
// this call alone, so messages elsewhere in a test are not held back.
uint32_t Raised(const std::function<void()>& f)
{
    TKQuietSection quiet;
    return TKCatch(f).code;
}

// Four of the five classes are made here; the workbook class is made in the next test, and here
// just its id is checked. Whoever takes an object from CreateObject deletes it.
TEST_F(BookTest, TheToolMakesItsFiveClassesAndNothingElse)
{
    for (TKClassId id : {kBKcViewDSetId, kBKcPageId, kBKcPageViewDataId, kBKcNameIDXId}) {
        // Page view data belongs to a page, while the other classes in the list take the workbook
        // as owner.
        TKcObject* owner = id == kBKcPageViewDataId ? static_cast<TKcObject*>(Page(0)) : book_;
        TKcObject* made = bookTool_->CreateObject(id, owner, nullptr, 0);
        ASSERT_NE(made, nullptr) << BKClassName(id);
        EXPECT_EQ(made->GetClassId(), id) << BKClassName(id);
        delete made;
    }
    // For ids it has no class for, the tool answers null and raises nothing.
    for (TKClassId id : std::initializer_list<TKClassId>{kPageNameIndexId, kTocNotifyNameChangeId,
                                                         kTocNotifyInsertRowsId, kBKToolId})
        EXPECT_EQ(bookTool_->CreateObject(id, book_, nullptr, 0), nullptr) << std::hex << id;
    // Compared with plain numbers, so that a change to the constants is noticed here.
    EXPECT_EQ(kBKcMViewDSetId, 0x01160200u);
    EXPECT_EQ(kBKcNameIDXId, 0x01160C00u);
    // A class can have a name without the tool making it: this id was refused just above.
    EXPECT_STREQ(BKClassName(kTocNotifyInsertRowsId), "TocNotifyInsertRows");
}

TEST_F(BookTest, ANewWorkbookStartsWithOneWorksheetPageShownInItsView)
{
    EXPECT_EQ(CEGetActiveDoc(), Doc());
    // Made through the tool alone, a workbook has no pages and no initial content; its first page
    // comes from a later step. Making and deleting this one must leave the fixture's workbook as
    // it was, which the state check below confirms.
    auto* book = static_cast<BKcMViewDSet*>(
        TKToolCreateObject(bookTool_, kBKcMViewDSetId, folder_, nullptr, nullptr, 0, false));
    EXPECT_EQ(book->initialContent, 0u);
    EXPECT_EQ(book->pageCount, 0u);
    delete book;
    EXPECT_EQ(State(),
              (std::vector<std::string>{"Sales:1 B:2 C:3", "shows Sales of Sales", "sheets 3", "indexed 3"}));
    EXPECT_EQ(Page(0)->contentClass, kSHcMVDSId);
    EXPECT_NE(Page(0)->content->CastTo(kSHcMVDSId), nullptr);
    // An index past the last page gives null, and so do the neighbours beyond either end of the
    // table.
    EXPECT_EQ(Page(3), nullptr);
    EXPECT_EQ(BKNextPage(book_, Page(2)), nullptr);
    EXPECT_EQ(BKPrevPage(book_, Page(0)), nullptr);
}

// Walked as a data set, a workbook gives its pages in tab order and, walked into, each page's
// content after it; the walk follows the page table as it stands at each step.
TEST_F(BookTest, AWalkOverTheWorkbookMeetsItsPagesInTabOrderAndTheirContents)
{
    // The caller owns the iterator and deletes it after the walk. The filter decides whether the
    // walk also goes into the pages.
    auto walk = [&](uint16_t filter) {
        std::vector<TKcObject*> met;
        TKcDSetChildIter* it = book_->NewChildIterator(filter);
        for (TKcObject* o = it->First(); o; o = it->Next()) met.push_back(o);
        delete it;
        return met;
    };
    EXPECT_EQ(walk(kTKIterDSets), (std::vector<TKcObject*>{Page(0), Page(1), Page(2)}));
    EXPECT_EQ(walk(kTKIterDSets | kTKIterDescend),
              (std::vector<TKcObject*>{Page(0), Page(0)->content, Page(1), Page(1)->content, Page(2),
                                       Page(2)->content}));
    TKcDSetChildIter* it = book_->NewChildIterator(kTKIterDSets);
    EXPECT_EQ(it->First(), Page(0));
    BKcPage* last = Page(2);
    // Swapped behind the iterator's back, after it has given page 0. Next then reads slot 1 as it
    // stands now and gives the former last page; an iterator working from a copy of the table
    // would give B. The second swap restores the order before the fixture is taken down.
    std::swap(book_->pages[1], book_->pages[2]);
    EXPECT_EQ(it->Next(), last);
    std::swap(book_->pages[1], book_->pages[2]);
    delete it;
}

// One page command and the pages it must leave. In the text a number belongs to a page's content
// and travels with it: an inserted page shows "-", a copy repeats the number of its source, and
// "(h)" marks a hidden page.
struct PageCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* id;
    // Takes the test as an argument, because the cases are built before a fixture object exists
    // that they could capture.
    std::function<void(BookTest*)> run;
    const char* pages;  // after the command
};

class PageCommandTest : public BookTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageCommandTest, ChangesThePagesAndUndoGivesTheFixtureBackExactly)
{
    // The whole state and not just the page list, so that the undo is also held to the shown page,
    // the sheets and the index.
    const std::vector<std::string> before = State();
    Command([&] { GetParam().run(this); });
    EXPECT_EQ(Pages(), GetParam().pages);
    Undo();
    EXPECT_EQ(State(), before);
}

// Unnamed pages are renamed by position. Two pages inserted before position 1 become B and C, so
// the old B and C at positions 3 and 4 turn into D and E while Sales keeps its name. An empty name
// gives the default back: Sales at position 0 becomes A. Leading blanks in the name property are
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageCommandTest,
    ::testing::Values(
        PageCase{"InsertBefore",
                 [](BookTest* t) { BKInsertPages(t->book_, 0, kBKBefore, t->Page(1), t->view_, 2, true); },
                 "Sales:1 B:- C:- D:2 E:3"},
        PageCase{"InsertAtStart",
                 [](BookTest* t) { BKInsertPages(t->book_, 0, kBKAtStart, nullptr, nullptr, 1, false); },
                 "A:- Sales:1 C:2 D:3"},
        PageCase{"InsertBeforeFirstIsAtStart",
                 [](BookTest* t) { BKInsertPages(t->book_, 0, kBKBefore, t->Page(0), nullptr, 1, false); },
                 "A:- Sales:1 C:2 D:3"},
        PageCase{"InsertAfterLastIsAtEnd",
                 [](BookTest* t) { BKInsertPages(t->book_, 0, kBKAfter, t->Page(2), nullptr, 2, false); },
                 "Sales:1 B:2 C:3 D:- E:-"},
        PageCase{"InsertAfter",
                 [](BookTest* t) { BKInsertPages(t->book_, 0, kBKAfter, t->Page(0), nullptr, 1, false); },
                 "Sales:1 B:- C:2 D:3"},
        PageCase{"Delete", [](BookTest* t) { t->book_->DeleteChild(t->Page(1), kTKUndoMode); },
                 "Sales:1 B:3"},
        PageCase{"DeleteTheCurrentPage", [](BookTest* t) { t->book_->DeleteChild(t->Page(0), kTKUndoMode); },
                 "A:2 B:3"},
        PageCase{"MoveToTheEnd",
                 [](BookTest* t) {
                     // The neighbour is looked up before the move, while it still has index 2.
                     // Once Sales has gone to the end, B and C stand at 0 and 1 and become A and
                     // B.
                     BKPageRequest request{kBKAfter, t->Page(2), 0};
                     BKPageCopyMove(t->Page(0), false, &request);
                 },
                 "A:2 B:3 Sales:1"},
        PageCase{"MoveBack",
                 [](BookTest* t) {
                     // The old C arrives at position 0 and is named A; Sales keeps its name, and
                     // the old B, now at position 2, becomes C.
                     BKPageRequest request{kBKBefore, t->Page(0), 0};
                     BKPageCopyMove(t->Page(2), false, &request);
                 },
                 "A:3 Sales:1 C:2"},
        PageCase{"Copy",
                 [](BookTest* t) {
                     // The end needs no neighbour, hence the null page. The second argument of the
                     // call below makes it a copy rather than a move.
                     BKPageRequest request{kBKAtEnd, nullptr, 0};
                     BKPageCopyMove(t->Page(0), true, &request);
                 },
                 "Sales:1 B:2 C:3 Sales_2:1"},
        PageCase{"Rename", [](BookTest* t) { BKPageRename(t->Page(1), "Costs"); }, "Sales:1 Costs:2 C:3"},
        PageCase{"NameProperty", [](BookTest* t) { BKPageSetNameProperty(t->Page(2), "  Plan"); },
                 "Sales:1 B:2 Plan:3"},
        PageCase{"NamePropertyEmptyGivesTheDefault",
                 [](BookTest* t) { BKPageSetNameProperty(t->Page(0), ""); }, "A:1 B:2 C:3"},
        PageCase{"Hide", [](BookTest* t) { BKPageHide(t->Page(1), true); }, "Sales:1 B:2(h) C:3"}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.id); });

// Names are compared without regard to case, so "SALES" on another page clashes with "Sales". The
// rename and the property refuse a clash with different codes.
TEST_F(BookTest, NamesThatClashAreRefusedAndChangeNothing)
{
    const std::vector<std::string> before = State();
    EXPECT_EQ(Raised([&] { Command([&] { BKPageSetNameProperty(Page(1), "SALES"); }); }), kTKErrNameTaken);
    EXPECT_EQ(Raised([&] { Command([&] { BKPageRename(Page(2), "sales"); }); }), 0x800cc113u);
    EXPECT_EQ(Raised([&] { Command([&] { BKPageRename(Page(2), ""); }); }), kBKErrEmptyName);
    // A name holds at most 15 bytes. The rename raises an error for 16.
    EXPECT_EQ(Raised([&] { Command([&] { BKPageRename(Page(2), "SixteenBytesLong"); }); }), 0x800cc104u);
    // The name property leaves a text of 16 bytes alone, and takes 15.
    Command([&] { BKPageSetNameProperty(Page(2), "SixteenBytesLong"); });
    // Compared once after all five attempts, so none of them may have left a trace.
    EXPECT_EQ(State(), before);
    Command([&] { BKPageSetNameProperty(Page(2), "FifteenBytesLng"); });
    EXPECT_EQ(NameOf(Page(2)), "FifteenBytesLng");
    // A change of letter case alone changes nothing.
    Command([&] { BKPageSetNameProperty(Page(0), "SALES"); });
    EXPECT_EQ(NameOf(Page(0)), "Sales");
}

// A name that reads as a column is kept from the content, which stays at "B". The last such name
// is IV, column 9 * 26 + 22 = 256; IW would be 257, so it counts as an ordinary name and is passed
// on.
TEST_F(BookTest, ColumnLetterNamesLeaveTheContentAlone)
{
    Command([&] { BKPageSetName(Page(1), "IV", kTKUndoMode); });
    // Room for a name of 15 bytes and its terminator.
    char own[16] = {};
    BKPageContentName(Page(1), own, sizeof own);
    EXPECT_EQ(NameOf(Page(1)), "IV");
    EXPECT_STREQ(own, "B");
    Command([&] { BKPageSetName(Page(1), "IW", kTKUndoMode); });
    BKPageContentName(Page(1), own, sizeof own);
    EXPECT_STREQ(own, "IW");
    // Column letters are one or two capitals up to IV: small letters, digits, a third letter and
    // the empty text do not count.
    struct {
        const char* text;
        bool letters;
    } cases[] = {{"A", true},    {"Z", true},  {"IV", true}, {"IW", false},
                 {"AB1", false}, {"a", false}, {"", false},  {"ABC", false}};
    for (const auto& c : cases) EXPECT_EQ(BKIsColumnLetters(c.text), c.letters) << c.text;
}

TEST_F(BookTest, CopiesTakeTheFirstFreeCopyNumber)
{
    auto copy = [&](uint16_t index) {
        // Copies go to the end, so pages 0 to 2 keep their indexes and the later calls still mean
        // the same sources.
        BKPageRequest request{kBKAtEnd, nullptr, 0};
        BKcPage* made = nullptr;
        Command([&] { made = BKPageCopyMove(Page(index), true, &request); });
        return NameOf(made);
    };
    EXPECT_EQ(copy(0), "Sales_2");
    EXPECT_EQ(copy(0), "Sales_3");
    // A number already at the end of the name is replaced, not extended, and the count starts
    // again at 2: "Plan_7" gives "Plan_2".
    Command([&] { BKPageRename(Page(1), "Plan_7"); });
    EXPECT_EQ(copy(1), "Plan_2");
    // The base is cut so that the suffix fits within 15 bytes: 13 bytes of the name and 2 for
    // "_2".
    Command([&] { BKPageRename(Page(2), "FifteenBytesLng"); });
    EXPECT_EQ(copy(2), "FifteenBytesL_2");
}

TEST_F(BookTest, ACopiedPageKeepsItsCellsFormats)
{
    SHcCADB* cadb = SHCadbOf(folder_->displayDatabase);
    // Reads the format code of the first cell of a sheet, so source and copy are asked in the same
    // way.
    auto code = [&](uint32_t sheet) {
        return SHCellFormatCode(
            cadb->formatLayer, static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb->formatLayer, sheet, 0, 0)),
            sheet);
    };
    SHFormatChange percent{0xFFFFFFFF, 0x02, 0x71, 0};
    cadb->formatLayer->SetBlock(0, 0, 0, 0, 0, 0, &percent, false, false, false);
    // Makes sure that the source has the format before it is copied; otherwise the check on the
    // copy would say nothing about copying.
    ASSERT_EQ(code(0), 0x02u);
    BKPageRequest request{kBKAtEnd, nullptr, 0};
    BKcPage* made = nullptr;
    Command([&] { made = BKPageCopyMove(Page(0), true, &request); });
    ASSERT_NE(made, nullptr);
    // The copy has a sheet of its own, whose number is asked from its content. The cell's value is
    // then checked with its format, to show that this sheet really is the copy.
    const int32_t sheet = BKContentSheet(made->content);
    EXPECT_EQ(Number(uint32_t(sheet)), "1");
    EXPECT_EQ(code(uint32_t(sheet)), 0x02u);
}

TEST_F(BookTest, TheTableHoldsAtMost256Pages)
{
    // The store's 256 sheets are the workbook's alone.
    for (uint32_t f = 0; f < CMFileSlots(); ++f) {
        // Slots without sheets are passed over, and so is the workbook's own file, whose sheets
        // must stay.
        if (int16_t(f) == folder_->fileId || CMFileSheetCount(f) == 0) continue;
        ASSERT_EQ(CMRemoveFile(int16_t(f)), 0u);
    }
    EndUndoLog();
    // With the fixture's 3 pages this makes 255, one below the limit, so the next insertion tests
    // the last free place.
    Command([&] { BKInsertPages(book_, 0, kBKAtEnd, nullptr, nullptr, 252, false); });
    ASSERT_EQ(book_->pageCount, 255u);
    Command([&] { BKInsertPages(book_, 0, kBKAtEnd, nullptr, nullptr, 1, false); });
    EXPECT_EQ(book_->pageCount, 256u);
    // Page 255 is the 256th, and its default name is the 256th column letter.
    EXPECT_EQ(NameOf(Page(255)), "IV");
    EXPECT_EQ(
        Raised([&] { Command([&] { BKInsertPages(book_, 0, kBKAtEnd, nullptr, nullptr, 1, false); }); }),
        kBKErrTooManyPages);
    // A full table refuses a move as well, although a move would leave the count unchanged.
    BKPageRequest request{kBKAtEnd, nullptr, 0};
    EXPECT_EQ(Raised([&] { Command([&] { BKPageCopyMove(Page(1), false, &request); }); }),
              kBKErrTooManyPages);
    EXPECT_EQ(book_->pageCount, 256u);
    // Pages and sheets fill up together, so the refused calls must not have left a sheet behind
    // either.
    EXPECT_EQ(CEDocSheetCount(Doc()), 256);
}

TEST_F(BookTest, DeletionsThatWouldLeaveNoPageToShowAreRefused)
{
    Command([&] { BKPageHide(Page(1), true); });
    {
        TKQuietSection quiet;
        // Hiding answers 1 when the page was hidden and 0 when it was refused. With B and C
        // hidden, Sales is the last page in sight.
        Command([&] { EXPECT_EQ(BKPageHide(Page(2), true), 1u); });
        // Every other page is hidden: the last visible page stays.
        Command([&] { EXPECT_EQ(BKPageHide(Page(0), true), 0u); });
    }
    EXPECT_FALSE(Page(0)->flags & kBKPageHidden);
    const std::vector<std::string> before = State();
    // Errors come back as the result here and are not raised. Other pages exist, but as they are
    // hidden none can take over the view.
    EXPECT_EQ(BKDeletePage(book_, Page(0), kTKUndoMode), kBKErrNoSuccessor);
    EXPECT_EQ(BKDeletePage(book_, nullptr, kTKUndoMode), kBKErrNoPage);
    EXPECT_EQ(State(), before);
    // Deleted from the back, so that index 1 still means the same page at the second step. Hidden
    // pages can be deleted freely, because the shown page stays.
    Command([&] {
        book_->DeleteChild(Page(2), kTKUndoMode);
        book_->DeleteChild(Page(1), kTKUndoMode);
    });
    // Having no other page at all gives a different code from having just hidden ones.
    EXPECT_EQ(BKDeletePage(book_, Page(0), kTKUndoMode), kBKErrOnlyPage);
    EXPECT_EQ(Pages(), "Sales:1");
}

TEST_F(BookTest, MovingAPageOntoItselfDoesNothing)
{
    const std::vector<std::string> before = State();
    // Asks for page 1 to be put after itself. The call gives null and raises nothing; the outcome
    // is found in the request's result flags.
    BKPageRequest request{kBKAfter, Page(1), 0};
    EXPECT_EQ(BKPageCopyMove(Page(1), false, &request), nullptr);
    EXPECT_EQ(request.resultFlags, 0x20001u);
    EXPECT_EQ(State(), before);
    // The same request on a hidden page is an error, so the hidden state counts even where the
    // move would change nothing.
    Command([&] { BKPageHide(Page(1), true); });
    EXPECT_EQ(Raised([&] { BKPageCopyMove(Page(1), false, &request); }), kBKErrHiddenPage);
}

TEST_F(BookTest, ZoomDoublesAndHalvesWithinItsBoundsUnderUndo)
{
    // Doubling stops at 400, and halving happens from 50 upwards: 50 gives 25, while 49 would fall
    // below 25 and stays as it is.
    struct {
        int32_t from;
        bool in;
        int32_t to;
    } cases[] = {{400, true, 400}, {200, true, 400}, {49, false, 49}, {50, false, 25}, {100, false, 50}};
    for (const auto& c : cases) {
        // Set directly and outside the command, as the starting point of the case and not as a
        // step to undo.
        book_->zoom = c.from;
        Command([&] { c.in ? BKZoomIn(book_) : BKZoomOut(book_); });
        EXPECT_EQ(book_->zoom, c.to) << c.from;
    }
    book_->zoom = 100;
    // Kept because undo must give back the vertical scale together with the zoom.
    const double vertical = book_->verticalScale;
    Command([&] { BKSetZoom(book_, 200); });
    EXPECT_EQ(book_->zoom, 200);
    Undo();
    EXPECT_EQ(book_->zoom, 100);
    EXPECT_EQ(book_->verticalScale, vertical);
}

TEST_F(BookTest, TheDocumentHearsOfItsSheetsChangingThroughTheStartUpsHook)
{
    // Records the notices in order of arrival, so the comparison below also fails if the insertion
    // sends more than one.
    struct Listener final : TKcListenIface {
        TKcObject* GetNamedObject() override { return nullptr; }
        uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
        {
            heard.push_back({code, int32_t(data)});
            return 0;
        }
        std::vector<std::pair<uint32_t, int32_t>> heard;
    } listener;
    folder_->AddLink(&listener, kFMSheetsChanged, 0);
    Command([&] { BKInsertPages(book_, 0, kBKAtEnd, nullptr, nullptr, 1, false); });
    EXPECT_EQ(listener.heard,
              (std::vector<std::pair<uint32_t, int32_t>>{{kFMSheetsChanged, folder_->fileId}}));
    // The listener lives on this test's stack, so its link must go before the test returns;
    // otherwise the folder would keep a link to an object that is gone.
    folder_->RemoveLinksTo(&listener, kTKAnyCode, 0);
}

}  // namespace

namespace {

TEST_F(BookTest, PagePropertiesAreReadAndWrittenByIdUnderUndo)
{
    TKValue v;
    TKValueInitRecord(&v);
    // Here too 16 reads, while 32 is passed for writing. The value is shared with the checks that
    // follow, so its type and flags describe the last read.
    auto read = [&](uint16_t page, uint32_t id) {
        BKPageProperty(Page(page), &v, id, 16);
        return v.type == kTKValText ? std::string(TKValueText(&v)) : std::to_string(TKValueLong(&v));
    };
    EXPECT_EQ(read(0, kBKPropPageName), "Sales");
    EXPECT_TRUE(v.flags & kTKValMixed);  // no active view
    EXPECT_EQ(read(0, kBKPropPageKind), "1");
    EXPECT_EQ(v.type, kTKValShort);
    EXPECT_EQ(read(1, kBKPropTabColour), "95");
    EXPECT_EQ(read(1, kVRDPropPageHidden), "0");
    EXPECT_EQ(v.type, kTKValBool);
    EXPECT_FALSE(v.flags & kTKValMixed);
    const std::vector<std::string> before = State();
    Command([&] {
        TKValueSet(&v, 12, kTKValLong);
        BKPageProperty(Page(1), &v, kBKPropTabColour, 32);
        TKValueSet(&v, 1, kTKValBool);
        BKPageProperty(Page(2), &v, kVRDPropPageHidden, 32);
        TKValueClear(&v);
        TKValueSetString(&v, "Plan", 0);
        BKPageProperty(Page(1), &v, kBKPropPageName, 32);
    });
    EXPECT_EQ(read(1, kBKPropTabColour), "12");
    EXPECT_EQ(Pages(), "Sales:1 Plan:2 C:3(h)");
    // The three writes were made in one command, so a single undo takes them all back. The tab
    // colour is checked by itself because the state text does not show it.
    Undo();
    EXPECT_EQ(read(1, kBKPropTabColour), "95");
    EXPECT_EQ(State(), before);
    Command([&] {
        book_->DeleteChild(Page(2), kTKUndoMode);
        book_->DeleteChild(Page(1), kTKUndoMode);
    });
    // Read for its flag: with one page left the hidden property comes back as mixed, which it did
    // not with three.
    read(0, kVRDPropPageHidden);
    EXPECT_TRUE(v.flags & kTKValMixed);  // the only page
    TKValueClear(&v);
}

TEST_F(BookTest, PagesOfTheSameContentClassAreWalkedInOrder)
{
    EXPECT_EQ(BKNextPageOfClass(book_, Page(0)), Page(1));
    EXPECT_EQ(BKNextPageOfClass(book_, Page(2)), nullptr);
    {
        TKQuietSection quiet;
        EXPECT_EQ(BKNextPageOfClass(book_, nullptr), nullptr);  // reported, not raised
    }
    // Starts from an index and looks strictly behind it, so 1 gives page 2.
    EXPECT_EQ(BKNextPageOfClassAfter(book_, 1), Page(2));
    EXPECT_EQ(BKPrevPageOfClass(book_, Page(2)), Page(1));
    EXPECT_EQ(BKPrevPageOfClass(book_, Page(0)), nullptr);
    // Index 3 equals the number of pages and is out of range. A null page is raised as an error by
    // the backward walk, whereas the forward walk above reports it and gives null.
    EXPECT_EQ(Raised([&] { BKNextPageOfClassAfter(book_, 3); }), kBKErrNoPage);
    EXPECT_EQ(Raised([&] { BKPrevPageOfClass(book_, nullptr); }), kBKErrNoPage);
    // An absent page counts as page 0.
    EXPECT_EQ(BKPageIndex(book_, nullptr), 0u);
    EXPECT_EQ(BKNextPage(book_, nullptr), Page(1));
}

TEST_F(BookTest, ARevealedPageIsShownForAWhileAndDeletedThroughItsOperation)
{
    Command([&] { BKPageHide(Page(1), true); });
    // Revealing adds a flag next to the hidden one, so taking it away leaves the page hidden as
    // before.
    BKPageMarkRevealed(Page(1), true);
    EXPECT_EQ(Page(1)->flags, kBKPageHidden | kBKPageRevealed);
    BKPageMarkRevealed(Page(1), false);
    EXPECT_EQ(Page(1)->flags, kBKPageHidden);
    BKPageMarkRevealed(Page(2), true);  // only a hidden page is revealed
    EXPECT_EQ(Page(2)->flags, 0u);
    Command([&] { BKPageDeleteOperation(Page(2)); });
    EXPECT_EQ(Pages(), "Sales:1 B:2(h)");
    Undo();
    EXPECT_EQ(Pages(), "Sales:1 B:2(h) C:3");
}

}  // namespace
