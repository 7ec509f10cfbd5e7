// The format painter: the fast-format source's formats over a range. A block repeats over a
// larger target from its top-left, a single cell takes the whole block (cut at the last column),
// a one-cell source fills the target, a worksheet range that becomes the selection while the
// mode is on is painted, more than 5120 cells ask first and go without undo, and a read-only
// workbook refuses.
#include "framework/kernel/tkviewiface.h"
#include "platform/win32/w32msgbox.h"
#include "sheet/range/shfastformat.h"
#include "sheet/range/shpasteformats.h"
#include "testsupport/range/format_fixture.h"

#include <vector>

namespace {

constexpr uint32_t kMask = 0xFFFF007F;

class PasteFormats : public FormatTest {
protected:
    void TearDown() override
    {
        if (SHFastFormatSource()) SHRangeToggleFastFormat(SHFastFormatSource());
        for (SHcRange* source : sources_) source->Release(0);
        FormatTest::TearDown();
    }
    // The code of source cell (c, r): distinct for every cell of a block up to 4 x 4.
    static uint32_t Code(uint32_t c, uint32_t r) { return 0x20 + 4 * r + c; }
    // Formats a block of sheet 0 with the codes and arms the painter with it.
    SHcRange* Source(uint16_t c1, uint16_t r1, uint16_t c2, uint16_t r2)
    {
        Command([&] {
            for (uint16_t c = c1; c <= c2; ++c)
                for (uint16_t r = r1; r <= r2; ++r) SetFormat(c, r, kMask, Code(c - c1, r - r1));
        });
        // Held here: the mode lets it go when it ends.
        SHcRange* source = Range({c1, r1, 0, c2, r2, 0});
        ranges_.pop_back();
        source->AddRef(0);
        sources_.push_back(source);
        SHRangeToggleFastFormat(source);
        return source;
    }
    uint32_t Paint(std::initializer_list<uint16_t> target, TKUndoStep** step = nullptr)
    {
        SHcRange* r = Range(target);
        return Try([&] { SHRangePasteFormats(r); }, step);
    }
    uint32_t At(uint16_t column, uint16_t row) { return FormatAt(column, row) & kMask; }

    std::vector<SHcRange*> sources_;
};

TEST_F(PasteFormats, ABlockRepeatsOverALargerTargetFromItsTopLeftAndUndoes)
{
    Source(0, 0, 1, 2);  // 2 columns by 3 rows
    const uint32_t outside = At(8, 0);
    TKUndoStep* step = nullptr;
    ASSERT_EQ(Paint({3, 0, 0, 7, 4, 0}, &step), 0u);
    for (uint16_t c = 3; c <= 7; ++c)
        for (uint16_t r = 0; r <= 4; ++r) EXPECT_EQ(At(c, r), Code((c - 3) % 2, r % 3)) << c << "," << r;
    EXPECT_EQ(At(8, 0), outside);
    EXPECT_EQ(At(3, 5), outside);
    TKUndoPerform(step);
    EXPECT_EQ(At(5, 4), outside) << "undone";
}

TEST_F(PasteFormats, ASingleCellTakesTheWholeBlockCutAtTheLastColumn)
{
    Source(0, 0, 2, 1);
    ASSERT_EQ(Paint({10, 5, 0, 10, 5, 0}), 0u);
    for (uint16_t c = 0; c <= 2; ++c)
        for (uint16_t r = 0; r <= 1; ++r) EXPECT_EQ(At(10 + c, 5 + r), Code(c, r));
    ASSERT_EQ(Paint({254, 8, 0, 254, 8, 0}), 0u);
    EXPECT_EQ(At(254, 8), Code(0, 0));
    EXPECT_EQ(At(255, 9), Code(1, 1));
    EXPECT_EQ(At(0, 8), At(0, 20)) << "nothing wraps round to the first columns";
}

TEST_F(PasteFormats, AOneCellSourceFillsTheTarget)
{
    Source(0, 0, 0, 0);
    ASSERT_EQ(Paint({2, 2, 0, 4, 6, 0}), 0u);
    EXPECT_EQ(At(2, 2), Code(0, 0));
    EXPECT_EQ(At(4, 6), Code(0, 0));
    EXPECT_NE(At(5, 6), Code(0, 0));
}

TEST_F(PasteFormats, AWorksheetRangeBecomingTheSelectionIsPaintedWhileTheModeIsOn)
{
    SHcRange* source = Source(0, 0, 1, 0);
    SHcRange* target = Range({4, 4, 0, 4, 4, 0});
    Command([&] { target->view.SetActive(1); });
    EXPECT_EQ(At(5, 4), Code(1, 0));
    target->view.SetActive(0);
    SHRangeToggleFastFormat(source);  // off
    SHcRange* later = Range({4, 9, 0, 4, 9, 0});
    Command([&] { later->view.SetActive(1); });
    EXPECT_NE(At(4, 9), Code(0, 0)) << "the mode is off";
    later->view.SetActive(0);
}

TEST_F(PasteFormats, MoreThan5120CellsAskFirstAndCannotBeUndone)
{
    Source(0, 0, 1, 1);
    const uint32_t before = At(0, 200);
    W32QueueMessageBoxAnswer(IDNO);
    ASSERT_EQ(Paint({0, 10, 0, 1, 2570, 0}), 0u);  // 2 x 2561 cells
    EXPECT_EQ(At(0, 200), before) << "No stops";
    W32QueueMessageBoxAnswer(IDYES);
    ASSERT_EQ(Paint({0, 10, 0, 1, 2570, 0}), 0u);
    EXPECT_EQ(At(1, 2570), Code(1, 0));
    while (TKUndoCanUndo()) TKUndoPerform(nullptr);
    EXPECT_EQ(At(1, 2570), Code(1, 0)) << "undo does not bring the old formats back";
    EXPECT_EQ(At(1, 1), Code(1, 1)) << "nor takes the source's formats, flushed with the log";
    ASSERT_EQ(Paint({0, 10, 0, 1, 2569, 0}), 0u) << "5120 cells: no question";
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    EXPECT_EQ(W32TakeMessageBoxCalls().size(), 2u);
}

TEST_F(PasteFormats, AReadOnlyWorkbookRefusesAndWithoutASourceNothingHappens)
{
    const uint32_t before = At(6, 6);
    EXPECT_EQ(Paint({6, 6, 0, 6, 6, 0}), 0u);
    EXPECT_EQ(At(6, 6), before);
    Source(0, 0, 0, 0);
    book_->flags |= 0x100;
    EXPECT_EQ(Paint({6, 6, 0, 6, 6, 0}), 0x8006C103u);
    book_->flags &= ~0x100u;
    EXPECT_EQ(At(6, 6), before);
}

}  // namespace
