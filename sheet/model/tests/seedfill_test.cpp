// The store's fill from seed values over a worksheet's cells, on a table of seeds: numbers with
// steps and a stop, dates by months keeping month ends and by years (the worksheet's date
// format telling a date), weekdays, texts with numbers, quarters, letters, month names in the
// seed's case, the user's custom lists, and the next text of a series.
#include "cellengine/ceformatdate.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/formula/fmfill.h"
#include "core/formula/fmstack.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32registry.h"
#include "sheet/model/tests/range_fixture.h"
#include "shell/base/vrdprefobject.h"
#include "testsupport/engine/format_fixture.h"
#include "testsupport/scratchfolder.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kDateFormat = kCEFmtCatalogue | 113u << 16;  // M/D/YYYY

// The date record counts years from 1900. The check is an EXPECT because a googletest ASSERT
// cannot be used in a function that returns a value.
double Serial(int year, int month, int day)
{
    CEDateRecord d{int16_t(year - 1900), int16_t(month), int16_t(day)};
    CECellValue v{};
    EXPECT_EQ(TKDateToSerial(&d, &v), 0);
    return v.payload.number;
}

class SeedFill : public RangeTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.Path().empty());
        // The configuration folder is redirected before the registry is reloaded, and the custom
        // list is seeded after that, so the seeded values belong to the scratch folder.
        folder_.SetEnv("XDG_CONFIG_HOME", folder_.Path());
        W32RegReload();
        RangeTest::SetUp();
        FMNStackInit();
        CESetNumberFormatTool(&catalogue_);
        const char* key = "Software\\Tarvo\\Components\\Fills\\EN\\Colours";
        int i = 1;
        for (const char* item : {"Red", "Green", "Blue"}) {
            const std::string value = "Item" + std::to_string(i++);
            // The size counts the terminating null, as is usual for a REG_SZ value.
            W32RegSeed(HKEY_CURRENT_USER, key, value.c_str(), REG_SZ, item, DWORD(std::strlen(item) + 1));
        }
        months_ = new TKCollection(0, 0);
        for (const char* month : {"January", "February", "March", "April", "May", "June", "July", "August",
                                  "September", "October", "November", "December"})
            TKCollectionAdd(months_, month, 0, kTKItemOwnsName, 0);
        // A copy of the current preferences is changed and installed by pointer, which is why the
        // copy is a member: it has to live as long as the test uses it.
        preferences_ = *VRDPreferences();
        preferences_.fillLists[0] = months_;
        VRDSetPreferences(&preferences_);
    }
    void TearDown() override
    {
        // The preferences are withdrawn before the month list they point to is deleted. If SetUp
        // stopped early, months_ is still null and the delete does nothing.
        VRDSetPreferences(nullptr);
        delete months_;
        CESetNumberFormatTool(nullptr);
        RangeTest::TearDown();
        W32RegReload();
    }
    // Gives the date format to a single cell of sheet 0, first and last corner being the same.
    void DateFormat(uint32_t column, uint32_t row)
    {
        SHFormatChange change{0xFFFFFFFF, kDateFormat, 0x71, 0};
        cadb_->formatLayer->SetSheets(0, int32_t(column), int32_t(row), 0, int32_t(column), int32_t(row),
                                      &change, false, false, false, false);
    }
    // Rows are inclusive and count from 0, so Column(1, 0, 4) is five cells.
    static CMRefRecord Column(uint32_t column, uint32_t first, uint32_t last)
    {
        return {kCMRefPlainRange, 0, -1, CMAddrMake(column, first, 0), CMAddrMake(column, last, 0)};
    }
    // The cells of a column as texts: numbers in full, labels without their prefix, "-" for none.
    static std::vector<std::string> Cells(uint32_t column, uint32_t first, uint32_t last)
    {
        // Numbers are cut at the decimal point, so 13.000000 becomes 13 and a fraction would go
        // unnoticed; use this for whole numbers. A cell of any other kind gives "?", which matches
        // no expected text.
        std::vector<std::string> out;
        for (uint32_t row = first; row <= last; ++row) {
            CMCellView v{};
            CMCellViewAt(CMAddrMake(column, row, 0), &v);
            if (v.kind == kCMViewLabel)
                out.push_back(v.text);
            else if (v.kind == kCMViewNumber)
                out.push_back(std::to_string(v.number).substr(0, std::to_string(v.number).find('.')));
            else if (v.kind == kCMViewAbsent || v.kind == kCMViewBlank)
                out.push_back("-");
            else
                out.push_back("?");
        }
        return out;
    }
    // Reads the number of each cell without looking at its kind, so the cells should hold serials.
    // Months and days are not padded: 1997-1-31.
    std::vector<std::string> Dates(uint32_t column, uint32_t first, uint32_t last)
    {
        std::vector<std::string> out;
        for (uint32_t row = first; row <= last; ++row) {
            CMCellView v{};
            CMCellViewAt(CMAddrMake(column, row, 0), &v);
            int16_t y = 0, m = 0, d = 0;
            CMFillSerialDate(v.number, &y, &m, &d);
            out.push_back(std::to_string(1900 + y) + "-" + std::to_string(m) + "-" + std::to_string(d));
        }
        return out;
    }

    ScratchFolder folder_;
    StandInCatalogue catalogue_;
    TKCollection* months_ = nullptr;
    VRDPreferenceObject preferences_{};
};

using Texts = std::vector<std::string>;

TEST_F(SeedFill, LabelSeedsContinueTheirSeries)
{
    struct Case {
        std::vector<const char*> seeds;  // down column B from row 1
        Texts filled;  // rows 1 to 5 after the fill from the seeds
    };
    // A number keeps its width, so 009 goes to 010. Week 3, Week 1 has step -2; the next value
    // would be -1, which becomes 1, and the step turns to +2, giving 1, 3, 5. Letters wrap
    // instead: from Row A by -2 comes Row Y. Quarters wrap from Q4 to Q1. An all-capitals month
    // carries its case on, while jAnuary is followed by the names as listed. Seeds that form no
    // series are repeated in turn.
    const Case cases[] = {
        {{"Item 9"}, {"Item 9", "Item 10", "Item 11", "Item 12", "Item 13"}},
        {{"Item 009"}, {"Item 009", "Item 010", "Item 011", "Item 012", "Item 013"}},
        {{"Week 3", "Week 1"}, {"Week 3", "Week 1", "Week 1", "Week 3", "Week 5"}},  // the step bounces at 0
        {{"Q4"}, {"Q4", "Q1", "Q2", "Q3", "Q4"}},
        {{"JANUARY"}, {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY"}},
        {{"jAnuary"}, {"jAnuary", "February", "March", "April", "May"}},
        {{"Autumn", "Spring"}, {"Autumn", "Spring", "Autumn", "Spring", "Autumn"}},
        {{"y"}, {"y", "z", "a", "b", "c"}},
        {{"Row C", "Row A"}, {"Row C", "Row A", "Row Y", "Row W", "Row U"}},
        {{"green"}, {"green", "blue", "red", "green", "blue"}},  // a custom list, in the seed's case
        {{"Lot 1", "Lot 2", "Lot 3", "Lot 4"}, {"Lot 1", "Lot 2", "Lot 3", "Lot 4", "Lot 5"}},
        {{"hello"}, {"hello", "hello", "hello", "hello", "hello"}},  // no series: copies
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seeds[0]);
        // Clears what the case before left in the column, so its cells cannot be taken for content
        // of this one.
        for (uint32_t row = 0; row < 8; ++row) CMCellErase(CMAddrMake(1, row, 0), 1);
        for (uint32_t i = 0; i < c.seeds.size(); ++i) Label(1, i, c.seeds[i]);
        const CMRefRecord source = Column(1, 0, uint32_t(c.seeds.size() - 1));
        // The target includes the seed cells, and each expected list starts with the seeds, so the
        // fill must leave them as they were.
        const CMRefRecord target = Column(1, 0, 4);
        ASSERT_EQ(CMFillFromSource(&source, &target, 0), 0u);
        EXPECT_EQ(Cells(1, 0, 4), c.filled);
    }
}

TEST_F(SeedFill, NumbersFollowTheirStepAndStopAtTheStopValue)
{
    Number(1, 0, 1);
    Number(1, 1, 3);
    const CMRefRecord range = Column(1, 0, 4);
    // The seeds lie inside the range itself: 1 and 3 give the step 2 for the three empty cells
    // after them.
    ASSERT_EQ(CMFillRange(&range, 0), 0u);
    EXPECT_EQ(Cells(1, 0, 4), (Texts{"1", "3", "5", "7", "9"}));
    // The explicit fill: from 1 by 2 up to 6.
    CMFillState* state = CMFillStateNew();
    state->kind = kCMFillNumber;
    state->start = 1;
    state->step = 2;
    state->stop = 6;
    // The stop counts when this is set. After 5 the next value would be 7, beyond 6, so the last
    // two cells stay empty.
    state->stopGiven = 1;
    const CMRefRecord other = Column(2, 0, 4);
    ASSERT_EQ(CMFillWithState(nullptr, &other, state, 0, 0), 0u);
    CMFillStateFree(state);
    EXPECT_EQ(Cells(2, 0, 4), (Texts{"1", "3", "5", "-", "-"}));
    EXPECT_EQ(CMFillFromSource(nullptr, nullptr, 0), kTKErrNotSupported);
}

TEST_F(SeedFill, DatesStepByMonthsKeepingMonthEndsOrByYears)
{
    struct Case {
        double first, second;
        Texts filled;
    };
    // January 31 and February 28 are both month ends, so the series goes to March 31 and April 30.
    // The yearly case crosses the leap year 2000, where a plain step of 365 days would give
    // January 14 in 2001. Two dates in one month give a step in days.
    const Case cases[] = {
        {Serial(1997, 1, 31),
         Serial(1997, 2, 28),
         {"1997-1-31", "1997-2-28", "1997-3-31", "1997-4-30", "1997-5-31"}},
        {Serial(1997, 1, 15),
         Serial(1998, 1, 15),
         {"1997-1-15", "1998-1-15", "1999-1-15", "2000-1-15", "2001-1-15"}},
        {Serial(1997, 1, 15),
         Serial(1997, 1, 17),
         {"1997-1-15", "1997-1-17", "1997-1-19", "1997-1-21", "1997-1-23"}},
    };
    // The formats have to be in place before the fill, since they are what makes the numbers count
    // as dates.
    for (uint32_t row = 0; row < 5; ++row) DateFormat(1, row);
    for (const Case& c : cases) {
        Number(1, 0, c.first);
        Number(1, 1, c.second);
        const CMRefRecord source = Column(1, 0, 1);
        const CMRefRecord target = Column(1, 0, 4);
        ASSERT_EQ(CMFillFromSource(&source, &target, 0), 0u);
        EXPECT_EQ(Dates(1, 0, 4), c.filled);
    }
    // Without the date format the same two numbers are a plain series of days.
    Number(2, 0, Serial(1997, 1, 31));
    // The numbers are 28 days apart, so the third is March 28; as dates they would give March 31.
    Number(2, 1, Serial(1997, 2, 28));
    const CMRefRecord plain = Column(2, 0, 2);
    ASSERT_EQ(CMFillRange(&plain, 0), 0u);
    EXPECT_EQ(Dates(2, 2, 2), Texts{"1997-3-28"});
}

// The state names the kind and unit itself, so the column needs no date format and no seeds. One
// weekday after Friday the 25th is Monday the 28th.
TEST_F(SeedFill, AWeekdaySeriesPassesOverTheWeekend)
{
    CMFillState* state = CMFillStateNew();
    state->kind = kCMFillDate;
    state->start = Serial(2026, 12, 25);  // a Friday
    state->dateUnit = kCMFillWeekdays;
    state->dateStep = 1;
    const CMRefRecord target = Column(3, 0, 3);
    ASSERT_EQ(CMFillWithState(nullptr, &target, state, 0, 0), 0u);
    CMFillStateFree(state);
    EXPECT_EQ(Dates(3, 0, 3), (Texts{"2026-12-25", "2026-12-28", "2026-12-29", "2026-12-30"}));
}

TEST_F(SeedFill, TheNextTextOfASeries)
{
    struct Case {
        const char* text;
        bool forward;
        uint32_t count;
        const char* next;
    };
    // The count is how many steps to take at once: Item 7 by 3 is Item 10, and Red by 2 passes
    // Green to Blue. Going back from the first item wraps round, so Row A gives Row Z and Q1 gives
    // Q4.
    const Case cases[] = {
        {"B", true, 1, "B"},  // a column name is no series
        {"IV", true, 1, "IV"},        {"Row A", true, 1, "Row B"},
        {"Row A", false, 1, "Row Z"}, {"Item 7", true, 3, "Item 10"},
        {"Q1", false, 1, "Q4"},       {"Red", true, 2, "Blue"},
        {"March", true, 1, "April"},
    };
    for (const Case& c : cases) {
        // The result is written over the input, so the text is copied into a buffer with the full
        // room for a fill text.
        char buffer[kCMFillTextRoom];
        std::strcpy(buffer, c.text);
        ASSERT_EQ(CMFillNextText(buffer, sizeof buffer, c.forward, c.count, nullptr), 0u);
        EXPECT_STREQ(buffer, c.next) << c.text;
    }
    // With a holder the state goes on from where it was.
    CMFillState* holder = nullptr;
    // The first call fills the empty holder and gives Week 2, the second goes on from it to Week
    // 3. The caller owns the state and frees it.
    char buffer[kCMFillTextRoom] = "Week 1";
    CMFillNextText(buffer, sizeof buffer, true, 1, &holder);
    CMFillNextText(buffer, sizeof buffer, true, 1, &holder);
    EXPECT_STREQ(buffer, "Week 3");
    CMFillStateFree(holder);
}

}  // namespace
