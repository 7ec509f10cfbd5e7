// Range fills by id: number, date and time series with their steps, intervals, stops and
// formats, the presets they leave, the refused arguments; and drag and fill growing a series
// by example, by rows and by columns, shrinking by clearing, and its refusals.
#include "cellengine/cefolder.h"
#include "cellengine/ceformatintl.h"
#include "cellengine/cenames.h"
#include "core/formula/fmfill.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/windows/tkwcollection.h"
#include "shell/base/vrdprefobject.h"
#include "testsupport/range/format_fixture.h"

#include <string>
#include <variant>
#include <vector>

namespace {

using Arg = std::variant<std::monostate, double, const char*>;  // monostate: left out

// The engine counts the year from 1900, so Serial(2026, 1, 30) passes 126 for the year.
double Serial(int32_t year, int32_t month, int32_t day) { return CMFillDateSerial(year - 1900, month, day); }

class Fill : public FormatTest {
protected:
    // RangeFill and Drag call the range's methods by id, so the member tables are registered
    // before a test body runs.
    void SetUp() override
    {
        FormatTest::SetUp();
        SHRangeRegisterMembers();
        // The month names that fills by example continue.
        months_ = new TKCollection(0, 0);
        for (const char* month : {"January", "February", "March", "April", "May", "June", "July", "August",
                                  "September", "October", "November", "December"})
            TKCollectionAdd(months_, month, 0, kTKItemOwnsName, 0);
        // Works on a copy of the preferences in force, so only the first fill list differs from
        // them. The copy is a fixture member because its address is handed over and must stay
        // valid for the whole test.
        preferences_ = *VRDPreferences();
        preferences_.fillLists[0] = months_;
        VRDSetPreferences(&preferences_);
    }
    // The preferences point at months_, so they are withdrawn before the list is deleted. The
    // international settings are reset here as well, since Country hands over the address of a
    // fixture member.
    void TearDown() override
    {
        VRDSetPreferences(nullptr);
        delete months_;
        CESetIntlSettings(nullptr);
        SHRangeUnregisterMembers();
        FormatTest::TearDown();
    }
    // RangeFill by id over the block {start, step, stop, type[, interval]}: 0 or the code raised.
    uint32_t RangeFill(std::initializer_list<uint16_t> e, std::vector<Arg> args, TKUndoStep** step = nullptr)
    {
        SHcRange* r = Range(e);
        TKArgList list(uint32_t(args.size()));
        // Each argument keeps its position: one left out is marked missing instead of being
        // dropped, so the type stays fourth and the interval fifth. Texts are passed on
        // unconverted, which lets a test check how the method itself reads them.
        for (uint32_t i = 0; i < args.size(); ++i) {
            if (const double* x = std::get_if<double>(&args[i]))
                TKValueSetReal(&list[i], *x);
            else if (const char* const* t = std::get_if<const char*>(&args[i]))
                list.SetText(i, *t);
            else
                list.SetMissing(i);
        }
        return Try(
            [&] { TKExecuteCommand(r, nullptr, kSHMethodRangeFill, list.Records(), list.Count(), 0, 0); },
            step);
    }
    // DragAndFill by id from the source block to the target block.
    uint32_t Drag(std::initializer_list<uint16_t> s, std::initializer_list<uint16_t> t)
    {
        // Both blocks are column, row, sheet of the first corner, then of the last. The target is
        // the whole block wanted afterwards, source included, not just the cells to add.
        SHcRange* source = Range(s);
        std::vector<uint16_t> words(t);
        SHcRange* target = SHRangeOver(doc_, words.data(), 0);
        target->AddRef(0);
        uint32_t code = 0;
        {
            // The inner scope destroys the argument list before the test gives up its own
            // reference to the target, so the list never outlives that reference.
            TKArgList list(1);
            list.SetObject(0, target);
            code = Try(
                [&] { TKExecuteCommand(source, nullptr, kSHMethodDragAndFill, list.Records(), 1, 0, 0); });
        }
        target->Release(0);
        return code;
    }
    // Gives -1 for a cell that holds no number, blank or label alike, so a series that really
    // reaches -1 can't be told from unfilled cells. Mind the order: this takes column before row,
    // CEGetCellValue row before column.
    double Number(uint16_t column, uint16_t row, uint16_t sheet = 0)
    {
        CECellValue raw{};
        CEGetCellValue(doc_, row, column, sheet, &raw);
        if (raw.kind != kCEValueNumber && raw.kind != kCEValuePacked) return -1;
        double x = 0;
        CEValuePush(&raw, &x);
        return x;
    }
    // Both end rows are included: rows 0 to 4 give five values, with -1 standing for each cell
    // without a number.
    std::vector<double> Column(uint16_t column, uint16_t first, uint16_t last)
    {
        std::vector<double> out;
        for (uint16_t row = first; row <= last; ++row) out.push_back(Number(column, row));
        return out;
    }
    std::string Shown(uint16_t column, uint16_t row)
    {
        char text[kSHDisplayTextRoom] = "";
        SHCellDisplayTextAt(Range({0, 0, 0, 0, 0, 0}), 0, column, row, text, sizeof text);
        return text;
    }
    TKValue Preset(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        CEFolderOf(doc_)->DocSetting(&v, id, kCEModeGet);
        return v;
    }
    // Copies the settings in force and changes just the country, so formats that differ afterwards
    // come from the country alone.
    void Country(int32_t country)
    {
        intl_ = *CEIntlSettings();
        intl_.country = country;
        CESetIntlSettings(&intl_);
    }
    CEIntlSettingsRecord intl_{};
    // Owned by the fixture: made in SetUp, deleted in TearDown.
    TKCollection* months_ = nullptr;
    VRDPreferenceObject preferences_{};
};

// Type 0 is a number series. With the stop left out, the end of the block ends the series, because
// the default stop is far beyond five cells.
TEST_F(Fill, NumbersFromStartByStepUpToTheDefaultStop)
{
    TKUndoStep* step = nullptr;
    ASSERT_EQ(RangeFill({0, 0, 0, 0, 4, 0}, {1.0, 1.0, {}, 0.0}, &step), 0u);
    EXPECT_EQ(Column(0, 0, 4), (std::vector<double>{1, 2, 3, 4, 5})) << "32767 lies beyond the range";
    EXPECT_EQ(FormatAt(0, 0) & kSHNumberFormatMask, kCEFormatGeneral)
        << "a number start keeps the cells' format";
    TKUndoPerform(step);
    // Column reads -1 for every cell, so none of the five still holds a number after the single
    // undo.
    EXPECT_EQ(Column(0, 0, 4), (std::vector<double>{-1, -1, -1, -1, -1})) << "one undo step";

    // A stop inside the range ends the series there; texts are read as numbers.
    ASSERT_EQ(RangeFill({1, 0, 0, 1, 4, 0}, {"10", "-2.5", "5", 0.0}), 0u);
    // The step is negative, so the series runs down to its stop and includes it: 10, 7.5, 5. The
    // next value, 2.5, lies past 5, and the last two rows stay unfilled.
    EXPECT_EQ(Column(1, 0, 4), (std::vector<double>{10, 7.5, 5, -1, -1}));

    // The presets: the range by its reserved name, then start, step, stop and type.
    TKValue start = Preset(kCEDocNumberAlias), step2 = Preset(kSHPresetFillStep),
            stop = Preset(kSHPresetFillStop);
    EXPECT_EQ(TKValueReal(&start), 10);
    EXPECT_EQ(TKValueReal(&step2), -2.5);
    EXPECT_EQ(TKValueReal(&stop), 5);
    TKValue named;
    TKValueInitRecord(&named);
    CEReservedNameProperty(CEFolderOf(doc_), &named, kSHPresetFillRange, kCEModeGet);
    ASSERT_EQ(named.type, kTKValObject);
    uint16_t e[6];
    // The name yields a range object, whose extent must be the block of the latest fill, column 1,
    // and not that of the first fill in column 0.
    RGRangeOf(reinterpret_cast<TKcObject*>(named.payload))->Extent(e, 0);
    EXPECT_EQ(std::vector<uint16_t>(e, e + 6), (std::vector<uint16_t>{1, 0, 0, 1, 4, 0}));
    TKValueClear(&named);
}

// Type 1 is a date series. The interval codes used here are 1 years, 2 months, 3 days, 4 quarters,
// 5 weeks and 6 weekdays; left out, the step counts days.
TEST_F(Fill, DatesByInterval)
{
    struct Case {
        const char* what;
        double start, step;
        int32_t interval;  // -1: left out
        std::vector<double> filled;
        uint32_t format;  // catalogue number of the cells' format
    };
    // Month and year steps are cut to the length of the month reached but counted from the start:
    // 31 January gives 28 February, then 31 March and not 28 March. Likewise 29 February 2024
    // gives 28 February in 2025. For weekdays, Friday 25 December 2026 is followed by Monday the
    // 28th. Days with the interval left out get format 0x73, but days asked for by code 3 get
    // 0x71.
    const Case cases[] = {
        {"days",
         Serial(2026, 1, 30),
         1,
         -1,
         {Serial(2026, 1, 30), Serial(2026, 1, 31), Serial(2026, 2, 1)},
         0x73},
        {"years",
         Serial(2024, 2, 29),
         1,
         1,
         {Serial(2024, 2, 29), Serial(2025, 2, 28), Serial(2026, 2, 28)},
         0x73},
        {"months",
         Serial(2026, 1, 31),
         1,
         2,
         {Serial(2026, 1, 31), Serial(2026, 2, 28), Serial(2026, 3, 31)},
         0x73},
        {"quarters",
         Serial(2026, 1, 15),
         1,
         4,
         {Serial(2026, 1, 15), Serial(2026, 4, 15), Serial(2026, 7, 15)},
         0x73},
        {"weeks",
         Serial(2026, 1, 1),
         2,
         5,
         {Serial(2026, 1, 1), Serial(2026, 1, 15), Serial(2026, 1, 29)},
         0x71},
        {"weekdays",
         Serial(2026, 12, 25),
         1,
         6,
         {Serial(2026, 12, 25), Serial(2026, 12, 28), Serial(2026, 12, 29)},
         0x71},
        {"a fractional step is whole",
         Serial(2026, 3, 1),
         2.7,
         3,
         {Serial(2026, 3, 1), Serial(2026, 3, 3), Serial(2026, 3, 5)},
         0x71},
    };
    uint16_t column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Arg> args{c.start, c.step, {}, 1.0};
        // A case with -1 makes a call of four arguments, which is not the same as passing a fifth
        // one marked missing.
        if (c.interval >= 0) args.push_back(double(c.interval));
        ASSERT_EQ(RangeFill({column, 0, 0, column, 2, 0}, args), 0u);
        EXPECT_EQ(Column(column, 0, 2), c.filled);
        // The catalogue number sits in the upper half of the code under the top bit: 0x73 gives
        // 0x80730000.
        EXPECT_EQ(FormatAt(column, 1) & kSHNumberFormatMask, 0x80000000u | c.format << 16);
        ++column;
    }
    // These presets come from the last case of the table, whose step 2.7 is stored as 2 and whose
    // interval is 3. Adding or moving a case at the end changes what is expected here.
    TKValue step = Preset(kSHPresetFillStep), interval = Preset(kSHPresetFillInterval);
    EXPECT_EQ(TKValueReal(&step), 2) << "the whole step";
    EXPECT_EQ(TKValueLong(&interval), 3);
}

TEST_F(Fill, DatesTakeTheCountrysFormatsOrTheStartsOwn)
{
    Country(81);
    ASSERT_EQ(RangeFill({0, 0, 0, 0, 1, 0}, {Serial(2026, 5, 1), 1.0, {}, 1.0, 5.0}), 0u);
    EXPECT_EQ(FormatAt(0, 0) & kSHNumberFormatMask, 0x807A0000u) << "the second date format of country 81";
    Country(86);
    ASSERT_EQ(RangeFill({1, 0, 0, 1, 1, 0}, {Serial(2026, 5, 1), 1.0, {}, 1.0}), 0u);
    EXPECT_EQ(FormatAt(1, 0) & kSHNumberFormatMask, 0x80830000u);
    // Country 86 is withdrawn before the typed start, which is expected to read as month, day,
    // year: 3/1/2026 is 1 March.
    CESetIntlSettings(nullptr);
    // A start typed as a date keeps the format it was typed in.
    ASSERT_EQ(RangeFill({2, 0, 0, 2, 1, 0}, {"3/1/2026", 1.0, {}, 1.0}), 0u);
    EXPECT_EQ(Column(2, 0, 1), (std::vector<double>{Serial(2026, 3, 1), Serial(2026, 3, 2)}));
    // The format must be neither 0x80730000, which a start given as a number gets for the same
    // arguments, nor General, which would mean that no format was set.
    EXPECT_NE(FormatAt(2, 1) & kSHNumberFormatMask, 0x80730000u) << "the typed date's own format";
    EXPECT_NE(FormatAt(2, 1) & kSHNumberFormatMask, kCEFormatGeneral);
}

// Type 2 is a time series, its values fractions of a day. Interval 8 steps by minutes, so 15 adds
// 15/1440, and interval 9 by seconds, so 30 adds 30/86400.
TEST_F(Fill, TimesStepByHoursMinutesOrSeconds)
{
    ASSERT_EQ(RangeFill({0, 0, 0, 0, 2, 0}, {0.5, 15.0, {}, 2.0, 8.0}), 0u);
    const std::vector<double> got = Column(0, 0, 2);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[1] - got[0], 15 / 1440.0, 1e-12) << "15 minutes";
    EXPECT_EQ(FormatAt(0, 0) & kSHNumberFormatMask, 0x808F0000u);
    ASSERT_EQ(RangeFill({1, 0, 0, 1, 1, 0}, {0.0, 30.0, {}, 2.0, 9.0}), 0u);
    EXPECT_DOUBLE_EQ(Number(1, 1), 30 / 86400.0);
    EXPECT_EQ(FormatAt(1, 0) & kSHNumberFormatMask, 0x808D0000u) << "seconds have their own format";
    // Without an interval the whole step counts days; the default stop 23:59 ends the series.
    ASSERT_EQ(RangeFill({2, 0, 0, 2, 2, 0}, {0.25, 1.0, {}, 2.0}), 0u);
    // One whole day after 0.25 is 1.25, past a stop just under 1, so the start alone is written.
    EXPECT_EQ(Column(2, 0, 2), (std::vector<double>{0.25, -1, -1}));
}

// Type 3 takes no start, step or stop: the seed already in the block decides the series. January
// in row 0 continues through the fixture's month list to March in row 2.
TEST_F(Fill, ByExampleFromTheSeedsTheBlockHolds)
{
    ASSERT_EQ(Enter(0, 0, "'January"), 0u);
    ASSERT_EQ(RangeFill({0, 0, 0, 0, 2, 0}, {{}, {}, {}, 3.0}), 0u);
    EXPECT_EQ(Shown(0, 2), "March");
    TKValue type = Preset(kSHPresetFillType);
    EXPECT_EQ(TKValueLong(&type), 3);
}

TEST_F(Fill, RefusedArgumentsChangeNothing)
{
    struct Case {
        const char* what;
        std::vector<Arg> args;
        uint32_t code;
    };
    // An interval must suit its type: dates refuse hours (7), times refuse months (2), and number
    // fills and fills by example take none. A start of -3 is a number but no date, so it has an
    // error code of its own.
    const Case cases[] = {
        {"a number fill with an interval", {1.0, 1.0, {}, 0.0, 2.0}, kTKErrNotInList},
        {"a fill by example with an interval", {{}, {}, {}, 3.0, 1.0}, kTKErrNotInList},
        {"a date interval of hours", {Serial(2026, 1, 1), 1.0, {}, 1.0, 7.0}, kTKErrNotInList},
        {"a time interval of months", {0.5, 1.0, {}, 2.0, 2.0}, kTKErrNotInList},
        {"an unknown type", {1.0, 1.0, {}, 4.0}, kTKErrNotInList},
        {"no start", {{}, 1.0, {}, 0.0}, kCEErrNotAValue},
        {"no step", {1.0, "", {}, 0.0}, kCEErrNotAValue},
        {"a start that is no number", {"many", 1.0, {}, 0.0}, kCEErrNotAValue},
        {"a date fill from no date", {-3.0, 1.0, {}, 1.0}, kSHErrFillNotADate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RangeFill({0, 0, 0, 0, 3, 0}, c.args), c.code);
        // All cases share one block that starts blank, so a case that wrote its first cell before
        // failing would show here.
        EXPECT_EQ(Kind(0, 0), 0u);
    }
    // Steps past what a step can hold are cut, not refused.
    EXPECT_EQ(RangeFill({2, 0, 0, 2, 1, 0}, {Serial(2026, 1, 1), 1e300, {}, 1.0, 5.0}), 0u);
    EXPECT_EQ(RangeFill({3, 0, 0, 3, 1, 0}, {0.0, -1e300, {}, 2.0}), 0u);
    // The 7 is entered before protection is switched on, as the sheet would refuse it afterwards.
    // The refused fill would have put 1 in its place.
    ASSERT_EQ(Enter(0, 0, "7"), 0u);
    ProtectSheet(0);
    EXPECT_EQ(RangeFill({0, 0, 0, 0, 3, 0}, {1.0, 1.0, {}, 0.0}), uint32_t(kSHErrCellProtected));
    EXPECT_EQ(Number(0, 0), 7);
}

// The target contains the source and grows in one direction, down or right; each column, or each
// row, continues from its own seeds.
TEST_F(Fill, DragAndFillGrowsTheSeries)
{
    // One cell by example.
    ASSERT_EQ(Enter(0, 0, "'March"), 0u);
    ASSERT_EQ(Drag({0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 4, 0}), 0u);
    EXPECT_EQ(Shown(0, 4), "July");
    // Two rows of a column continued down, column by column.
    Command([&] {
        Enter(2, 0, "1");
        Enter(2, 1, "3");
        Enter(3, 0, "10");
        Enter(3, 1, "20");
    });
    ASSERT_EQ(Drag({2, 0, 0, 3, 1, 0}, {2, 0, 0, 3, 3, 0}), 0u);
    // Each column finds its own step: 1, 3 goes on by 2 and 10, 20 by 10.
    EXPECT_EQ(Column(2, 0, 3), (std::vector<double>{1, 3, 5, 7}));
    EXPECT_EQ(Column(3, 0, 3), (std::vector<double>{10, 20, 30, 40}));
    // Two columns of a row continued right, row by row.
    ASSERT_EQ(Enter(5, 6, "2"), 0u);
    ASSERT_EQ(Enter(6, 6, "4"), 0u);
    ASSERT_EQ(Drag({5, 6, 0, 6, 6, 0}, {5, 6, 0, 8, 6, 0}), 0u);
    // The seeds 2 and 4 in columns 5 and 6 give 6 in column 7 and 8 in column 8.
    EXPECT_EQ(Number(8, 6), 8);
}

TEST_F(Fill, DragAndFillShrinksByClearingAndRefusesOtherShapes)
{
    Command([&] {
        Enter(0, 0, "1");
        Enter(0, 1, "2");
        Enter(0, 2, "3");
    });
    SetFormat(0, 2, kSHNumberFormatMask, 0x02);
    // A target smaller than the source keeps the cells inside it and clears the rest, here rows 1
    // and 2. The format set on row 2 shows that clearing takes more than the values.
    ASSERT_EQ(Drag({0, 0, 0, 0, 2, 0}, {0, 0, 0, 0, 0, 0}), 0u);
    EXPECT_EQ(Number(0, 0), 1);
    EXPECT_EQ(Kind(0, 1), 0u);
    EXPECT_EQ(Kind(0, 2), 0u);
    EXPECT_NE(FormatAt(0, 2) & 0x7F, 0x02u) << "the number format went too";

    ASSERT_EQ(Enter(2, 0, "5"), 0u);
    // Growing one way while shrinking the other is refused, and so is growing both ways. The last
    // of these three only grows downwards, so its second sheet is what refuses it.
    EXPECT_EQ(Drag({2, 0, 0, 2, 1, 0}, {2, 0, 0, 4, 0, 0}), uint32_t(kSHErrDragFill)) << "wider and shorter";
    EXPECT_EQ(Drag({2, 0, 0, 3, 1, 0}, {2, 0, 0, 4, 3, 0}), uint32_t(kSHErrDragFill)) << "wider and taller";
    EXPECT_EQ(Drag({2, 0, 0, 2, 0, 1}, {2, 0, 0, 2, 3, 1}), uint32_t(kSHErrDragFill)) << "two sheets";
    EXPECT_EQ(Kind(3, 0), 0u);
    EXPECT_EQ(Drag({2, 0, 0, 2, 0, 0}, {2, 0, 0, 2, 0, 0}), 0u) << "the same range does nothing";
    ProtectSheet(0);
    // This drag has a permitted shape, one cell growing down, so the refusal comes from the
    // protection.
    EXPECT_EQ(Drag({2, 0, 0, 2, 0, 0}, {2, 0, 0, 2, 3, 0}), uint32_t(kSHErrCellProtected));
    EXPECT_EQ(Kind(2, 1), 0u);
}

}  // namespace
