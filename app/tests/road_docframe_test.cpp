// A document frame on a workbook's sheet that shows a worksheet view of B2:D5 of that sheet,
// as printing places a range: the member view in the sheet's view is a worksheet view whose
// cells start at B2 and reach D5, read through it; the frame's own view of the same drawing
// inside it gets no member again; its view record and window go with the frame; the workbook
// saved and opened again shows the same sheet through the same view of the range.
#include "road_fixture.h"

#include "book/bkview.h"
#include "draw/draw.h"
#include "framework/kernel/tkmvdset.h"
#include "sheet/range/shcellformat.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shviewdata.h"

#include <vector>

namespace {

SHcMVDS* FirstSheet(BKcMViewDSet* book)
{
    return book && book->pageCount ? static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId))
                                   : nullptr;
}

std::vector<DRcDrawView*> ViewsOf(DRcDrawMViewDSet* model)
{
    std::vector<DRcDrawView*> views;
    DRForEachView(
        model, [](DRcDrawView* v, void* out) { static_cast<std::vector<DRcDrawView*>*>(out)->push_back(v); },
        &views);
    return views;
}

// The menu's item of the key, once the menu opens.
void ChooseInMenu(char key)
{
    W32QueueModalAction([key](HWND) {
        W32InputKey(key, true);
        W32InputKey(key, false);
    });
}

bool Inside(const TKcWindow* w, const TKcWindow* ancestor)
{
    for (; w; w = w->parent)
        if (w == ancestor) return true;
    return false;
}

// The view of B2:D5 placed as printing places it (B2 first, no headings), and a document frame
// showing it over F2, as large as B2:D5, in the sheet's drawing.
DRcDocumentFrame* FrameOfB2D5(SHcMVDS* ws, DRcDrawMViewDSet* model, SHViewDataBase** view)
{
    auto* range = static_cast<SHViewDataBase*>(TKDSetNewView(ws, ws, 0, true));
    *view = range;
    if (!range) return nullptr;
    range->firstColumn = 1;
    range->firstRow = 1;
    range->displayOptions = kSHViewOwnOptions;
    DRRect b2d5{};
    SHCellOffset(ws, &b2d5.left, &b2d5.top, 1, 1, 1, 0);
    SHCellOffset(ws, &b2d5.right, &b2d5.bottom, 3, 4, 0, 0);
    DRRect at{};
    SHCellOffset(ws, &at.left, &at.top, 5, 1, 1, 0);
    at.right = at.left + b2d5.right - b2d5.left;
    at.bottom = at.top + b2d5.bottom - b2d5.top;
    auto* frame =
        new (kTKAllocUnmanaged, kTKObjectsPool) DRcDocumentFrame(ws, kDREmbedKind, range, 1, &at, 0);
    frame->SetJournaling(false);
    model->AddObject(frame, 0);
    return frame;
}

// The cell pane inside the frame's member view, null when it shows none.
SHcCellPane* PaneInside(DRcDocumentFrame* frame, DRcDrawMViewDSet* model)
{
    if (!frame->MemberCount()) return nullptr;
    for (DRcDrawView* v : ViewsOf(model))
        if (Inside(v, frame->MemberView(0))) return v->pane;
    return nullptr;
}

TEST_F(RoadTest, ADocumentFrameShowsAWorksheetViewOfItsRange)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    SHcMVDS* ws = FirstSheet(book);
    ASSERT_NE(ws, nullptr);
    Stroke(VK_DOWN);
    Stroke(VK_RIGHT);
    Enter("12");  // into B2
    DRcDrawMViewDSet* model = SHGetSheetDrawModel(ws);
    ASSERT_NE(model, nullptr);
    const std::vector<DRcDrawView*> sheetViews = ViewsOf(model);
    ASSERT_EQ(sheetViews.size(), 1u);

    SHViewDataBase* range = nullptr;
    DRcDocumentFrame* frame = FrameOfB2D5(ws, model, &range);
    ASSERT_NE(frame, nullptr);
    Turn();

    ASSERT_EQ(frame->MemberCount(), 1u) << "one member in the sheet's view, none inside it";
    TKcWindow* member = frame->MemberView(0);
    EXPECT_EQ(member->parent, sheetViews[0]);
    SHWorksheetViewBase* shown = SHWorksheetViewOf(member);
    ASSERT_NE(shown, nullptr) << "the member is no worksheet view";
    EXPECT_TRUE(member->Visible());
    const WGLBBOX box = frame->MemberRect(sheetViews[0]);
    EXPECT_EQ(member->x, box.x);
    EXPECT_EQ(member->width, box.width);

    // The cells through the member view: its cell pane starts at B2 and reaches D5.
    SHcCellPane* pane = PaneInside(frame, model);
    ASSERT_NE(pane, nullptr) << "the member view shows no drawing layer of its cells";
    EXPECT_EQ(pane->Worksheet(), ws);
    EXPECT_EQ(pane->firstColumn, 1u);
    EXPECT_EQ(pane->firstRow, 1u);
    EXPECT_GE(pane->lastColumn, 3u);
    EXPECT_GE(pane->lastRow, 4u);
    CECellValue v{};
    CEGetCellValueRecord(book->folder->record, uint16_t(pane->firstRow), uint16_t(pane->firstColumn), 0,
                         nullptr, &v, 0);
    EXPECT_EQ(v.payload.number, 12);

    // Moved with the frame; gone with it.
    const int32_t x = member->x;
    frame->MoveTo(frame->GetOrigin().x + 1440, frame->GetOrigin().y, 0);
    EXPECT_GT(member->x, x);
    frame->RemoveMembers(nullptr, 0);
    EXPECT_EQ(frame->MemberCount(), 0u);
    for (TKcWindow* w = sheetViews[0]->firstChild; w; w = w->nextSibling) EXPECT_NE(w, member);
    model->RemoveObject(frame, 0);
    delete frame;
    ws->DeleteChild(range, 0);
}

// Saved and opened again, the frame shows the same worksheet through the same view of B2:D5.
TEST_F(RoadTest, ADocumentFrameShowsItsRangeAgainAfterTheWorkbookIsOpened)
{
    ASSERT_TRUE(Start());
    Stroke(VK_DOWN);
    Stroke(VK_RIGHT);
    Enter("12");  // into B2
    SHcMVDS* ws = FirstSheet(Workbook());
    ASSERT_NE(ws, nullptr);
    SHViewDataBase* range = nullptr;
    ASSERT_NE(FrameOfB2D5(ws, SHGetSheetDrawModel(ws), &range), nullptr);
    Turn();
    ASSERT_TRUE(SaveAs("frame.vyn"));
    Stop();
    DisplayStop();

    ASSERT_TRUE(Start(root + "/frame.vyn"));
    BKcMViewDSet* book = Workbook();
    ws = FirstSheet(book);
    ASSERT_NE(ws, nullptr);
    DRcDrawMViewDSet* model = SHGetSheetDrawModel(ws);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->Count(), 1u);
    auto* frame = dynamic_cast<DRcDocumentFrame*>(model->At(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Document(), static_cast<TKcSafeObj*>(ws)) << "the frame's document is its sheet again";
    auto* view = dynamic_cast<SHViewDataBase*>(frame->Alternate());
    ASSERT_NE(view, nullptr) << "the view of the range is not back";
    EXPECT_EQ(view->firstColumn, 1u);
    EXPECT_EQ(view->firstRow, 1u);
    ASSERT_EQ(frame->MemberCount(), 1u);
    SHcCellPane* pane = PaneInside(frame, model);
    ASSERT_NE(pane, nullptr) << "the member view shows no cells";
    EXPECT_EQ(pane->Worksheet(), ws);
    EXPECT_EQ(pane->firstColumn, 1u);
    EXPECT_EQ(pane->firstRow, 1u);
    CECellValue v{};
    CEGetCellValueRecord(book->folder->record, uint16_t(pane->firstRow), uint16_t(pane->firstColumn), 0,
                         nullptr, &v, 0);
    EXPECT_EQ(v.payload.number, 12);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// Split four ways, the drawing shows in four views: one view record and one member view each;
// the split removed, the views that close take theirs with them once the undo log lets them go.
TEST_F(RoadTest, ADocumentFrameHasOneViewRecordAndMemberPerView)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    SHcMVDS* ws = FirstSheet(book);
    ASSERT_NE(ws, nullptr);
    Click(MainWindow(), 300, 300);
    DRcDrawMViewDSet* model = SHGetSheetDrawModel(ws);
    ASSERT_NE(model, nullptr);
    DRRect at{};
    SHCellOffset(ws, &at.left, &at.top, 1, 1, 1, 0);
    SHCellOffset(ws, &at.right, &at.bottom, 3, 4, 0, 0);
    auto* frame =
        new (kTKAllocUnmanaged, kTKObjectsPool) DRcDocumentFrame(ws, kDRChartKind, nullptr, 1, &at, 0);
    frame->SetJournaling(false);
    model->AddObject(frame, 0);
    Turn();
    // The views of the drawing that are not inside the frame's own members.
    const auto outer = [&] {
        size_t n = 0;
        for (DRcDrawView* v : ViewsOf(model)) {
            bool inner = false;
            for (uint32_t i = 0; i < frame->MemberCount(); ++i)
                inner = inner || Inside(v, frame->MemberView(i));
            n += inner ? 0 : 1;
        }
        return n;
    };
    ASSERT_EQ(frame->MemberCount(), 1u);
    EXPECT_EQ(frame->ViewRecordCount(), 1u);

    ChooseInMenu('W');
    Stroke('S', true);
    ASSERT_EQ(book->currentView->splitMode, kBKSplitFour);
    EXPECT_EQ(outer(), 4u);
    EXPECT_EQ(frame->MemberCount(), 4u);
    EXPECT_EQ(frame->ViewRecordCount(), 4u);
    for (uint32_t i = 0; i < frame->MemberCount(); ++i)
        EXPECT_EQ(frame->MemberView(i)->parent, frame->MemberSource(i));

    ChooseInMenu('R');
    Stroke('S', true);
    ASSERT_EQ(book->currentView->splitMode, kBKSplitNone);
    // The closed panes stay with the undo log until it lets them go.
    TKUndoResetAndFlush();
    Turn();
    EXPECT_EQ(outer(), 1u);
    EXPECT_EQ(frame->MemberCount(), 1u);
    EXPECT_EQ(frame->ViewRecordCount(), 1u);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace
