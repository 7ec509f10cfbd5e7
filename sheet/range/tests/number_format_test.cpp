// The %NumberFormat part of a range: the flag properties set their format bits (protection
// only for exactly 1), a format takes the decimal places that go with it, Format with the
// decimals left out takes the format's own or the settings' default, the choices follow the
// category made current, a locked layout refuses sets and marks reads, symbol texts are checked.
#include "cellengine/cefmtword.h"
#include "cellengine/ceformatintl.h"
#include "cellengine/ceformattool.h"
#include "cellengine/cerangecmd.h"
#include "core/atfunc/atdate.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/windows/tkwcollection.h"
#include "sheet/model/shsheetprops.h"
#include "testsupport/range/format_fixture.h"

#include <cmath>
#include <string>

namespace {

// Works on the four cells A1:B2, so that a test can see both a set reaching every cell and a read
// over cells that disagree.
class NumberFormat : public FormatTest {
protected:
    void SetUp() override
    {
        FormatTest::SetUp();
        // Sets by id go through the registered members, so these must be in place before a test
        // runs. TearDown removes them before the base fixture is taken down.
        SHRangeRegisterMembers();
        block_ = Range({0, 0, 0, 1, 1, 0});
    }
    void TearDown() override
    {
        SHRangeUnregisterMembers();
        FormatTest::TearDown();
    }
    // The first catalogue entry of the category whose decimal places vary as asked (0: none).
    static uint32_t EntryOf(uint32_t category, bool decimalsVary)
    {
        CENumberFormatTool* tool = CENumberFormatToolGet();
        // Catalogue numbers start at 1, which leaves 0 free to mean that nothing was found.
        // Numbers the tool does not answer for are passed over and do not end the search.
        for (uint32_t n = 1; tool && n < 200; ++n) {
            uint32_t c = 0, flags = 0;
            if (tool->EntryAt(n, &c, &flags) && c == category &&
                bool(flags & kUFEntryDecimalsVary) == decimalsVary)
                return n;
        }
        return 0;
    }
    uint32_t SetById(uint32_t id, uint32_t number)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, number, kTKValLong);
        // Goes through the dispatcher and returns the raised code, 0 for success, whereas Get
        // calls the property function directly.
        return Try([&] { TKSetById(block_, 0, id, &v, 0); });
    }
    TKValue Get(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        SHRangeNumberFormatProperty(block_, &v, id, kSHModeGet);
        return v;
    }
    uint32_t Decimals(uint16_t column, uint16_t row) { return FormatAt(column, row) & kCEFmtDecimals; }
    uint32_t Number(uint16_t column, uint16_t row)
    {
        // The number is 1-based like the result of EntryOf, so the two compare directly. The
        // format name property counts from 0, hence the "- 1" wherever a test sets or reads it.
        return UFFormatNumberFromCode(CENumberFormatToolGet(), FormatAt(column, row));
    }

    SHcRange* block_ = nullptr;
};

TEST_F(NumberFormat, FlagPropertiesSetTheirBitsAndProtectionOnlyForOne)
{
    // The rows build on each other, as all of them write to the same cells. For the last three
    // properties 2 turns the bit on and 0 turns it off again; protection takes 2 as off and only 1
    // as on.
    const struct {
        uint32_t id, bit, value;
        bool on;
    } cases[] = {
        {kSHPropIsProtected, 0x80, 2, false},      {kSHPropIsProtected, 0x80, 1, true},
        {kSHPropIsParenthesized, 0x200, 2, true},  {kSHPropIsParenthesized, 0x200, 0, false},
        {kSHPropNegativesInColor, 0x100, 2, true}, {kSHPropNegativesInColor, 0x100, 0, false},
        {kSHPropIsHidden, 0x2000, 2, true},        {kSHPropIsHidden, 0x2000, 0, false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Try([&] {
                      TKValue v;
                      TKValueInitRecord(&v);
                      TKValueSet(&v, c.value, kTKValLong);
                      SHRangeNumberFormatProperty(block_, &v, c.id, kSHModeSet);
                  }),
                  0u);
        for (uint16_t col : {0, 1})
            for (uint16_t row : {0, 1})
                EXPECT_EQ((FormatAt(col, row) & c.bit) != 0, c.on) << std::hex << c.id;
        TKValue read = Get(c.id);
        // The read gives 0 or 1 and not the number that was set: hidden set with 2 reads back as
        // 1, protection set with 2 reads back as 0.
        EXPECT_EQ(read.payload, uintptr_t(c.on)) << std::hex << c.id;
        EXPECT_EQ(read.flags & kTKValMixed, 0) << std::hex << c.id;
    }
    // The furigana and symbol properties change no cell.
    const uint32_t before = FormatAt(0, 0);
    for (uint32_t id : {kSHPropFuriganaMode, kSHPropFormatSymbolPos, kSHPropFormatCurBtnHide})
        EXPECT_EQ(SetById(id, 1), 0u) << std::hex << id;
    EXPECT_EQ(FormatAt(0, 0), before);
    // One cell that differs makes the read mixed.
    Command([&] { SetFormat(1, 1, 0x200, 0x200); });
    // The last parenthesized case left bit 0x200 off in all four cells, so setting it in B2 alone
    // makes one cell differ from the other three.
    EXPECT_EQ(Get(kSHPropIsParenthesized).flags & kTKValMixed, kTKValMixed);
}

TEST_F(NumberFormat, AFormatTakesTheDecimalsThatGoWithIt)
{
    const uint32_t fixed = EntryOf(kUFCategoryNumbers, true), currency = EntryOf(kUFCategoryCurrencies, true);
    const uint32_t plain = EntryOf(kUFCategoryNumbers, false);
    // A 0 from EntryOf must stop the test here, because the unsigned "- 1" below would wrap to
    // 0xFFFFFFFF.
    ASSERT_NE(fixed, 0u);
    ASSERT_NE(currency, 0u);
    ASSERT_NE(plain, 0u);
    // The block agrees on 4 places: a number format keeps them.
    ASSERT_EQ(SetById(kSHPropFormatName, fixed - 1), 0u);
    ASSERT_EQ(SetById(kSHPropFormatDecimals, 4), 0u);
    EXPECT_EQ(Decimals(1, 1), 4u);
    // The same format is set a second time, now over cells with 4 places, to show that the places
    // survive the change of format.
    ASSERT_EQ(SetById(kSHPropFormatName, fixed - 1), 0u);
    EXPECT_EQ(Number(0, 0), fixed);
    EXPECT_EQ(Decimals(0, 0), 4u);
    // A currency format brings its own decimals, whatever the cells had.
    ASSERT_EQ(SetById(kSHPropFormatName, currency - 1), 0u);
    EXPECT_EQ(Number(1, 0), currency);
    // The cells held 4 places just before, so 2 can only have come with the currency format.
    EXPECT_EQ(Decimals(1, 0), 2u);
    // A format without decimals leaves the decimals bits alone.
    ASSERT_EQ(SetById(kSHPropFormatDecimals, 3), 0u);
    ASSERT_EQ(SetById(kSHPropFormatName, plain - 1), 0u);
    EXPECT_EQ(Number(0, 1), plain);
    EXPECT_EQ(Get(kSHPropFormatName).payload, uintptr_t(plain - 1));
}

// The decimals read back: a format's own places, or none (0, unavailable) for a format that has
// no places, such as the General format of fresh cells.
TEST_F(NumberFormat, DecimalsReadAsNoneForAFormatWithoutPlaces)
{
    TKValue fresh = Get(kSHPropFormatDecimals);
    EXPECT_EQ(fresh.payload, 0u) << "General shows " << int32_t(fresh.payload);
    // The whole flags value is compared and not one bit, so a mixed mark on top of it would fail
    // too.
    EXPECT_EQ(fresh.flags, kSHReplyUnavailable);
    // The hide property is the counterpart of the decimals: 1 while the format has no places, and
    // 0 below once a format with places is set.
    EXPECT_EQ(Get(kSHPropFormatDecTxtHide).payload, 1u);
    const uint32_t fixed = EntryOf(kUFCategoryNumbers, true);
    ASSERT_NE(fixed, 0u);
    ASSERT_EQ(SetById(kSHPropFormatName, fixed - 1), 0u);
    ASSERT_EQ(SetById(kSHPropFormatDecimals, 3), 0u);
    const TKValue three = Get(kSHPropFormatDecimals);
    EXPECT_EQ(three.payload, 3u);
    EXPECT_EQ(three.flags, 0);
    EXPECT_EQ(Get(kSHPropFormatDecTxtHide).payload, 0u);
}

TEST_F(NumberFormat, FormatWithoutDecimalsTakesTheSettingsDefault)
{
    const uint32_t fixed = EntryOf(kUFCategoryNumbers, true);
    ASSERT_NE(fixed, 0u);
    ASSERT_EQ(SetById(kSHPropFormatName, fixed - 1), 0u);
    // The cells start with 4 places, a number neither round expects, so a result left over from
    // before cannot pass.
    ASSERT_EQ(SetById(kSHPropFormatDecimals, 4), 0u);
    // A copy and not a pointer, since the loop replaces the settings in use. Each round starts
    // from this copy, and it is put back at the end.
    const CEIntlSettingsRecord saved = *CEIntlSettings();
    for (int32_t setting : {3, 16}) {
        CEIntlSettingsRecord r = saved;
        r.defaultDecimals = setting;
        CESetIntlSettings(&r);
        TKValue args[2];
        TKValueInitRecord(&args[0]);
        TKValueInitRecord(&args[1]);
        TKValueSet(&args[0], fixed - 1, kTKValLong);
        // The argument is still passed and counted, but flagged as missing; that flag is what asks
        // for the default.
        args[1].flags |= kTKValMissing;
        ASSERT_EQ(Try([&] { SHRangeFormat(block_, args, 2); }), 0u);
        // Settings up to 15 are taken as they are, so 3 gives 3 places; 16 is over the limit and
        // gives 2.
        EXPECT_EQ(Decimals(0, 0), setting > 15 ? 2u : uint32_t(setting)) << setting;
    }
    CESetIntlSettings(&saved);
}

TEST_F(NumberFormat, TheQuickChoicesFollowTheCurrentCategory)
{
    // The quick choices are the current category's names: each category gives its own list.
    std::string first[2];
    const uint32_t categories[2] = {kUFCategoryCurrencies, kUFCategoryNumbers};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(SetById(kSHPropFormatCategory, categories[i]), 0u);
        // Choosing a category also changes the cells: they take the format the tool names for that
        // category.
        EXPECT_EQ(Number(0, 0), CENumberFormatToolGet()->FormatCode(categories[i])) << categories[i];
        TKValue names;
        TKValueInitRecord(&names);
        SHRangeNumberFormatProperty(block_, &names, kSHPropFormatNameQBox, kSHModeList);
        // The type is asserted first because the payload is cast to a collection without any other
        // check.
        ASSERT_EQ(names.type, kTKValCollection);
        auto* list = reinterpret_cast<TKCollection*>(names.payload);
        ASSERT_TRUE(list && list->Count() > 0);
        first[i] = list->Item(0)->name;
    }
    // Comparing only the first names is enough: if they differ, the two lists cannot be the same.
    EXPECT_NE(first[0], first[1]);
}

TEST_F(NumberFormat, ALockedLayoutRefusesSetsAndMarksReads)
{
    book_->flags |= 0x100;
    EXPECT_EQ(SetById(kSHPropIsParenthesized, 1), uint32_t(kSHErrReadOnly));
    // A refusal must also leave the cells alone, so the bit the set would have turned on is still
    // clear.
    EXPECT_EQ(FormatAt(0, 0) & 0x200, 0u);
    EXPECT_EQ(Try([&] { SHRangeFormatReset(block_); }), uint32_t(kSHErrReadOnly));
    TKValue read = Get(kSHPropIsParenthesized);
    // A read is answered under the lock, but marked. Of the two bits in mask 0xC exactly 0x8 must
    // be set, so 0x4 or both together would fail.
    EXPECT_EQ(read.extra & 0xC, 0x8u);
    book_->flags &= ~0x100u;
}

TEST_F(NumberFormat, SymbolTextsAreChecked)
{
    const uint32_t currency = EntryOf(kUFCategoryCurrencies, true);
    auto modify = [&](uint32_t format, const char* text) {
        TKValue args[3];
        for (TKValue& a : args) TKValueInitRecord(&a);
        TKValueSet(&args[0], format, kTKValLong);
        TKValueSetString(&args[1], text, 0);
        // The third argument is left out by flag while the count stays 3.
        args[2].flags |= kTKValMissing;
        uint32_t code = Try([&] { SHRangeModifySymbol(block_, args, 3); });
        TKValueClear(&args[1]);
        return code;
    };
    // Sixteen letters are too many. The format is a real entry here and the text below is a single
    // letter, so each call has just one reason to be refused.
    EXPECT_EQ(modify(currency - 1, "abcdefghijklmnop"), uint32_t(kSHErrSymbolTooLong));
    EXPECT_EQ(modify(5000, "x"), uint32_t(kSHErrNoSuchFormat));
}

TEST_F(NumberFormat, AStampEntersTodaysSerialInTheDateFormatOfItsCell)
{
    SHcRange* cell = Range({1, 1, 0, 1, 1, 0});
    ASSERT_EQ(Try([&] { RGRangeStampNow(cell); }), 0u);
    // Leaves today's serial on the formula stack, from where the pop below fetches it for
    // comparison with the stamped cell.
    AtTodaySerial(0);
    double today = 0;
    ASSERT_EQ(FMNStackPopValue(&today), 1u);
    // The serial is rounded to a whole number before it becomes text, since std::to_string on a
    // double would add six decimals. The bar is what Entries puts after a cell, as the empty A1
    // below shows.
    EXPECT_EQ(Entries(1, 1, 1, 1), std::to_string(std::lround(today)) + "|") << "a number, as if typed";
    EXPECT_EQ(Kind(1, 1), 1u);
    EXPECT_EQ(Number(1, 1), 111u) << "the catalogue's entry 110 (0-based)";
    EXPECT_EQ(Entries(0, 0, 0, 0), "|") << "only the document's cell";
}

}  // namespace
