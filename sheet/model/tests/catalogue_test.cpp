// The renderer's catalogue formats over the application's catalogue (the engine started with
// the UDF tool): formats given to the current sheet and to blocks by index and decimals, and
// what the catalogue says of the shown codes; nothing while no catalogue is registered.
#include "sheet/model/sheetmodel.h"
#include "udf/tests/udf_engine_fixture.h"

#include <string>

namespace {

constexpr uint32_t kDollars = 54;  // frequently used, "$" before the number, takes decimals
constexpr uint32_t kMarks = 25;  // " DM" after the number
constexpr uint32_t kLongDate = 116;  // "December 31, 1996"
constexpr uint32_t kPlain = 12;  // not frequently used

class Catalogue : public UdfEngineTest {
protected:
    void SetUp() override
    {
        UdfEngineTest::SetUp();
        ASSERT_NE(CENumberFormatToolGet(), nullptr);
        TKUndoCreate();
        cadb_ = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, nullptr, 0);
        cadb_->InitForOwner(nullptr);
        renderer_ = new SHCellRenderer(cadb_, doc_);
    }
    void TearDown() override
    {
        delete renderer_;
        delete cadb_;
        TKUndoTerminate();
        UdfEngineTest::TearDown();
    }
    template <typename F>
    TKUndoStep* Command(F&& f)
    {
        TKUndoStep* step = TKUndoBeginStep(uintptr_t("test"), kTKStepUndoable, true);
        f();
        TKUndoEndStep();
        return step;
    }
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
    ASSERT_TRUE(renderer_->SetDefaultFormat(kUFMapDecimalsOnly, 0, 3));
    EXPECT_EQ(renderer_->DefaultFormatIndex(), int32_t(kDollars - 1));
    EXPECT_EQ(renderer_->DefaultFormatDecimals(), 3);
    // Another sheet keeps its own default.
    renderer_->currentSheet = 1;
    EXPECT_NE(renderer_->DefaultFormatIndex(), int32_t(kDollars - 1));
    renderer_->currentSheet = 0;
    EXPECT_FALSE(renderer_->SetDefaultFormat(0, 999, 0)) << "no such entry";
    EXPECT_EQ(renderer_->DefaultFormatIndex(), int32_t(kDollars - 1));
}

TEST_F(Catalogue, ABlockTakesAnEntryUndoablyAndItsCellsAnswerWhatTheirFormatIs)
{
    SHCadbBlock block = SHBlock(0, 1, 1, 0, 3, 4);
    TKUndoStep* step =
        Command([&] { ASSERT_TRUE(renderer_->ApplyBlockFormatNumber(0, block, kLongDate - 1, 0)); });
    int32_t index = 0;
    EXPECT_TRUE(renderer_->BlockFormatIndex(block, &index));
    EXPECT_EQ(index, int32_t(kLongDate - 1));
    EXPECT_FALSE(renderer_->BlockFormatIndex(SHBlock(0, 0, 1, 0, 3, 4), &index)) << "a column not formatted";
    EXPECT_EQ(index, -1 + int32_t(UFFormatNumberFromCode(CENumberFormatToolGet(), 0x71)));
    EXPECT_EQ(renderer_->CellFormatCategory(0, 2, 2), kUFCategoryDates);
    EXPECT_EQ(renderer_->CellFormatTextKind(0, 2, 2), 0u);
    EXPECT_EQ(renderer_->CellFormatText(0, 2, 2), nullptr);
    TKUndoPerform(step);
    EXPECT_EQ(renderer_->CellFormatCategory(0, 2, 2), renderer_->CellFormatCategory(0, 0, 0));
    EXPECT_TRUE(renderer_->ApplyBlockFormatNumber(0, SHBlock(0, 5, 0, 0, 5, 0), kMarks - 1, 2));
    EXPECT_EQ(renderer_->CellFormatTextKind(0, 5, 0), kUFSymbolAfter);
    EXPECT_STREQ(renderer_->CellFormatText(0, 5, 0), " DM");
    EXPECT_EQ(renderer_->CellFormatCategory(0, 5, 0), kUFCategoryCurrencies);
}

TEST_F(Catalogue, TheFrequentlyUsedListTakesTheShownFormatOfABlockOrOfTheSheet)
{
    SHCadbBlock block = SHBlock(0, 0, 0, 0, 0, 9);
    ASSERT_TRUE(renderer_->ApplyBlockFormatNumber(0, block, kPlain - 1, 0));
    bool on = true;
    EXPECT_TRUE(renderer_->BlockFormatFreqUsed(block, &on));
    EXPECT_FALSE(on);
    renderer_->SetCellFormatFreqUsed(block, true);
    EXPECT_TRUE(renderer_->BlockFormatFreqUsed(block, &on));
    EXPECT_TRUE(on);
    renderer_->SetCellFormatFreqUsed(block, false);
    EXPECT_TRUE(renderer_->BlockFormatFreqUsed(block, &on));
    EXPECT_FALSE(on);
    ASSERT_TRUE(renderer_->SetDefaultFormat(0, kPlain - 1, 0));
    renderer_->SetDefaultFormatFreqUsed(true);
    EXPECT_TRUE(renderer_->DefaultFormatFreqUsed());
    renderer_->SetDefaultFormatFreqUsed(false);
    EXPECT_FALSE(renderer_->DefaultFormatFreqUsed());
}

TEST_F(Catalogue, WithoutACatalogueNothingIsAnsweredOrChanged)
{
    CENumberFormatTool* tool = CENumberFormatToolGet();
    CESetNumberFormatTool(nullptr);
    SHCadbBlock block = SHBlock(0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(renderer_->ApplyBlockFormatNumber(0, block, kDollars - 1, 2));
    EXPECT_FALSE(renderer_->SetDefaultFormat(0, kDollars - 1, 2));
    EXPECT_EQ(renderer_->CellFormatCategory(0, 0, 0), 0u);
    EXPECT_EQ(renderer_->DefaultFormatDecimals(), -2);
    EXPECT_FALSE(renderer_->DefaultFormatFreqUsed());
    EXPECT_EQ(renderer_->DefaultFormatText(), nullptr);
    CESetNumberFormatTool(tool);
}

}  // namespace
