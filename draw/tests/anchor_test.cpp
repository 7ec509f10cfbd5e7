// Drawn-object anchors on a worksheet: placing on cells and fractions, the rounding of frame
// rows, objects that move and size with columns and rows widened, inserted, deleted and hidden,
// the finds, and undo putting everything back.
#include "draw/draw.h"
#include "draw/drsheetanchor.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/range/shcellformat.h"
#include "sheet/views/shsheetrelay.h"
#include "sheet/views/shsheetview.h"
#include "shell/vrdframeworktool.h"
#include "testsupport/kernel/undo_command.h"
#include "testsupport/sheet/sheet_views.h"
#include "testsupport/udf/engine_document_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fixture of one worksheet over an engine document. A test places objects with Object, changes
// columns or rows through the sheet's calls or cadb_, then compares the objects' anchors and
// bounds with positions that At and AtRow measure again after the change. An expected edge so
// follows the current widths and heights, and a value that must be from before the change has to
// be saved first, as the tests do in was.
class AnchorTest : public EngineDocumentTest {
protected:
    void SetUp() override
    {
        EngineDocumentTest::SetUp();
        SHViewsStartup();
        DRStartup();
        // Has to come before SHGetSheetDrawModel below, which asks for a model this tool makes.
        drawTool_ = DRAWToolCt(0);  // the factory of the worksheets' drawing models
        book_ = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNVardle(nullptr, 0);
        cadb_ = OpenSheetViews(folder_->record, 1, book_, &sheets_);
        ws_ = sheets_[0];
        model_ = SHGetSheetDrawModel(ws_);
        list_ = SHWorksheetAnchorList(ws_);
        // A fatal failure here keeps the test's body from running on a null list; TearDown still
        // runs.
        ASSERT_NE(list_, nullptr);
    }
    // Takes SetUp down: the undo log ends while the sheets whose changes it recorded are still
    // open, and the base fixture goes last, after the sheets on its document are closed.
    void TearDown() override
    {
        delete drawTool_;
        EndUndoLog();
        CloseSheetViews(cadb_, &sheets_);
        delete book_;
        DRShutdown();
        SHViewsShutdown();
        EngineDocumentTest::TearDown();
    }

    // The near corner of a cell, and a point at thousandths of the cell from it.
    int32_t X(uint16_t column)
    {
        int32_t x = 0, y = 0;
        SHCellOffset(ws_, &x, &y, column, 0, 1, 0);
        return x;
    }
    int32_t Y(uint16_t row)
    {
        int32_t x = 0, y = 0;
        SHCellOffset(ws_, &x, &y, 0, row, 1, 0);
        return y;
    }
    // Multiplies before dividing, so the fraction is not lost to integer division: in a column
    // from 1000 to 1960, 250 thousandths give 1000 + 960 * 250 / 1000 = 1240. The column's width
    // is taken from the next column's near corner, so At(255, ...) asks for column 256.
    int32_t At(uint16_t column, int32_t thousandths)
    {
        return X(column) + (X(column + 1) - X(column)) * thousandths / 1000;
    }
    int32_t AtRow(uint16_t row, int32_t thousandths)
    {
        return Y(row) + (Y(row + 1) - Y(row)) * thousandths / 1000;
    }

    // Adds the object to the model before UpdateAnchors, which sets it on the cells under its
    // bounds; the tests read first and second right after. The tests do not delete what it
    // returns.
    DRcDrawObject* Object(DRRect r, TKClassId kind = kDRRectangleKind)
    {
        auto* o = new (kTKAllocUnmanaged, kTKObjectsPool) DRcDrawObject(kind, r, 0);
        model_->AddObject(o, 0);
        o->UpdateAnchors(0);
        return o;
    }
    // An unchecked cast: the result is usable only once the object has been given its anchors.
    TDcAnchor* First(DRcDrawObject* o) { return static_cast<TDcAnchor*>(o->first); }
    TDcAnchor* Second(DRcDrawObject* o) { return static_cast<TDcAnchor*>(o->second); }
    // Compares addresses and does not look into the object, so it can be asked about one that a
    // deletion has taken out of the model.
    bool InModel(DRcDrawObject* o)
    {
        for (uint32_t i = 0; i < model_->Count(); ++i)
            if (model_->At(i) == o) return true;
        return false;
    }

    VRDcCNVardle* book_ = nullptr;
    SHcCADB* cadb_ = nullptr;
    std::vector<SHcMVDS*> sheets_;
    SHcMVDS* ws_ = nullptr;
    DRcDrawMViewDSet* model_ = nullptr;
    SHcAnchorList* list_ = nullptr;
    DRcDrawTool* drawTool_ = nullptr;
};

TEST_F(AnchorTest, AnAnchorKeepsItsCellAndTheFractionOfIt)
{
    DRcDrawObject* o = Object({At(1, 500), AtRow(1, 500), At(2, 250), AtRow(2, 500)});
    ASSERT_TRUE(First(o) && Second(o));
    EXPECT_EQ(First(o)->column, 1u);
    EXPECT_EQ(First(o)->row, 1u);
    EXPECT_EQ(First(o)->xFraction, 500u);
    // Row distances pass through the display context's mapping, which rounds.
    EXPECT_NEAR(double(First(o)->yFraction), 500, 50);
    EXPECT_EQ(Second(o)->column, 2u);
    EXPECT_EQ(Second(o)->xFraction, 250u);
    // The first anchor holds the top left corner and the second the bottom right one, so a change
    // to the cells can move the two apart.
    EXPECT_EQ(First(o)->flags, kSHAnchorTop | kSHAnchorLeft);
    EXPECT_EQ(Second(o)->flags, kSHAnchorRight | kSHAnchorBottom);
}

TEST_F(AnchorTest, FramesSitOnTheNearerRowEdge)
{
    // Six tenths down row 3 the nearer edge is the top of row 4. The designer object goes there
    // with fraction 0, while the rectangle stays in row 3 at about 600.
    int32_t y = AtRow(3, 600);
    DRcDrawObject* frame = Object({X(1), y, X(2), AtRow(4, 0)}, kDRDesignerKind);
    DRcDrawObject* other = Object({X(1), y, X(2), AtRow(4, 0)});
    EXPECT_EQ(First(frame)->row, 4u);
    EXPECT_EQ(First(frame)->yFraction, 0u);
    EXPECT_EQ(First(other)->row, 3u);
    EXPECT_NEAR(double(First(other)->yFraction), 600, 50);
}

TEST_F(AnchorTest, WideningAColumnBeforeMovesBothEdges)
{
    DRcDrawObject* o = Object({At(1, 500), AtRow(1, 500), At(2, 500), AtRow(2, 500)});
    const DRRect was = o->bounds;
    // Two characters more at 120 drawing units each.
    const int32_t grown = 2 * 120;
    SHSetColumnWidth(ws_, 0, 0, SHColumnWidthChars(ws_, 0) + 2);
    EXPECT_EQ(o->bounds.left, was.left + grown);
    EXPECT_EQ(o->bounds.right, was.right + grown);
    EXPECT_EQ(o->bounds.top, was.top);
    // Widening a column the object spans sizes it with the column.
    SHSetColumnWidth(ws_, 1, 1, SHColumnWidthChars(ws_, 1) * 2);
    // The left edge stays halfway into column 1 and so moves by half of what the column gained,
    // the right edge by all of it: from 960 to 1920 wide, they move 480 and 960, and the object
    // grows by 480.
    EXPECT_EQ(o->bounds.left, At(1, 500));
    EXPECT_EQ(o->bounds.right, At(2, 500));
}

TEST_F(AnchorTest, DeletingColumnsRemovesTheObjectsWhollyWithinThem)
{
    DRcDrawObject* inside = Object({At(1, 100), Y(1), At(2, 900), Y(2)});
    DRcDrawObject* toEdge = Object({At(1, 0), Y(1), X(3), Y(2)});  // ends where D starts
    DRcDrawObject* across = Object({At(1, 500), Y(1), At(4, 500), Y(2)});
    // Deletes columns 1 to 2 over the full height. It runs through Command so that TKUndoPerform
    // below has a step to take back; tests that undo nothing call cadb_ directly.
    Command([&] { cadb_->DeleteColumns(0, 1, 0, 0, 2, 65535); });
    EXPECT_FALSE(InModel(inside));
    EXPECT_FALSE(InModel(toEdge));
    ASSERT_TRUE(InModel(across));
    // Column 4 less the two deleted is 2, with the fraction of 500 kept.
    EXPECT_EQ(Second(across)->column, 2u) << "E closed up to C";
    EXPECT_EQ(across->bounds.right, At(2, 500));
    // Undo brings the deleted objects back with their anchors on their old cells.
    TKUndoPerform(nullptr);
    ASSERT_TRUE(InModel(inside));
    ASSERT_TRUE(InModel(toEdge));
    EXPECT_EQ(First(inside)->column, 1u);
    EXPECT_EQ(Second(across)->column, 4u);
    EXPECT_EQ(across->bounds.right, At(4, 500));
    // Asks the list and not the object, which shows that the restored anchor is linked into the
    // list again.
    EXPECT_EQ(SHAnchorFindAt(list_, inside->bounds.left, inside->bounds.top, kDRRectangleKind),
              First(inside));
}

TEST_F(AnchorTest, AnObjectOverTheDeletedColumnsSurvivesWithItsRightEdgeMoved)
{
    DRcDrawObject* o = Object({At(1, 500), Y(1), At(4, 500), Y(2)});
    const int32_t left = o->bounds.left;
    // Columns 2 and 3 go, both between the two anchors: the first, in column 1, is not touched,
    // and the second goes from 4 to 2.
    cadb_->DeleteColumns(0, 2, 0, 0, 3, 65535);
    ASSERT_TRUE(InModel(o));
    EXPECT_EQ(o->bounds.left, left);
    EXPECT_EQ(Second(o)->column, 2u);
    EXPECT_EQ(o->bounds.right, At(2, 500));
}

TEST_F(AnchorTest, HidingAColumnMarksItsAnchorsAndShowingPutsThemBack)
{
    DRcDrawObject* o = Object({At(2, 200), Y(1), At(2, 800), Y(2)});
    const DRRect was = o->bounds;
    SHHideColumns(ws_, 2, 2);
    EXPECT_TRUE(First(o)->flags & kSHAnchorInHiddenColumns);
    EXPECT_TRUE(Second(o)->flags & kSHAnchorInHiddenColumns);
    EXPECT_FALSE(o->IsShown()) << "nothing of its cells is left to show";
    SHUnhideColumns(ws_, 2, 2);
    EXPECT_FALSE(First(o)->flags & kSHAnchorMarks);
    EXPECT_TRUE(o->IsShown());
    // The edges lie at 200 and 800 thousandths of the column, so these fractions have to outlast
    // the time the column has no width.
    EXPECT_EQ(o->bounds.left, was.left);
    EXPECT_EQ(o->bounds.right, was.right);
}

TEST_F(AnchorTest, InsertedColumnsMoveAnchorsButNotPastTheEdgeColumn)
{
    DRcDrawObject* reaching = Object({At(250, 500), Y(0), At(255, 500), Y(1)});
    DRcDrawObject* last = Object({At(255, 100), Y(0), At(255, 900), Y(1)});
    DRcDrawObject* before = Object({At(3, 0), Y(0), At(4, 0), Y(1)});
    const DRRect was = before->bounds;
    int32_t farX = 0, farY = 0;
    // The far corner of the last cell: the sixth argument is 0 here, where X and Y pass 1 for the
    // near corner.
    SHCellOffset(ws_, &farX, &farY, 255, 65535, 0, 0);
    // Three columns go in at 253. The first anchor of reaching, in column 250, lies before them
    // and stays; the first anchor of last would go from 255 to 258, so the whole object leaves the
    // sheet.
    Command([&] { cadb_->InsertColumns(0, 253, 0, 0, 255, 65535); });
    ASSERT_TRUE(InModel(reaching));
    EXPECT_EQ(Second(reaching)->column, kSHAnchorMaxColumn) << "255 + 3 stops at 256";
    EXPECT_EQ(reaching->bounds.right, farX) << "the right edge stays on the sheet";
    EXPECT_FALSE(InModel(last)) << "pushed off the sheet's far edge";
    EXPECT_EQ(before->bounds.left, was.left) << "columns after it do not move it";
    TKUndoPerform(nullptr);
    EXPECT_EQ(Second(reaching)->column, 255u);
    ASSERT_TRUE(InModel(last));
    EXPECT_EQ(last->bounds.left, At(255, 100));
}

TEST_F(AnchorTest, InsertedRowsMoveTheAnchorsBelowThem)
{
    DRcDrawObject* o = Object({X(1), AtRow(4, 500), X(2), AtRow(6, 0)});
    const int32_t height = Y(1) - Y(0);
    const DRRect was = o->bounds;
    // Two rows go in at row 2, so row 4 becomes row 6; the bounds move by two heights of row 0,
    // which stands for the height of the new rows.
    cadb_->InsertRows(0, 0, 2, 0, 255, 3);
    EXPECT_EQ(First(o)->row, 6u);
    EXPECT_EQ(o->bounds.top, was.top + 2 * height);
    EXPECT_EQ(o->bounds.bottom, was.bottom + 2 * height);
}

TEST_F(AnchorTest, RowsHiddenAndDeletedAsColumnsAre)
{
    // Its bottom lies on the top edge of row 4, which still counts as wholly within row 3 when
    // that row is deleted below.
    DRcDrawObject* hidden = Object({X(1), AtRow(3, 0), X(2), AtRow(4, 0)});
    DRcDrawObject* below = Object({X(1), AtRow(8, 0), X(2), AtRow(9, 0)});
    const DRRect was = below->bounds;
    SHHideRows(ws_, 3, 3);
    EXPECT_TRUE(First(hidden)->flags & kSHAnchorInHiddenRows);
    EXPECT_LT(below->bounds.top, was.top) << "the rows below close up";
    SHUnhideRows(ws_, 3, 3);
    EXPECT_FALSE(First(hidden)->flags & kSHAnchorMarks);
    EXPECT_EQ(below->bounds.top, was.top);
    cadb_->DeleteRows(0, 0, 3, 0, 255, 3);
    EXPECT_FALSE(InModel(hidden)) << "it lay wholly in row 4";
    EXPECT_EQ(First(below)->row, 7u);
    EXPECT_EQ(below->bounds.top, Y(7));
}

TEST_F(AnchorTest, LoadedRowsPutTheAnchorsBackOnTheirRows)
{
    DRcDrawObject* o = Object({X(1), AtRow(5, 0), X(2), AtRow(6, 0)});
    const int32_t grown = 600;
    const int32_t height = Y(1) - Y(0);
    // Makes row 0 taller without telling the sheet, so Y(5) moves while the object's bounds do
    // not. The notice sent below is what places the object from its anchors again.
    cadb_->rowList->BandApply(0, 0, 0, 0, {0x1010000, 0x10000, height + grown, 0}, false);
    EXPECT_NE(o->bounds.top, Y(5)) << "a silent change leaves the anchors behind";
    SHSheetOnNotice(ws_, nullptr, kCENoticeDisplayScales, 0);
    EXPECT_EQ(o->bounds.top, Y(5));
    EXPECT_EQ(o->bounds.bottom, Y(6));
}

TEST_F(AnchorTest, TheObjectSpanningTwoCornersIsFoundByThem)
{
    DRcDrawObject* frame = Object({X(1), Y(1), X(3), Y(4)}, kDRDesignerKind);
    // Shares the frame's top left corner and kind, so the find has to match the second corner too.
    Object({X(1), Y(1), X(2), Y(2)}, kDRDesignerKind);
    EXPECT_EQ(SHAnchorFindShared(list_, X(1), Y(1), X(3), Y(4), kDRDesignerKind), frame);
    EXPECT_EQ(SHAnchorFindShared(list_, X(1), Y(1), X(3), Y(4), kDRRectangleKind), nullptr);
    EXPECT_EQ(SHAnchorFindShared(list_, X(1), Y(1), X(3), Y(5), kDRDesignerKind), nullptr);
    EXPECT_EQ(SHAnchorSeekColumn(list_, 2)->column, 2u);
    // The four anchors lie in columns 1, 3, 1 and 2, so a seek for column 4 has nothing to answer.
    EXPECT_EQ(SHAnchorSeekColumn(list_, 4), nullptr);
}

TEST_F(AnchorTest, TheSheetsFarCornerBoundsTheDrawing)
{
    int32_t x = 0, y = 0;
    SHCellOffset(ws_, &x, &y, 255, 65535, 0, 0);
    EXPECT_EQ(model_->extent.right, x);
    EXPECT_EQ(model_->extent.bottom, y);
    SHSetColumnWidth(ws_, 0, 0, SHColumnWidthChars(ws_, 0) + 1);
    EXPECT_EQ(model_->extent.right, x + 120) << "the far corner follows the columns";
    DRcDrawObject* o = Object({At(5, 0), Y(5), At(6, 0), Y(6)});
    // Draws the right bound in to the start of column 4 and leaves the bottom as it was; the
    // object starts at column 5 and is dropped.
    SHAnchorsSetBounds(list_, {0, 0, At(4, 0), y});
    EXPECT_FALSE(InModel(o)) << "its left edge lies right of the bounds";
}

}  // namespace
