// Page composition: pages in their grid, a part's frame where its page puts it and centred
// when the settings ask, header and footer lines as page texts with their numbers, and the
// page's rectangle when the margins are gone.
#include "draw/drdocframe.h"
#include "draw/drmodel.h"
#include "draw/drtextobject.h"
#include "draw/drtypes.h"
#include "framework/kernel/tkmemory.h"
#include "print/prcompose.h"
#include "print/prmembers.h"
#include "print/prsetobj.h"
#include "print/prstartup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kCell = 12240, kHeight = 15840, kMargin = 720;

class Composition : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        PRStartup();
        PRRegisterMembers();
        settings_ = new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetObj(nullptr, nullptr, 0);
        drawing_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            DRcDrawMViewDSet(nullptr, nullptr, DRModelVariant::Layout, 0);
        drawing_->journaling = 0;
        division_.pageCount = 3;
        division_.firstPage = 1;
        division_.lastPage = 3;
        c_.division = &division_;
        c_.pages = &pages_;
        c_.settings = settings_;
        std::fill(std::begin(c_.frame.margins), std::end(c_.frame.margins), kMargin);
        c_.frame.page = {kCell, kHeight};
    }
    void TearDown() override
    {
        delete drawing_;
        delete settings_;
        PRUnregisterMembers();
        PRShutdown();
    }
    // One part per page, of the given size.
    void Pages(int count, PRSize size)
    {
        pages_.clear();
        for (int i = 0; i < count; ++i) {
            PRPageRecord& record = pages_.emplace_back();
            record.band.flags = kPRRequestPageStart;
            record.band.used = size;
        }
    }
    std::vector<DRRect> Frames() const
    {
        std::vector<DRRect> frames;
        for (uint32_t i = 0; i < drawing_->Count(); ++i)
            if (auto* frame = dynamic_cast<DRcDocumentFrame*>(drawing_->At(i)))
                frames.push_back(frame->UprightInnerRect());
        return frames;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < drawing_->Count(); ++i)
            if (auto* text = dynamic_cast<DRcTextObject*>(drawing_->At(i));
                text && text->kind == kDRPageTextKind)
                texts.emplace_back(text->GetLabel());
        return texts;
    }
    uint32_t Kinds(TKClassId kind) const
    {
        uint32_t n = 0;
        for (uint32_t i = 0; i < drawing_->Count(); ++i) n += drawing_->At(i)->kind == kind;
        return n;
    }

    PRcSetObj* settings_ = nullptr;
    DRcDrawMViewDSet* drawing_ = nullptr;
    PRPrintContext division_;
    PRPageList pages_;
    PRComposition c_;
};

TEST_F(Composition, PagesAcrossStandOneCellAndAGapApart)
{
    Pages(3, {4000, 3000});
    c_.across = 2;
    ASSERT_EQ(PRComposePages(&c_, drawing_, 1, 0), 1);
    const std::vector<DRRect> frames = Frames();
    ASSERT_EQ(frames.size(), 2u) << "two across and one row";
    EXPECT_EQ(frames[0].left, kMargin);
    EXPECT_EQ(frames[1].left, kCell + 144 + kMargin);
    EXPECT_EQ(frames[1].top, kMargin);
    EXPECT_EQ(c_.extent.width, 2 * kCell + 144);
}

TEST_F(Composition, CentringMovesAPartByHalfOfWhatItLeaves)
{
    const int32_t body = kCell - 2 * kMargin, height = kHeight - 2 * kMargin;
    const struct {
        bool across, down;
        PRSize size;
        int32_t left, top;
    } cases[] = {
        {false, false, {body / 2, 1000}, kMargin, kMargin},
        {true, false, {body / 2, 1000}, kMargin + body / 4, kMargin},
        {true, true, {body, height}, kMargin, kMargin},
        {false, true, {body, 1001}, kMargin, kMargin + (height - 1001) / 2},
    };
    const uint32_t across = 1u << PROptionBit(kPRPropCenterLeftToRight);
    const uint32_t down = 1u << PROptionBit(kPRPropCenterTopToBottom);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width);
        settings_->options =
            (settings_->options & ~(across | down)) | (c.across ? across : 0) | (c.down ? down : 0);
        Pages(1, c.size);
        division_.pageCount = division_.lastPage = 1;
        drawing_->Clear();
        ASSERT_EQ(PRComposePages(&c_, drawing_, 1, 1), 1);
        const std::vector<DRRect> frames = Frames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].left, c.left);
        EXPECT_EQ(frames[0].top, c.top);
        EXPECT_EQ(frames[0].right - frames[0].left, c.size.width);
    }
}

TEST_F(Composition, TitlesComeFirstAndTheBodyLiesPastThem)
{
    pages_.clear();
    const struct {
        uint16_t part;
        PRSize size;
        int32_t x, y;
    } parts[] = {
        {kPRPartTitleCorner, {500, 300}, 0, 0},
        {kPRPartRowTitles, {2000, 300}, 500, 0},
        {kPRPartColumnTitles, {500, 1500}, 0, 300},
        {0, {2000, 1500}, 500, 300},
    };
    for (const auto& p : parts) {
        PRPageRecord& record = pages_.emplace_back();
        record.band.flags = &p == parts ? uint32_t(kPRRequestPageStart) : 0u;
        record.band.partFlags = p.part;
        record.band.used = p.size;
        record.x = p.x;
        record.y = p.y;
    }
    division_.pageCount = division_.lastPage = 1;
    ASSERT_EQ(PRComposePages(&c_, drawing_, 1, 1), 1);
    const std::vector<DRRect> frames = Frames();
    ASSERT_EQ(frames.size(), 4u);
    const DRRect expected[] = {
        {720, 720, 1220, 1020}, {1220, 720, 3220, 1020}, {720, 1020, 1220, 2520}, {1220, 1020, 3220, 2520}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].left, expected[i].left);
        EXPECT_EQ(frames[i].top, expected[i].top);
        EXPECT_EQ(frames[i].right, expected[i].right);
        EXPECT_EQ(frames[i].bottom, expected[i].bottom);
    }
}

TEST_F(Composition, HeaderAndFooterLinesArePageTextsWithThePagesNumber)
{
    Pages(3, {4000, 3000});
    settings_->SetText(1, "Page # of %", 0);
    settings_->SetText(3, "One\r\nTwo", 0);
    PRHFTables tables = PRHFPrepare(settings_, {3, "Book"});
    c_.tables = &tables;
    c_.frame.header = c_.frame.footer = 675;
    division_.firstNumber = 7;
    const struct {
        int32_t page;
        std::vector<std::string> texts;
    } cases[] = {
        {1, {"Page 7 of 3", "One", "Two"}},
        {3, {"Page 9 of 3", "One", "Two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        drawing_->Clear();
        ASSERT_EQ(PRComposePages(&c_, drawing_, c.page, c.page), 1);
        EXPECT_EQ(Texts(), c.texts);
    }
    // A footer band lower than its lines keeps the bottom ones.
    c_.frame.footer = 300;
    drawing_->Clear();
    ASSERT_EQ(PRComposePages(&c_, drawing_, 1, 1), 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Page 7 of 3", "Two"}));
}

TEST_F(Composition, APageWithoutMarginsGetsItsRectangle)
{
    Pages(1, {4000, 3000});
    division_.pageCount = division_.lastPage = 1;
    const struct {
        int32_t margin;
        uint16_t mode;
        uint32_t rectangles;
    } cases[] = {
        {kMargin, kPRComposePlain, 0},
        {0, kPRComposePlain, 1},
        {kMargin, kPRComposeGuides, 2},  // the page and its margins' frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.margin);
        std::fill(std::begin(c_.frame.margins), std::end(c_.frame.margins), c.margin);
        c_.mode = c.mode;
        drawing_->Clear();
        ASSERT_EQ(PRComposePages(&c_, drawing_, 1, 1), 1);
        EXPECT_EQ(Kinds(kDRRectangleKind), c.rectangles);
    }
}

TEST_F(Composition, MarginsThatLeaveNoBodyComposeNothing)
{
    Pages(1, {4000, 3000});
    c_.frame.margins[0] = c_.frame.margins[2] = kCell / 2;
    EXPECT_EQ(PRComposePages(&c_, drawing_, 1, 1), 0);
    EXPECT_EQ(drawing_->Count(), 0u);
}

}  // namespace
