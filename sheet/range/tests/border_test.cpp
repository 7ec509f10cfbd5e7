// The borders of a range: which edges each group sets, on every sheet of the range; a colour
// that gives a lineless group a thin line; the reads of each group with whether all its edges
// agree; the announcements; the %Border part's refusal while the layout is locked; the
// outline toggle.
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknotice.h"
#include "testsupport/range/range_fixture.h"

#include <vector>

namespace {

struct Announcements final : TKcListenIface {
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t, uintptr_t data) override
    {
        ids.push_back(uint32_t(data));
        return 0;
    }
    std::vector<uint32_t> ids;
};

class RangeBorders : public RangeTest {
protected:
    void SetUp() override
    {
        RangeTest::SetUp();
        TKAppListen(&heard_, TKNoticePropertyChanged);
        TKSetPropertyNoticeGate([] { return true; });
    }
    void TearDown() override
    {
        TKSetPropertyNoticeGate(nullptr);
        TKAppUnlisten(&heard_, TKNoticePropertyChanged);
        RangeTest::TearDown();
    }
    void Set(SHcRange* r, uint32_t id, uint32_t value)
    {
        Command([&] { SHSetRangeBorder(r, id, value); });
    }
    uint32_t Line(bool left, uint32_t column, uint32_t row, uint32_t sheet = 0)
    {
        return SHGetCellAttr(cadb_->namedStyles, SHBorderCellAt(cadb_->borderLayer, sheet, column, row),
                             left ? kSHBorderLeftLineKind : kSHBorderTopLineKind) &
               0xF;
    }
    uint32_t Colour(bool left, uint32_t column, uint32_t row, uint32_t sheet = 0)
    {
        return SHGetCellAttr(cadb_->namedStyles, SHBorderCellAt(cadb_->borderLayer, sheet, column, row),
                             left ? kSHBorderLeftColorKind : kSHBorderTopColorKind);
    }
    // The edges with a line in the top-left 8 x 8 cells of a sheet.
    uint32_t LinedEdges(bool left, uint32_t sheet = 0)
    {
        uint32_t n = 0;
        for (uint32_t r = 0; r < 8; ++r)
            for (uint32_t c = 0; c < 8; ++c) n += Line(left, c, r, sheet) != 0;
        return n;
    }
    Announcements heard_;
};

TEST_F(RangeBorders, EachGroupSetsItsEdgesOnEverySheet)
{
    // Block B2..C3 (columns 1-2, rows 1-2) on sheets 0 and 1: {left edges, top edges} with a line.
    const struct {
        const char* id;
        uint32_t property;
        uint32_t left, top;
    } groups[] = {
        {"outline", kSHPropOutlineBorderStyle, 4, 4}, {"grid", kSHPropGridBorderStyle, 6, 6},
        {"inner", kSHPropInnerBorderStyle, 2, 2},     {"horizontal", kSHPropHorizBorderStyle, 0, 6},
        {"vertical", kSHPropVertBorderStyle, 6, 0},   {"left", kSHPropLeftBorderStyle, 2, 0},
        {"right", kSHPropRightBorderStyle, 2, 0},     {"top", kSHPropTopBorderStyle, 0, 2},
        {"bottom", kSHPropBottomBorderStyle, 0, 2},
    };
    for (const auto& g : groups) {
        SHcRange* r = Range({1, 1, 0, 2, 2, 1});
        Set(r, g.property, 259);
        for (uint32_t sheet : {0u, 1u}) {
            EXPECT_EQ(LinedEdges(true, sheet), g.left) << g.id << " sheet " << sheet;
            EXPECT_EQ(LinedEdges(false, sheet), g.top) << g.id << " sheet " << sheet;
        }
        EXPECT_EQ(LinedEdges(true, 2) + LinedEdges(false, 2), 0u) << g.id;
        uint32_t style = 0;
        EXPECT_EQ(SHGetRangeBorder(r, g.property, &style, true), 1u) << g.id;
        EXPECT_EQ(style, 259u) << g.id;
        EXPECT_EQ(SHGetRangeBorder(r, g.property, &style, false), 1u) << g.id;
        EXPECT_EQ(style, 3u) << g.id;
        Set(r, g.property, kSHBorderNone);
        EXPECT_EQ(LinedEdges(true) + LinedEdges(false), 0u) << g.id;
    }
    // The right and bottom groups lie on the cells after the block.
    SHcRange* r = Range({1, 1, 0, 2, 2, 0});
    Set(r, kSHPropRightBorderStyle, 257);
    Set(r, kSHPropBottomBorderStyle, 258);
    EXPECT_EQ(Line(true, 3, 1), 1u);
    EXPECT_EQ(Line(true, 3, 2), 1u);
    EXPECT_EQ(Line(false, 1, 3), 2u);
    EXPECT_EQ(Line(false, 2, 3), 2u);
}

TEST_F(RangeBorders, ReadsSayWhetherEveryEdgeOfTheGroupAgrees)
{
    SHcRange* block = Range({1, 1, 0, 3, 3, 0});
    Set(Range({1, 1, 0, 1, 3, 0}), kSHPropLeftBorderStyle, 257);  // the left side only
    uint32_t v = 0;
    EXPECT_EQ(SHGetRangeBorder(block, kSHPropOutlineBorderStyle, &v, true), 0u);
    EXPECT_EQ(v, kSHBorderThin) << "the first edge looked at is the left side's";
    EXPECT_EQ(SHGetRangeBorder(block, kSHPropLeftBorderStyle, &v, true), 1u);

    // The inner lines read uniform once every inner edge has them, and the grid does not.
    Set(block, kSHPropInnerBorderStyle, 258);
    EXPECT_EQ(SHGetRangeBorder(block, kSHPropInnerBorderStyle, &v, true), 1u);
    EXPECT_EQ(v, 258u);
    EXPECT_EQ(SHGetRangeBorder(block, kSHPropGridBorderStyle, &v, true), 0u);
    // Horizontal lines start from the bottom side, which has none.
    EXPECT_EQ(SHGetRangeBorder(block, kSHPropHorizBorderStyle, &v, true), 0u);
    EXPECT_EQ(v, kSHBorderNone);
    Set(block, kSHPropGridBorderStyle, 258);
    EXPECT_EQ(SHGetRangeBorder(block, kSHPropGridBorderStyle, &v, true), 1u);
    EXPECT_EQ(SHGetRangeBorder(block, kSHPropHorizBorderStyle, &v, true), 1u);
    EXPECT_EQ(v, 258u);

    // One cell has no inner edges: no line in the default colour.
    SHcRange* cell = Range({5, 5, 0, 5, 5, 0});
    EXPECT_EQ(SHGetRangeBorder(cell, kSHPropInnerBorderStyle, &v, true), 1u);
    EXPECT_EQ(v, kSHBorderNone);
    EXPECT_EQ(SHGetRangeBorder(cell, kSHPropInnerBorderColor, &v, true), 1u);
    EXPECT_EQ(v, kSHBorderDefaultColor);
    // A row of cells has inner edges between its columns only.
    SHcRange* row = Range({1, 6, 0, 3, 6, 0});
    Set(row, kSHPropInnerBorderStyle, 257);
    EXPECT_EQ(SHGetRangeBorder(row, kSHPropInnerBorderStyle, &v, true), 1u);
    EXPECT_EQ(v, kSHBorderThin);
    EXPECT_EQ(Line(false, 1, 6), 0u);
}

TEST_F(RangeBorders, AColourGivesALinelessGroupAThinLineAndAnnouncesWhatChanged)
{
    SHcRange* r = Range({1, 1, 0, 2, 2, 0});
    Set(r, kSHPropOutlineBorderColor, kSHBorderDefaultColor);
    EXPECT_EQ(LinedEdges(true) + LinedEdges(false), 0u) << "the default colour adds no line";
    EXPECT_EQ(heard_.ids, (std::vector<uint32_t>{kSHPropOutlineBorderColor}));

    heard_.ids.clear();
    Set(r, kSHPropOutlineBorderColor, 12);
    EXPECT_EQ(Line(true, 1, 1), 1u);
    EXPECT_EQ(Colour(true, 1, 1), 12u);
    EXPECT_EQ(Colour(false, 2, 3), 12u);
    EXPECT_EQ(heard_.ids, (std::vector<uint32_t>{kSHPropOutlineBorderStyle, kSHPropOutlineBorderColor}));
    // A colour on a group that has a line keeps its line.
    Set(r, kSHPropOutlineBorderStyle, 259);
    Set(r, kSHPropOutlineBorderColor, 20);
    EXPECT_EQ(Line(true, 3, 2), 3u);
    EXPECT_EQ(Colour(true, 3, 2), 20u);

    heard_.ids.clear();
    Set(r, kSHPropOutlineBorderStyle, kSHBorderNone);
    EXPECT_EQ(heard_.ids, (std::vector<uint32_t>{kSHPropOutlineBorderStyle, kSHPropOutlineBorderColor}));

    // The inner colour of one cell changes no edge and is still announced.
    heard_.ids.clear();
    Set(Range({5, 5, 0, 5, 5, 0}), kSHPropInnerBorderColor, 12);
    EXPECT_EQ(LinedEdges(true) + LinedEdges(false), 0u);
    EXPECT_EQ(heard_.ids.back(), kSHPropInnerBorderColor);
}

TEST_F(RangeBorders, ThePartReadsAShortAndRefusesSetsWhileTheLayoutIsLocked)
{
    SHcRange* r = Range({1, 1, 0, 2, 2, 0});
    auto* part = static_cast<TKcMemberIface*>(r->CastTo(kSHTraitBorder));
    ASSERT_NE(part, nullptr);
    Set(Range({1, 1, 0, 1, 2, 0}), kSHPropLeftBorderStyle, 258);
    TKValue v;
    TKValueInitRecord(&v);
    TKMemberCall get{kTKCallGet, 0, kSHPropOutlineBorderStyle, nullptr, 0, &v, 0, 0, 0};
    part->Invoke(get);
    EXPECT_EQ(v.type, kTKValShort);
    EXPECT_EQ(v.payload, 258u);
    EXPECT_EQ(v.flags & kTKValMixed, kTKValMixed);
    EXPECT_EQ(v.extra & 0xC, 0u);

    book_->flags |= 0x100;
    part->Invoke(get);
    EXPECT_EQ(v.extra & 0xC, 0x8u);
    TKValueSet(&v, 257, kTKValShort);
    TKMemberCall set{kTKCallSet, 0, kSHPropGridBorderStyle, nullptr, 0, &v, 0, kTKUndoMode, 0};
    EXPECT_EQ(TKCatch([&] { Command([&] { part->Invoke(set); }); }).code, uint32_t(kSHErrReadOnly));
    EXPECT_EQ(Line(false, 1, 1), 0u) << "nothing changed";
    book_->flags &= ~0x100u;
}

TEST_F(RangeBorders, TheOutlineToggles)
{
    SHcRange* r = Range({1, 1, 0, 2, 2, 0});
    Set(r, kSHPropOutlineBorderColor, 30);
    Command([&] { SHRangeToggleOutline(r); });
    EXPECT_EQ(LinedEdges(true) + LinedEdges(false), 0u);
    Command([&] { SHRangeToggleOutline(r); });
    EXPECT_EQ(LinedEdges(true), 4u);
    EXPECT_EQ(LinedEdges(false), 4u);
    EXPECT_EQ(Colour(true, 1, 1), kSHBorderDefaultColor);
    // A half-drawn outline becomes a whole one.
    Set(Range({2, 1, 0, 2, 2, 0}), kSHPropRightBorderStyle, kSHBorderNone);
    Command([&] { SHRangeToggleOutline(r); });
    uint32_t v = 0;
    EXPECT_EQ(SHGetRangeBorder(r, kSHPropOutlineBorderStyle, &v, true), 1u);
    EXPECT_EQ(v, kSHBorderThin);
}

TEST_F(RangeBorders, EdgeCodesOfLineStylesAndIdsOutsideTheTrait)
{
    SHcRange* r = Range({1, 1, 0, 2, 2, 0});
    Set(r, kSHPropBottomBorderColor + 1, 257);
    EXPECT_EQ(LinedEdges(true) + LinedEdges(false), 0u);
    uint32_t v = 0;
    EXPECT_EQ(SHGetRangeBorder(r, kSHPropBottomBorderColor + 1, &v, true), 0u);
    const struct {
        uint32_t style, code;
    } cases[] = {{256, 0}, {257, 1}, {258, 2}, {260, 4}, {264, 8}, {265, 0}, {0, 0}, {1, 0}};
    for (const auto& c : cases) EXPECT_EQ(SHBorderEdgeCode(c.style), c.code) << c.style;
}

}  // namespace
