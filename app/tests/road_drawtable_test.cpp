// A table frame linked to a block of cells, made as a table's tool makes it through the drawing:
// rows inserted above the block with Range > Insert Rows move the block and the frame with it;
// the workbook saved and opened again shows the frame back around the same cells, its range
// linked; deleting the block's rows with Range > Delete Rows takes the frame away with them.
#include "road_fixture.h"

#include "draw/draw.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

SHcMVDS* FirstSheet(BKcMViewDSet* book)
{
    return book && book->pageCount ? static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId))
                                   : nullptr;
}

class DrawnTable : public RoadTest {
protected:
    void Go(uint16_t column, uint16_t row)
    {
        Stroke(VK_HOME, false, true);
        for (uint16_t c = 0; c < column; ++c) Stroke(VK_RIGHT);
        for (uint16_t r = 0; r < row; ++r) Stroke(VK_DOWN);
    }
    void ExtendDown(uint16_t steps)
    {
        for (uint16_t i = 0; i < steps; ++i) {
            W32InputKey(VK_SHIFT, true);
            Stroke(VK_DOWN);
            W32InputKey(VK_SHIFT, false);
            Turn();
        }
    }
    // The menu opened by its mnemonic with Alt, then the item's key in it.
    void Pick(const char* keys)
    {
        for (const char* k = keys + 1; *k; ++k)
            W32QueueModalAction(
                [text = std::string(1, char(std::tolower(*k)))](HWND) { W32InputText(text.c_str()); });
        Stroke(keys[0], true);
    }
    // The only table frame of the first sheet's drawing, or null.
    DRcLinkedTableFrame* Table()
    {
        DRcDrawMViewDSet* model = SHSheetDrawModel(FirstSheet(Workbook()));
        DRcLinkedTableFrame* found = nullptr;
        for (uint32_t i = 0; model && i < model->Count(); ++i)
            if (auto* f = dynamic_cast<DRcLinkedTableFrame*>(model->At(i))) found = f;
        return found;
    }
    static std::vector<uint16_t> ExtentOf(DRcLinkedTableFrame* f)
    {
        uint16_t e[6] = {};
        TDcRange* r = f ? SHRangeOf(f->Range()) : nullptr;
        if (!r || SHGetRangeExtent(r, e) != 0) return {};
        return {e, e + 6};
    }
    // Whether the frame's inner rectangle lies on its range's cells.
    static bool OnItsCells(DRcLinkedTableFrame* f)
    {
        DRRect cells{};
        if (!f || !DRRangeRectangle(f->Range(), f->model->owner, &cells)) return false;
        const DRRect in = f->GetInnerRect();
        return in.left == cells.left && in.top == cells.top && in.right == cells.right &&
               in.bottom == cells.bottom;
    }
};

TEST_F(DrawnTable, FollowsInsertedRowsComesBackFromTheFileAndGoesWithItsRows)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    // The table's cells B2:D5, typed in.
    for (const auto& [column, row] : {std::pair{1, 1}, std::pair{3, 1}, std::pair{1, 4}, std::pair{3, 4}}) {
        Go(uint16_t(column), uint16_t(row));
        Enter("12");
    }
    const uint16_t block[6] = {1, 1, 0, 3, 4, 0};
    DRcDrawMViewDSet* model = SHGetSheetDrawModel(FirstSheet(book));
    ASSERT_NE(model, nullptr);
    auto* frame =
        new (kTKAllocUndoable, kTKObjectsPool) DRcLinkedTableFrame(nullptr, kDRDataLinkTableKind, 0);
    TKUndoBeginStep(uintptr_t("table"), kTKStepUndoable, true);
    EXPECT_FALSE(TKCatch([&] {
        model->AddObject(frame, kTKUndoMode);
        frame->SetName("Prices", false);
        frame->SetRange(SHRangeOver(book->folder->record, block, 0), kTKUndoMode);
        frame->UpdateAnchors(kTKUndoMode);
    }));
    TKUndoEndStep();
    ASSERT_TRUE(OnItsCells(frame));

    Go(0, 0);
    Pick("RR");  // Range > Insert Rows at row 1
    ASSERT_EQ(Table(), frame);
    EXPECT_EQ(ExtentOf(frame), (std::vector<uint16_t>{1, 2, 0, 3, 5, 0})) << "the block moved down a row";
    EXPECT_TRUE(OnItsCells(frame)) << "the frame moved with it";

    ASSERT_TRUE(SaveAs("table.vyn"));
    Stop();
    DisplayStop();

    ASSERT_TRUE(Start(root + "/table.vyn"));
    DRcLinkedTableFrame* back = Table();
    ASSERT_NE(back, nullptr) << "the frame is not back";
    EXPECT_EQ(back->kind, kDRDataLinkTableKind);
    EXPECT_STREQ(back->GetName(), "Prices");
    EXPECT_EQ(ExtentOf(back), (std::vector<uint16_t>{1, 2, 0, 3, 5, 0})) << "linked to the same cells";
    EXPECT_TRUE(OnItsCells(back));
    EXPECT_TRUE(back->IsVisible());

    Go(0, 2);
    ExtendDown(3);
    Pick("RD");  // Range > Delete Rows 3 to 6
    EXPECT_EQ(Table(), nullptr) << "the frame went with its rows";
}

}  // namespace
