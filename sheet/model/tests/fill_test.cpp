// Fill-by-example series on a table of seeds: numbers, dates by days, months (keeping month
// ends) and years, times of day, texts with numbers (leading zeros, quarters, the counter's
// wrap and bounce), letters, the built-in lists and the user's custom lists from the
// registry (with and without exact case), each completing a begun text as the next value.
#include "cellengine/ceformatdate.h"
#include "core/formula/fmstack.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32registry.h"
#include "sheet/model/shfill.h"
#include "sheet/model/tests/range_fixture.h"
#include "shell/base/vrdprefobject.h"
#include "testsupport/engine/format_fixture.h"
#include "testsupport/scratchfolder.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Checks fill-by-example: a seed goes into B3, optionally a neighbour into B2, and the item made
// from B3 learns its step from that neighbour before it is asked for the next value. Text items
// answer with the rest of a begun text, while number items push their next value on the formula
// stack. Custom lists come from registry keys seeded in SetUp and, in one test, from preferences.
// Cells, registry and stack are shared state within a test, so the table loops clear what an
// earlier case could leave behind.
constexpr uint32_t kDateFormat = kCEFmtCatalogue | 113u << 16;  // M/D/YYYY
constexpr uint32_t kTimeFormat = kCEFmtCatalogue | 137u << 16;  // H:MM:SS
constexpr const char* kFills = "Software\\Tarvo\\Components\\Fills\\EN";

// Turns a calendar date into its serial number. The record counts years from 1900, so 2027 is
// stored as 127. The check is an EXPECT because ASSERT can't be used in a function that returns a
// value.
double Serial(int year, int month, int day)
{
    CEDateRecord d{int16_t(year - 1900), int16_t(month), int16_t(day)};
    CECellValue v{};
    EXPECT_EQ(TKDateToSerial(&d, &v), 0);
    return v.payload.number;
}

class Fill : public RangeTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.Path().empty());
        // The variable is set before the reload, so that the registry is read with the scratch
        // folder as its configuration home and the seeded lists stay out of the user's own
        // settings.
        folder_.SetEnv("XDG_CONFIG_HOME", folder_.Path());
        W32RegReload();
        RangeTest::SetUp();
        FMNStackInit();
        CESetNumberFormatTool(&catalogue_);
        // Without a mode the list matches in any case; "Exact" below makes the second one match
        // only as spelled.
        List("Colours", {"Red", "Green", "Blue"}, nullptr);
        List("Compass", {"North", "South"}, "Exact");
    }
    void TearDown() override
    {
        // The catalogue is registered by address and is a member of the fixture, so it has to be
        // unregistered before the fixture is destroyed.
        CESetNumberFormatTool(nullptr);
        RangeTest::TearDown();
        W32RegReload();
    }
    // Writes one custom list as a registry key with values Item1, Item2 and so on; the numbers
    // give the order of the series.
    void List(const char* name, std::initializer_list<const char*> items, const char* mode)
    {
        std::string key = std::string(kFills) + "\\" + name;
        int i = 1;
        for (const char* item : items) {
            std::string value = "Item" + std::to_string(i++);
            // The size counts the terminating zero, so "Red" is stored as 4 bytes.
            ASSERT_EQ(W32RegSeed(HKEY_CURRENT_USER, key.c_str(), value.c_str(), REG_SZ, item,
                                 DWORD(std::strlen(item) + 1)),
                      ERROR_SUCCESS);
        }
        if (mode) {
            ASSERT_EQ(W32RegSeed(HKEY_CURRENT_USER, key.c_str(), "Case", REG_SZ, mode,
                                 DWORD(std::strlen(mode) + 1)),
                      ERROR_SUCCESS);
        }
    }
    // Formats a single cell of the first sheet by passing it as both corners of the range.
    void Format(uint32_t column, uint32_t row, uint32_t code)
    {
        SHFormatChange change{0xFFFFFFFF, code, 0x71, 0};
        cadb_->formatLayer->SetSheets(0, int32_t(column), int32_t(row), 0, int32_t(column), int32_t(row),
                                      &change, false, false, false, false);
    }
    // The item of the example at B3 after it learned its step from B2 above, when there is one.
    SHFillItem* Item()
    {
        SHFillItem* item = SHFillItemForCell(Cell(1, 2), nullptr, 0);
        if (item) {
            // The reference taken here passes to the caller, who has to call Release(0) when done.
            item->AddRef(0);
            item->LearnStep(kSHFillUp);
        }
        return item;
    }
    // Gives the part that follows the typed text, not the whole value: "It" typed after "Item 9"
    // gives "em 10". No value means that nothing completes.
    std::optional<std::string> Completion(SHFillItem* item, const char* typed)
    {
        // The preset text lets the helper prove that a refused completion leaves the buffer
        // untouched.
        char out[kSHFillTextRoom] = "unchanged";
        if (!item->Complete(typed, out)) {
            EXPECT_STREQ(out, "unchanged") << "no completion writes nothing";
            return std::nullopt;
        }
        return std::string(out);
    }

    ScratchFolder folder_;
    StandInCatalogue catalogue_;
};

TEST_F(Fill, TextSeedsCompleteTheNextValueOfTheirSeries)
{
    struct Case {
        const char* example;
        const char* above;  // the neighbour that teaches the step, or null
        const char* typed;
        const char* completion;  // null: no completion
    };
    // Without a usable neighbour the step is 1; otherwise it is the example less the neighbour.
    // "Item 9" under "Item 7" gives 11, and "Item 01" under "Item 02" gives "Item 00". Lists count
    // positions and wrap: Blue is 2 and Red is 0, so the step is 2 and (2 + 2) mod 3 is 1, Green.
    const Case cases[] = {
        {"Item 9", nullptr, "It", "em 10"},
        {"Item 9", "Item 7", "Item ", "11"},
        {"Item 009", nullptr, "Item 0", "10"},
        {"Item 99", nullptr, "Item ", "100"},
        {"Item 65535", nullptr, "item ", "0"},
        {"Item 0", "Item 1", "Item ", "1"},  // bounces at 0
        {"Item 01", "Item 02", "Item 0", "0"},
        {"Q4", nullptr, "Q", "1"},  // a quarter wraps
        {"Qtr 3", "Qtr 4", "Qtr ", "2"},
        {"Week 4", nullptr, "Week ", "5"},  // not a quarter word: a counter
        {"007", nullptr, "", "8"},  // number first keeps no zeros
        {"3 apples", nullptr, "4", " apples"},
        {"3 apples", "1 apples", "5", " apples"},
        {"3 apples", "1 pears", "4", " apples"},  // the neighbour is no step
        {"  Item 5", nullptr, "  It", "em 6"},  // the example's blanks are kept
        {"  Item 5", nullptr, "   It", nullptr},  // more blanks than the prefix has
        {"Item 5", nullptr, "Iz", nullptr},
        {"Row A", nullptr, "Row ", "B"},
        {"Row Z", nullptr, "Row ", "A"},
        {"Row C", "Row A", "Row ", "E"},
        {"b team", nullptr, "c", " team"},
        {"Summer", nullptr, "au", "tumn"},
        {"Winter", nullptr, "S", "pring"},
        {"Third", "First", "F", "ifth"},
        {"green", nullptr, "b", "lue"},  // a custom list, case ignored
        {"Blue", "Red", "", "Green"},  // step 2 by the list's length
        {"North", nullptr, "S", "outh"},  // an exact list
        {"north", nullptr, "S", nullptr},  // not an entry of an exact list: a plain item
        {"hello world", nullptr, "h", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.example) + " / " + (c.above ? c.above : "-") + " / \"" + c.typed + "\"");
        Label(1, 2, c.example);
        if (c.above) {
            Label(1, 1, c.above);
        } else {
            // A neighbour left from an earlier case could still teach a step: "Item 7" above "Item
            // 009" would make it 2 instead of 1.
            CMCellErase(CMAddrMake(1, 1, 0), 1);
        }
        SHFillItem* item = Item();
        ASSERT_NE(item, nullptr);
        std::optional<std::string> got = Completion(item, c.typed);
        // IsSeries is checked only here, because a missing completion can mean either a plain item
        // or typed text that doesn't match the next value.
        if (c.completion) {
            EXPECT_EQ(item->IsSeries(), 1u);
            EXPECT_EQ(got, std::optional<std::string>(c.completion));
        } else {
            // The message is evaluated only when the check fails, which is when got holds a value,
            // so an empty optional is never dereferenced.
            EXPECT_FALSE(got.has_value()) << *got;
        }
        item->Release(0);
    }
}

TEST_F(Fill, ThePreferencesFillListsComeAfterTheUsersOwn)
{
    TKCollection days(0, 0), colours(0, 0);
    for (const char* day : {"Mon", "Tue", "Wed"}) TKCollectionAdd(&days, day, 0, kTKItemOwnsName, 0);
    TKCollectionAdd(&colours, "Green", 0, kTKItemOwnsName, 0);
    TKCollectionAdd(&colours, "Teal", 0, kTKItemOwnsName, 0);
    // A copy of the current preferences is changed, so everything but the two list slots keeps its
    // value.
    VRDPreferenceObject preferences = *VRDPreferences();
    preferences.fillLists[1] = &colours;
    preferences.fillLists[2] = &days;
    VRDSetPreferences(&preferences);
    struct Case {
        const char* example;
        const char* typed;
        const char* completion;
    };
    // Wed is followed by Mon because the list has only three entries. Green is in both the
    // registry's Colours and the preferences' list; Blue rather than Teal shows that the
    // registry's list is tried first.
    for (const Case& c : {Case{"tue", "w", "ed"}, Case{"Wed", "", "Mon"}, Case{"Green", "b", "lue"}}) {
        Label(1, 2, c.example);
        SHFillItem* item = Item();
        EXPECT_EQ(Completion(item, c.typed), std::optional<std::string>(c.completion)) << c.example;
        item->Release(0);
    }
    // The preferences record and its collections are local to this test, so they are withdrawn
    // before they go out of scope.
    VRDSetPreferences(nullptr);
}

// The label is 511 characters long. Going from 9 to 10 takes one more digit, so one of the 505
// zeros is dropped and the number stays 506 digits wide.
TEST_F(Fill, ALabelOfManyLeadingZerosKeepsItsWidth)
{
    const std::string zeros(505, '0');
    Label(1, 2, ("Item " + zeros + "9").c_str());
    SHFillItem* item = Item();
    EXPECT_EQ(Completion(item, "Item"), std::optional<std::string>(" " + zeros.substr(1) + "10"));
    item->Release(0);
}

TEST_F(Fill, NumberDateAndTimeSeedsGiveTheirNextValues)
{
    struct Case {
        const char* name;
        double example;
        uint32_t format;
        std::optional<double> above;
        double next;
    };
    // Month ends stay month ends: January 31 and February 28 lead to March 31. If the neighbour is
    // January 30, its day is kept instead and March 30 follows. Differences that aren't whole
    // months count as days: February 27 to March 1 is 2, giving March 3. Times keep only the part
    // within a day, so 1.75 plus 0.25 gives 0, not 2.
    const Case cases[] = {
        {"number", 5, 0x71, std::nullopt, 6},
        {"number by step", 5, 0x71, 3, 7},
        {"number down", 5, 0x71, 7.5, 2.5},
        {"date by a day", Serial(2027, 3, 15), kDateFormat, std::nullopt, Serial(2027, 3, 16)},
        {"date by days", Serial(2027, 3, 1), kDateFormat, Serial(2027, 2, 27), Serial(2027, 3, 3)},
        {"month ends", Serial(2027, 2, 28), kDateFormat, Serial(2027, 1, 31), Serial(2027, 3, 31)},
        {"month ends on", Serial(2027, 3, 31), kDateFormat, Serial(2027, 2, 28), Serial(2027, 4, 30)},
        {"month ends in a leap year", Serial(2028, 1, 31), kDateFormat, Serial(2027, 12, 31),
         Serial(2028, 2, 29)},
        {"by months over a year", Serial(2026, 11, 15), kDateFormat, Serial(2026, 9, 15),
         Serial(2027, 1, 15)},
        {"by years", Serial(2026, 5, 15), kDateFormat, Serial(2025, 5, 15), Serial(2027, 5, 15)},
        {"a day kept past a short month", Serial(2027, 2, 28), kDateFormat, Serial(2027, 1, 30),
         Serial(2027, 3, 30)},
        {"time by an hour", 0.25, kTimeFormat, std::nullopt, 0.25 + 1.0 / 24},
        {"time by a step", 0.25, kTimeFormat, 0.125, 0.375},
        {"time past midnight", 1.75, kTimeFormat, 1.5, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Number(1, 2, c.example);
        Format(1, 2, c.format);
        if (c.above) {
            Number(1, 1, *c.above);
            Format(1, 1, c.format);
        } else {
            CMCellErase(CMAddrMake(1, 1, 0), 1);
        }
        SHFillItem* item = Item();
        // Number items answer 0 to IsSeries although they have a next value, so they are told from
        // plain items by type.
        auto* number = dynamic_cast<SHFillNumberItem*>(item);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(item->IsSeries(), 0u);
        number->PushNext();
        ASSERT_EQ(FMNStackDepth(), 1u);
        // The tolerance is for times, whose steps, such as 1/24, have no exact binary form.
        EXPECT_NEAR(FMNStackAt(0)->number, c.next, 1e-9);
        // Empties the stack so that the depth check of the next case again finds exactly one
        // entry.
        FMNStackInit();
        item->Release(0);
    }
}

TEST_F(Fill, DatesCompleteInTheirFormatAndSomeCellsMakeNoSeries)
{
    Number(1, 2, Serial(2027, 2, 28));
    Format(1, 2, kDateFormat);
    Number(1, 1, Serial(2027, 1, 31));
    Format(1, 1, kDateFormat);
    SHFillItem* item = Item();
    // The next month end is 3/31/2027, so "3/3" lacks "1/2027", while "4/" begins another date and
    // gets nothing.
    EXPECT_EQ(Completion(item, "3/3"), std::optional<std::string>("1/2027"));
    EXPECT_FALSE(Completion(item, "4/").has_value());
    item->Release(0);

    // Dates whose catalogue numbers make no series, blanks and errors give the plain item.
    for (uint32_t number : {0x70u, 0x7Bu, 0x7Du}) {
        Format(1, 2, kCEFmtCatalogue | number << 16);
        item = Item();
        EXPECT_EQ(dynamic_cast<SHFillNumberItem*>(item), nullptr) << number;
        EXPECT_EQ(item->IsSeries(), 0u);
        item->Release(0);
    }
    CMCellErase(CMAddrMake(1, 2, 0), 1);
    item = Item();
    // Compares the exact type, since a cast to the base class would succeed for derived items too.
    EXPECT_EQ(typeid(*item), typeid(SHFillItem));
    item->Release(0);

    // A neighbour beyond the sheet's edge gives no step.
    Label(0, 0, "Item 3");
    // The Item helper always uses B3, so the item for the corner cell is made and referenced by
    // hand. Up, left and the previous sheet all lie outside the document from there, and each
    // answers 0.
    item = SHFillItemForCell(Cell(0, 0), nullptr, 0);
    item->AddRef(0);
    EXPECT_EQ(item->LearnStep(kSHFillUp), 0u);
    EXPECT_EQ(item->LearnStep(kSHFillLeft), 0u);
    EXPECT_EQ(item->LearnStep(kSHFillPrevSheet), 0u);
    item->Release(0);
}

TEST_F(Fill, LeadingZerosKeepTheWidthOfANumber)
{
    struct Case {
        int32_t previous, value;
        uint32_t zeros;
        const char* written;
    };
    // The zeros to write are the old zeros plus the digits of the previous value less those of the
    // new one, and not below none. From 009 to 010 that is 2 + 1 - 2 = 1; from 10 to 9 it is 0 + 2
    // - 1 = 1, giving 09; from 99 to 100 it would be -1, so nothing is written.
    const Case cases[] = {
        {9, 10, 2, "0"}, {99, 100, 0, ""}, {1, 0, 1, "0"}, {5, 6, 3, "000"}, {10, 9, 0, "0"}};
    for (const Case& c : cases) {
        // The buffer is zeroed so that the comparison finds a terminated string even where no
        // zeros are written.
        char buffer[16] = {};
        char* cursor = buffer;
        EXPECT_EQ(SHFillLeadingZeros(&cursor, c.previous, c.value, c.zeros), std::strlen(c.written));
        EXPECT_STREQ(buffer, c.written) << c.previous << " -> " << c.value;
    }
}

}  // namespace
