// The renderer's catalogue formats over the application's catalogue (the engine started with
// the UDF tool): formats given to the current sheet and to blocks by index and decimals, and
// what the catalogue says of the shown codes; nothing while no catalogue is registered.
#include "sheet/model/sheetmodel.h"
#include "testsupport/kernel/undo_command.h"
#include "testsupport/udf/udf_engine_fixture.h"

#include <string>

namespace {

// Runs an SHCellRenderer against the registered number format catalogue: each test gives a format
// to the sheet or to a block, then reads back its index, decimals, symbol, category or frequently
// used flag. The constants number the entries from 1 while the renderer's indexes start at 0, so
// each call passes the constant less one. The fixture builds one display database and one renderer
// per test, and both work with whatever catalogue is registered at the time of a call. Category
// queries can also move the catalogue's own current category, so their order within a test
// matters.
constexpr uint32_t kDollars = 54;  // frequently used, "$" before the number, takes decimals
constexpr uint32_t kMarks = 25;  // " DM" after the number
constexpr uint32_t kLongDate = 116;  // "December 31, 1996"
constexpr uint32_t kOtherCurrency = 12;  // not frequently used
constexpr uint32_t kFixed = 2;  // a number with decimals
constexpr uint32_t kDate = 113;  // takes no decimals

class Catalogue : public UdfEngineTest {
protected:
    void SetUp() override
    {
        // The engine has to be up first, since the check on the next line relies on its start
        // having registered a catalogue.
        UdfEngineTest::SetUp();
        ASSERT_NE(CENumberFormatToolGet(), nullptr);
        TKUndoCreate();
        cadb_ = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, nullptr, 0);
        cadb_->InitForOwner(nullptr);
        renderer_ = new SHCellRenderer(cadb_, doc_);
    }
    // Undoes SetUp in reverse: the renderer goes before the database it was built on, and the
    // engine goes last.
    void TearDown() override
    {
        delete renderer_;
        delete cadb_;
        TKUndoTerminate();
        UdfEngineTest::TearDown();
    }
    // Both objects belong to the fixture. They start as null so that TearDown, which also runs
    // when SetUp stops at its assertion, deletes nothing that was never made.
    SHcCADB* cadb_ = nullptr;
    SHCellRenderer* renderer_ = nullptr;
};

TEST_F(Catalogue, TheDefaultFormatTakesAnEntryAndAnswersItsIndexDecimalsAndSymbol)
{
    ASSERT_TRUE(renderer_->SetDefaultFormat(0, kDollars - 1, 2));
    EXPECT_EQ(renderer_->DefaultFormatIndex(), int32_t(kDollars - 1));
    EXPECT_EQ(renderer_->DefaultFormatDecimals(), 2);
    EXPECT_EQ(renderer_->DefaultFormatTextKind(), kUFSymbolBefore);
    EXPECT_STREQ(renderer_->DefaultFormatText(), "$");
    EXPECT_TRUE(renderer_->DefaultFormatFreqUsed());
    // With the decimals-only flag the index argument, here 0, is ignored: entry 53 stays and only
    // its decimals go from 2 to 3.
    ASSERT_TRUE(renderer_->SetDefaultFormat(kUFMapDecimalsOnly, 0, 3));
    EXPECT_EQ(renderer_->DefaultFormatIndex(), int32_t(kDollars - 1));
    EXPECT_EQ(renderer_->DefaultFormatDecimals(), 3);
    // Another sheet keeps its own default.
    renderer_->currentSheet = 1;
    EXPECT_NE(renderer_->DefaultFormatIndex(), int32_t(kDollars - 1));
    renderer_->currentSheet = 0;
    // A refused index leaves the earlier default in force, which the next line confirms.
    EXPECT_FALSE(renderer_->SetDefaultFormat(0, 999, 0)) << "no such entry";
    EXPECT_EQ(renderer_->DefaultFormatIndex(), int32_t(kDollars - 1));
}

TEST_F(Catalogue, ABlockTakesAnEntryUndoablyAndItsCellsAnswerWhatTheirFormatIs)
{
    // The corners are given as sheet, column, row, so this covers columns 1 to 3 and rows 1 to 4
    // of sheet 0; cell (2, 2), asked about below, lies inside it.
    SHCadbBlock block = SHBlock(0, 1, 1, 0, 3, 4);
    // The lambda runs as one undoable command and its step is kept for the undo below. A failing
    // ASSERT_TRUE leaves only the lambda, not the test.
    TKUndoStep* step =
        Command([&] { ASSERT_TRUE(renderer_->ApplyBlockFormatNumber(0, block, kLongDate - 1, 0)); });
    int32_t index = 0;
    EXPECT_TRUE(renderer_->BlockFormatIndex(block, &index));
    EXPECT_EQ(index, int32_t(kLongDate - 1));
    // Starting at column 0 mixes unformatted with formatted cells. The answer is false, yet index
    // is still written, with the entry of the unformatted cells' code 0x71.
    EXPECT_FALSE(renderer_->BlockFormatIndex(SHBlock(0, 0, 1, 0, 3, 4), &index)) << "a column not formatted";
    EXPECT_EQ(index, -1 + int32_t(UFFormatNumberFromCode(CENumberFormatToolGet(), 0x71)));
    EXPECT_EQ(renderer_->CellFormatCategory(0, 2, 2), kUFCategoryDates);
    EXPECT_EQ(renderer_->CellFormatTextKind(0, 2, 2), 0u);
    EXPECT_EQ(renderer_->CellFormatText(0, 2, 2), nullptr);
    TKUndoPerform(step);
    // Cell (0, 0) was never formatted, so equal categories show that the undo brought back the
    // unformatted state.
    EXPECT_EQ(renderer_->CellFormatCategory(0, 2, 2), renderer_->CellFormatCategory(0, 0, 0));
    EXPECT_TRUE(renderer_->ApplyBlockFormatNumber(0, SHBlock(0, 5, 0, 0, 5, 0), kMarks - 1, 2));
    EXPECT_EQ(renderer_->CellFormatTextKind(0, 5, 0), kUFSymbolAfter);
    EXPECT_STREQ(renderer_->CellFormatText(0, 5, 0), " DM");
    EXPECT_EQ(renderer_->CellFormatCategory(0, 5, 0), kUFCategoryCurrencies);
}

TEST_F(Catalogue, TheFrequentlyUsedListTakesTheShownFormatOfABlockOrOfTheSheet)
{
    SHCadbBlock block = SHBlock(0, 0, 0, 0, 0, 9);
    ASSERT_TRUE(renderer_->ApplyBlockFormatNumber(0, block, kOtherCurrency - 1, 0));
    // Starts as the opposite of the expected answer, so that a call that wrote nothing would be
    // noticed.
    bool on = true;
    EXPECT_TRUE(renderer_->BlockFormatFreqUsed(block, &on));
    EXPECT_FALSE(on);
    renderer_->SetCellFormatFreqUsed(block, true);
    EXPECT_TRUE(renderer_->BlockFormatFreqUsed(block, &on));
    EXPECT_TRUE(on);
    // The flag is switched off again because the sheet default below takes the same entry, and its
    // own switching on should be what turns the flag on.
    renderer_->SetCellFormatFreqUsed(block, false);
    EXPECT_TRUE(renderer_->BlockFormatFreqUsed(block, &on));
    EXPECT_FALSE(on);
    ASSERT_TRUE(renderer_->SetDefaultFormat(0, kOtherCurrency - 1, 0));
    renderer_->SetDefaultFormatFreqUsed(true);
    EXPECT_TRUE(renderer_->DefaultFormatFreqUsed());
    renderer_->SetDefaultFormatFreqUsed(false);
    EXPECT_FALSE(renderer_->DefaultFormatFreqUsed());
}

TEST_F(Catalogue, AFrequentlyUsedFormatAnswersItsListAsCategoryAndWhatIsAnsweredBecomesCurrent)
{
    // The cast reaches the catalogue's currentCategory, which shows the side effect of the
    // category queries.
    auto* services = dynamic_cast<UFcNumberFormatPart*>(CENumberFormatToolGet());
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(renderer_->SetDefaultFormat(0, kDollars - 1, 2));
    EXPECT_EQ(renderer_->DefaultFormatCategory(true), kUFCategoryFrequent);
    EXPECT_EQ(services->currentCategory, int32_t(kUFCategoryFrequent));
    ASSERT_TRUE(renderer_->SetDefaultFormat(0, kOtherCurrency - 1, 0));
    EXPECT_EQ(renderer_->DefaultFormatCategory(true), kUFCategoryCurrencies);
    EXPECT_EQ(services->currentCategory, int32_t(kUFCategoryCurrencies));
    SHCadbBlock block = SHBlock(0, 0, 0, 0, 0, 9);
    ASSERT_TRUE(renderer_->ApplyBlockFormatNumber(0, block, kLongDate - 1, 0));
    uint32_t category = 99;
    EXPECT_TRUE(renderer_->BlockFormatCategory(block, &category));
    EXPECT_EQ(category, kUFCategoryFrequent);
    // Times is a category that neither query in this test answers, so any selection made by the
    // mixed query below would show.
    renderer_->SelectFormatCategory(kUFCategoryTimes);
    // Row 10 is unformatted, which makes the block mixed. The category written is then the plain
    // Dates, although the uniform block of the same date entry answered Frequent.
    EXPECT_FALSE(renderer_->BlockFormatCategory(SHBlock(0, 0, 0, 0, 0, 10), &category)) << "mixed";
    EXPECT_EQ(category, kUFCategoryDates);
    EXPECT_EQ(services->currentCategory, int32_t(kUFCategoryTimes)) << "a mixed block selects nothing";
    // An unknown category is ignored and the current one stays.
    renderer_->SelectFormatCategory(99);
    EXPECT_EQ(services->currentCategory, int32_t(kUFCategoryTimes));
}

// FormatDecimalsFor answers true when the decimals come from the currency or the settings. False
// covers two outcomes: nothing written, or the sheet's own decimals written, as in the second
// case, which answers false and still sets 3.
TEST_F(Catalogue, TheDecimalsForAChosenFormatComeFromTheSheetTheCurrencyOrTheSettings)
{
    struct Case {
        uint32_t current;  // the sheet's format index, and its decimals
        uint32_t currentDecimals;
        int32_t settings;  // the settings' default decimals
        uint32_t chosen;
        bool answer;
        int32_t decimals;  // 77: left alone
    };
    // The last case tells the currency's decimals from the settings': with 4 in the settings the
    // answer is still 2. In the fifth, 20 exceeds the limit of 15, so 2 is used instead.
    const Case cases[] = {
        {kFixed - 1, 3, 2, kDate - 1, false, 77},  // the chosen format takes none
        {kFixed - 1, 3, 2, kFixed - 1, false, 3},  // the sheet's decimals
        {kFixed - 1, 3, 2, kDollars - 1, true, 2},  // the currency's own
        {kDate - 1, 0, 4, kFixed - 1, true, 4},  // the sheet's format takes none: the settings'
        {kDate - 1, 0, 20, kFixed - 1, true, 2},  // more than 15 in the settings
        {kDate - 1, 0, 4, kDollars - 1, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " " << c.chosen << " " << c.settings);
        ASSERT_TRUE(renderer_->SetDefaultFormat(0, c.current, c.currentDecimals));
        intl_.defaultDecimals = c.settings;
        int32_t decimals = 77;
        EXPECT_EQ(renderer_->FormatDecimalsFor(c.chosen, &decimals), c.answer);
        EXPECT_EQ(decimals, c.decimals);
    }
}

TEST_F(Catalogue, WithoutACatalogueNothingIsAnsweredOrChanged)
{
    CENumberFormatTool* tool = CENumberFormatToolGet();
    // The checks up to the restoring call are all EXPECT, which carry on after a failure, so the
    // catalogue is put back whatever they find.
    CESetNumberFormatTool(nullptr);
    SHCadbBlock block = SHBlock(0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(renderer_->ApplyBlockFormatNumber(0, block, kDollars - 1, 2));
    EXPECT_FALSE(renderer_->SetDefaultFormat(0, kDollars - 1, 2));
    EXPECT_EQ(renderer_->CellFormatCategory(0, 0, 0), 0u);
    // Without a catalogue the decimals are -2, which can't be mistaken for a format with 0
    // decimals.
    EXPECT_EQ(renderer_->DefaultFormatDecimals(), -2);
    EXPECT_FALSE(renderer_->DefaultFormatFreqUsed());
    EXPECT_EQ(renderer_->DefaultFormatText(), nullptr);
    EXPECT_EQ(renderer_->DefaultFormatCategory(true), 0u);
    int32_t decimals = 77;
    EXPECT_FALSE(renderer_->FormatDecimalsFor(kOtherCurrency - 1, &decimals));
    EXPECT_EQ(decimals, 77);
    CESetNumberFormatTool(tool);
}

}  // namespace
