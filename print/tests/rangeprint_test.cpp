// Printing a range: pages down first and then across, sheet after sheet past hidden sheets,
// rows not to be printed, manual page breaks, a row taller than the page, the four parts of a
// page with titles, the page marks, the formula and comment listing after the last page, and
// collections of ranges on separate or shared pages.
#include "cellengine/cenote.h"
#include "draw/drlisting.h"
#include "draw/drmodel.h"
#include "print/prdocprint.h"
#include "print/tests/range_fixture.h"

#include <array>
#include <string>
#include <vector>

namespace {

struct Call {
    uint16_t result;
    uint16_t part;
    uint32_t sheet, column, row;  // where the state stood before the call
    PRSize used;
    std::vector<std::string> lines;  // a listing page's lines
    int32_t top;  // the title height the call left: where a shared page's part goes
};

class RangePrint : public PrintRangeTest {
protected:
    void TearDown() override
    {
        delete set_;
        PrintRangeTest::TearDown();
    }
    void Option(uint32_t id, bool on)
    {
        int32_t bit = PROptionBit(id);
        settings_->options = on ? settings_->options | (1u << bit) : settings_->options & ~(1u << bit);
    }
    // Every call of a job on the printable, the request's sizes set again before each.
    std::vector<Call> Print(PRcPrintable* printable, PRSize page, uint32_t extra = 0)
    {
        std::vector<Call> calls;
        PRPageRequest r;
        r.layoutContext = r.deviceContext = ctx_;
        r.settings = settings_;
        for (int n = 0; n < 60; ++n) {
            r.flags = (n == 0 ? kPRRequestFirst : kPRRequestLater) | extra;
            r.partFlags = 0;
            r.pageSize = r.available = page;
            r.titles = {};
            Call c{};
            if (auto* s = static_cast<SHRangePrintState*>(r.jobState); s && printable == Printable(range_))
                c = {0, 0, s->nextSheet, s->nextColumn, s->nextRow, {}, {}, 0};
            TKcViewData* view = nullptr;
            TKcObject* printed = nullptr;
            c.result = printable->PrintPage(&r, &view, &printed);
            c.part = r.partFlags;
            c.used = r.used;
            c.top = r.titles.height;
            if (auto* band = dynamic_cast<DRcListingPageView*>(view)) {
                for (const DRListingBlock& block : band->blocks) c.lines.push_back(block.text);
                delete band;
            }
            calls.push_back(c);
            if ((c.result & kPRResultFinished) || !(c.result & kPRResultAgain)) break;
        }
        EXPECT_EQ(r.jobState, nullptr);
        return calls;
    }
    static PRcPrintable* Printable(TKcObject* object)
    {
        return object ? static_cast<PRcPrintable*>(object->CastTo(kPRTraitPrintable)) : nullptr;
    }
    std::vector<Call> PrintRange(std::initializer_list<uint16_t> extent, PRSize page, uint32_t extra = 0)
    {
        range_ = Range(extent);
        return Print(Printable(range_), page, extra);
    }
    // The body calls' first cells, as "sheet:column,row".
    static std::vector<std::string> Starts(const std::vector<Call>& calls)
    {
        std::vector<std::string> out;
        for (const Call& c : calls)
            if (!(c.part & (kPRPartTitles | kPRPartListing)) && (c.used.width || c.used.height))
                out.push_back(std::to_string(c.sheet) + ":" + std::to_string(c.column) + "," +
                              std::to_string(c.row));
        return out;
    }
    uint32_t RowFlags(uint32_t row, uint32_t sheet = 0) { return ws_->rowList->EntryAt(sheet, row)->flags; }
    uint32_t Marks(uint32_t column, uint32_t row)
    {
        return SHBorderCellAt(cadb_->borderLayer, 0, column, row)->word &
               (kSHBorderLeftFrame | kSHBorderTopFrame);
    }
    void SetNote(uint16_t column, uint16_t row, const char* text)
    {
        SHcRange* cell = Range({column, row, 0, column, row, 0});
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSetString(&v, text, 0);
        RGRangeNoteProperty(cell, nullptr, &v, kRGPropNote, 32);
        TKValueClear(&v);
    }

    // A collection of ranges over the extents, which its entries hold.
    PRcPrintable* Collection(std::initializer_list<std::array<uint16_t, 6>> members)
    {
        SHcRange* first = Range({0, 0, 0, 0, 0, 0});
        set_ = TKViewIfaceOf(first)->NewViewSet(0);
        auto* part = static_cast<TKcViewSetMemberPart*>(set_->CastTo(kTKTraitViewSetMembers));
        for (const auto& e : members) part->Add(SHRangeOver(doc_, e.data(), 0), 0);
        return Printable(set_);
    }
    static std::vector<uint16_t> Results(const std::vector<Call>& calls)
    {
        std::vector<uint16_t> out;
        for (const Call& c : calls) out.push_back(c.result);
        return out;
    }

    TKcObject* set_ = nullptr;
};

TEST_F(RangePrint, PagesRunDownFirstThenAcross)
{
    std::vector<Call> calls = PrintRange({0, 0, 0, 5, 19, 0}, Page(3, 10));
    EXPECT_EQ(Starts(calls), (std::vector<std::string>{"0:0,0", "0:0,10", "0:3,0", "0:3,10"}));
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].result, kPRResultBelow | kPRResultPage | kPRResultAgain);
    EXPECT_EQ(calls[1].result, kPRResultNewBand | kPRResultPage | kPRResultAgain);
    EXPECT_EQ(calls[3].result, kPRResultFinished);
    // Three columns and ten rows with their margins: what the layout context gets back.
    EXPECT_EQ(calls[0].used.width, 3 * columnWidth_ + hMargin_);
    EXPECT_EQ(calls[0].used.height, 10 * rowHeight_ + vMargin_);
}

TEST_F(RangePrint, HiddenSheetsArePassedOver)
{
    SHSetSheetHidden(sheets_[1], 1);
    EXPECT_EQ(Starts(PrintRange({0, 0, 0, 1, 1, 2}, Page(3, 10))),
              (std::vector<std::string>{"0:0,0", "2:0,0"}));
    SHSetSheetHidden(sheets_[0], 1);
    SHSetSheetHidden(sheets_[2], 1);
    std::vector<Call> calls = PrintRange({0, 0, 0, 1, 1, 2}, Page(3, 10));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].result, kPRResultFinished | kPRResultNothing);
    EXPECT_EQ(calls[0].used.width, 0);
    EXPECT_EQ(calls[0].used.height, 0);
}

TEST_F(RangePrint, BarredRowsAreNotPrintedOnAnyBand)
{
    // A label stored with the bar as its first character (an entry takes the bar as the prefix).
    CECellValue label{};
    label.kind = kCEValueString;
    label.payload.text = "|not printed";
    Command([&] { CESetCellValue(doc_, &label, 0, 2, 0); });
    std::vector<Call> calls = PrintRange({0, 0, 0, 5, 19, 0}, Page(3, 10));
    // The barred row takes no room: the first page holds eleven rows.
    EXPECT_EQ(Starts(calls), (std::vector<std::string>{"0:0,0", "0:0,11", "0:3,0", "0:3,11"}));
    EXPECT_TRUE(RowFlags(2) & kSHRowNotPrinted);
    EXPECT_FALSE(RowFlags(3) & kSHRowNotPrinted);
}

TEST_F(RangePrint, ManualBreaksEndThePage)
{
    ws_->rowList->BandApply(0, 4, 0, 4, {kSHDimPageBreak, kSHDimPageBreak, 0, 0}, false);
    SetFormat(0, 7, kSHFormatPageStart, kSHFormatPageStart);
    EXPECT_EQ(Starts(PrintRange({0, 0, 0, 1, 19, 0}, Page(3, 10))),
              (std::vector<std::string>{"0:0,0", "0:0,4", "0:0,7", "0:0,17"}));
}

TEST_F(RangePrint, ARowTallerThanThePageIsPrintedAlone)
{
    ws_->rowList->BandApply(0, 1, 0, 1, {kSHDimOwnSize, kSHDimOwnSize, 20 * 240, 0}, false);
    std::vector<Call> calls = PrintRange({0, 0, 0, 0, 4, 0}, Page(3, 10));
    EXPECT_EQ(Starts(calls), (std::vector<std::string>{"0:0,0", "0:0,1", "0:0,2"}));
    EXPECT_GT(calls[1].used.height, Page(3, 10).height);
}

TEST_F(RangePrint, TitlesMakeFourPartsAndAreNotPrintedAgain)
{
    // The settings hold the title ranges: they go with the settings.
    const uint16_t rows[6] = {0, 0, 0, 255, 0, 0}, columns[6] = {0, 0, 0, 0, 65535, 0};
    TKPtrAssign(&settings_->rowTitles, SHRangeOver(doc_, rows, 0));
    TKPtrAssign(&settings_->columnTitles, SHRangeOver(doc_, columns, 0));
    std::vector<Call> calls = PrintRange({0, 0, 0, 3, 5, 0}, Page(8, 20));
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].part, kPRPartTitleCorner);
    EXPECT_EQ(calls[1].part, kPRPartColumnTitles);
    EXPECT_EQ(calls[2].part, kPRPartRowTitles);
    EXPECT_EQ(calls[3].part, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(calls[i].result, kPRResultAgain) << i;
    EXPECT_EQ(calls[3].result, kPRResultFinished);
    // The body starts after the title row and column and takes the rest of the range.
    EXPECT_EQ(calls[3].used.width, 3 * columnWidth_ + hMargin_);
    EXPECT_EQ(calls[3].used.height, 5 * rowHeight_ + vMargin_);
    // The marks go round the page from its first cell, titles and all.
    EXPECT_TRUE(Marks(0, 3) & kSHBorderLeftFrame);
    EXPECT_TRUE(Marks(4, 3) & kSHBorderLeftFrame);
    EXPECT_FALSE(Marks(1, 3) & kSHBorderLeftFrame);
}

TEST_F(RangePrint, PageMarksGoAroundPagesUntilWatchingStops)
{
    std::vector<Call> calls = PrintRange({0, 0, 0, 5, 19, 0}, Page(3, 10));
    EXPECT_TRUE(Marks(0, 0) & kSHBorderLeftFrame);
    EXPECT_TRUE(Marks(3, 5) & kSHBorderLeftFrame);  // the second band's left edge
    EXPECT_TRUE(Marks(1, 10) & kSHBorderTopFrame);  // the second page's top edge
    EXPECT_FALSE(Marks(1, 5) & (kSHBorderLeftFrame | kSHBorderTopFrame));
    // A job that sets no marks leaves none; one that keeps them leaves the old ones.
    PrintRange({0, 0, 0, 5, 19, 0}, Page(3, 10), kPRRequestKeepMarks | kPRRequestNoMarks);
    EXPECT_TRUE(Marks(3, 5) & kSHBorderLeftFrame);
    PrintRange({0, 0, 0, 5, 19, 0}, Page(3, 10), kPRRequestNoMarks);
    EXPECT_FALSE(Marks(3, 5) & kSHBorderLeftFrame);
    PrintRange({0, 0, 0, 5, 19, 0}, Page(3, 10));
    Printable(range_)->StopWatching(nullptr);
    EXPECT_FALSE(Marks(0, 0) & (kSHBorderLeftFrame | kSHBorderTopFrame));
    EXPECT_FALSE(Marks(3, 5) & kSHBorderLeftFrame);
}

TEST_F(RangePrint, FormulaAndCommentListingFollowsTheLastPage)
{
    ASSERT_EQ(Enter(0, 0, "3"), 0u);
    ASSERT_EQ(Enter(1, 0, "+A1*2"), 0u);
    ASSERT_EQ(Enter(1, 1, "plain"), 0u);
    SetNote(1, 0, "doubled");
    SetNote(0, 2, "a note on a blank cell");
    Option(kPRPropFormulasPrint, true);
    Option(kPRPropCellCommentsPrint, true);
    std::vector<Call> calls = PrintRange({0, 0, 0, 1, 2, 0}, Page(3, 10));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].result, kPRResultListing | kPRResultPage | kPRResultAgain);
    EXPECT_EQ(calls[1].part, kPRPartListing);
    EXPECT_EQ(calls[1].result, kPRResultFinished | kPRResultPage);
    EXPECT_EQ(calls[1].lines,
              (std::vector<std::string>{"A:A3: a note on a blank cell", "A:B1: doubled", "A:B1: +A1*2"}));
}

// A document's listings: one for each listing of a division, handed out emptied, and the same
// ones again from the first when the next division starts.
TEST_F(RangePrint, ADocumentsListingsServeTheNextDivisionAgain)
{
    PRcDocumentPrint print;
    DRcDrawMViewDSet* first = print.ListingObject();
    DRcDrawMViewDSet* second = print.ListingObject();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    DRListingAppendLine(first, "A:A1: +B1", 0);
    ASSERT_EQ(first->Count(), 1u);
    print.SetListingIndex(0);
    EXPECT_EQ(print.ListingObject(), first);
    EXPECT_EQ(first->Count(), 0u) << "emptied for its new listing";
    print.SetListingIndex(40);
    EXPECT_EQ(print.listingIndex, 2u) << "at most one past the listings made";
    DRcDrawMViewDSet* third = print.ListingObject();
    ASSERT_EQ(print.listings.size(), 3u);
    EXPECT_EQ(third, print.listings.back());
}

TEST_F(RangePrint, AListingWithoutLinesPrintsNothingMore)
{
    ASSERT_EQ(Enter(0, 0, "3"), 0u);
    Option(kPRPropFormulasPrint, true);
    std::vector<Call> calls = PrintRange({0, 0, 0, 1, 2, 0}, Page(3, 10));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].result, kPRResultFinished);
    EXPECT_TRUE(calls[1].lines.empty());
    // A job that asks for no listing ends with its last page.
    ASSERT_EQ(Enter(1, 0, "+A1"), 0u);
    EXPECT_EQ(PrintRange({0, 0, 0, 1, 2, 0}, Page(3, 10), kPRRequestNoListing).back().result,
              kPRResultFinished);
}

TEST_F(RangePrint, AListingLongerThanAPageGoesOnToTheNextPage)
{
    for (uint16_t r = 0; r < 30; ++r) ASSERT_EQ(Enter(0, r, "+1+1"), 0u);
    Option(kPRPropFormulasPrint, true);
    std::vector<Call> calls = PrintRange({0, 0, 0, 0, 29, 0}, Page(3, 10));
    size_t lines = 0, pages = 0;
    for (const Call& c : calls) {
        lines += c.lines.size();
        if (c.part & kPRPartListing) {
            ++pages;
            EXPECT_LE(c.used.height, Page(3, 10).height);
        }
    }
    EXPECT_EQ(lines, 30u);
    EXPECT_GE(pages, 2u);
    EXPECT_EQ(calls.back().result, kPRResultFinished | kPRResultPage);
    EXPECT_EQ(calls.back().lines.back(), "A:A30: 1+1");
}

TEST_F(RangePrint, TheStopFlagEndsTheJob)
{
    range_ = Range({0, 0, 0, 5, 19, 0});
    PRPageRequest r;
    r.layoutContext = r.deviceContext = ctx_;
    r.flags = kPRRequestFirst;
    r.pageSize = r.available = Page(3, 10);
    EXPECT_EQ(Printable(range_)->PrintPage(&r, nullptr, nullptr) & kPRResultAgain, kPRResultAgain);
    ASSERT_NE(r.jobState, nullptr);
    r.flags = kPRRequestStop;
    EXPECT_EQ(Printable(range_)->PrintPage(&r, nullptr, nullptr), kPRResultFinished);
    EXPECT_EQ(r.jobState, nullptr);
}

TEST_F(RangePrint, AnEmptyCollectionPrintsNothing)
{
    PRPageRequest r;
    r.flags = kPRRequestFirst;
    EXPECT_EQ(Collection({})->PrintPage(&r, nullptr, nullptr), kPRResultNothing);
    EXPECT_EQ(r.jobState, nullptr);
}

TEST_F(RangePrint, CollectionMembersOnSeparatePagesEachStartAJob)
{
    std::vector<Call> calls = Print(Collection({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 5, 0}}), Page(3, 10));
    EXPECT_EQ(Results(calls), (std::vector<uint16_t>{kPRResultAgain | kPRResultPage, kPRResultFinished}));
    // Each member's page starts at its own first row: both are marked.
    EXPECT_TRUE(Marks(1, 0) & kSHBorderTopFrame);
    EXPECT_TRUE(Marks(1, 4) & kSHBorderTopFrame);
}

TEST_F(RangePrint, OnSharedPagesAMemberGoesBelowTheOneBeforeIt)
{
    Option(kPRPropCollectionsOnSeparatePages, false);
    std::vector<Call> calls = Print(Collection({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 5, 0}}), Page(3, 10));
    EXPECT_EQ(Results(calls), (std::vector<uint16_t>{kPRResultAgain, kPRResultFinished}));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].top, calls[0].used.height - vMargin_);
    EXPECT_EQ(calls[1].used.height, 2 * rowHeight_ + vMargin_);
}

TEST_F(RangePrint, OnSharedPagesAMemberThatDoesNotFitStartsTheNextPage)
{
    Option(kPRPropCollectionsOnSeparatePages, false);
    // Below the first member there is room for half a row.
    PRSize page = Page(3, 2);
    page.height += rowHeight_ / 2;
    std::vector<Call> calls = Print(Collection({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 5, 0}}), page);
    EXPECT_EQ(Results(calls),
              (std::vector<uint16_t>{kPRResultAgain, kPRResultAgain | kPRResultPage, kPRResultFinished}));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].used.height, 0);
    EXPECT_EQ(calls[2].used.height, 2 * rowHeight_ + vMargin_);
}

TEST_F(RangePrint, OnSharedPagesAManualBreakStartsAMemberOnANewPage)
{
    Option(kPRPropCollectionsOnSeparatePages, false);
    ws_->rowList->BandApply(0, 4, 0, 4, {kSHDimPageBreak, kSHDimPageBreak, 0, 0}, false);
    std::vector<Call> calls = Print(Collection({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 5, 0}}), Page(3, 10));
    EXPECT_EQ(Results(calls),
              (std::vector<uint16_t>{kPRResultAgain, kPRResultAgain | kPRResultPage, kPRResultFinished}));
}

TEST_F(RangePrint, OnSharedPagesTheListingsFollowAllCellPages)
{
    Option(kPRPropCollectionsOnSeparatePages, false);
    Option(kPRPropFormulasPrint, true);
    ASSERT_EQ(Enter(0, 0, "+2*3"), 0u);
    ASSERT_EQ(Enter(0, 4, "+4*5"), 0u);
    std::vector<Call> calls = Print(Collection({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 5, 0}}), Page(3, 10));
    std::vector<std::string> lines;
    bool listing = false;
    for (const Call& c : calls) {
        if (c.part & kPRPartListing) listing = true;
        EXPECT_EQ(bool(c.part & kPRPartListing), listing) << "a cell page after a listing page";
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"A:A1: 2*3", "A:A5: 4*5"}));
    EXPECT_TRUE(calls.back().result & kPRResultFinished);
}

TEST_F(RangePrint, OnlyTheFirstMemberIsWatched)
{
    PRcPrintable* printable = Collection({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 5, 0}});
    Print(printable, Page(3, 10));
    EXPECT_TRUE(Marks(1, 4) & kSHBorderTopFrame);
    // Stopping removes the marks over the first member's worksheet, the second's sheet too.
    printable->StopWatching(nullptr);
    EXPECT_FALSE(Marks(1, 4) & kSHBorderTopFrame);
}

}  // namespace
