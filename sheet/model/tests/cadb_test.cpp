// The display database: a document's container with its components, formats shown through
// named styles and sheet defaults, named styles given to blocks and their use counts, rows and
// columns inserted and deleted with the lists' band notices, dimension lists, the display
// context's sheet group and settings, and copies of a cell's display data between containers.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemstream.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/model/tests/model_fixture.h"
#include "shell/base/vrdprefobject.h"

#include <climits>
#include <vector>

namespace {

// Each test gets a document container of its own, made once the base fixture is up. The helpers
// name a cell as sheet, column, row, and a block by its first and last corners, both of which
// belong to it.
class Cadb : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        cadb_ = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, nullptr, 0);
        cadb_->InitForOwner(nullptr);
    }
    void TearDown() override
    {
        // The container goes while what the base fixture set up still stands, so the order is the
        // reverse of SetUp's.
        delete cadb_;
        ModelTest::TearDown();
    }
    // Gives the cell's own entry, whose FormatCode() can differ from what the cell shows. The
    // tests look it up anew after each change, since a change may put another record in its place.
    SHcCadbFormatEntry* Format(uint32_t s, uint32_t c, uint32_t r)
    {
        return static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb_->formatLayer, s, c, r));
    }
    // Resolves the entry through its named style and the sheet. The sheet is passed again because
    // its default decides when neither cell nor style has a format: an untouched cell shows 0xF1.
    uint32_t Shown(uint32_t s, uint32_t c, uint32_t r)
    {
        return SHCellFormatCode(cadb_->formatLayer, Format(s, c, r), s);
    }
    // Returns the index under which the list took the entry; cells refer to the style by it. An
    // empty name makes an anonymous style, which lives only as long as it is used.
    uint32_t AddStyle(const char* name, uint32_t format)
    {
        SHNamedStyle* e = cadb_->namedStyles->New();
        SHListEntrySetName(e, name, false);
        e->styleId = WSM_DEFAULT;
        SHNamedStyleSetFormat(e, format);
        return cadb_->namedStyles->AddEntry(e, false);
    }
    // The mask picks the bits to change and value supplies them, so the bits outside the mask stay
    // as each cell has them. A mask of 0x80 with value 0 only takes the protection off.
    void SetFormat(int32_t s1, int32_t c1, int32_t r1, int32_t s2, int32_t c2, int32_t r2, uint32_t mask,
                   uint32_t value, uint32_t index = 0)
    {
        SHFormatChange change{mask, value, 0, index};
        cadb_->formatLayer->SetSheets(s1, c1, r1, s2, c2, r2, &change, false, true, false, false);
    }
    SHcCADB* cadb_ = nullptr;
    // One record's body saved in the old form and read back: read gets the stream inside the
    // record.
    template <typename Save, typename Read>
    static void ThroughOldForm(Save&& save, Read&& read)
    {
        TKcMemoryStream stream(kTKModeNotNew);
        TKcStreamArchive writer(kTKModeNotNew);
        writer.Open(&stream, kTKArchiveWriting);
        // Writer and reader must both carry the old version, as the conversion of sizes depends on
        // the stream's version.
        SHStream out{&writer, 0, kSHVersionOld};
        out.Begin(2049);
        save(out);
        out.End();
        writer.Close();
        TKcStreamArchive reader(kTKModeNotNew);
        // Writing has left the cursor behind the record, and the reader has to begin at its start.
        stream.Seek(0, 0);
        reader.Open(&stream, kTKArchiveReading);
        SHStream in{&reader, 0, kSHVersionOld};
        in.Begin(2049);
        read(in);
        in.End();
    }
};

// Hears a component's notices.
struct Listener final : TKcListenIface {
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        codes.push_back(code);
        // The data is the address of a band record under this code only, so the code is tested
        // before the cast. The record is copied because the tests read it after the notice has
        // returned.
        if (code == kSHDimNoticeBand) bands.push_back(*reinterpret_cast<const SHBandRecord*>(data));
        return 0;
    }
    std::vector<uint32_t> codes;
    std::vector<SHBandRecord> bands;
};

TEST_F(Cadb, ADocumentsContainerHasItsComponentsAndDefaults)
{
    ASSERT_TRUE(cadb_->displayContext && cadb_->namedStyles && cadb_->formatLayer && cadb_->styleLayer &&
                cadb_->columnList && cadb_->rowList);
    EXPECT_EQ(cadb_->formatLayer->Sheets(), 256u);
    EXPECT_EQ(cadb_->formatLayer->Columns(), 256u);
    EXPECT_EQ(cadb_->formatLayer->Rows(), 65536u);
    // 0xF1 is the sheet's format code 0x71 with the protection bit 0x80 added.
    EXPECT_EQ(Shown(3, 4, 5), 0xF1u);  // a new sheet's default, general, and the cell protected
    EXPECT_EQ(cadb_->columnList->DefaultSize(0), 9 * 120);
    EXPECT_GT(cadb_->rowList->DefaultSize(0), 0);
    SHGetSheetInfo(cadb_->displayContext, 0)->columnWidth = 777;
    // The width was written straight into the sheet's record, which the list does not hear of.
    // Without this call it could answer from the sheet it has cached.
    cadb_->columnList->ForgetCachedSheet();
    EXPECT_EQ(cadb_->columnList->DefaultSize(0), 777);
    cadb_->columnList->ForgetCachedSheet();  // sheet 65535 lies beyond the context: its defaults
    EXPECT_EQ(cadb_->columnList->DefaultSize(65535), cadb_->displayContext->columnWidth);
    SHSheetInfoRecord* info = SHGetSheetInfo(cadb_->displayContext, 7);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->formatCode, 0x71u);
    EXPECT_EQ(info->defaultStyle, cadb_->displayContext->defaultStyle);
    EXPECT_NE(info->gridStyle, 0);
    EXPECT_EQ(SHCadbOf(cadb_), cadb_);
}

TEST_F(Cadb, TheShownFormatComesFromTheCellItsNamedStyleAndTheSheet)
{
    // Low bits of 0x7F mean no format here, so the next level is asked. Column 0 passes from the
    // cell to Two and gets 0x02; column 1 passes through the cell and Plain to the sheet's 0x71.
    // The masks leave bit 0x80 alone, which gives 0x82 and 0xF1. Column 2 has a format of its own,
    // set with a full mask, and shows it unchanged.
    uint32_t two = AddStyle("Two", 0x02);
    uint32_t plain = AddStyle("Plain", 0x7F);
    SetFormat(0, 0, 0, 0, 0, 0, 0xFFFF087F, 0x087F, two);
    SetFormat(0, 1, 0, 0, 1, 0, 0xFFFF087F, 0x087F, plain);
    SetFormat(0, 2, 0, 0, 2, 0, 0xFFFFFFFF, 0x80000015);
    const struct {
        uint32_t column;
        uint32_t shown;
    } cases[] = {{0, 0x882}, {1, 0x8F1}, {2, 0x80000015}};  // the fresh cells' protection stays
    // Bit 0x800 is masked out on both sides, so the comparison says nothing about it.
    for (const auto& c : cases) EXPECT_EQ(Shown(0, c.column, 0) & ~0x800u, c.shown & ~0x800u) << c.column;
    // Changing only the decimals leaves a special format alone.
    SetFormat(0, 3, 0, 0, 3, 0, 0xFFFFFFFF, 0x72);
    // Merged bit by bit, 0x72 with 0x05 under the mask 0x0F would become 0x75, which is a
    // different code and not a change of decimals.
    SetFormat(0, 3, 0, 0, 3, 0, 0x0F, 0x05);
    EXPECT_EQ(Format(0, 3, 0)->FormatCode(), 0x72u);
}

// Runs of equal content share one record; a record replaced under undo lives while the log
// holds it, and every use goes with the cells' reset.
TEST_F(Cadb, EqualFormatsShareOneRecordAndUndoKeepsTheOneItReplaced)
{
    const SHFormatValueTable& values = cadb_->formatLayer->values;
    Command([&] {
        // Every second row from 0 to 198 is set, which makes a hundred separate runs with default
        // rows between them. They still need one record, and the default cells need none.
        for (int32_t r = 0; r < 200; r += 2) SetFormat(0, 0, r, 0, 255, r, 0xFFFFFFFF, 0x02);
    });
    EXPECT_EQ(values.Count(), 1u);
    // Covers the set rows and the default ones between them, so undo has to bring back the
    // alternation and not just one value. Rows 4 and 5 are checked for that.
    auto over = [&] { SetFormat(0, 0, 0, 0, 255, 199, 0xFFFFFFFF, 0x13); };
    TKUndoPerform(Command(over));
    EXPECT_EQ(Shown(0, 9, 4), 0x02u);
    EXPECT_EQ(Shown(0, 9, 5), 0xF1u);
    Command(over);
    EXPECT_EQ(Shown(0, 9, 4), 0x13u);
    EXPECT_EQ(values.Count(), 2u);  // the replaced one through the log
    // Emptying the log gives up its hold on the 0x02 record. No cell uses that one any more, so
    // only 0x13 is left.
    TKUndoResetAndFlush();
    EXPECT_EQ(values.Count(), 1u);
    // A null entry puts the whole sheet back to default cells, and the last record goes with its
    // last use.
    cadb_->formatLayer->SetBlock(0, 0, 0, 0, 255, 65535, nullptr, false, false, false);
    EXPECT_EQ(values.Count(), 0u);
}

TEST_F(Cadb, NamedStylesOnBlocksCountTheirUsesAndAnAnonymousOneGoesWithItsLast)
{
    uint32_t total = AddStyle("Total", 0x02);
    cadb_->ApplyNamedStyle(total, SHBlock(0, 0, 0, 0, 3, 9));
    EXPECT_EQ(Format(0, 2, 5)->StyleIndex(), total);
    EXPECT_EQ(Shown(0, 2, 5) & 0x7F, 0x02u);
    EXPECT_GT(cadb_->namedStyles->Entry(total)->useCount, 0u);
    auto* text = static_cast<SHcCadbStyleEntry*>(SHCadbCellAt(cadb_->styleLayer, 0, 2, 5));
    // A named style reaches the text layer as well: the cell's text style is linked to the styleId
    // of the named style's entry.
    EXPECT_EQ(WSMElemQuery(cadb_->manager, text->Style(), kSHElementNamedLink),
              intptr_t(cadb_->namedStyles->Entry(total)->styleId));
    // An anonymous style lives while cells use it.
    uint32_t anon = AddStyle("", 0x13);
    cadb_->ApplyNamedStyle(anon, SHBlock(1, 0, 0, 1, 0, 0));
    EXPECT_NE(cadb_->namedStyles->Entry(anon), nullptr);
    cadb_->ResetBlockFormats(SHBlock(1, 0, 0, 1, 0, 0));
    // The undo log can hold former cell contents and so keep a style in use. It has to be emptied
    // before the anonymous entry can be expected to be gone.
    TKUndoResetAndFlush();
    EXPECT_EQ(cadb_->namedStyles->Entry(anon), nullptr);
    EXPECT_TRUE(Format(1, 0, 0)->IsDefault());
    cadb_->ResetBlockFormats(SHBlock(0, 0, 0, 0, 3, 9));
    EXPECT_EQ(Format(0, 2, 5)->StyleIndex(), total);  // a named style stays after a reset
}

TEST_F(Cadb, InsertedRowsMoveFormatsAndSizesBetweenBandNotices)
{
    Listener rows;
    cadb_->rowList->AddLink(&rows, 0, 0);
    SetFormat(0, 0, 10, 0, 255, 10, 0xFFFFFFFF, 0x12);
    cadb_->rowList->BandApply(
        0, 10, 0, 10, {kSHDimOwnSize | kSHDimExplicit, kSHDimOwnSize | kSHDimExplicit, 500, 0}, false);
    // Three rows come in at row 5, so row 10 moves to 13 with its format and its height of 500.
    TKUndoStep* step = Command([&] { cadb_->InsertRows(0, 0, 5, 0, 255, 7); });
    EXPECT_EQ(Format(0, 9, 13)->FormatCode(), 0x12u);
    EXPECT_TRUE(Format(0, 9, 10)->IsDefault());
    EXPECT_EQ(cadb_->rowList->Size(0, 13), 500);
    // One insert is told in two notices, phase 0 and then phase 1. A listener that acts on each
    // notice without looking at the phase would count the band twice.
    ASSERT_EQ(rows.bands.size(), 2u);
    EXPECT_EQ(rows.bands[0].operation, uint32_t(kSHBandInserted));
    EXPECT_EQ(rows.bands[0].phase, 0u);
    EXPECT_EQ(rows.bands[1].phase, 1u);
    // Cleared so that the undo's own two notices can be counted by themselves.
    rows.bands.clear();
    TKUndoPerform(step);
    EXPECT_EQ(Format(0, 9, 10)->FormatCode(), 0x12u);
    EXPECT_EQ(cadb_->rowList->Size(0, 10), 500);
    ASSERT_EQ(rows.bands.size(), 2u);
    EXPECT_EQ(rows.bands[0].operation, uint32_t(kSHBandDeleted));  // an undone insert is told as a delete
    // Part of the rows' width: the format layer shifts its own cells, the row list stays.
    cadb_->InsertRows(0, 0, 5, 0, 3, 7);
    // Only columns 0 to 3 were shifted: column 2 finds its format at row 13, while column 9 still
    // has it at row 10. A row's height belongs to all its columns, so it cannot move with some of
    // them.
    EXPECT_EQ(Format(0, 2, 13)->FormatCode(), 0x12u);
    EXPECT_EQ(Format(0, 9, 10)->FormatCode(), 0x12u);
    EXPECT_EQ(cadb_->rowList->Size(0, 10), 500);
    // The listener lives on the stack and the row list lives until TearDown, so the link must be
    // taken off before the test returns.
    cadb_->rowList->RemoveLinksTo(&rows, kTKAnyCode, 0);
}

TEST_F(Cadb, ColumnsOfPartOfTheRowsShiftTheirCellsRight)
{
    SetFormat(0, 2, 0, 0, 2, 99, 0xFFFFFFFF, 0x12);
    cadb_->InsertColumns(0, 1, 10, 0, 3, 19);  // three columns at B, rows 11 to 20 only
    // Row 15 lies in the band 10 to 19, so its cell moves from column 2 to 2 + 3 = 5. Row 30 lies
    // outside it and keeps its cell.
    EXPECT_EQ(Format(0, 5, 15)->FormatCode(), 0x12u);
    EXPECT_TRUE(Format(0, 2, 15)->IsDefault());
    EXPECT_EQ(Format(0, 2, 30)->FormatCode(), 0x12u);
    EXPECT_EQ(cadb_->columnList->Size(0, 5), 9 * 120);
    // Deleting the same block is the exact reverse: column 5 comes back to column 2 within the
    // band, without any help from undo.
    cadb_->DeleteColumns(0, 1, 10, 0, 3, 19);
    EXPECT_EQ(Format(0, 2, 15)->FormatCode(), 0x12u);
    EXPECT_TRUE(Format(0, 5, 15)->IsDefault());
}

TEST_F(Cadb, DimensionListsGiveSizesUnderHiddenAndOutlineMarks)
{
    SHDimensionList* cols = cadb_->columnList;
    int32_t standard = cols->DefaultSize(0);
    // The first word of a change is the mask of flags to touch and the second their new values.
    // Hiding therefore gives the flag in both, and unhiding gives it in the mask alone.
    cols->BandApply(0, 3, 0, 3, {kSHDimHidden, kSHDimHidden, 0, 0}, false);
    cols->BandApply(0, 4, 0, 4, {kSHDimOwnSize | kSHDimExplicit, kSHDimOwnSize | kSHDimExplicit, 0, 0},
                    false);
    cols->BandApply(0, 5, 0, 5, {kSHDimOwnSize, kSHDimOwnSize, standard, 0}, false);
    cols->BandApply(0, 6, 0, 6, {kSHDimOutlineHidden, kSHDimOutlineHidden, 0, 0}, false);
    EXPECT_EQ(cols->Size(0, 3), 0);
    EXPECT_EQ(cols->Size(0, 6), 0);
    EXPECT_EQ(cols->Size(0, 0), standard);
    // While hidden columns are shown, column 3 measures the default width although its mark stays.
    // The switch goes back before the runs are looked at, because they are compared by measured
    // size.
    cadb_->ShowHidden(1);
    EXPECT_EQ(cols->Size(0, 3), standard);
    cadb_->ShowHidden(0);
    uint32_t next = 0;
    // A hidden column and one of width 0 measure alike, and so do an own size equal to the
    // default and a default column.
    ASSERT_TRUE(cols->RunEnd(0, 3, kSHDimOwnSize, &next));
    // RunEnd gives the first column after the run: columns 3 and 4 both measure 0, and 5 has the
    // standard width.
    EXPECT_EQ(next, 5u);
    ASSERT_TRUE(cols->RunEnd(0, 5, kSHDimOwnSize, &next));
    EXPECT_EQ(next, 6u);
    uint32_t previous = 0;
    ASSERT_TRUE(cols->RunStart(0, 4, kSHDimOwnSize, &previous));
    // RunStart gives the last column before the run. The run that holds column 4 begins at 3, so
    // the answer is 2.
    EXPECT_EQ(previous, 2u);
    // Unhiding gives the default entry back, and the runs join again.
    cols->BandApply(0, 3, 0, 3, {kSHDimHidden, 0, 0, 0}, false);
    cols->BandApply(0, 6, 0, 6, {kSHDimOutlineHidden, 0, 0, 0}, false);
    cols->BandApply(0, 4, 0, 5, {0x01FFFFFF, 0, 0, 0}, false);
    // With every bit compared, a false result means that no later column differs, so the last
    // changes have left no trace in columns 3 to 6.
    EXPECT_FALSE(cols->RunEnd(0, 0, 0xFFFFFFFF, &next));
}

TEST_F(Cadb, SizesOfTheOldFormAreKeptInTenths)
{
    SHDimensionList* rows = cadb_->rowList;
    rows->BandApply(0, 2, 0, 2, {kSHDimOwnSize, kSHDimOwnSize, 10, 0}, false);
    SHDimEntry entry;
    entry.flags = kSHDimOwnSize;
    entry.size = 10;
    ThroughOldForm([&](SHStream& out) { entry.SaveBody(out); },
                   [](SHStream& in) {
                       // The body is read in the order it was written, the flags before the size.
                       EXPECT_EQ(in.GetU32(), uint32_t(kSHDimOwnSize));
                       EXPECT_EQ(in.GetU32(), 128u);  // 10 x 128 / 10
                       // On the way back a stored 70 makes 70 x 10 / 128 = 5.47, which is kept as
                       // 5, so stored values that are not exact multiples lose their fraction.
                       const struct {
                           int32_t stored, size;
                       } cases[] = {{128, 10}, {70, 5}, {1280, 100}};
                       for (const auto& c : cases)
                           EXPECT_EQ(SHSizeFromStream(c.stored, in), c.size) << c.stored;
                   });
}

TEST_F(Cadb, ASizeAStreamCannotHoldIsRefusedBeforeItIsConverted)
{
    // Nothing is written into the record; the stream serves here only to give the conversions its
    // old version.
    ThroughOldForm([](SHStream&) {},
                   [](SHStream& in) {
                       // The stored value has to be judged before it is multiplied. 536872011 x 10
                       // is 5368720110, more than 32 bits hold, so a check of the product could be
                       // looking at a wrapped number. Negative values are refused too, and zero is
                       // accepted.
                       const struct {
                           int32_t stored;
                           bool refused;
                       } cases[] = {{0, false},        {419417, false},   {419430, true},   {-1, true},
                                    {536872011, true}, {INT32_MAX, true}, {INT32_MIN, true}};
                       for (const auto& c : cases) {
                           int32_t size = 0;
                           const TKCaught caught = TKCatch([&] { size = SHSizeFromStream(c.stored, in); });
                           EXPECT_EQ(bool(caught), c.refused) << c.stored;
                           EXPECT_EQ(caught.code, c.refused ? kTKErrReadFailed : 0u) << c.stored;
                           // A refusal throws before the assignment, so size is still 0 and the
                           // limit can be checked for every case.
                           EXPECT_LE(size, kSHMaxStreamSize) << c.stored;
                       }
                       // The other way a size never overflows.
                       EXPECT_EQ(SHSizeToStream(kSHMaxStreamSize, in), 419417);
                   });
}

TEST_F(Cadb, TheDisplayContextMovesItsGroupWithInsertedAndDeletedSheets)
{
    SHcCadbDisplayContext* dc = cadb_->displayContext;
    // The group starts as sheets 5 to 7. Two sheets deleted before it move it to 3 to 5; two
    // inserted inside it widen it to 5 to 9; two inserted at its first sheet push it to 7 to 9
    // without joining it.
    const struct {
        const char* name;
        bool insert;
        uint32_t first, last;
        uint32_t groupFirst, groupLast;
    } cases[] = {{"deleted before the group", false, 2, 3, 3, 5},
                 {"inserted inside the group", true, 6, 7, 5, 9},
                 {"inserted at its first sheet", true, 5, 6, 7, 9}};
    for (const auto& c : cases) {
        dc->GroupSheets(5, 7, 5, false);
        if (c.insert)
            dc->InsertSheets(c.first, c.last, false);
        else
            dc->DeleteSheets(c.first, c.last, false);
        EXPECT_EQ(dc->group.on, 1u) << c.name;
        EXPECT_EQ(dc->group.first, c.groupFirst) << c.name;
        EXPECT_EQ(dc->group.last, c.groupLast) << c.name;
        // Turned off so that each case forms its group afresh.
        dc->group.Set(0, 0, 0, false);
    }
}

TEST_F(Cadb, RowsThatFollowTheFontHoldALineOfTheDefaultFaceUnderBothTextBackends)
{
    // A copy is changed, so the current preferences stay as they are until the copy is set.
    VRDPreferenceObject preferences = *VRDPreferences();
    preferences.flagByte |= kVRDPrefRowHeightFromFont;
    for (W32TextBackend backend : {W32TextBackend::FixedMetric, W32TextBackend::Pango}) {
        W32SetTextBackend(backend);
        int32_t rows[2] = {};
        const int32_t sizes[2] = {12, 24};
        for (int i = 0; i < 2; ++i) {
            preferences.fontSize = sizes[i];
            VRDSetPreferences(&preferences);
            // The container is made after the preferences are set, as its default row height is
            // worked out from them when it is set up. The fixture's own container came too early
            // for that.
            auto* cadb = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, nullptr, 0);
            cadb->InitForOwner(nullptr);
            SHcCadbDisplayContext* c = cadb->displayContext;
            int32_t line = SHDefaultTextHeight(c->manager, c->defaultStyle);
            rows[i] = cadb->rowList->DefaultSize(0);
            EXPECT_EQ(rows[i], c->rowHeight);
            EXPECT_GE(rows[i], line) << sizes[i] << " pt";
            EXPECT_EQ(rows[i], SHFontRowHeight(c->context, c->manager, c->defaultStyle));
            EXPECT_GE(rows[i], SHFontSizeToUnits(c->context, sizes[i]));
            EXPECT_EQ(c->sheetFlags, kSHSheetRowHeightFromFont);
            delete cadb;
        }
        EXPECT_GT(rows[1], rows[0]);
    }
    // Preferences and text backend are not part of the container and would outlast this test. Left
    // alone, later tests would measure with a 24 point font and Pango.
    VRDSetPreferences(nullptr);
    W32SetTextBackend(W32TextBackend::FixedMetric);
}

TEST_F(Cadb, AFillColourOfTheDefaultStyleMakesTheTextColourConcrete)
{
    SHSheetInfoChange change;
    change.element = kWsmFillColor;
    change.elementValue = 0x020000FF;
    cadb_->ApplySheetSettings(2, 1, 1, change);
    SHSheetInfoRecord* info = SHGetSheetInfo(cadb_->displayContext, 1);
    // Both bits of 6 have to be set, so the result is compared with 6 and not just tested for
    // being nonzero.
    EXPECT_EQ(info->colorBits & 6u, 6u);
    auto text = uint32_t(WSMElemQuery(cadb_->manager, info->defaultStyle, kWsmTextColor));
    EXPECT_GE(text, uint32_t(WGL_COLOR_RGB));  // a colour of its own, no longer window text
    // The settings went to sheet 1 alone, so sheet 2 must still agree with the untouched sheet 0.
    EXPECT_EQ(SHGetSheetInfo(cadb_->displayContext, 2)->colorBits,
              SHGetSheetInfo(cadb_->displayContext, 0)->colorBits);
    // The old form keeps widths x 128 / 10.
    SHSheetInfoRecord record;
    record.columnWidth = 100;
    ThroughOldForm([&](SHStream& out) { record.SaveBody(out); },
                   [](SHStream& in) {
                       // The width comes after a four-byte and a two-byte field, which must be
                       // read first to reach it.
                       in.GetU32();
                       in.GetU16();
                       EXPECT_EQ(in.GetU32(), 1280u);
                   });
}

TEST_F(Cadb, TheFirstUnprotectedCellIsFound)
{
    SetFormat(0, 0, 0, 0, 255, 65535, 0x80, 0x80);  // every cell protected
    uint16_t cell[3] = {};
    EXPECT_FALSE(cadb_->FindUnprotected(SHBlock(0, 0, 0, 0, 9, 99), cell));
    SetFormat(0, 4, 50, 0, 6, 60, 0x80, 0);
    ASSERT_TRUE(cadb_->FindUnprotected(SHBlock(0, 0, 0, 0, 9, 99), cell));
    // The cell comes back as column, row, sheet. Column 4, row 50 is the first corner of the block
    // whose protection was taken off.
    EXPECT_EQ(cell[0], 4);
    EXPECT_EQ(cell[1], 50);
    EXPECT_EQ(cell[2], 0);
}

TEST_F(Cadb, ACellsDisplayDataTravelsToAnotherContainerWithItsNamedStyle)
{
    uint32_t total = AddStyle("Total", 0x02);
    cadb_->ApplyNamedStyle(total, SHBlock(0, 0, 0, 0, 0, 0));
    cadb_->columnList->BandApply(0, 0, 0, 0, {kSHDimOwnSize, kSHDimOwnSize, 2400, 0}, false);
    SHcCADB* other = SHcCADB::CreateTemp(4, 256, 65536, cadb_, 0x3F);
    // The one source cell fills columns 2 to 4 and rows 3 to 5 of the other container's sheet 1.
    // The cell looked at below, column 3 and row 4, is the middle one, so a copy that reached only
    // the corner would not pass.
    EXPECT_EQ(cadb_->FillFromCell(0, 0, 0, other, SHBlock(1, 2, 3, 1, 4, 5), kSHMaskFormat | kSHMaskColumns,
                                  true, false),
              0u);
    auto* copied = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(other->formatLayer, 1, 3, 4));
    // An index is good only in the list of its own container, so the copied cell's index is looked
    // up in the other one's list. The name then shows that the style came along.
    ASSERT_NE(other->namedStyles->Entry(copied->StyleIndex()), nullptr);
    EXPECT_STREQ(other->namedStyles->Entry(copied->StyleIndex())->name, "Total");
    // The column mask brings the width too: column 0's 2400 now stands at column 3.
    EXPECT_EQ(other->columnList->Size(1, 3), 2400);
    delete other;
}

}  // namespace
