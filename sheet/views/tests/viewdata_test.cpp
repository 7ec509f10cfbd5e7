// The view data of a worksheet view: scroll requests by distance sent to its windows, the
// display options with undo and their message, titles taken over from a grouped sheet's
// view, and records 641 and 648 in the current and the old form.
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"
#include "testsupport/views/views_fixture.h"

#include <algorithm>
#include <optional>

namespace {

using Bytes = std::vector<uint8_t>;
// Both load flags at once, for the case where a current merge interval keeps the titles; the bytes
// loaded with them are saved with kSHArchiveMergeLoad alone.
constexpr uint32_t kMergeCopy = uint32_t(kSHArchiveClipboard) | uint32_t(kSHArchiveMergeLoad);

// One view data on ws_ with a probe attached as its window. The tests change the view data and
// then read what the probe collected: scrolls, changed option bits and message numbers. These
// lists grow through a test, so a count covers the calls before it too unless the test clears the
// list.
class ViewData : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        view_ = NewViewData(ws_);
        probe_ = &probe.emplace(view_, 1);
    }
    // The reverse of SetUp: the probe is built on view_ and must go before it, and the base
    // fixture goes last because view_ was made for its worksheet.
    void TearDown() override
    {
        probe.reset();
        delete view_;
        ViewsTest::TearDown();
    }
    // Writes the view data through a stream archive into memory and returns the raw bytes, so a
    // test can compare single words. The flags go into both the archive record and the stream; the
    // version chooses between the current and the old form.
    static Bytes Save(SHcViewData* v, uint32_t flags, uint16_t version = kSHVersionCurrent)
    {
        TKcMemoryStream stream(kTKModeNotNew);
        TKcStreamArchive writer(kTKModeNotNew);
        writer.Open(&stream, kTKArchiveWriting);
        TKArchiveRecord record{flags, 1, nullptr, &writer, nullptr, nullptr};
        SHStream s{&writer, flags, version};
        v->SaveStream(&record, s);
        // The archive is closed before the size is taken, so that the bytes are those of the
        // finished archive.
        writer.Close();
        Bytes bytes(stream.Size());
        stream.Seek(0, 0);
        uint32_t got = 0;
        stream.Read(bytes.data(), uint32_t(bytes.size()), &got);
        return bytes;
    }
    // Reads bytes back into an existing view data and hands over the caught error instead of
    // letting it end the test. The date stands for the writer's age and decides whether the
    // references flag is required.
    static TKCaught Load(SHcViewData* v, const Bytes& bytes, uint32_t flags, uint32_t date = kSHDateCurrent)
    {
        TKcMemoryStream stream(kTKModeNotNew);
        stream.Write(bytes.data(), uint32_t(bytes.size()));
        stream.Seek(0, 0);
        TKcStreamArchive reader(kTKModeNotNew);
        reader.Open(&stream, kTKArchiveReading);
        TKArchiveRecord record{flags, 1, &reader, nullptr, nullptr, nullptr};
        SHStream s{&reader, flags, kSHVersionCurrent, date};
        return TKCatch([&] { v->LoadStream(&record, s); });
    }
    // The 16-bit word at a position of record 641's payload (after its 4-byte head).
    static uint16_t Word(const Bytes& b, size_t index)
    {
        // Low byte first, index from 0: index 0 is bytes 4 and 5, index 13 is bytes 30 and 31,
        // just after the four option bytes at 26 to 29.
        return uint16_t(b[4 + 2 * index] | b[5 + 2 * index] << 8);
    }
    // Nearly all positions differ from one another, so a swapped pair shows up in the written
    // words. Rows 9100 and 9000 lie above 8191, the last row of the old form, while 2 and 40 lie
    // below it. The saved titles equal the current ones.
    void Fill(SHcViewData* v)
    {
        v->firstColumn = 3;
        v->firstRow = 9100;
        v->secondColumn = 5;
        v->secondRow = 40;
        v->savedStartColumn = v->titleStartColumn = 1;
        v->savedStartRow = v->titleStartRow = 2;
        v->savedEndColumn = v->titleEndColumn = 4;
        v->savedEndRow = v->titleEndRow = 9000;
        v->displayOptions = 0x61;
    }

    SHcViewData* view_ = nullptr;
    // Optional, because the probe can only be built once view_ exists and must be gone before
    // view_ is deleted.
    std::optional<ProbePart> probe;
    ProbePart* probe_ = nullptr;
};

// The view data answers for its scroll and options parts, and a part leads back to the same whole
// object, so a caller holding only a part can reach the view data.
TEST_F(ViewData, AnswersItsPartsAndItsClass)
{
    EXPECT_EQ(view_->CastTo(kSHcViewDataId), static_cast<TKcObject*>(view_));
    EXPECT_EQ(view_->CastTo(kSHTraitViewScroll), &view_->scrollPart);
    EXPECT_EQ(view_->CastTo(kSHTraitViewDataOptions), &view_->optionsPart);
    EXPECT_EQ(view_->scrollPart.CastTo(kSHcViewDataId), static_cast<TKcObject*>(view_));
    EXPECT_NE(view_->CastTo(kTKcViewDataId), nullptr);
}

// A distance is divided by the default row or column size and rounded up: 2 * row + 2 upwards
// gives three steps, a single unit down gives one. The sign picks the direction, rows go before
// columns, and a zero distance sends nothing.
TEST_F(ViewData, ScrollingByADistanceSendsRowsFirstInWholeDefaultSizes)
{
    int32_t row = ws_->rowList->DefaultSize(0), column = ws_->columnList->DefaultSize(0);
    // With a default size of 0 the distances in the table would shrink to nearly nothing and the
    // counts would mean nothing.
    ASSERT_GT(row, 0);
    ASSERT_GT(column, 0);
    struct {
        const char* id;
        int32_t dx, dy;
        std::vector<std::pair<uint32_t, uint32_t>> sent;  // direction, count
    } cases[] = {
        {"up two and a bit", 0, -(2 * row + 2), {{kSHDirUp, 3}}},
        {"down exactly one", 0, row, {{kSHDirDown, 1}}},
        {"right and down", column + 1, 1, {{kSHDirDown, 1}, {kSHDirRight, 2}}},
        {"left", -3 * column, 0, {{kSHDirLeft, 3}}},
        {"nothing", 0, 0, {}},
    };
    for (const auto& c : cases) {
        probe_->scrolls.clear();
        view_->scrollPart.ScrollBy(c.dx, c.dy);
        ASSERT_EQ(probe_->scrolls.size(), c.sent.size()) << c.id;
        for (size_t i = 0; i < c.sent.size(); ++i) {
            EXPECT_EQ(probe_->scrolls[i].kind, kSHScrollStep) << c.id;
            // In a step record the probe's column field holds the direction and its row field the
            // count, not a cell.
            EXPECT_EQ(probe_->scrolls[i].column, c.sent[i].first) << c.id;
            EXPECT_EQ(probe_->scrolls[i].row, c.sent[i].second) << c.id;
        }
    }
}

TEST_F(ViewData, ADistanceNamesTheCellThereFittedOrRevealed)
{
    // Starting at 1 puts the point one unit inside the cell: three column widths and 1 is in
    // column 3, five row heights and 1 in row 5. Without it the point would lie exactly on the
    // edge between two cells.
    int32_t x = 1, y = 1;
    for (uint32_t c = 0; c < 3; ++c) x += ws_->columnList->Size(0, c);
    for (uint32_t r = 0; r < 5; ++r) y += ws_->rowList->Size(0, r);
    view_->scrollPart.ScrollToDistance(x, y);
    view_->scrollPart.MakePointVisible(-50, -50);
    ASSERT_EQ(probe_->scrolls.size(), 2u);
    EXPECT_EQ(probe_->scrolls[0].kind, kSHScrollFit);
    EXPECT_EQ(probe_->scrolls[0].column, 3u);
    EXPECT_EQ(probe_->scrolls[0].row, 5u);
    EXPECT_EQ(probe_->scrolls[1].kind, kSHScrollRevealCell);
    EXPECT_EQ(probe_->scrolls[1].column, 0u) << "negative distances count from the origin";
    EXPECT_EQ(probe_->scrolls[1].row, 0u);
}

// The message carries the exclusive or of the old and the new word, not the new word itself.
TEST_F(ViewData, OptionsChangeWithUndoAndTellTheChangedBits)
{
    TKUndoStep* step = Command([&] { SHViewDataSetOptions(view_, 0x22); });
    EXPECT_EQ(view_->displayOptions, 0x22u);
    TKUndoPerform(step);
    EXPECT_EQ(view_->displayOptions, 0u) << "undone";
    Command([&] { SHViewDataSetOptions(view_, 0x22); });
    // The word is already 0x22 here, so this command is the one that must stay silent. The list
    // then holds one entry for each of the two real changes, and the undo between them adds none.
    Command([&] { SHViewDataSetOptions(view_, 0x22); });
    EXPECT_EQ(probe_->changed, (std::vector<uint32_t>{0x22, 0x22})) << "an equal word sends nothing";
    // Sets the lowest bit on top of the present word, 0x22 to 0x23, and leaves the others alone.
    view_->optionsPart.SetOwnOptions();
    EXPECT_EQ(view_->displayOptions, 0x23u);
    EXPECT_EQ(probe_->changed.size(), 2u) << "own options are set silently";
    Command([&] { view_->optionsPart.ResetOptions(); });
    EXPECT_EQ(view_->displayOptions, uint32_t(kSHViewResetOptions));
    EXPECT_EQ(probe_->changed.back(), 0x23u ^ kSHViewResetOptions);
}

// The message names an interval of sheets and the view data whose titles changed. A receiver
// copies the current and the saved titles only if its sheet is in the interval and it is not the
// sender.
TEST_F(ViewData, TitlesOfAGroupedSheetsViewAreTakenOver)
{
    SHcViewData* other = NewViewData(sheets_[1]);
    Fill(other);
    SHTitlesMessage m{0, 1, other};
    view_->OnViewMessage(kSHMsgTitlesChanged, reinterpret_cast<uintptr_t>(&m));
    EXPECT_EQ(view_->titleStartRow, 2u);
    EXPECT_EQ(view_->titleEndRow, 9000u);
    EXPECT_EQ(view_->savedEndColumn, 4u);
    EXPECT_EQ(view_->firstRow, 0u) << "only the titles";
    SHcViewData* third = NewViewData(sheets_[2]);
    third->OnViewMessage(kSHMsgTitlesChanged, reinterpret_cast<uintptr_t>(&m));
    EXPECT_EQ(third->titleEndRow, 0u) << "outside the interval";
    // The interval now includes the third sheet, so only the check for the sender can stop the
    // copy. The end row 7 differs from the saved 9000, which would show if the titles were
    // rewritten from the saved ones.
    SHTitlesMessage self{0, 2, third};
    Fill(third);
    third->titleEndRow = 7;
    third->OnViewMessage(kSHMsgTitlesChanged, reinterpret_cast<uintptr_t>(&self));
    EXPECT_EQ(third->titleEndRow, 7u) << "its own message";
    delete third;
    delete other;
}

// Grouping lays out the template's titles in its views and gives the other sheets its zero
// text; sheets inserted first make the active view keep its position.
TEST_F(ViewData, GroupedAndInsertedSheetsTellTheViewsThatShowThem)
{
    SHcViewData* second = NewViewData(sheets_[1]);
    std::optional<ProbePart> secondProbe;
    secondProbe.emplace(second, 1);
    // The zero text is set and read through the renderers, so all sheets need one before the test
    // goes on.
    for (SHcMVDS* sheet : sheets_) ASSERT_NE(sheet->renderer, nullptr);
    // The view data shown as the worksheets' views.
    ws_->views.Insert(&view_->viewLink, ws_->views.Last(), 0);
    sheets_[1]->views.Insert(&second->viewLink, sheets_[1]->views.Last(), 0);
    ws_->renderer->ZeroTextSet("nil", false);
    Command([&] { cadb_->GroupSheets(0, 2, 0); });
    EXPECT_EQ(std::count(probe_->messages.begin(), probe_->messages.end(), kSHMsgTitlesChanged), 1);
    EXPECT_TRUE(secondProbe->messages.empty()) << "only the template's views";
    for (uint32_t s = 1; s < kSheets; ++s) EXPECT_STREQ(sheets_[s]->renderer->ZeroText(), "nil") << s;

    // The sheet and its active view must both be set before the insertion, since the request to
    // keep the position goes to the active view.
    SHSetActiveSheet(ws_);
    ws_->activeView = probe_;
    Command([&] { cadb_->InsertSheets(1, 1); });
    EXPECT_EQ(probe_->messages.back(), kSHMsgSavePosition);
    EXPECT_TRUE(secondProbe->messages.empty());
    // activeView points at the probe, which TearDown destroys, so it is cleared while the probe
    // still lives.
    ws_->activeView = nullptr;
    SHSetActiveSheet(nullptr);
    secondProbe.reset();
    delete second;
}

// Titles run from the first visible row up to, but not including, the cell pointer's row: first
// row 2 and pointer row 5 freeze rows 2 to 4. Freezing fills the current and the saved limits
// alike, and clearing empties both.
TEST_F(ViewData, TitlesFreezeBeforeTheCellPointerAndUnfreezeToTheSheetStart)
{
    auto pointAt = [&](uint32_t column, uint32_t row) {
        SHCellRange at{column, row, 0, column, row, 0};
        ws_->SetCellPointer(&at, 0);
    };
    view_->firstRow = 2;
    pointAt(1, 5);
    uint32_t flags = 0;
    TKUndoStep* step = Command([&] { SHViewDataSetTitles(view_, &flags, 1, kSHPropTitleRows); });
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(view_->titleStartRow, 2u) << "from the top visible row";
    EXPECT_EQ(view_->titleEndRow, 5u) << "to the cell pointer's row";
    EXPECT_EQ(view_->savedStartRow, 2u);
    EXPECT_EQ(view_->savedEndRow, 5u);
    EXPECT_EQ(std::count(probe_->messages.begin(), probe_->messages.end(), kSHMsgTitlesChanged), 1);
    TKUndoPerform(step);
    EXPECT_EQ(view_->titleEndRow, 0u) << "undone";
    EXPECT_EQ(std::count(probe_->messages.begin(), probe_->messages.end(), kSHMsgTitlesChanged), 2)
        << "the windows hear of it again";

    view_->titleStartRow = view_->titleEndRow = 0;
    // The pointer is on row 2, which is also the first visible row, so there is no row to freeze.
    // The call reports this through the flags and leaves the titles empty.
    pointAt(1, 2);
    Command([&] { SHViewDataSetTitles(view_, &flags, 1, kSHPropTitleRows); });
    EXPECT_EQ(flags, 0x20001u) << "the pointer on the top visible row";
    EXPECT_EQ(view_->titleEndRow, 0u);

    view_->titleStartColumn = view_->savedStartColumn = 1;
    view_->titleEndColumn = view_->savedEndColumn = 3;
    // Clearing works without a flags word; only the column limits are asked for here.
    Command([&] { SHViewDataSetTitles(view_, nullptr, 0, kSHPropTitleColumns); });
    EXPECT_EQ(view_->titleStartColumn, 0u);
    EXPECT_EQ(view_->titleEndColumn, 0u);
    EXPECT_EQ(view_->savedStartColumn, 0u);
    EXPECT_EQ(view_->savedEndColumn, 0u);
}

TEST_F(ViewData, SavedAndLoadedBackInTheCurrentForm)
{
    Fill(view_);
    // A value other than the 65535 written for an untouched view data, so the check shows that the
    // limit is really read back.
    view_->rowLimit = 20000;
    Bytes bytes = Save(view_, 0);
    SHcViewData* back = NewViewData(ws_);
    ASSERT_FALSE(Load(back, bytes, 0).raised);
    EXPECT_EQ(back->firstColumn, 3u);
    EXPECT_EQ(back->firstRow, 9100u);
    EXPECT_EQ(back->secondColumn, 5u);
    EXPECT_EQ(back->secondRow, 40u);
    EXPECT_EQ(back->titleStartRow, 2u);
    EXPECT_EQ(back->savedStartRow, 2u);
    EXPECT_EQ(back->titleEndRow, 9000u);
    EXPECT_EQ(back->savedEndColumn, 4u);
    EXPECT_EQ(back->rowLimit, 20000u);
    EXPECT_EQ(back->columnLimit, 255u);
    EXPECT_EQ(back->displayOptions, 0x61u);
    // Saving the copy again also covers the words that are not compared one by one above.
    EXPECT_EQ(Save(back, 0), bytes) << "the same bytes again";
    delete back;
}

TEST_F(ViewData, TheRecordsInTheirForms)
{
    Fill(view_);
    struct {
        const char* id;
        uint32_t flags;
        uint16_t version;
        // A range copy writes zeros for both cell positions and no references flag, and a merge
        // drops only the flag. The old form writes 0 for row 9100 and for both title rows, since
        // the end row 9000 does not fit, yet in a range copy it keeps 2 and 9000.
        std::vector<uint16_t> words;  // record 641's words 1 to 11, then the references flag
    } cases[] = {
        {"current", 0, kSHVersionCurrent, {1, 3, 9100, 5, 40, 1, 2, 4, 9000, 255, 65535, 1}},
        {"old form: rows below 8192", 0, kSHVersionOld, {1, 3, 0, 5, 40, 1, 0, 4, 0, 255, 8191, 1}},
        {"range copy", kSHArchiveRangeCopy, kSHVersionCurrent, {1, 0, 0, 0, 0, 1, 2, 4, 9000, 255, 65535, 0}},
        {"range copy, old form",
         kSHArchiveRangeCopy,
         kSHVersionOld,
         {1, 0, 0, 0, 0, 1, 2, 4, 9000, 255, 8191, 0}},
        {"merge", kSHArchiveMergeLoad, kSHVersionCurrent, {1, 3, 9100, 5, 40, 1, 2, 4, 9000, 255, 65535, 0}},
    };
    for (const auto& c : cases) {
        Bytes b = Save(view_, c.flags, c.version);
        // 28 bytes of payload: eleven words make 22, the options 4 and the references flag 2.
        ASSERT_GE(b.size(), 4u + 28u) << c.id;
        EXPECT_EQ(b[0] | b[1] << 8, kSHTagViewData) << c.id;
        for (size_t i = 0; i < 11; ++i) EXPECT_EQ(Word(b, i), c.words[i]) << c.id << " word " << i + 1;
        EXPECT_EQ(uint32_t(b[26] | b[27] << 8 | b[28] << 16 | uint32_t(b[29]) << 24), 0x61u) << c.id;
        EXPECT_EQ(Word(b, 13), c.words[11]) << c.id << " references flag";
        // Bytes 2 and 3 of the head hold the payload length, so a length of 28 puts the outer
        // record at byte 32. It has a 4-byte head and two words, 40 bytes in all.
        size_t outer = 4 + (b[2] | b[3] << 8);
        ASSERT_EQ(b.size(), outer + 8) << c.id;
        EXPECT_EQ(b[outer] | b[outer + 1] << 8, kSHTagViewDataOuter) << c.id;
        // Word counts from byte 4, so for outer = 32 the index is 16 and the bytes are 36 and 37,
        // the first word after the outer head.
        EXPECT_EQ(Word(b, (outer - 4) / 2 + 2), 1u) << c.id;
        EXPECT_EQ(Word(b, (outer - 4) / 2 + 3), 0u) << c.id;
    }
}

TEST_F(ViewData, AnOldWriterHasNoReferencesFlagAndAMergeKeepsTheTitles)
{
    Fill(view_);
    Bytes bytes = Save(view_, kSHArchiveMergeLoad);
    // Without the references flag word: an old writer's record.
    Bytes old(bytes.begin(), bytes.begin() + 4 + 26);
    // The length in the head must shrink with the payload, from 28 to 26, or the reader would take
    // the first bytes of the outer record as the flag.
    old[2] = 26;
    old[3] = 0;
    old.insert(old.end(), bytes.end() - 8, bytes.end());
    SHcViewData* back = NewViewData(ws_);
    ASSERT_FALSE(Load(back, old, 0, kSHDateReferences).raised);
    EXPECT_EQ(back->displayOptions, 0x61u);
    EXPECT_TRUE(Load(back, old, 0).raised) << "a later writer's record must have the flag";

    SHcViewData* kept = NewViewData(ws_);
    kept->titleEndRow = kept->titleStartRow = 7;
    // The interval is shared state outside the view data. It is switched on for one load and off
    // again, so that the next load runs without it.
    SHCurrentMergeInterval() = {true, 0, 0};
    ASSERT_FALSE(Load(kept, bytes, kMergeCopy).raised);
    SHCurrentMergeInterval() = {false, 0, 0};
    EXPECT_EQ(kept->titleEndRow, 7u) << "the sheet lies in the current interval";
    EXPECT_EQ(kept->savedEndRow, 0u);
    EXPECT_EQ(kept->firstColumn, 3u) << "the rest is read";
    ASSERT_FALSE(Load(kept, bytes, kMergeCopy).raised);
    EXPECT_EQ(kept->titleEndRow, 9000u) << "without a current interval the titles are read";
    delete kept;
    delete back;
}

}  // namespace
