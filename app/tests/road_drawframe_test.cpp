// A designer frame on a workbook's block: set through the range's frame properties by id as a
// script sets them, saved with File > Save and opened again on the drawing model the DRAW tool
// makes, then carried by a QuickMove of the block, as the frame properties read it.
#include "road_fixture.h"

#include "draw/draw.h"
#include "sheet/range/shrange.h"

namespace {

SHcMVDS* FirstSheet(BKcMViewDSet* book)
{
    return book && book->pageCount ? static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId))
                                   : nullptr;
}

// A frame property of the block, read by id.
int32_t FrameValue(BKcMViewDSet* book, const uint16_t block[6], uint32_t id)
{
    SHcRange* range = SHRangeOver(book->folder->record, block, 0);
    TKValue value;
    TKValueInitRecord(&value);
    TKInvokeById(range, 0, id, &value, 0);
    int32_t got = TKValueLong(&value);
    TKValueClear(&value);
    delete range;
    return got;
}

void SetFrameValue(BKcMViewDSet* book, const uint16_t block[6], uint32_t id, int32_t v)
{
    SHcRange* range = SHRangeOver(book->folder->record, block, 0);
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, uint32_t(v), kTKValLong);
    TKUndoBeginStep(uintptr_t("frame"), kTKStepUndoable, true);
    EXPECT_FALSE(TKCatch([&] { TKSetById(range, 0, id, &value, 0); }));
    TKUndoEndStep();
    TKValueClear(&value);
    delete range;
}

TEST_F(RoadTest, ADesignerFrameComesBackFromTheFileAndMovesWithItsBlock)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    const uint16_t block[6] = {1, 1, 0, 3, 4, 0};  // B2:D5
    SetFrameValue(book, block, kSHPropDesignerFrameStyle, 3);
    SetFrameValue(book, block, kSHPropDesignerFrameColor, 12);
    DRcDrawMViewDSet* model = SHSheetDrawModel(FirstSheet(book));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->tool, DRGetTool()) << "made by the DRAW tool's factory";
    EXPECT_EQ(model->GetClassId(), kDRDrawModelClass);

    W32SetDrive('D', root);
    W32DialogAnswer answer;
    answer.kind = W32DialogKind::Save;
    answer.files = {"D:\\framed.vyn"};
    W32QueueDialogAnswer(answer);
    PickFromMenu('F', 'S');
    ASSERT_TRUE(std::filesystem::exists(root + "/framed.vyn"));
    Stop();
    DisplayStop();

    ASSERT_TRUE(Start(root + "/framed.vyn"));
    book = Workbook();
    ASSERT_NE(book, nullptr);
    SHcMVDS* ws = FirstSheet(book);
    ASSERT_NE(ws, nullptr);
    DRcDrawObject* frame = SHFindDesignerFrame(nullptr, ws, block);
    ASSERT_NE(frame, nullptr) << "the frame is not back";
    EXPECT_EQ(frame->kind, kDRDesignerKind);
    EXPECT_EQ(frame->CastTo(kDRDrawObjectClass), static_cast<TKcObject*>(frame));
    ASSERT_NE(frame->model, nullptr);
    EXPECT_EQ(frame->model->tool, DRGetTool());
    EXPECT_TRUE(frame->IsVisible());
    EXPECT_EQ(FrameValue(book, block, kSHPropShowDesignerFrame), 1);
    EXPECT_EQ(FrameValue(book, block, kSHPropDesignerFrameStyle), 3);
    EXPECT_EQ(FrameValue(book, block, kSHPropDesignerFrameColor), 12);

    // QuickMove of the block to F10, by id.
    const uint16_t target[6] = {5, 9, 0, 7, 12, 0};  // F10:H13
    SHcRange* from = SHRangeOver(book->folder->record, block, 0);
    SHcRange* to = SHRangeOver(book->folder->record, target, 0);
    TKValue argument;
    TKValueInitRecord(&argument);
    TKValueSet(&argument, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(to)), kTKValObject);
    EXPECT_FALSE(TKCatch([&] { TKExecuteCommand(from, nullptr, kRGCmdMoveTo, &argument, 1, 0, 0); }));
    delete from;
    delete to;
    Turn();
    EXPECT_EQ(FrameValue(book, target, kSHPropShowDesignerFrame), 1) << "the frame stayed behind";
    EXPECT_EQ(FrameValue(book, target, kSHPropDesignerFrameStyle), 3);
    EXPECT_EQ(FrameValue(book, target, kSHPropDesignerFrameColor), 12);
    EXPECT_EQ(FrameValue(book, block, kSHPropShowDesignerFrame), 0);
}

}  // namespace
