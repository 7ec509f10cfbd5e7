// The %DesignerFrame properties by id: showing a frame makes one on every sheet of the range and
// announces its style and colour, hiding removes them all, a style read over sheets whose frames
// differ is the first sheet's marked mixed, a range without a frame reads style 0 and colour 239,
// and a locked layout refuses the change; the frames inside a block written as records and read
// back at another place; the gallery styles' frames, and the frames a clear of borders takes.
#include "draw/drcarry.h"
#include "draw/drdesignerframe.h"
#include "draw/drdesignerframesave.h"
#include "draw/drsheetanchor.h"
#include "draw/drstartup.h"
#include "draw/drtool.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tknotice.h"
#include "sheet/range/shclearparts.h"
#include "sheet/range/shgallery.h"
#include "sheet/range/shrangeborder.h"
#include "sheet/range/shrangeprops.h"
#include "sheet/range/shrangestartup.h"
#include "shell/vrdmembers.h"
#include "testsupport/range/format_fixture.h"

namespace {

// The fixture names a block by six words: column, row and sheet of one corner, then the same of
// the opposite corner, so {1, 1, 0, 2, 3, 2} is columns 1 to 2 and rows 1 to 3 on sheets 0 to 2.
// Set and Get go through the property dispatcher, while Frame, FrameAt and FrameOn reach the
// drawing directly, so a test can make a change by one way and check it by the other.
class DesignerFrameProps : public FormatTest {
protected:
    void SetUp() override
    {
        FormatTest::SetUp();
        SHRangeStartup();
        DRStartup();
        drawTool_ = DRAWToolCt(0);  // the factory of the worksheets' drawing models
        VRDRegisterMemberTables();
    }
    // The draw tool goes while the rest of the fixture still stands, then the member tables, and
    // only after the base fixture is down are the two startups undone, in the reverse of their
    // order.
    void TearDown() override
    {
        delete drawTool_;
        VRDWithdrawMemberTables();
        FormatTest::TearDown();
        DRShutdown();
        SHRangeShutdown();
    }
    uint32_t Set(SHcRange* r, uint32_t id, int32_t v)
    {
        TKValue value;
        TKValueInitRecord(&value);
        // The showing property travels as a boolean and the other ids as a long. The cast keeps
        // the bit pattern, so a style of -1 arrives as 0xFFFFFFFF. The result is 0 on success and
        // the raised error code otherwise.
        TKValueSet(&value, uint32_t(v), id == kSHPropShowDesignerFrame ? kTKValBool : kTKValLong);
        return Try([&] { TKSetById(r, 0, id, &value, 0); });
    }
    // The value read by id and whether it is marked mixed.
    std::pair<int32_t, bool> Get(SHcRange* r, uint32_t id)
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKInvokeById(r, 0, id, &value, 0);
        // The number and the mixed mark are both copied out before the value is cleared.
        std::pair<int32_t, bool> got{TKValueLong(&value), (value.flags & kTKValMixed) != 0};
        TKValueClear(&value);
        return got;
    }
    // The frame's style and colour around the block, {0, 239} without one.
    std::pair<int32_t, int32_t> FrameAt(std::initializer_list<uint16_t> words)
    {
        std::vector<uint16_t> b(words);
        int32_t style = 0, colour = 0;
        // The colour 239 reported for a missing frame is written by this call, since both locals
        // start at 0.
        SHReadDesignerFrame(nullptr, sheets_[b[2]], b.data(), &style, &colour);
        return {style, colour};
    }
    void Frame(std::initializer_list<uint16_t> words, int32_t style, int32_t colour)
    {
        std::vector<uint16_t> b(words);
        SHcRange* r = Range(words);
        // Making and styling share one command, so the frame never passes through the property
        // code under test. Only the first sheet word picks the sheet, so the blocks given here lie
        // on one sheet.
        Command([&] {
            SHCreateDesignerFrame(r, sheets_[b[2]]);
            SHStyleDesignerFrame(r, sheets_[b[2]], b.data(), style, colour);
        });
    }
    bool FrameOn(uint16_t sheet, const uint16_t block[6])
    {
        // The block's own sheet words are replaced, so one sheet of a deep range is asked about at
        // a time: {1, 1, 0, 2, 3, 2} with sheet 1 becomes {1, 1, 1, 2, 3, 1}.
        uint16_t b[6] = {block[0], block[1], sheet, block[3], block[4], sheet};
        return SHFindDesignerFrame(nullptr, sheets_[sheet], b) != nullptr;
    }
    DRcDrawTool* drawTool_ = nullptr;
};

TEST_F(DesignerFrameProps, ShowingAndHidingWorkOnEverySheet)
{
    const uint16_t block[6] = {1, 1, 0, 2, 3, 2};
    SHcRange* r = Range({1, 1, 0, 2, 3, 2});
    EXPECT_EQ(Get(r, kSHPropShowDesignerFrame).first, 0);
    EXPECT_EQ(Get(r, kSHPropDesignerFrameStyle), std::make_pair(0, false));
    EXPECT_EQ(Get(r, kSHPropDesignerFrameColor), std::make_pair(239, false));
    ASSERT_EQ(Set(r, kSHPropShowDesignerFrame, 1), 0u);
    // The range reaches sheets 0 to 2, so three separate frames must exist, each found by a block
    // of its own sheet.
    for (uint16_t s = 0; s < 3; ++s) EXPECT_TRUE(FrameOn(s, block)) << s;
    EXPECT_EQ(Get(r, kSHPropShowDesignerFrame).first, 1);
    ASSERT_EQ(Set(r, kSHPropShowDesignerFrame, 0), 0u);
    for (uint16_t s = 0; s < 3; ++s) EXPECT_FALSE(FrameOn(s, block)) << s;
}

TEST_F(DesignerFrameProps, StylesThatDifferReadAsTheFirstSheetsMarkedMixed)
{
    SHcRange* all = Range({1, 1, 0, 2, 3, 2});
    ASSERT_EQ(Set(all, kSHPropDesignerFrameStyle, 4), 0u) << "frames made where there were none";
    EXPECT_EQ(Get(all, kSHPropDesignerFrameStyle), std::make_pair(4, false));
    // A frame made by setting its style has colour 0, not the 239 that a range without a frame
    // reads.
    EXPECT_EQ(Get(all, kSHPropDesignerFrameColor), std::make_pair(0, false));
    ASSERT_EQ(Set(all, kSHPropDesignerFrameColor, 12), 0u);
    EXPECT_EQ(Get(all, kSHPropDesignerFrameStyle), std::make_pair(4, false)) << "the style kept";
    EXPECT_EQ(Get(all, kSHPropDesignerFrameColor), std::make_pair(12, false));
    // Only the middle sheet changes, so the read below still gives the first sheet's 4, now marked
    // mixed.
    ASSERT_EQ(Set(Range({1, 1, 1, 2, 3, 1}), kSHPropDesignerFrameStyle, 7), 0u);
    EXPECT_EQ(Get(all, kSHPropDesignerFrameStyle), std::make_pair(4, true));
    // Only a style was set on the middle sheet, yet the colour reads as mixed too, with the first
    // sheet's 12 as its value.
    EXPECT_EQ(Get(all, kSHPropDesignerFrameColor), std::make_pair(12, true));
    // The first frame on a later sheet is mixed as well.
    ASSERT_EQ(Set(Range({1, 1, 0, 2, 3, 0}), kSHPropShowDesignerFrame, 0), 0u);
    // Sheet 0 has lost its frame and sheet 1 has style 7, so the value comes from the first frame
    // found, not from the first sheet's absence of one.
    EXPECT_EQ(Get(Range({1, 1, 0, 2, 3, 1}), kSHPropDesignerFrameStyle), std::make_pair(7, true));
}

TEST_F(DesignerFrameProps, AStyleWithoutAPainterIsRefusedAndChangesNothing)
{
    SHcRange* r = Range({1, 1, 0, 2, 3, 0});
    // Style 16 is the highest accepted and 17, tried next, the first refused, which pins the upper
    // bound from both sides.
    ASSERT_EQ(Set(r, kSHPropDesignerFrameStyle, 16), 0u);
    for (int32_t style : {17, -1, 1000})
        EXPECT_EQ(Set(r, kSHPropDesignerFrameStyle, style), 0x803FC12Bu) << style;
    EXPECT_EQ(Get(r, kSHPropDesignerFrameStyle), std::make_pair(16, false));
}

TEST_F(DesignerFrameProps, ALockedLayoutRefusesTheChange)
{
    SHcRange* r = Range({1, 1, 0, 2, 3, 0});
    book_->flags |= 0x100;
    EXPECT_EQ(Set(r, kSHPropShowDesignerFrame, 1), 0x8006C102u);
    // The lock is lifted again before the lookup, which shows that the refused call left no frame
    // behind.
    book_->flags &= ~0x100u;
    const uint16_t block[6] = {1, 1, 0, 2, 3, 0};
    EXPECT_FALSE(FrameOn(0, block));
}

TEST_F(DesignerFrameProps, TheShadowToggleGivesAndTakesTheShadowFrameWithAnOutline)
{
    const uint16_t block[6] = {1, 1, 0, 2, 3, 0};
    SHcRange* r = Range({1, 1, 0, 2, 3, 0});
    // A range whose border cannot be read as one style counts as 0 here.
    auto outline = [&] {
        uint32_t style = 0;
        return SHGetRangeBorder(r, kSHPropOutlineBorderStyle, &style, true) ? style : 0u;
    };
    // The first toggle goes through the command dispatcher and the second calls the function
    // directly. The second takes away what the first gave, so both must work on the same state.
    ASSERT_EQ(Try([&] { TKExecuteCommand(r, nullptr, kSHMethodToggleShadow, nullptr, 0, 0, 0); }), 0u);
    EXPECT_EQ(FrameAt({1, 1, 0, 2, 3, 0}), std::make_pair(1, 239));
    EXPECT_EQ(outline(), kSHBorderThin);
    ASSERT_EQ(Try([&] { SHRangeToggleShadow(r); }), 0u);
    EXPECT_FALSE(FrameOn(0, block));
    EXPECT_EQ(outline(), kSHBorderNone);
    // Another frame style becomes the shadow frame.
    Frame({1, 1, 0, 2, 3, 0}, 6, 30);
    // A frame being present is not enough for the toggle to remove it: style 6 with colour 30 is
    // replaced by the shadow frame's 1 and 239.
    ASSERT_EQ(Try([&] { SHRangeToggleShadow(r); }), 0u);
    EXPECT_EQ(FrameAt({1, 1, 0, 2, 3, 0}), std::make_pair(1, 239));
}

TEST_F(DesignerFrameProps, FramesInsideABlockAreWrittenAtTheirOffsetsAndReadBack)
{
    Frame({1, 1, 0, 2, 3, 0}, 6, 30);
    Frame({4, 2, 0, 4, 2, 0}, 2, 31);
    Frame({3, 5, 0, 9, 9, 0}, 1, 239);  // reaches beyond the block: not written
    TKcMemoryStream stream(kTKModeNotNew);
    TKcStreamArchive writer(kTKModeNotNew);
    writer.Open(&stream, kTKArchiveWriting);
    SHStream out{&writer};
    // This flag turns the save into a move: the frames written are removed from the sheet, and the
    // one not written stays.
    out.flags = kSHFramesMoving;
    SHcRange* block = Range({1, 1, 0, 5, 6, 0});
    Command([&] { SHSaveDesignerFrames(block, &out, ws_); });
    writer.Close();
    EXPECT_EQ(FrameAt({1, 1, 0, 2, 3, 0}), std::make_pair(0, 239)) << "a moving writer takes the frames away";
    EXPECT_EQ(FrameAt({3, 5, 0, 9, 9, 0}), std::make_pair(1, 239));
    // The reader shares the writer's memory stream, so it must be rewound after the writer has
    // closed.
    stream.Seek(0, 0);
    TKcStreamArchive reader(kTKModeNotNew);
    reader.Open(&stream, kTKArchiveReading);
    SHStream in{&reader};
    // The target is a single cell, yet both frames land whole: its corner is just the origin to
    // which the stored offsets are added.
    Command([&] { SHLoadDesignerFrames(Range({0, 10, 1, 0, 10, 1}), &in, sheets_[1]); });
    EXPECT_EQ(FrameAt({0, 10, 1, 1, 12, 1}), std::make_pair(6, 30));
    // The frame at column 4, row 2 lay 3 columns and 1 row from the block's corner at 1, 1, so
    // from column 0, row 10 it lands at column 3, row 11.
    EXPECT_EQ(FrameAt({3, 11, 1, 3, 11, 1}), std::make_pair(2, 31));
    const uint16_t whole[6] = {0, 0, 1, 255, 1000, 1};
    // A count over the whole sheet proves that the frame reaching outside the block was not stored
    // under some other place.
    EXPECT_EQ(SHCollectDesignerFrames(nullptr, sheets_[1], whole).size(), 2u);
}

TEST_F(DesignerFrameProps, GalleryStylesFrameTheRangeOnEverySheet)
{
    const struct {
        uint32_t style;
        int32_t frame, colour;
    } cases[] = {{259, 13, 95}, {260, 14, 174}, {261, 12, 118}, {262, 4, 18}, {265, 1, 239}, {256, 0, 239}};
    SHcRange* r = Range({1, 1, 0, 3, 4, 1});
    // The styles are applied one after another to the same range, so each must replace the frame
    // left by the one before, and 256, the last, must leave none.
    for (const auto& c : cases) {
        ASSERT_EQ(Try([&] { SHRangeSetGalleryStyle(r, c.style); }), 0u) << c.style;
        for (uint16_t s : {0, 1})
            EXPECT_EQ(FrameAt({1, 1, s, 3, 4, s}), std::make_pair(c.frame, c.colour))
                << c.style << " sheet " << s;
    }
    // Style 265's outline is drawn with its frame.
    ASSERT_EQ(Try([&] { SHRangeSetGalleryStyle(r, 265); }), 0u);
    uint32_t outline = 0;
    EXPECT_TRUE(SHGetRangeBorder(r, kSHPropOutlineBorderStyle, &outline, true));
    EXPECT_EQ(outline, 257u);
}

TEST_F(DesignerFrameProps, ClearingBordersTakesTheFramesWhollyInsideAndUndoBringsThemBack)
{
    Frame({1, 1, 0, 2, 3, 0}, 6, 30);
    Frame({1, 1, 1, 2, 3, 1}, 6, 30);
    Frame({0, 0, 0, 9, 9, 0}, 2, 31);  // reaches beyond the range: kept
    ASSERT_EQ(FrameAt({1, 1, 1, 2, 3, 1}), std::make_pair(6, 30));
    SHcRange* r = Range({1, 1, 0, 5, 5, 1});
    auto clear = [&](uint32_t options, TKUndoStep** step = nullptr) {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, options, kTKValLong);
        return Try([&] { SHRangeClearByParts(r, &v, 1); }, step);
    };
    // The options 0x07 leave out bit 0x08, the one that takes borders, so the frames must survive
    // this clear.
    ASSERT_EQ(clear(0x07), 0u);
    EXPECT_EQ(FrameAt({1, 1, 0, 2, 3, 0}), std::make_pair(6, 30)) << "only borders take frames";
    TKUndoStep* step = nullptr;
    ASSERT_EQ(clear(0x08, &step), 0u);
    EXPECT_EQ(FrameAt({1, 1, 0, 2, 3, 0}), std::make_pair(0, 239));
    EXPECT_EQ(FrameAt({1, 1, 1, 2, 3, 1}), std::make_pair(0, 239)) << "on every sheet of the range";
    EXPECT_EQ(FrameAt({0, 0, 0, 9, 9, 0}), std::make_pair(2, 31));
    // The single step kept from the clear restores the frames of both sheets.
    TKUndoPerform(step);
    EXPECT_EQ(FrameAt({1, 1, 0, 2, 3, 0}), std::make_pair(6, 30));
    EXPECT_EQ(FrameAt({1, 1, 1, 2, 3, 1}), std::make_pair(6, 30));
}

}  // namespace
