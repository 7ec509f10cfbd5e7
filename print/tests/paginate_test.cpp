// Page division of worksheet ranges: pages down first and then across, manual breaks, the
// title parts that begin every page and the room they leave the body, the page range of the
// settings, a source with nothing to print or that never finishes, and a page's records found
// again.
#include "print/prfitscale.h"
#include "print/prpaginate.h"
#include "print/tests/range_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace {

class Paginate : public PrintRangeTest {
protected:
    int32_t Divide(std::initializer_list<uint16_t> extent, PRSize content, PRPageList* pages,
                   PRSize* used = nullptr)
    {
        range_ = Range(extent);
        context_ = {};
        context_.source = static_cast<PRcPrintable*>(range_->CastTo(kPRTraitPrintable));
        context_.settings = settings_;
        context_.base.layoutContext = context_.base.deviceContext = ctx_;
        context_.base.settings = settings_;
        return PRPaginate(&context_, pages, content, used);
    }
    void Titles(bool rows, bool columns)
    {
        const uint16_t row[6] = {0, 0, 0, 255, 0, 0}, column[6] = {0, 0, 0, 0, 65535, 0};
        if (rows) TKPtrAssign(&settings_->rowTitles, SHRangeOver(doc_, row, 0));
        if (columns) TKPtrAssign(&settings_->columnTitles, SHRangeOver(doc_, column, 0));
    }
    // The parts of each page: "c" corner, "l" title columns, "t" title rows, "b" body.
    static std::vector<std::string> Parts(const PRPageList& pages)
    {
        std::vector<std::string> out;
        for (const PRPageRecord& r : pages) {
            if ((r.band.flags & kPRRequestPageStart) || out.empty()) out.emplace_back();
            const uint16_t p = r.band.partFlags;
            out.back() += p & kPRPartTitleCorner    ? 'c'
                          : p & kPRPartColumnTitles ? 'l'
                          : p & kPRPartRowTitles    ? 't'
                                                    : 'b';
        }
        return out;
    }

    PRPrintContext context_;
};

TEST_F(Paginate, RangesAndSettingsGiveTheirPages)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> extent;
        int32_t columns, rows;  // of the page
        bool rowTitles, columnTitles, pageBreak;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"down then across", {0, 0, 0, 5, 19, 0}, 3, 10, false, false, false, {"b", "b", "b", "b"}},
        {"one page", {0, 0, 0, 1, 4, 0}, 3, 10, false, false, false, {"b"}},
        // Pages start at rows 0, 4 and 14.
        {"a break at row 4", {0, 0, 0, 1, 19, 0}, 3, 10, false, false, true, {"b", "b", "b"}},
        // The title row and its margin take their height of every page: 19 rows in three.
        {"title rows", {0, 0, 0, 2, 19, 0}, 3, 10, true, false, false, {"tb", "tb", "tb"}},
        // The title column and its margin take their width: one body column a page.
        {"title columns", {0, 0, 0, 4, 5, 0}, 3, 10, false, true, false, {"lb", "lb", "lb", "lb"}},
        {"both titles", {0, 0, 0, 4, 19, 0}, 3, 10, true, true, false, std::vector<std::string>(12, "cltb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPtrAssign(&settings_->rowTitles, nullptr);
        TKPtrAssign(&settings_->columnTitles, nullptr);
        Titles(c.rowTitles, c.columnTitles);
        ws_->rowList->BandApply(0, 4, 0, 4, {kSHDimPageBreak, c.pageBreak ? kSHDimPageBreak : 0u, 0, 0},
                                false);
        PRPageList pages;
        const std::vector<uint16_t>& e = c.extent;
        const int32_t count = Divide({e[0], e[1], e[2], e[3], e[4], e[5]}, Page(c.columns, c.rows), &pages);
        EXPECT_EQ(Parts(pages), c.parts);
        EXPECT_EQ(count, int32_t(c.parts.size()));
        EXPECT_EQ(context_.firstPage, 1);
        EXPECT_EQ(context_.lastPage, count);
        // Measuring only gives the same count and keeps no records.
        EXPECT_EQ(Divide({e[0], e[1], e[2], e[3], e[4], e[5]}, Page(c.columns, c.rows), nullptr), count);
    }
}

TEST_F(Paginate, TitlesLeaveTheBodyTheRestOfThePage)
{
    Titles(true, true);
    PRPageList pages;
    const PRSize content = Page(3, 10);
    ASSERT_EQ(Divide({0, 0, 0, 4, 19, 0}, content, &pages), 12);
    for (int32_t page = 1; page <= 12; ++page) {
        SCOPED_TRACE(page);
        int32_t index = PRPageFirstRecord(pages, page);
        PRSize titles;
        const PRPageRecord *top = nullptr, *left = nullptr, *corner = nullptr;
        const PRPageRecord* body = PRPageTitles(pages, &index, &titles, &top, &left, &corner);
        ASSERT_TRUE(body && top && left && corner);
        EXPECT_EQ(body, &pages[index]);
        EXPECT_GT(titles.width, 0);
        EXPECT_GT(titles.height, 0);
        // Title rows across the page take only height, title columns only width.
        EXPECT_LE(body->band.used.width + left->band.used.width, content.width);
        EXPECT_LE(body->band.used.height + top->band.used.height, content.height);
        EXPECT_EQ(body->band.available.width, content.width - left->band.used.width);
        EXPECT_EQ(body->band.available.height, content.height - top->band.used.height);
    }
}

TEST_F(Paginate, ThePageRangeIsHeldWithinThePages)
{
    struct Case {
        bool all;
        uint16_t from, to, start;
        int32_t first, last, number;
    };
    // Two pages: rows 0..19 of a ten-row page.
    const Case cases[] = {
        {true, 3, 0, 5, 1, 2, 5},     {false, 3, 0, 1, 2, 2, 1}, {false, 1, 1, 1, 1, 1, 1},
        {false, 2, 9999, 7, 2, 2, 7}, {false, 1, 0, 1, 1, 1, 1},
    };
    const int32_t bit = PROptionBit(kPRPropAllPagesPrint);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        settings_->options = c.all ? settings_->options | (1u << bit) : settings_->options & ~(1u << bit);
        settings_->pages[kPRPagesFrom] = c.from;
        settings_->pages[kPRPagesTo] = c.to;
        settings_->pages[kPRPagesStart] = c.start;
        PRPageList pages;
        ASSERT_EQ(Divide({0, 0, 0, 0, 19, 0}, Page(3, 10), &pages), 2);
        EXPECT_EQ(context_.firstPage, c.first);
        EXPECT_EQ(context_.lastPage, c.last);
        EXPECT_EQ(context_.firstNumber, c.number);
    }
}

TEST_F(Paginate, NothingToPrintGivesNoPage)
{
    SHSetSheetHidden(sheets_[0], 1);
    PRPageList pages;
    PRSize used{1, 1};
    EXPECT_EQ(Divide({0, 0, 0, 1, 1, 0}, Page(3, 10), &pages, &used), 0);
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(context_.lastPage, 0);
    EXPECT_EQ(PRPageFirstRecord(pages, 1), -1);
    context_ = {};
    EXPECT_EQ(PRPaginate(&context_, &pages, Page(3, 10), nullptr), 0) << "no source";
}

TEST_F(Paginate, UsedSizeAndFirstRecords)
{
    PRPageList pages;
    PRSize used;
    // Two columns and fifteen rows: the first page is full down, the second holds five rows.
    ASSERT_EQ(Divide({0, 0, 0, 1, 14, 0}, Page(3, 10), &pages, &used), 2);
    EXPECT_EQ(used.width, 2 * columnWidth_ + hMargin_);
    EXPECT_EQ(used.height, 10 * rowHeight_ + vMargin_);
    const struct {
        int32_t page, index;
    } firsts[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    for (const auto& f : firsts) EXPECT_EQ(PRPageFirstRecord(pages, f.page), f.index) << f.page;
}

// A source that never says it is finished: parts of the given size, every one ending a page.
class Endless final : public PRcPrintable {
public:
    explicit Endless(PRSize part) : part_(part) {}
    uint16_t PrintPage(PRPageRequest* request, TKcViewData** pageView, TKcObject**) override
    {
        if (pageView) *pageView = nullptr;
        if (request->flags & kPRRequestStop) {
            ++stops;
            request->jobState = nullptr;
            return kPRResultFinished;
        }
        request->jobState = this;
        request->used = part_;
        return kPRResultAgain | (part_.width ? kPRResultPage : 0);
    }
    void StartWatching(TKcListenIface*) override {}
    void StopWatching(TKcListenIface*) override {}
    int stops = 0;

private:
    PRSize part_;
};

TEST_F(Paginate, ASourceThatNeverFinishesIsStopped)
{
    for (PRSize part : {PRSize{100, 100}, PRSize{0, 0}}) {
        Endless source(part);
        PRPrintContext context;
        context.source = &source;
        EXPECT_EQ(PRPaginate(&context, nullptr, {1000, 1000}, nullptr), part.width ? 10000 : 0);
        EXPECT_EQ(source.stops, 1);
    }
}

// Scale to fit over ranges of pages of 3 columns by 10 rows: the pages at 100 percent and
// after fitting, the mode left (256 when the content already fits) and the factor.
TEST_F(Paginate, FittingShrinksTheContentOntoFewerPages)
{
    struct Case {
        const char* name;
        uint16_t columns, rows;  // of the range
        uint16_t mode, percent;
        int32_t before, after;
        uint16_t modeAfter;
        double least, most;  // the factors (a percentage's vertical one follows the text's height)
    };
    const Case cases[] = {
        {"whole on one page", 6, 20, kPRFitWhole, 100, 4, 1, kPRFitWhole, 1.5, 2.5},
        {"whole that fits", 2, 5, kPRFitWhole, 100, 1, 1, kPRFitNone, 1, 1},
        {"height on one page", 3, 20, kPRFitHeight, 100, 2, 1, kPRFitHeight, 1.5, 2.5},
        {"height that fits", 6, 5, kPRFitHeight, 100, 2, 2, kPRFitNone, 1, 1},
        {"width on one page", 6, 10, kPRFitWidth, 100, 2, 1, kPRFitWidth, 1.5, 2.5},
        {"width, then twice as high", 6, 40, kPRFitWidth, 100, 8, 2, kPRFitWidth, 1.5, 2.5},
        {"width that fits", 2, 30, kPRFitWidth, 100, 3, 3, kPRFitNone, 1, 1},
        {"half size", 6, 18, kPRFitPercent, 50, 4, 1, kPRFitPercent, 1.8, 2.2},
        {"full size", 6, 20, kPRFitPercent, 100, 4, 4, kPRFitPercent, 1, 1},
        {"double size", 2, 8, kPRFitPercent, 200, 1, 4, kPRFitPercent, 0.4, 0.6},
    };
    const PRSize page = Page(3, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::initializer_list<uint16_t> extent{0, 0, 0, uint16_t(c.columns - 1), uint16_t(c.rows - 1),
                                                     0};
        PRPageList pages;
        EXPECT_EQ(Divide(extent, page, &pages), c.before);
        settings_->fitToPage = c.mode;
        settings_->pages[kPRScale] = c.percent;
        uint16_t mode = PRFitMode(settings_);
        ASSERT_EQ(mode, c.mode);
        PRPageFrame frame;
        frame.page = page;
        PRFactors factors;
        const PRSize content = PRContentArea(&context_, frame, &mode, &factors);
        PRSize used;
        EXPECT_EQ(PRPaginate(&context_, &pages, content, &used), c.after);
        PRFitScale(&mode, used, &frame, &factors);
        EXPECT_EQ(mode, c.modeAfter);
        EXPECT_GE(factors.x, c.least);
        EXPECT_LE(factors.x, c.most);
        EXPECT_GE(factors.y, c.least);
        EXPECT_LE(factors.y, c.most);
        if (c.mode != kPRFitPercent) {
            EXPECT_EQ(factors.x, factors.y) << "one scale both ways";
        }
        // The page grows by the factor: the parts drawn at the scale fill the paper.
        EXPECT_EQ(frame.page.width, int32_t(page.width * factors.x));
        for (const PRPageRecord& r : pages) {
            EXPECT_LE(r.x + r.band.used.width, content.width);
            EXPECT_LE(r.y + r.band.used.height, content.height);
        }
    }
    settings_->fitToPage = kPRFitNone;
    settings_->pages[kPRScale] = 100;
}

TEST_F(Paginate, TheFitModeAndTheLeastPrintableLength)
{
    settings_->fitToPage = 300;
    EXPECT_EQ(PRFitMode(settings_), kPRFitNone) << "a code outside 256..260";
    EXPECT_EQ(PRFitMode(nullptr), kPRFitNone);
    settings_->fitToPage = kPRFitNone;
    Divide({0, 0, 0, 1, 1, 0}, Page(3, 10), nullptr);
    const struct {
        int32_t width, height;
        bool empty;
    } frames[] = {{1000, 1000, false}, {1000, 40, true}, {40, 1000, true}, {41, 41, false}};
    for (const auto& f : frames) {
        for (uint16_t mode0 : {kPRFitNone, kPRFitWhole, kPRFitHeight}) {
            SCOPED_TRACE(testing::Message() << f.width << "x" << f.height << " mode " << mode0);
            PRPageFrame frame;
            frame.margins[0] = frame.margins[2] = 100;
            frame.header = 200;
            frame.page = {f.width + 200, f.height + 200};
            uint16_t mode = mode0;
            PRFactors factors;
            const PRSize area = PRContentArea(&context_, frame, &mode, &factors);
            EXPECT_EQ(area.width == 0 && area.height == 0, f.empty);
        }
    }
}

// A source whose first part fills its page and limits the following pages' size; it notes
// the room each later part is offered.
class Limiting final : public PRcPrintable {
public:
    uint16_t PrintPage(PRPageRequest* request, TKcViewData** pageView, TKcObject**) override
    {
        if (pageView) *pageView = nullptr;
        if (request->flags & kPRRequestStop) return kPRResultFinished;
        if (request->flags & kPRRequestFirst) {
            request->used = {600, 400};
            return kPRResultAgain | kPRResultPage | kPRResultLimits;
        }
        offered = request->available;
        request->used = {100, 100};
        return kPRResultFinished;
    }
    void StartWatching(TKcListenIface*) override {}
    void StopWatching(TKcListenIface*) override {}
    PRSize offered;
};

TEST_F(Paginate, AFittedPageLimitsTheRoomOfTheNext)
{
    const struct {
        uint16_t mode;
        PRSize least, room;
    } cases[] = {
        {kPRFitWhole, {}, {600, 400}},         {kPRFitWhole, {700, 500}, {700, 500}},
        {kPRFitHeight, {700, 0}, {1000, 400}}, {kPRFitWidth, {0, 500}, {600, 1000}},
        {kPRFitNone, {}, {1000, 1000}},        {kPRFitPercent, {}, {1000, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Limiting source;
        PRPrintContext context;
        context.source = &source;
        context.fitMode = c.mode;
        context.least = c.least;
        EXPECT_EQ(PRPaginate(&context, nullptr, {1000, 1000}, nullptr), 2);
        EXPECT_EQ(source.offered.width, c.room.width);
        EXPECT_EQ(source.offered.height, c.room.height);
    }
}

// Forty pages of ten rows: the pages of the kept window get their page views, the others are
// measured only; with a page range the last nine pages of a count already known are kept too.
TEST_F(Paginate, PagesOutsideTheKeptWindowAreMeasuredOnly)
{
    const struct {
        const char* name;
        int32_t first, margin;
        bool range;
        int32_t previousCount;
        std::vector<std::pair<int32_t, int32_t>> kept;  // page spans
    } cases[] = {
        {"every page", 1, kPRKeptAll, false, 0, {{1, 40}}},
        {"twenty about page 1", 1, kPRKeptWindow, false, 0, {{1, 30}}},
        {"five about page 30", 30, 5, false, 0, {{25, 40}}},
        {"a range, the count known", 1, 5, true, 40, {{1, 15}, {32, 40}}},
        {"a range, the count unknown", 1, 5, true, 0, {{1, 15}}},
    };
    const int32_t bit = PROptionBit(kPRPropAllPagesPrint);
    range_ = Range({0, 0, 0, 0, 399, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->options = c.range ? settings_->options & ~(1u << bit) : settings_->options | (1u << bit);
        settings_->pages[kPRPagesFrom] = 1;
        settings_->pages[kPRPagesTo] = 5;
        PRPrintContext context;
        context.source = static_cast<PRcPrintable*>(range_->CastTo(kPRTraitPrintable));
        context.settings = settings_;
        context.base.layoutContext = context.base.deviceContext = ctx_;
        context.base.settings = settings_;
        context.keptFirst = c.first;
        context.keptMargin = c.margin;
        context.pageCount = c.previousCount;
        PRPageList pages;
        ASSERT_EQ(PRPaginate(&context, &pages, Page(3, 10), nullptr), 40);
        ASSERT_EQ(pages.size(), 40u);
        for (int32_t page = 1; page <= 40; ++page) {
            bool kept = false;
            for (const auto& [from, to] : c.kept) kept = kept || (page >= from && page <= to);
            EXPECT_EQ(!(pages[page - 1].band.flags & kPRRequestNoView), kept) << "page " << page;
        }
    }
}

}  // namespace
