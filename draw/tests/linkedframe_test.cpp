// Range-linked table frames on a worksheet, without the tables' tools: the frame follows rows
// inserted above its range; deleting the rows of the range deletes a data-link or web
// table's frame and leaves a query table's unlinked; each kind's record comes back with its
// range's extent and flags, and a damaged one is refused; a move hands the range to the cells
// under the frame; the "Frame Notify" task hands a range over later and refreshes once.
#include "draw/tests/rangeframe_fixture.h"
#include "draw/tests/stream_fixture.h"

#include <cstring>

namespace {

// Puts linked table frames on a worksheet, then changes the rows, the frame's position or its
// saved bytes and compares the range with the frame's inner rectangle. Linked builds a frame
// inside one undoable command; Saved and Load write and read a whole drawing in a chosen format
// version, and Fresh supplies further models that TearDown deletes. An extent is written as
// column, row and sheet of the first cell, then of the last, all counted from zero.
class LinkedFrameTest : public RangeFrameTest {
protected:
    DRcLinkedTableFrame* Linked(TKClassId kind, std::vector<uint16_t> e, DRcDrawMViewDSet* into = nullptr)
    {
        auto* f = new (kTKAllocUndoable, kTKObjectsPool) DRcLinkedTableFrame(nullptr, kind, 0);
        Command([&] {
            (into ? into : model_)->AddObject(f, kTKUndoMode);
            // The frame is already in its model when it gets the range, and the anchors are
            // updated last. After the command the inner rectangle covers exactly the range's
            // cells.
            f->SetRange(Owned(e), kTKUndoMode);
            f->UpdateAnchors(kTKUndoMode);
        });
        return f;
    }
    bool Holds(const DRcDrawObject* o) const
    {
        // Only addresses are compared and the object is never read, so the question may be asked
        // about a frame that has already been deleted.
        for (uint32_t i = 0; i < model_->Count(); ++i)
            if (model_->At(i) == o) return true;
        return false;
    }
    Bytes Saved(DRcDrawMViewDSet* m, uint16_t version = kDRVersionCurrent, bool* warned = nullptr)
    {
        return Write(
            [&](SHStream* s) {
                DRStream st{s};
                DRDrawingSave(m, &st);
                // The stream record lives only inside this lambda, so its warning is copied out
                // before it goes.
                if (warned) *warned = st.warned;
            },
            version);
    }
    TKCaught Load(DRcDrawMViewDSet* m, const Bytes& b, uint16_t version = kDRVersionCurrent)
    {
        return Read(
            b,
            [&](SHStream* s) {
                DRStream st{s};
                DRDrawingLoad(m, &st);
                // Ranges are linked in a second step, after the whole drawing has been read. An
                // error raised in either step ends up in the returned TKCaught.
                DRLinkStoredTableRanges(m);
            },
            version);
    }
    DRcDrawMViewDSet* Fresh()
    {
        // The list keeps each model until TearDown, so tests must not delete what they get from
        // here.
        fresh_.push_back(
            static_cast<DRcDrawMViewDSet*>(drawTool_->CreateObject(kDRDrawModelClass, ws_, nullptr, 0)));
        return fresh_.back();
    }
    void TearDown() override
    {
        // These models were made by the base's tool for the base's worksheet, so they go before
        // the base takes those down.
        for (DRcDrawMViewDSet* m : fresh_) delete m;
        RangeFrameTest::TearDown();
    }
    std::vector<DRcDrawMViewDSet*> fresh_;
};

TEST_F(LinkedFrameTest, ItFollowsRowsInsertedAboveItsRange)
{
    DRcLinkedTableFrame* f = Linked(kDRWebTableKind, {1, 4, 0, 3, 7, 0});
    EXPECT_TRUE(Same(f->GetInnerRect(), CellsRect(f->Range())));
    EXPECT_EQ(f->GetInsets().top, 360) << "a web table has a title band";
    // Three rows inserted at row 0 shift rows 4 to 7 down to 7 to 10, while columns 1 to 3 stay.
    Rows(true, 0, 3);
    EXPECT_EQ(ExtentOf(f->Range()), (std::vector<uint16_t>{1, 7, 0, 3, 10, 0}));
    EXPECT_TRUE(Same(f->GetInnerRect(), CellsRect(f->Range())));
    EXPECT_FALSE(DRIsEmptyRect(f->ButtonRect()));
}

TEST_F(LinkedFrameTest, DeletingTheRowsOfTheRangeDeletesTheFrameButAQueryTables)
{
    struct Case {
        TKClassId kind;
        bool kept;
    };
    for (const Case c :
         {Case{kDRDataLinkTableKind, false}, Case{kDRWebTableKind, false}, Case{kDRQueryTableKind, true}}) {
        DRcLinkedTableFrame* f = Linked(c.kind, {1, 4, 0, 3, 6, 0});
        ASSERT_NE(f->Range(), nullptr);
        // Three rows deleted from row 4 are rows 4, 5 and 6, exactly the range, so nothing is left
        // for it to cover.
        Rows(false, 4, 3);
        EXPECT_EQ(Holds(f), c.kept) << std::hex << c.kind;
        if (c.kept) {
            EXPECT_EQ(f->Range(), nullptr) << "the query table's frame is unlinked";
            // The frame that stayed is removed by hand, so the model does not keep it after its
            // case.
            Command([&] { f->UndoableDelete(); });
        }
    }
}

TEST_F(LinkedFrameTest, EachKindsRecordBringsBackItsRangeAndFlags)
{
    for (const TKClassId kind : {kDRDataLinkTableKind, kDRWebTableKind, kDRQueryTableKind}) {
        DRcDrawMViewDSet* m = Fresh();
        DRcLinkedTableFrame* f = Linked(kind, {2, 5, 0, 4, 9, 0}, m);
        // The flags are taken from the new frame instead of being written here as numbers, so each
        // kind is compared with its own value.
        const uint32_t flags = f->TableFlags();
        DRcDrawMViewDSet* back = Fresh();
        ASSERT_FALSE(Load(back, Saved(m))) << std::hex << kind;
        ASSERT_EQ(back->Count(), 1u);
        auto* read = dynamic_cast<DRcLinkedTableFrame*>(back->At(0));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->kind, kind);
        EXPECT_EQ(read->TableFlags(), flags);
        EXPECT_EQ(ExtentOf(read->Range()), (std::vector<uint16_t>{2, 5, 0, 4, 9, 0})) << std::hex << kind;
        EXPECT_TRUE(Same(read->GetInnerRect(), f->GetInnerRect()));
        EXPECT_EQ(read->GetInsets().top, f->GetInsets().top);
    }
}

TEST_F(LinkedFrameTest, ADamagedRecordIsRefused)
{
    DRcDrawMViewDSet* m = Fresh();
    Linked(kDRDataLinkTableKind, {2, 5, 0, 4, 9, 0}, m);
    const Bytes good = Saved(m);
    // The record's last bytes: has-range, the six words (row first), the flags.
    size_t at = 0;
    // Each record starts with a tag word and a length word, low byte first, so the next one begins
    // 4 + length bytes on. For the record tagged 930, at becomes the offset just past its last
    // byte.
    for (size_t i = 0; i + 4 <= good.size(); i += 4 + size_t(good[i + 2] | good[i + 3] << 8))
        if ((good[i] | good[i + 1] << 8) == 930) at = i + 4 + size_t(good[i + 2] | good[i + 3] << 8);
    ASSERT_GT(at, 18u);
    // The tail is 18 bytes: 2 for has-range, 12 for the six words and 4 for the flags. The first
    // row follows has-range at linked + 2, so the first column is at linked + 4.
    const size_t linked = at - 18, firstColumn = linked + 4;
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    // Each case changes one byte. Setting the high byte of first column 2 to 1 makes it 256 + 2 =
    // 258, past the last column, 255; setting its low byte to 9 puts it after the last column of
    // the range, 4.
    for (const Case c :
         {Case{"a has-range word of 2", linked, 2}, Case{"a column past the sheet", firstColumn + 1, 1},
          Case{"the first column after the last", firstColumn, 9}}) {
        Bytes bad = good;
        bad[c.offset] = c.value;
        DRcDrawMViewDSet* back = Fresh();
        EXPECT_TRUE(Load(back, bad)) << c.what;
    }
    // A record cut before its flags.
    Bytes cut = good;
    for (size_t i = 0; i + 4 <= cut.size(); i += 4 + size_t(cut[i + 2] | cut[i + 3] << 8))
        if ((cut[i] | cut[i + 1] << 8) == 930) {
            // The length word is lowered together with the bytes, so the records that follow still
            // line up and only this one is short. With a length of 40, n is 38 and the bytes at i
            // + 42 and i + 43 are erased.
            const uint16_t n = uint16_t(cut[i + 2] | cut[i + 3] << 8) - 2;
            cut[i + 2] = uint8_t(n);
            cut[i + 3] = uint8_t(n >> 8);
            cut.erase(cut.begin() + std::ptrdiff_t(i + 4 + n), cut.begin() + std::ptrdiff_t(i + 6 + n));
            break;
        }
    EXPECT_TRUE(Load(Fresh(), cut)) << "a record cut short";
}

TEST_F(LinkedFrameTest, AMoveHandsTheRangeTheCellsUnderTheFrame)
{
    DRcLinkedTableFrame* f = Linked(kDRWebTableKind, {1, 4, 0, 3, 6, 0});
    const DRRect target = CellsRect(Range({4, 8, 0, 6, 10, 0}));
    const DRRect inner = f->GetInnerRect();
    Command([&] {
        // MoveTo places the outer bounds, but it is the inner rectangle that has to land on the
        // target cells. The distance between the two inner positions is therefore added to the
        // outer corner, which keeps the insets out of the sum.
        f->MoveTo(f->GetBounds(true).left + target.left - inner.left,
                  f->GetBounds(true).top + target.top - inner.top, kTKUndoMode);
    });
    EXPECT_EQ(ExtentOf(f->Range()), (std::vector<uint16_t>{4, 8, 0, 6, 10, 0}));
    EXPECT_TRUE(Same(f->GetInnerRect(), CellsRect(f->Range())));
}

TEST_F(LinkedFrameTest, TheNotifyTaskHandsARangeOverLaterAndRefreshesOnce)
{
    DRcLinkedTableFrame* f = Linked(kDRWebTableKind, {1, 4, 0, 3, 6, 0});
    EXPECT_EQ(f->ScheduleNotify(), 1u);
    DRcFrameNotifyTask* refresh = f->pendingNotify;
    ASSERT_NE(refresh, nullptr);
    EXPECT_STREQ(refresh->name, "Frame Notify");
    EXPECT_EQ(refresh->priority, 127);
    f->ScheduleNotify();
    EXPECT_EQ(f->pendingNotify, refresh) << "one refresh waits at a time";
    Command([&] { refresh->Run(); });  // no table tool answers: the error is dropped
    // The frame's own pointer is checked here; refresh must not be used any more once it has run.
    EXPECT_EQ(f->pendingNotify, nullptr) << "the task went after its run";
    EXPECT_EQ(ExtentOf(f->Range()), (std::vector<uint16_t>{1, 4, 0, 3, 6, 0}));

    // This task is built with a range, so running it moves the frame to new cells, whereas the
    // refresh above left the range as it was.
    auto* handOver = new (kTKAllocUnmanaged, kTKGeneralPool)
        DRcFrameNotifyTask(f, Owned({5, 10, 0, 7, 12, 0}), &f->pendingNotify);
    Command([&] { handOver->Run(); });
    EXPECT_EQ(ExtentOf(f->Range()), (std::vector<uint16_t>{5, 10, 0, 7, 12, 0}));
    EXPECT_TRUE(Same(f->GetInnerRect(), CellsRect(f->Range())));
}

TEST_F(LinkedFrameTest, TheOlderFormatKeepsOnlyQueryTablesInTheirOlderLayout)
{
    struct Case {
        TKClassId kind;
        bool written, warned;
    };
    // A data-link table is left out silently, a web table is left out with a warning, and a query
    // table is written.
    for (const Case c : {Case{kDRDataLinkTableKind, false, false}, Case{kDRWebTableKind, false, true},
                         Case{kDRQueryTableKind, true, false}}) {
        DRcDrawMViewDSet* m = Fresh();
        Linked(c.kind, {2, 5, 0, 4, 9, 0}, m);
        bool warned = false;
        // The version used for saving is also given to Load below, so the bytes are read by the
        // layout they were written in.
        const Bytes old = Saved(m, 4100, &warned);
        EXPECT_EQ(warned, c.warned) << std::hex << c.kind;
        DRcDrawMViewDSet* back = Fresh();
        ASSERT_FALSE(Load(back, old, 4100)) << std::hex << c.kind;
        ASSERT_EQ(back->Count(), c.written ? 1u : 0u) << std::hex << c.kind;
        if (c.written) {
            auto* read = dynamic_cast<DRcLinkedTableFrame*>(back->At(0));
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->Range(), nullptr) << "the older layout keeps no range";
        }
    }
}

TEST_F(LinkedFrameTest, ARefreshIsScheduledOnlyByAReleaseOnThePressedButton)
{
    DRcLinkedTableFrame* f = Linked(kDRWebTableKind, {1, 4, 0, 3, 6, 0});
    const DRRect button = f->ButtonRect();
    ASSERT_FALSE(DRIsEmptyRect(button));
    // Both points have the same height and differ only in x, so off misses the button by its
    // horizontal position alone.
    const WGLPOINT on{button.left + 100, button.top + 100},
        off{f->GetInnerRect().left + 10, button.top + 100};
    EXPECT_EQ(f->RunHover(on), uint32_t(kDRCursorPointing));
    EXPECT_EQ(f->RunHover(off), 0u);
    EXPECT_EQ(f->RunButtonDown(nullptr, true, on), 0u);
    f->RunButtonDown(nullptr, false, on);
    f->RunButtonUp(nullptr, false, off);
    EXPECT_EQ(f->pendingNotify, nullptr) << "released elsewhere";
    f->RunButtonDown(nullptr, false, off);
    f->RunButtonUp(nullptr, false, on);
    EXPECT_EQ(f->pendingNotify, nullptr) << "pressed elsewhere";
    // The complete click comes last: once it has set pendingNotify, the checks for null above
    // could no longer tell whether a stray press or release had scheduled something.
    f->RunButtonDown(nullptr, false, on);
    f->RunButtonUp(nullptr, false, on);
    EXPECT_NE(f->pendingNotify, nullptr) << "one refresh scheduled";
}

}  // namespace
