// The search steps of a range: the walk starts at its first non-blank cell and passes over cells
// in hidden rows and columns and the sheets of a hidden worksheet; the text of the cell reached,
// for the kinds the options ask for, without its label prefix, and whether it may be replaced;
// the replacement of the cell reached; the searchable part a worksheet answers.
#include "sheet/model/shsheetservices.h"
#include "sheet/model/shsizing.h"
#include "sheet/range/shrangefind.h"
#include "testsupport/range/format_fixture.h"

#include <string>
#include <vector>

namespace {

class Find : public FormatTest {
protected:
    // The cells the walk reaches, as "column,row,sheet".
    std::vector<std::string> Walk(SHcRange* r)
    {
        std::vector<std::string> cells;
        for (uint32_t found = SHFindStep(r); found && cells.size() < 20;) {
            uint16_t cell[3];
            CERangeIterCurrentCell(&r->find->iterator, cell);
            cells.push_back(std::to_string(cell[0]) + "," + std::to_string(cell[1]) + "," +
                            std::to_string(cell[2]));
            found = CERangeIterNext(&r->find->iterator) && SHFindNextShown(r);
        }
        return cells;
    }
    // The text of the current cell for the options, or "-" when it does not qualify.
    std::string Text(SHcRange* r, uint32_t options, uint32_t* replaceable)
    {
        char buffer[600] = {};
        uint32_t length = 9;
        *replaceable = SHFindCellText(r, buffer, sizeof buffer, options, &length, 0);
        return length ? std::string(buffer) : "-";
    }
};

TEST_F(Find, TheWalkPassesOverHiddenRowsColumnsAndSheets)
{
    ASSERT_EQ(Enter(0, 0, "'a"), 0u);
    ASSERT_EQ(Enter(0, 1, "'b"), 0u);
    ASSERT_EQ(Enter(1, 0, "5"), 0u);
    ASSERT_EQ(Enter(2, 2, "7"), 0u);
    Command([&] { SHHideRows(ws_, 1, 1); });
    SHcRange* r = Range({0, 0, 0, 3, 3, 0});
    EXPECT_EQ(Walk(r), (std::vector<std::string>{"0,0,0", "1,0,0", "2,2,0"})) << "row 2 is hidden";
    Command([&] { SHHideColumns(ws_, 0, 0); });
    EXPECT_EQ(Walk(r), (std::vector<std::string>{"1,0,0", "2,2,0"})) << "and column A";
    EXPECT_TRUE(Walk(Range({3, 3, 0, 4, 4, 0})).empty()) << "no cell at all";
}

TEST_F(Find, TheSheetsOfAHiddenWorksheetArePassedOver)
{
    for (uint16_t s = 0; s < 3; ++s) Command([&] { SHRangeEnterData(Range({1, 1, s, 1, 1, s}), "1", 0); });
    Command([&] { SHRangeEnterData(Range({1, 2, 1, 1, 2, 1}), "2", 0); });
    SHcRange* r = Range({0, 0, 0, 2, 2, 2});
    EXPECT_EQ(Walk(r), (std::vector<std::string>{"1,1,0", "1,1,1", "1,2,1", "1,1,2"}));
    Command([&] { SHSetSheetHidden(sheets_[1], 1); });
    EXPECT_EQ(Walk(r), (std::vector<std::string>{"1,1,0", "1,1,2"}));
}

TEST_F(Find, ACellsTextForTheKindsAskedForWithoutItsPrefix)
{
    ASSERT_EQ(Enter(0, 0, "^Total"), 0u);
    ASSERT_EQ(Enter(0, 1, "4"), 0u);
    ASSERT_EQ(Enter(0, 2, "+A2*2"), 0u);
    SetFormat(0, 1, 0x80, 0);  // A2 unprotected
    ProtectSheet(0);
    SHcRange* r = Range({0, 0, 0, 0, 2, 0});
    ASSERT_EQ(SHFindStep(r), 1u);
    uint32_t replaceable = 9;
    EXPECT_EQ(Text(r, kSHFindValues | kSHFindFormulas, &replaceable), "-");
    EXPECT_EQ(replaceable, 0u);
    EXPECT_EQ(Text(r, kSHFindLabels, &replaceable), "Total");
    EXPECT_EQ(r->find->prefix, '^');
    EXPECT_EQ(replaceable, 0u) << "a protected label gives its text and 0";
    ASSERT_TRUE(CERangeIterNext(&r->find->iterator));
    EXPECT_EQ(Text(r, kSHFindValues, &replaceable), "4");
    EXPECT_EQ(replaceable, 1u);
    EXPECT_EQ(r->find->prefix, 0);
    ASSERT_TRUE(CERangeIterNext(&r->find->iterator));
    EXPECT_EQ(Text(r, kSHFindValues, &replaceable), "-") << "a formula is no value";
    EXPECT_EQ(Text(r, kSHFindFormulas, &replaceable), "+A2*2");
    // Without room the length alone.
    uint32_t length = 0;
    char small[3] = "xy";
    SHFindCellText(r, small, sizeof small, kSHFindFormulas, &length, 0);
    EXPECT_EQ(length, 6u);
    EXPECT_STREQ(small, "xy");
}

// A replaced label keeps its prefix, so it stays a label with its alignment even when the new
// text reads as a number; an empty text clears the cell; a text too long is refused.
TEST_F(Find, AReplacementIsEnteredWithTheLabelsPrefix)
{
    ASSERT_EQ(Enter(0, 0, "^Total"), 0u);
    ASSERT_EQ(Enter(0, 1, "4"), 0u);
    SHcRange* r = Range({0, 0, 0, 0, 1, 0});
    ASSERT_EQ(SHFindStep(r), 1u);
    uint32_t replaceable = 0;
    ASSERT_EQ(Text(r, kSHFindLabels, &replaceable), "Total");
    EXPECT_EQ(Try([&] { SHRangeReplaceFound(r, "2024"); }), 0u);
    EXPECT_EQ(Entries(0, 0, 0, 0), "^2024|");
    const std::string tooLong(512, 'x');
    EXPECT_EQ(Try([&] { SHRangeReplaceFound(r, tooLong.c_str()); }), 0x800CC12Du);
    EXPECT_EQ(Entries(0, 0, 0, 0), "^2024|");
    ASSERT_TRUE(CERangeIterNext(&r->find->iterator));
    ASSERT_EQ(Text(r, kSHFindValues, &replaceable), "4");
    EXPECT_EQ(Try([&] { SHRangeReplaceFound(r, "56"); }), 0u);
    EXPECT_EQ(Entries(0, 1, 0, 1), "56|");
    EXPECT_EQ(Text(r, kSHFindValues, &replaceable), "56") << "a value stays a value";
    EXPECT_EQ(Try([&] { SHRangeReplaceFound(r, ""); }), 0u);
    EXPECT_EQ(Entries(0, 0, 0, 1), "^2024||");
}

// The active view hears of an entry once it is stored, and of a found cell, but not of each
// cell a replace enters: a replace-all would refresh it once per cell.
TEST_F(Find, TheActiveViewHearsOfEntriesAndFoundCellsNotOfEachReplacement)
{
    static std::vector<uint32_t> told;
    told.clear();
    SHSetActiveViewHelper([](SHcMVDS*, uint32_t argument) { told.push_back(argument); });
    ASSERT_EQ(Enter(0, 0, "'one"), 0u);
    ASSERT_EQ(Enter(0, 1, "'two"), 0u);
    ASSERT_EQ(Enter(0, 2, "'three", 1), 0u) << "checked only";
    EXPECT_EQ(told, (std::vector<uint32_t>{0, 0}));
    told.clear();
    SHcRange* r = Range({0, 0, 0, 0, 1, 0});
    ASSERT_EQ(SHFindStep(r), 1u);
    SHRangeGoToFound(r);
    EXPECT_EQ(told, (std::vector<uint32_t>{kTKIfaceObject}));
    told.clear();
    for (bool more = true; more; more = CERangeIterNext(&r->find->iterator))
        EXPECT_EQ(Try([&] { SHRangeReplaceFound(r, "three"); }), 0u);
    EXPECT_EQ(Entries(0, 0, 0, 1), "'three|'three|");
    EXPECT_TRUE(told.empty());
    SHSetActiveViewHelper(nullptr);
}

// A worksheet answers the searchable trait with its own range's part, over its own sheet.
TEST_F(Find, AWorksheetIsSearchedThroughItsOwnRange)
{
    SHSetSheetFindHook(SHSheetFindPart);
    for (uint16_t s = 0; s < 2; ++s)
        Command([&] { SHRangeEnterData(Range({1, 1, s, 1, 1, s}), s ? "'two" : "'one", 0); });
    auto* part = dynamic_cast<SPcTextFindable*>(
        static_cast<TKcSpellFindTarget*>(sheets_[1]->CastTo(kTKTraitSpellTarget)));
    ASSERT_TRUE(part);
    ASSERT_EQ(part->TKSpellTargetPrepare(kSPKindLabels), 1u);
    EXPECT_EQ(part->TKSpellTargetIsReady(), 1u);
    char text[16] = {};
    uint32_t length = 0;
    part->FindReadText(nullptr, 0, kSPKindLabels, &length, true);
    EXPECT_EQ(length, 3u);
    EXPECT_TRUE(part->FindReadText(text, sizeof text, kSPKindLabels, &length, true));
    EXPECT_STREQ(text, "two");
    EXPECT_FALSE(part->FindNextItem(kSPKindLabels));
    EXPECT_EQ(sheets_[1]->CastTo(kTKTraitSpellTarget), sheets_[1]->CastTo(kTKTraitSpellTarget));
    SHSetSheetFindHook(nullptr);
    EXPECT_EQ(sheets_[0]->CastTo(kTKTraitSpellTarget), nullptr);
}

}  // namespace
