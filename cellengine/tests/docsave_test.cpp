// An engine document saved into the workbook's archive and loaded into a new document: its
// values, labels, errors, formulas over several sheets, sheet names, calculation and document
// settings come back as they were; a damaged store block is refused without a crash.
#include "cellengine/cedocops.h"
#include "cellengine/cenames.h"
#include "cellengine/cerange_internal.h"
#include "cellengine/tests/saved_fixture.h"
#include "core/formula/fmsheetname.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tktool.h"
#include "testsupport/kernel/archive_fixture.h"

#include <memory>
#include <vector>

namespace {

class DocSaveTest : public SavedFolderTest {
protected:
    void SetUp() override
    {
        SavedFolderTest::SetUp();
        archive_ = std::make_unique<MemoryArchive>();
        RecalcByHand(folder_);
        RecalcByHand(other_);
    }
    void TearDown() override
    {
        archive_.reset();
        SavedFolderTest::TearDown();
    }
    std::string Save(CLcFolder* doc)
    {
        return archive_->Write(kTKPersistDeep, [&](TKArchiveRecord* record) { doc->Save(record); });
    }
    // A new document loaded from the bytes; the load's error, or 0.
    uint32_t Load(const std::string& bytes)
    {
        loaded_ = NewFolder();
        TKCaught caught = TKCatch([&] {
            archive_->Read(bytes, kTKPersistDeep, [&](TKArchiveRecord* record) { loaded_->Load(record); });
        });
        return caught.code;
    }
    void Set(CLcFolder* doc, uint32_t id, TKValue* v) { TKSetById(doc, 0, id, v, 0); }
    void Label(uint16_t column, uint16_t row, uint16_t sheet, const char* text)
    {
        const uint16_t triple[3] = {column, row, sheet};
        CESetLabel(doc_, triple, text, true, false);
    }
    void Kind(uint16_t column, uint16_t row, uint16_t sheet, uint8_t kind)
    {
        CECellValue v{};
        v.kind = kind;
        CESetCellValue(doc_, &v, column, row, sheet);
    }

    std::unique_ptr<MemoryArchive> archive_;  // made once memory is up
};

// The cells of the fixture's three sheets that the test writes, in both documents.
const uint16_t kCells[][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0},      {0, 4, 1},
                              {1, 4, 1}, {2, 2, 2}, {0, 9, 2}, {255, 65535, 2}};

TEST_F(DocSaveTest, CellsFormulasSheetNamesAndSettingsComeBack)
{
    Number(0, 0, 0, 2.5);
    Label(1, 0, 0, "^pear");
    Kind(2, 0, 0, kCEValueErr);
    Kind(3, 0, 0, kCEValueNA);
    Formula(0, 4, 1, "+A:A1*2");
    Formula(1, 4, 1, "@SUM(A:A1..A:A1;B:A5)");
    Formula(2, 2, 2, "+\"ab\"&\"cd\"");
    Label(0, 9, 2, "'right");
    Number(255, 65535, 2, -1);
    ASSERT_EQ(CMSetSheetName("Sales", 1, 0, 1), 0u);
    CMRecalcOnDemand();
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, 3, kTKValShort);
    Set(folder_, kCEPropIterations, &v);
    TKValueClear(&v);
    TKValueSetReal(&v, 7.25);
    Set(folder_, kCETraitDocSettings | 3, &v);
    TKValueClear(&v);
    TKValueSet(&v, 12, kTKValLong);
    Set(folder_, kCETraitDocSettings | 0x12, &v);
    TKValueClear(&v);
    TKValueSetString(&v, "ab", 0);
    Set(folder_, kCEDocSettingText, &v);
    TKValueClear(&v);

    ASSERT_EQ(Load(Save(folder_)), 0u);
    ASSERT_GE(loaded_->fileId, 0);
    EXPECT_NE(loaded_->fileId, folder_->fileId);
    ASSERT_EQ(loaded_->SheetCount(), 3);
    CEDocument* back = loaded_->record;
    for (const auto& c : kCells) {
        EXPECT_EQ(Text(c[0], c[1], c[2], back), Text(c[0], c[1], c[2])) << c[0] << "," << c[1] << "," << c[2];
        CECellValue a{}, b{};
        CEGetCellValue(doc_, c[1], c[0], c[2], &a);
        CEGetCellValue(back, c[1], c[0], c[2], &b);
        EXPECT_EQ(a.kind, b.kind) << c[0] << "," << c[1] << "," << c[2];
    }
    EXPECT_EQ(Text(0, 4, 1, back), "+A:A1*2") << "a formula of another sheet reads its own file";
    EXPECT_EQ(Value(1, 4, 1, back), 7.5);
    EXPECT_STREQ(CMSheetName(1, uint32_t(loaded_->fileId)), "Sales");
    EXPECT_EQ(loaded_->iterations, 3);
    EXPECT_EQ(loaded_->numbers[3], 7.25);
    EXPECT_EQ(loaded_->words[CEPropIndex(kCETraitDocSettings | 0x12)], 12u);
    EXPECT_EQ(std::string(loaded_->settingText, 2), "ab");
    // The loaded file recalculates on its own values: a change of its first cell reaches the
    // formulas of its other sheets, not those of the saved file.
    Number(0, 0, 0, 10, back);
    CMRecalcOnDemand();
    EXPECT_EQ(loaded_->mode, 0);
    EXPECT_EQ(Value(0, 4, 1, back), 20);
    EXPECT_EQ(Value(0, 4, 1), 5);
}

// The second document is saved and closed, then loaded: a workbook opened again.
TEST_F(DocSaveTest, NamesAndRangeObjectsComeBackWithTheirFormulas)
{
    Number(1, 1, 0, 4, second_);
    Number(1, 2, 0, 6, second_);
    const uint16_t sales[6] = {1, 1, 0, 1, 2, 0};
    CENameDefineExtent(other_, "SALES", sales);
    Formula(0, 0, 1, "@SUM(SALES)*2", second_);
    // A range object backed by a hidden name, in the document's list of range objects.
    const uint16_t block[6] = {3, 3, 1, 4, 5, 1};
    RGcRange* kept = Range(block, other_);
    CERangeObjAttach(kept, 0);
    other_->MaintainRange(kept);
    CMRecalcOnDemand();
    const std::string saved = Text(0, 0, 1, second_);
    ASSERT_EQ(saved, "@SUM(SALES)*2");
    std::string bytes = Save(other_);
    delete kept;
    delete other_;
    other_ = nullptr;

    ASSERT_EQ(Load(bytes), 0u);
    CEDocument* back = loaded_->record;
    char text[kCERefTextRoom] = "";
    CENameText(loaded_, "SALES", text, sizeof text);
    EXPECT_STREQ(text, "A:B2..A:B3");
    EXPECT_EQ(Text(0, 0, 1, back), saved) << "the formula shows the loaded file's name";
    EXPECT_EQ(Value(0, 0, 1, back), 20);
    Number(1, 1, 0, 5, back);
    CMRecalcOnDemand();
    EXPECT_EQ(Value(0, 0, 1, back), 22);
    ASSERT_FALSE(loaded_->ranges.Empty()) << "the document's range objects";
    RGcRange* again = CERangeOfLink(loaded_->ranges.First());
    ASSERT_NE(again, nullptr);
    uint16_t e[6];
    again->Extent(e, kRGFlagNormalised);
    EXPECT_EQ(std::vector<uint16_t>(e, e + 6), std::vector<uint16_t>(block, block + 6));
    EXPECT_EQ(again->document, loaded_);
    delete again;
}

// The stream cut short anywhere, in its range list among the rest, is mostly refused, and the
// half-loaded document goes without touching a range twice (ranges delete themselves at their
// last use, which the failed load's release of its map was).
TEST_F(DocSaveTest, AStreamCutAnywhereIsRefusedAndItsRangesGoOnce)
{
    const uint16_t first[6] = {3, 3, 1, 4, 5, 1}, second[6] = {0, 0, 0, 2, 2, 0};
    std::vector<RGcRange*> ranges;
    TKPtrCell users[2];  // a range in use elsewhere is saved with its number
    for (const uint16_t* block : {first, second}) {
        RGcRange* r = Range(block, other_);
        CERangeObjAttach(r, 0);
        other_->MaintainRange(r);
        TKPtrAssign(&users[ranges.size()], r);
        ranges.push_back(r);
    }
    const std::string bytes = Save(other_);
    for (RGcRange* r : ranges) delete r;
    for (TKPtrCell& user : users) TKPtrHolderDtor(&user, 0);
    size_t refused = 0;
    for (size_t cut = 4; cut < bytes.size(); ++cut) {
        // A cut where only optional records follow loads what it holds.
        if (Load(bytes.substr(0, cut))) ++refused;
        TKUndoFlush();  // the load's undo records point into the document
        delete loaded_;
        loaded_ = nullptr;
    }
    EXPECT_GT(refused, bytes.size() / 2);
}

TEST_F(DocSaveTest, ADocumentWithoutAFileLoadsWithoutOne)
{
    CLcFolder* empty = NewFolder();
    std::string bytes = Save(empty);
    delete empty;
    ASSERT_EQ(Load(bytes), 0u);
    EXPECT_EQ(loaded_->fileId, -1);
}

TEST_F(DocSaveTest, ADamagedStoreBlockIsRefused)
{
    Number(0, 0, 0, 1);
    std::string bytes = Save(folder_);
    // The block's length, after the record's tag, length and sheet count, is made to promise
    // more pieces than follow.
    const std::string head("\x05\x07\x08\x00", 4);
    size_t at = bytes.find(head);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 8 + 2] = '\x7f';
    EXPECT_NE(Load(bytes), 0u);
}

}  // namespace
