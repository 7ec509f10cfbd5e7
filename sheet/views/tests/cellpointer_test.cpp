// The cell pointer services: the cell triple, the message to the views, the active range and
// sheet of a worksheet, the grid style and a range's stored last sheet.
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwview.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/views/shcellpointer.h"
#include "testsupport/views/views_fixture.h"

#include <optional>

namespace {

// Runs the worksheet services against the sheets of ViewsTest, with the window application created
// after them and destroyed before them. A test asks a service about a worksheet, a range or the
// active view and compares the answer with the state it has just set up. Ranges from Range() carry
// one reference each, held in ranges_. TearDown clears the active view before it drops those
// references, so the active view is not left pointing at a released range.
class CellPointer : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        TKWindowAppCreate();
    }
    void TearDown() override
    {
        TKSetActiveView(nullptr);
        for (SHcRange* r : ranges_) r->Release(0);
        TKWindowAppDestroy();
        ViewsTest::TearDown();
    }
    // The extent lists column, row and sheet of the first corner, then the same three of the last.
    // The reference taken here is dropped in TearDown, so a test that releases a range early must
    // also take it out of ranges_.
    SHcRange* Range(CEDocument* doc, const uint16_t extent[6])
    {
        SHcRange* range = SHRangeOver(doc, extent, 0);
        range->AddRef(0);
        ranges_.push_back(range);
        return range;
    }
    std::vector<SHcRange*> ranges_;
};

TEST_F(CellPointer, TheCursorCellIsTheCellPointersFirstCell)
{
    ws_->cellPointer = {4, 9, 0, 6, 12, 0};
    SHCellTriple cell{};
    EXPECT_EQ(SHGetCursorCell(ws_, &cell), &cell);
    EXPECT_EQ(cell.column, 4);
    EXPECT_EQ(cell.row, 9);
    EXPECT_EQ(cell.sheet, 0);

    // Without a cell pointer the call answers null but still overwrites the triple with 0xFFFF in
    // each part, so the 4, 9, 0 of the earlier call do not linger.
    ws_->hasCellPointer = 0;
    EXPECT_EQ(SHGetCursorCell(ws_, &cell), nullptr);
    EXPECT_EQ(cell.column, 0xFFFF);
    EXPECT_EQ(cell.row, 0xFFFF);
    EXPECT_EQ(cell.sheet, 0xFFFF);
}

TEST_F(CellPointer, TheViewsHearWhereTheCellPointerWent)
{
    SHcViewData* view = NewViewData(sheets_[1]);
    sheets_[1]->views.Insert(&view->viewLink, sheets_[1]->views.Last(), 0);
    struct Recorder final : public TKcViewPart {
        Recorder(TKcViewData* v) : TKcViewPart(v, kTKModeNotNew)
        {
            partNumber = 1;
            v->parts[0] = this;
        }
        uintptr_t Request(uint32_t message, uintptr_t data) override
        {
            // The message is copied out, so the checks do not depend on the sender's record
            // outliving the call.
            if (message == kSHMsgCellPointer)
                got.push_back(*reinterpret_cast<const SHCellPointerMessage*>(data));
            return 1;
        }
        std::vector<SHCellPointerMessage> got;
    };
    std::optional<Recorder> probe;
    probe.emplace(view);
    // The arguments 3, 8, 2, 1 arrive as column, row, scroll and redraw; the sheet is not passed,
    // the notifier fills it in.
    SHNotifyViewsCell(sheets_[1], 3, 8, 2, 1);
    ASSERT_EQ(probe->got.size(), 1u);
    const SHCellPointerMessage& m = probe->got[0];
    EXPECT_EQ(m.kind, kSHCellPointerMoved);
    EXPECT_EQ(m.column, 3u);
    EXPECT_EQ(m.row, 8u);
    EXPECT_EQ(m.sheet, 1u) << "the worksheet's current sheet";
    EXPECT_EQ(m.scroll, 2u);
    EXPECT_EQ(m.redraw, 1u);
    SHNotifyViewsCell(sheets_[0], 0, 0, 0, 0);
    EXPECT_EQ(probe->got.size(), 1u) << "only the worksheet's own views hear it";
    // The part registered itself in parts[0] of the view data, so it has to go before the view is
    // deleted. The optional makes that possible in the middle of the scope.
    probe.reset();
    delete view;
}

TEST_F(CellPointer, TheActiveRangeAndSheetBelongToTheWorksheetsDocument)
{
    EXPECT_EQ(SHGetActiveRange(ws_, false), nullptr);
    EXPECT_EQ(SHGetActiveSheet(ws_, false), nullptr);
    // Columns 1 to 2 and rows 1 to 2 of sheet 1 alone, that is B2 to C3 of the second sheet.
    const uint16_t onSecond[6] = {1, 1, 1, 2, 2, 1};
    SHcRange* range = Range(ws_->doc, onSecond);
    TKSetActiveView(range);
    EXPECT_EQ(SHGetActiveRange(ws_, false), range);
    EXPECT_EQ(SHGetActiveSheet(ws_, false), sheets_[1]) << "the owner of the range's first sheet";

    auto* other = static_cast<CLcFolder*>(engine_->CreateObject(kCLcFolderId, nullptr, nullptr, 0));
    ASSERT_EQ(other->CreateFile(1), 0u);
    SHcRange* elsewhere = Range(other->record, onSecond);
    TKSetActiveView(elsewhere);
    EXPECT_EQ(SHGetActiveRange(ws_, true), nullptr) << "a range of another document";
    EXPECT_EQ(SHGetActiveSheet(ws_, true), nullptr);
    TKSetActiveView(nullptr);
    // The range lies over the other folder's document and is released while that folder still
    // exists. It was the last one pushed, so pop_back removes exactly it and TearDown does not
    // release it a second time.
    ranges_.pop_back();
    elsewhere->Release(0);
    delete other;
}

TEST_F(CellPointer, TheStoredLastSheetAndTheGridStyle)
{
    // The first corner is on sheet 2 and the last on sheet 0. One call gives the stored end, 0,
    // and the other the greater of the two, 2.
    const uint16_t reversed[6] = {0, 0, 2, 3, 3, 0};
    SHcRange* range = Range(ws_->doc, reversed);
    EXPECT_EQ(SHRangeEndSheetEx(range), 0);
    EXPECT_EQ(SHRangeEndSheet(range), 2) << "normalised, the last sheet is the greater";
    const SHSheetInfoRecord* info = SHGetSheetInfo(ws_->sheetInfo, 0);
    EXPECT_EQ(SHSheetGridStyle(ws_), info ? info->gridStyle : ws_->sheetInfo->gridStyle);
}

}  // namespace
