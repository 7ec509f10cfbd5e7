// Page composition: pages in their grid, a part's frame where its page puts it and centred
// when the settings ask, header and footer lines as page texts with their numbers, and the
// page's rectangle when the margins are gone.
#include "draw/drdocframe.h"
#include "draw/drline.h"
#include "draw/drmodel.h"
#include "draw/drrectangle.h"
#include "draw/drtextobject.h"
#include "draw/drtypes.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/wsm.h"
#include "print/prcompose.h"
#include "print/prmembers.h"
#include "print/prsetobj.h"
#include "print/prsource.h"
#include "print/prstartup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCell = 12240, kHeight = 15840, kMargin = 720;
// A guide shown is dotted; one not shown has sparse dots and no outline.
constexpr intptr_t kShown = 1, kHidden = 32;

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

// The margins' frame and the header's and footer's lines are composed with the guides and shown
// only while one page is on view at a free zoom, the manager not hiding them; a line that lies
// on the margin's (no header, or no footer) stays hidden.
TEST_F(Composition, GuidesShowOnlyOnOnePageAtAFreeZoom)
{
    Pages(2, {4000, 3000});
    c_.mode = kPRComposeGuides;
    const struct {
        const char* name;
        int32_t across, header, footer;
        bool hide, fixed;
        intptr_t body, top, bottom;
    } cases[] = {
        {"one page", 1, 600, 400, false, false, kShown, kShown, kShown},
        {"no header", 1, 0, 400, false, false, kShown, kHidden, kShown},
        {"no footer", 1, 600, 0, false, false, kShown, kShown, kHidden},
        {"hidden by the manager", 1, 600, 400, true, false, kHidden, kHidden, kHidden},
        {"a fixed zoom", 1, 600, 400, false, true, kHidden, kHidden, kHidden},
        {"two across", 2, 600, 400, false, false, kHidden, kHidden, kHidden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c_.across = c.across;
        c_.frame.header = c.header;
        c_.frame.footer = c.footer;
        c_.hideGuides = c.hide;
        c_.fixedZoom = c.fixed;
        drawing_->Clear();
        ASSERT_EQ(PRComposePages(&c_, drawing_, 1, c.across), 1);
        const PRComposedGuides& g = c_.guides;  // of the last page
        ASSERT_TRUE(g.body && g.header && g.footer);
        for (auto [guide, dash] :
             {std::pair<DRcDrawObject*, intptr_t>{g.body, c.body}, {g.header, c.top}, {g.footer, c.bottom}}) {
            EXPECT_EQ(guide->GetStyleProperty(kWsmLineDash), dash);
            EXPECT_EQ(guide->GetStyleProperty(kWsmLineKind), dash == kShown ? 0 : 1);
        }
        EXPECT_EQ(g.header->GetStyleProperty(kDRElemArrowheads), 0);
        // The lines lie under the header and over the footer, across the body.
        const int32_t x0 = (c.across - 1) * (kCell + 144);
        EXPECT_EQ(g.headerFrom.x, x0 + kMargin);
        EXPECT_EQ(g.headerTo.x, x0 + kCell - kMargin);
        EXPECT_EQ(g.headerFrom.y, kMargin + c.header);
        EXPECT_EQ(g.footerFrom.y, kHeight - kMargin - c.footer);
    }
    // Turned on again without composing, as the guides command does.
    c_.across = 1;
    c_.hideGuides = false;
    drawing_->Clear();
    ASSERT_EQ(PRComposePages(&c_, drawing_, 1, 1), 1);
    c_.hideGuides = true;
    PRGuidesShow(&c_);
    EXPECT_EQ(c_.guides.body->GetStyleProperty(kWsmLineKind), 1);
    c_.hideGuides = false;
    PRGuidesShow(&c_);
    EXPECT_EQ(c_.guides.body->GetStyleProperty(kWsmLineDash), kShown);
    EXPECT_EQ(c_.guides.body->GetStyleProperty(kWsmLineKind), 0);
}

// What hears the hub's change notices and the words they carry.
class ChangeListener final : public TKcListenIface {
public:
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        if (code == TKNoticeChanged) words.push_back(data);
        return 0;
    }
    std::vector<uintptr_t> words;
};

// Undoing the step of a composition tells its print model of the change, so that the model lays
// its pages out again; a composition for no model records nothing.
TEST_F(Composition, UndoingACompositionTellsItsPrintModel)
{
    Pages(1, {4000, 3000});
    TKcObject* model = settings_;  // stands for the print model: only its address travels
    ChangeListener listener;
    for (TKcObject* context : {model, static_cast<TKcObject*>(nullptr)}) {
        SCOPED_TRACE(context ? "a model" : "no model");
        TKUndoCreate();
        TKAppListen(&listener, TKNoticeChanged);
        listener.words.clear();
        c_.context = context;
        TKUndoBeginStep(0, kTKStepUndoable, true);
        drawing_->Clear();
        ASSERT_EQ(PRComposePages(&c_, drawing_, 1, 1), 1);
        TKUndoEndStep();
        EXPECT_TRUE(listener.words.empty()) << "nothing is told while composing";
        TKUndoPerform(nullptr);
        const bool told =
            std::find(listener.words.begin(), listener.words.end(), uintptr_t(model)) != listener.words.end();
        EXPECT_EQ(told, context != nullptr);
        TKAppUnlisten(&listener, TKNoticeChanged);
        TKUndoTerminate();
    }
}

// An object of another tool, answering the traits it is given.
class Answering final : public TKcSafeObj {
public:
    explicit Answering(std::vector<TKClassId> traits) : traits_(std::move(traits)) { TKConstructed(this, 0); }
    void* CastTo(TKClassId id) override
    {
        for (TKClassId trait : traits_)
            if (trait == id) return this;  // only asked whether it answers
        return TKcSafeObj::CastTo(id);
    }

private:
    std::vector<TKClassId> traits_;
};

// A database source without its query's result has nothing to lay out yet: its pages stay
// empty, and the composition is not a failure.
TEST_F(Composition, ADatabaseSourceComposesOnlyWithItsQuery)
{
    Pages(1, {4000, 3000});
    const struct {
        const char* name;
        std::vector<TKClassId> traits;
        bool composed;
    } cases[] = {
        {"a worksheet's", {kPRTraitPrintable}, true},
        {"a database's with its query", {kPRTraitPrintable, kDQTraitDBMgr, kDQTraitQuery}, true},
        {"a database's without", {kPRTraitPrintable, kDQTraitDBMgr}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answering source(c.traits);
        PRSetSource(settings_, &source, 0);
        drawing_->Clear();
        EXPECT_EQ(PRComposePages(&c_, drawing_, 1, 1), 1);
        EXPECT_EQ(Frames().size(), c.composed ? 1u : 0u);
        PRSetSource(settings_, nullptr, 0);
    }
}

// A source of one part a page, counting the divisions that ask it.
class PageSource final : public PRcPrintable {
public:
    explicit PageSource(int32_t count) : count_(count) {}
    uint16_t PrintPage(PRPageRequest* request, TKcViewData**, TKcObject**) override
    {
        if (request->flags & kPRRequestFirst) {
            given_ = 0;
            ++divisions;
        }
        request->used = {4000, 3000};
        return ++given_ >= count_ ? kPRResultFinished : kPRResultAgain | kPRResultPage;
    }
    void StartWatching(TKcListenIface*) override {}
    void StopWatching(TKcListenIface*) override {}
    int32_t divisions = 0;

private:
    int32_t count_, given_ = 0;
};

// Forty pages kept composed twenty about page 1: composing page 25 moves the window there and
// divides again, so that pages 5 to 40 have their page views; a page within the window divides
// nothing; composing every page keeps them all for the while, then twenty about the first.
TEST_F(Composition, TheKeptWindowFollowsTheFirstPageComposed)
{
    PageSource source(40);
    division_ = PRPrintContext{};
    division_.source = &source;
    division_.keptMargin = kPRKeptWindow;
    c_.content = {kCell - 2 * kMargin, kHeight - 2 * kMargin};
    ASSERT_EQ(PRPaginate(&division_, &pages_, c_.content, nullptr), 40);
    const auto measured = [&](int32_t page) { return bool(pages_[page - 1].band.flags & kPRRequestNoView); };
    EXPECT_TRUE(measured(31));
    const struct {
        int32_t page;
        uint16_t mode;
        int32_t divisions, keptFirst, keptMargin;
    } steps[] = {
        {10, kPRComposePlain, 1, 1, kPRKeptWindow},
        {25, kPRComposePlain, 2, 25, kPRKeptWindow},
        {30, kPRComposeGuides, 2, 25, kPRKeptWindow},
        {3, kPRComposeAll, 2, 3, kPRKeptWindow},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.page);
        c_.mode = step.mode;
        drawing_->Clear();
        ASSERT_EQ(PRComposePages(&c_, drawing_, step.page, step.page), 1);
        EXPECT_EQ(source.divisions, step.divisions);
        EXPECT_EQ(division_.keptFirst, step.keptFirst);
        EXPECT_EQ(division_.keptMargin, step.keptMargin);
        ASSERT_EQ(Frames().size(), 1u) << "the page is composed from the division it made";
    }
    EXPECT_TRUE(measured(4));
    EXPECT_FALSE(measured(5));
    EXPECT_FALSE(measured(40));
}

}  // namespace
