// QuickMove and QuickCopy with designer frames and anchored drawings: the frame goes with the
// block, a one-row copy into five rows, a frame reaching beyond the block left where it is,
// drawings carried by their rectangle, undo, and frames read from their records; a worksheet's
// frames kept through its save and load; a sheet group's sheets take the template's frames.
#include "draw/draw.h"
#include "draw/drcarry.h"
#include "draw/drdesignerframe.h"
#include "draw/drdesignerframesave.h"
#include "draw/drsheetanchor.h"
#include "draw/drstartup.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/shworksheetsave.h"
#include "sheet/range/shrangestartup.h"
#include "testsupport/kernel/archive_fixture.h"
#include "testsupport/range/range_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Runs the range commands on worksheets that can carry drawings. A block is written as six words:
// first column, first row, sheet, last column, last row, sheet. Frame puts a designer frame around
// a block and FrameAt reads it back, so a test compares what stands around the old and the new
// place after a move, an undo or a load. The range and drawing modules must both be started, and
// the drawing tool made, before a worksheet can get its drawing model.
class QuickMove : public RangeTest {
protected:
    void SetUp() override
    {
        RangeTest::SetUp();
        SHRangeStartup();
        DRStartup();
        drawTool_ = DRAWToolCt(0);  // the factory of the worksheets' drawing models
    }
    void TearDown() override
    {
        // The tool goes first, then the worksheets, while both modules are still running. The
        // modules shut down last, in the reverse order of their start.
        delete drawTool_;
        RangeTest::TearDown();
        DRShutdown();
        SHRangeShutdown();
    }

    // Answers -1 for a cell that holds no number, so the tests enter positive numbers. The cell is
    // given here as column then row, but the call below takes the row first.
    double Number(uint16_t column, uint16_t row)
    {
        CECellValue v{};
        CEGetCellValue(doc_, row, column, 0, &v);
        return v.kind == kCEValueNumber ? v.payload.number : -1;
    }
    // A frame around the block (of sheet 0 unless the worksheet of another is given) with the
    // style and colour, as one command.
    void Frame(std::initializer_list<uint16_t> words, int32_t style, int32_t colour, SHcMVDS* ws = nullptr)
    {
        std::vector<uint16_t> b(words);
        SHcRange* r = Range(words);
        // The frame must exist before it can be styled. Doing both in one command makes them one
        // step for undo.
        Command([&] {
            SHCreateDesignerFrame(r, ws ? ws : ws_);
            SHStyleDesignerFrame(r, ws ? ws : ws_, b.data(), style, colour);
        });
    }
    // The frame's style and colour around the block, {0, 239} without one.
    std::pair<int32_t, int32_t> FrameAt(std::initializer_list<uint16_t> words, SHcMVDS* ws = nullptr)
    {
        std::vector<uint16_t> b(words);
        // Both start at 0, so the 239 of a block without a frame is written by the read itself and
        // not left over from here.
        int32_t style = 0, colour = 0;
        SHReadDesignerFrame(nullptr, ws ? ws : ws_, b.data(), &style, &colour);
        return {style, colour};
    }
    // The x where the column starts on the sheet. Together with Y it places drawings exactly on
    // cell edges, so that the cells they cover are known.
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
    DRcDrawTool* drawTool_ = nullptr;
};

const std::pair<int32_t, int32_t> kNoFrame{0, 239};

TEST_F(QuickMove, TheFrameGoesWithTheBlockAndUndoBringsItBack)
{
    Enter(0, 0, "1");
    Enter(1, 1, "2");
    Frame({0, 0, 0, 1, 1, 0}, 3, 12);
    EXPECT_EQ(FrameAt({0, 0, 0, 1, 1, 0}), std::make_pair(3, 12));
    SHcRange* s = Range({0, 0, 0, 1, 1, 0});
    // The target is a single cell and gives only the first corner: the block of two by two lands
    // on columns 3 to 4 and rows 4 to 5.
    SHcRange* t = Range({3, 4, 0, 3, 4, 0});
    // Starts at 1 so that the 0 expected below has to come from the move.
    uint32_t answer = 1;
    Command([&] { answer = SHRangeQuickMove(s, t); });
    EXPECT_EQ(answer, 0u);
    EXPECT_EQ(Number(3, 4), 1);
    EXPECT_EQ(Number(4, 5), 2);
    EXPECT_EQ(FrameAt({3, 4, 0, 4, 5, 0}), std::make_pair(3, 12));
    EXPECT_EQ(FrameAt({0, 0, 0, 1, 1, 0}), kNoFrame) << "the old place has no frame";
    TKUndoPerform(nullptr);
    EXPECT_EQ(Number(0, 0), 1);
    EXPECT_EQ(FrameAt({0, 0, 0, 1, 1, 0}), std::make_pair(3, 12));
    EXPECT_EQ(FrameAt({3, 4, 0, 4, 5, 0}), kNoFrame);
}

TEST_F(QuickMove, ARowCopiedIntoFiveRowsKeepsItsFrameAtTheFirstCorner)
{
    Enter(0, 0, "7");
    Enter(1, 0, "8");
    Frame({0, 0, 0, 1, 0, 0}, 2, 40);
    SHcRange* s = Range({0, 0, 0, 1, 0, 0});
    // The target is as wide as the source and five rows high, so the row is repeated in each of
    // rows 2 to 6. The frame is not repeated: it stands around row 2 only.
    SHcRange* t = Range({3, 2, 0, 4, 6, 0});
    Command([&] { SHRangeQuickCopy(s, t); });
    for (uint16_t row = 2; row <= 6; ++row) EXPECT_EQ(Number(3, row), 7) << "row " << row;
    EXPECT_EQ(FrameAt({3, 2, 0, 4, 2, 0}), std::make_pair(2, 40));
    EXPECT_EQ(FrameAt({3, 3, 0, 4, 3, 0}), kNoFrame);
    EXPECT_EQ(FrameAt({0, 0, 0, 1, 0, 0}), std::make_pair(2, 40)) << "a copy leaves the source's frame";
}

TEST_F(QuickMove, AFrameReachingBeyondTheBlockStaysWhereItIs)
{
    // This frame covers columns and rows 0 to 2 while the block ends at 1, so it is not within the
    // block and stays. The second frame lies within it and moves by five columns and five rows,
    // from cell {1, 1} to {6, 6}.
    Frame({0, 0, 0, 2, 2, 0}, 1, 5);
    Frame({1, 1, 0, 1, 1, 0}, 4, 6);
    SHcRange* s = Range({0, 0, 0, 1, 1, 0});
    Command([&] { SHRangeQuickMove(s, Range({5, 5, 0, 5, 5, 0})); });
    EXPECT_EQ(FrameAt({0, 0, 0, 2, 2, 0}), std::make_pair(1, 5));
    EXPECT_EQ(FrameAt({6, 6, 0, 6, 6, 0}), std::make_pair(4, 6)) << "the frame within moved";
}

TEST_F(QuickMove, DrawingsOverTheBlockAreCarriedWithIt)
{
    DRcDrawMViewDSet* model = SHGetSheetDrawModel(ws_);
    // Covers just the cell in column 1, row 1, inside the block moved below. The other rectangle
    // stands in column 6, outside the block's columns 0 to 2.
    auto* inside = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({X(1), Y(1), X(2), Y(2)}, false, 0);
    auto* outside = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({X(6), Y(1), X(7), Y(2)}, false, 0);
    for (DRcDrawObject* o : {inside, outside}) {
        model->AddObject(o, 0);
        o->UpdateAnchors(0);
    }
    // The block goes from row 0 to row 10, so the drawing over it moves from the top of row 1 to
    // the top of row 11 and keeps its column.
    Command([&] { SHRangeQuickMove(Range({0, 0, 0, 2, 2, 0}), Range({0, 10, 0, 0, 10, 0})); });
    EXPECT_EQ(inside->bounds.left, X(1));
    EXPECT_EQ(inside->bounds.top, Y(11));
    EXPECT_EQ(inside->bounds.bottom, Y(12));
    EXPECT_EQ(outside->bounds.top, Y(1));
    TKUndoPerform(nullptr);
    EXPECT_EQ(inside->bounds.top, Y(1));
}

TEST_F(QuickMove, AWorksheetWithoutADrawingModelMovesOnlyTheCells)
{
    Enter(0, 0, "5");
    Command([&] { SHRangeQuickMove(Range({0, 0, 0, 0, 0, 0}), Range({2, 2, 0, 2, 2, 0})); });
    EXPECT_EQ(Number(2, 2), 5);
    // This call only looks for a model and answers null when the sheet has none, so the check
    // itself does not make one.
    EXPECT_EQ(SHSheetDrawModel(ws_), nullptr) << "no drawing model is made for it";
}

TEST_F(QuickMove, FrameRecordsAreReadAtTheirOffsets)
{
    TKcMemoryStream stream(kTKModeNotNew);
    TKcStreamArchive writer(kTKModeNotNew);
    writer.Open(&stream, kTKArchiveWriting);
    SHStream out{&writer};
    // Writes one frame record: four signed 16-bit offsets, as column and row of the first and last
    // cell, then the style and colour in 32 bits each. The offsets are stored as unsigned words,
    // which keeps the bits of a negative one.
    auto put = [&](int16_t c0, int16_t r0, int16_t c1, int16_t r1, uint32_t style, uint32_t colour) {
        out.Begin(kSHRecordDesignerFrame);
        for (int16_t v : {c0, r0, c1, r1}) out.PutU16(uint16_t(v));
        out.PutU32(style);
        out.PutU32(colour);
        out.End();
    };
    put(0, 0, 1, 2, 6, 30);
    put(-5, 0, 0, 0, 1, 1);  // leaves the sheet: passed over
    put(2, 1, 2, 1, 2, 31);
    put(3, 1, 3, 1, 17, 32);  // a style without a painter: taken as the one it is painted as
    writer.Close();
    // The writer is closed first, and then the same stream is read from its beginning.
    stream.Seek(0, 0);
    TKcStreamArchive reader(kTKModeNotNew);
    reader.Open(&stream, kTKArchiveReading);
    SHStream in{&reader};
    // Offsets count from the first cell of this range, column 2 and row 3. The first record, 0, 0
    // to 1, 2, so becomes columns 2 to 3 and rows 3 to 5, while an offset of -5 would give column
    // -3, which is off the sheet.
    Command([&] { SHLoadDesignerFrames(Range({2, 3, 1, 2, 3, 1}), &in, sheets_[1]); });
    EXPECT_EQ(FrameAt({2, 3, 1, 3, 5, 1}, sheets_[1]), std::make_pair(6, 30));
    EXPECT_EQ(FrameAt({4, 4, 1, 4, 4, 1}, sheets_[1]), std::make_pair(2, 31));
    EXPECT_EQ(FrameAt({5, 4, 1, 5, 4, 1}, sheets_[1]), std::make_pair(1, 32));
    // Four records were written and one passed over, so the whole area holds three frames.
    EXPECT_EQ(
        SHCollectDesignerFrames(nullptr, sheets_[1], std::array<uint16_t, 6>{0, 0, 1, 255, 1000, 1}.data())
            .size(),
        3u);
}

TEST_F(QuickMove, AWorksheetsFramesSurviveItsSaveAndLoad)
{
    Frame({1, 1, 0, 2, 2, 0}, 3, 12);
    Frame({4, 4, 0, 4, 4, 0}, 1, 30);
    MemoryArchive archive;
    const std::string bytes = archive.Write(0, [&](TKArchiveRecord* r) {
        ws_->Save(r);
        // The extra record shows that loading the worksheet stops exactly at its end: if it read
        // too little or too much, opening this record would fail.
        r->saving->BeginRecord(7);  // what follows the worksheet in the stream
        r->saving->EndRecord();
    });
    EXPECT_EQ(FrameAt({1, 1, 0, 2, 2, 0}), std::make_pair(3, 12)) << "saving keeps the frames";
    // The whole of sheet 0, columns 0 to 255 and rows 0 to 8191, used to delete and to count its
    // frames.
    const std::array<uint16_t, 6> sheet{0, 0, 0, 255, 8191, 0};
    Command([&] { SHDeleteDesignerFrames(nullptr, ws_, sheet.data()); });
    ASSERT_EQ(FrameAt({1, 1, 0, 2, 2, 0}), kNoFrame);

    // Read as a document's load reads it: outside any command.
    auto loadOf = [&](const std::string& from) {
        // The bytes are copied into the returned function, so it does not depend on the string it
        // was given. The archive and the fixture are only referred to and must outlive it.
        return [&archive, this, from] {
            archive.Read(from, 0, [&](TKArchiveRecord* r) {
                ws_->Load(r);
                r->loading->BeginRecord(7);
                r->loading->EndRecord();
            });
        };
    };
    ASSERT_EQ(TKCatch(loadOf(bytes)).code, 0u);
    EXPECT_EQ(FrameAt({1, 1, 0, 2, 2, 0}), std::make_pair(3, 12));
    EXPECT_EQ(FrameAt({4, 4, 0, 4, 4, 0}), std::make_pair(1, 30));
    EXPECT_EQ(SHCollectDesignerFrames(nullptr, ws_, sheet.data()).size(), 2u);

    // Written as before the drawing went into the stream, the frames come as frame records,
    // which still load.
    SHSetDrawingRecordHooks(nullptr, nullptr);
    const std::string framed = archive.Write(0, [&](TKArchiveRecord* r) {
        ws_->Save(r);
        r->saving->BeginRecord(7);
        r->saving->EndRecord();
    });
    // The drawing hooks are put back before the load, so the reader that knows the drawing records
    // must also take the older form.
    SHSetDrawingRecordHooks(DRSaveSheetDrawing, DRLoadSheetDrawing);
    // Were the bytes equal, the worksheet would have been written the same way twice and the load
    // below would prove nothing new.
    EXPECT_NE(framed, bytes);
    Command([&] { SHDeleteDesignerFrames(nullptr, ws_, sheet.data()); });
    ASSERT_EQ(TKCatch(loadOf(framed)).code, 0u);
    EXPECT_EQ(FrameAt({1, 1, 0, 2, 2, 0}), std::make_pair(3, 12));
    EXPECT_EQ(SHCollectDesignerFrames(nullptr, ws_, sheet.data()).size(), 2u) << "each frame once";

    // Files of that time set the worksheet record's drawing flag for a sheet with a drawing
    // and still wrote the frames as frame records.
    std::string flagged = framed;
    const size_t sheetRecord = flagged.find(std::string("\x80\x02", 2));
    ASSERT_NE(sheetRecord, std::string::npos);
    // Counted from the start of the record found: 4 bytes of record head, then two fields of 2
    // bytes each, which makes byte 8.
    flagged[sheetRecord + 4 + 2 + 2] = 1;
    Command([&] { SHDeleteDesignerFrames(nullptr, ws_, sheet.data()); });
    ASSERT_EQ(TKCatch(loadOf(flagged)).code, 0u);
    EXPECT_EQ(FrameAt({1, 1, 0, 2, 2, 0}), std::make_pair(3, 12));
    // Two frames, neither lost nor doubled, although the flag announces a drawing that does not
    // follow in the stream.
    EXPECT_EQ(SHCollectDesignerFrames(nullptr, ws_, sheet.data()).size(), 2u);

    // Without the ranges' readers the records are passed over.
    Command([&] { SHDeleteDesignerFrames(nullptr, ws_, sheet.data()); });
    SHSetFrameRecordHooks(nullptr, nullptr);
    ASSERT_EQ(TKCatch(loadOf(framed)).code, 0u);
    EXPECT_EQ(FrameAt({1, 1, 0, 2, 2, 0}), kNoFrame);
    // The hooks are shared by the whole program and outlast this test, so they are put back after
    // each part that clears them.
    SHRegisterSheetFrameRecords();

    // A copy of the sheet carries no frame records: the same bytes as without the writers.
    Frame({1, 1, 0, 2, 2, 0}, 3, 12);
    auto save = [&](TKArchiveRecord* r) { ws_->Save(r); };
    const std::string copy = archive.Write(kSHArchiveClipboard, save);
    SHSetFrameRecordHooks(nullptr, nullptr);
    // Saved again with no frame writers set: equal bytes show that the writers had added nothing
    // to the clipboard copy, although the sheet has a frame.
    EXPECT_EQ(archive.Write(kSHArchiveClipboard, save), copy);
    SHRegisterSheetFrameRecords();
}

// Counts the error reports. It stands outside the test so that the callback needs no capture, and
// the test sets it to 0 before use.
int gReports = 0;

TEST_F(QuickMove, ARefusedDrawingIsReportedOnceAndTheWorksheetStillLoads)
{
    Frame({1, 1, 0, 2, 2, 0}, 3, 12);
    const SHCellRange pointer{3, 4, 0, 3, 4, 0};
    // A cell pointer away from the first cell is saved with the worksheet. It is moved back to the
    // first cell before the load, so finding column 3 afterwards shows that the worksheet's own
    // record was read.
    ws_->SetCellPointer(&pointer, 0);
    MemoryArchive archive;
    auto save = [&](TKArchiveRecord* r) {
        ws_->Save(r);
        r->saving->BeginRecord(7);  // what follows the worksheet in the stream
        r->saving->EndRecord();
    };
    std::string bytes = archive.Write(0, save);
    // The frame's placement (after its record head, number, flags and style) becomes 7.
    const size_t at = bytes.find(std::string("\x94\x03", 2));
    ASSERT_NE(at, std::string::npos);
    // From the start of the record, 4 bytes of head, 4 of number, 4 of flags and 2 of style come
    // first, so the placement is at byte 14.
    bytes[at + 4 + 4 + 4 + 2] = 7;
    const std::array<uint16_t, 6> sheet{0, 0, 0, 255, 8191, 0};
    Command([&] { SHDeleteDesignerFrames(nullptr, ws_, sheet.data()); });
    const SHCellRange home{0, 0, 0, 0, 0, 0};
    ws_->SetCellPointer(&home, 0);

    TKReportServices services;
    services.noteErrorReported = [] { ++gReports; };
    gReports = 0;
    TKSetReportServices(&services);
    const TKCaught caught = TKCatch([&] {
        archive.Read(bytes, 0, [&](TKArchiveRecord* r) {
            ws_->Load(r);
            r->loading->BeginRecord(7);
            r->loading->EndRecord();
        });
    });
    // The services are a local object, so they must be taken out of use before the test returns.
    // The checks follow, so that they cannot add to the count.
    TKSetReportServices(nullptr);
    EXPECT_FALSE(caught) << "the worksheet reads on past the drawing: " << std::hex << caught.code;
    EXPECT_EQ(gReports, 1);
    EXPECT_EQ(ws_->cellPointer.firstColumn, 3u) << "the worksheet record before it was read";
    EXPECT_EQ(FrameAt({1, 1, 0, 2, 2, 0}), kNoFrame);
}

TEST_F(QuickMove, AGroupsSheetsTakeTheTemplatesFramesInPlaceOfTheirOwnAndUndoGivesThemBack)
{
    Frame({0, 0, 0, 1, 1, 0}, 3, 12);
    Frame({4, 6, 0, 4, 6, 0}, 2, 40);
    // Sheet 1 has a frame of its own where the template has none. That tells replacing from merely
    // adding: after grouping it must be gone.
    Frame({2, 2, 1, 3, 3, 1}, 1, 5, sheets_[1]);
    Command([&] { cadb_->GroupSheets(0, 2, 0); });
    for (uint16_t s : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "sheet " << s);
        EXPECT_EQ(FrameAt({0, 0, s, 1, 1, s}, sheets_[s]), std::make_pair(3, 12));
        EXPECT_EQ(FrameAt({4, 6, s, 4, 6, s}, sheets_[s]), std::make_pair(2, 40));
        EXPECT_EQ(FrameAt({2, 2, s, 3, 3, s}, sheets_[s]), kNoFrame) << "its own frame went";
    }
    EXPECT_EQ(FrameAt({0, 0, 0, 1, 1, 0}), std::make_pair(3, 12)) << "the template keeps its frames";
    // One undo reverses the grouping on every sheet it touched: sheet 1 has its own frame again,
    // and the template's frames are gone from sheets 1 and 2.
    TKUndoPerform(nullptr);
    EXPECT_EQ(FrameAt({2, 2, 1, 3, 3, 1}, sheets_[1]), std::make_pair(1, 5));
    EXPECT_EQ(FrameAt({0, 0, 1, 1, 1, 1}, sheets_[1]), kNoFrame);
    EXPECT_EQ(FrameAt({4, 6, 2, 4, 6, 2}, sheets_[2]), kNoFrame);
}

}  // namespace
