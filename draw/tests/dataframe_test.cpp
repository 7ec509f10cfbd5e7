// Data frames on a worksheet's ranges: the band below a range that starts in the first row and
// none without a title, the entry's name as the title, a move two columns to the right
// redefining the range on the same sheets, rows inserted above moving the frame with its range,
// the level's record, and display class 16 hiding data frames alone.
#include "draw/tests/rangeframe_fixture.h"
#include "draw/tests/stream_fixture.h"

namespace {

class DataFrameTest : public RangeFrameTest {
protected:
    // Over a range attached to its document, as a data frame's tool keeps it.
    DRcDataFrame* Insert(std::vector<uint16_t> e, const char* name = "Sales")
    {
        DRcDrawObject* made = nullptr;
        Command([&] {
            SHcRange* range = Owned(e);
            CERangeObjAttach(range, kTKUndoMode);
            made = DRInsertDataFrame(model_, name, range);
        });
        return static_cast<DRcDataFrame*>(made);
    }
};

TEST_F(DataFrameTest, TheBandGoesBelowARangeInTheFirstRow)
{
    struct Case {
        std::vector<uint16_t> extent;
        bool below;
    };
    for (const Case& c : {Case{{1, 0, 0, 3, 2, 0}, true}, Case{{1, 4, 0, 3, 6, 0}, false}}) {
        DRcDataFrame* f = Insert(c.extent);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ((f->frameFlags & kDRFrameBandBelow) != 0, c.below) << c.extent[1];
        EXPECT_EQ(f->GetInsets().bottom, c.below ? 360 : 45);
        EXPECT_TRUE(Same(f->GetInnerRect(), CellsRect(f->Source()))) << "the inner rectangle is the range's";
    }
}

TEST_F(DataFrameTest, TheEntryNamesItAndItsTitleIsTheName)
{
    DRcDataFrame* f = Insert({1, 4, 0, 3, 6, 0}, "Quarter");
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->Title(), "Quarter");
    EXPECT_EQ(f->model, model_);
    EXPECT_FALSE(DRIsEmptyRect(f->TitleRect()));
    EXPECT_EQ(DRInsertDataFrame(model_, "x", nullptr), nullptr);
}

TEST_F(DataFrameTest, MovedTwoColumnsRightItsRangeMovesOnTheSameSheets)
{
    DRcDataFrame* f = Insert({1, 4, 0, 3, 6, 0});
    ASSERT_NE(f, nullptr);
    const DRRect before = CellsRect(f->Source());
    const DRRect twoOn = CellsRect(Range({3, 4, 0, 5, 6, 0}));
    const int32_t dx = twoOn.left - before.left;
    Command([&] { f->MoveTo(f->GetBounds(true).left + dx, f->GetBounds(true).top, kTKUndoMode); });
    EXPECT_EQ(ExtentOf(f->Source()), (std::vector<uint16_t>{3, 4, 0, 5, 6, 0}));
}

TEST_F(DataFrameTest, RowsInsertedAboveMoveItWithItsRange)
{
    DRcDataFrame* f = Insert({1, 4, 0, 3, 6, 0});
    ASSERT_NE(f, nullptr);
    Rows(true, 1, 2);
    EXPECT_EQ(ExtentOf(f->Source()), (std::vector<uint16_t>{1, 6, 0, 3, 8, 0}));
    EXPECT_TRUE(Same(f->GetInnerRect(), CellsRect(f->Source())));
}

TEST_F(DataFrameTest, ItsLevelIsWrittenAndReadBack)
{
    DRcDataFrame* f = Insert({1, 4, 0, 3, 6, 0});
    ASSERT_NE(f, nullptr);
    f->frameFlags = kDRFrameHasTitle | kDRFrameBandBelow;
    const Bytes bytes = Write([&](SHStream* s) {
        DRStream st{s};
        s->archive->BeginRecord(kDRTagUnknownKind);
        f->SaveFields(&st);
        s->archive->EndRecord();
    });
    auto* back = new (kTKAllocUnmanaged, kTKObjectsPool) DRcDataFrame({0, 0, 0, 0}, nullptr, 0);
    back->frameFlags = 0;
    EXPECT_FALSE(Read(bytes, [&](SHStream* s) {
        DRStream st{s};
        s->archive->BeginRecord(kDRTagUnknownKind);
        back->LoadFields(&st, model_);
        s->archive->EndRecord();
    }));
    EXPECT_EQ(back->frameFlags, kDRFrameHasTitle | kDRFrameBandBelow);
    EXPECT_TRUE(Same(back->GetInnerRect(), f->GetInnerRect()));
    EXPECT_EQ(back->Source(), nullptr) << "a record written on its own names no range";
    delete back;
}

TEST_F(DataFrameTest, HidingDisplayClassSixteenHidesDataFramesAlone)
{
    DRcDataFrame* f = Insert({1, 4, 0, 3, 6, 0});
    ASSERT_NE(f, nullptr);
    DRcDrawObject* frame = nullptr;
    Command([&] { frame = DRCreateRangeFrame(model_, Range({5, 5, 0, 6, 6, 0})); });
    model_->SetDisplayFlags(16, false);
    EXPECT_FALSE(f->IsVisible());
    EXPECT_TRUE(frame->IsVisible());
}

}  // namespace
