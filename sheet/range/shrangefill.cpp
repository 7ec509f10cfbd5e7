// RangeFill: the arguments read as numbers, dates or times with their defaults, the fill state
// of the automatic fill prepared from them, the block filled, formatted and remembered.
#include "sheet/range/shrangefill.h"

#include "cellengine/cecalc.h"
#include "cellengine/cecellvalue.h"
#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"
#include "cellengine/ceformatintl.h"
#include "cellengine/cenames.h"
#include "cellengine/ceparse.h"
#include "cellengine/cereport.h"
#include "core/formula/fmfill.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shnumberformat.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangeshow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Also stands for "no format found" throughout this code: a series that still has it at the end
// leaves the cells' formats alone.
constexpr uint32_t kGeneral = kCMFillNoFormat;
constexpr uint32_t kCatalogue = 0x80000000u;
constexpr uint32_t kTimeFormat = 0x8F;
constexpr uint32_t kSecondsFormat = 0x8D;
constexpr double kLastSerial = 2958465;  // 31 December 9999
constexpr double kNumberStop = 32767;
constexpr double kWordLimit = 2147483647;
// The integer division leaves no remainder: 4681 weeks are exactly 32767 days, the largest value
// of an int16_t.
constexpr double kDateStepLimit = 32767 / 7;  // the weeks' multiple still fits the 16-bit step
constexpr int32_t kJapan = 81, kKorea = 82, kChina = 86, kTaiwan = 886;
constexpr uint32_t kAsianJapan = 8;

[[noreturn]] void Report(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

// Puts the catalogue number in the upper word under the top bit: 0x73 becomes 0x80730000.
uint32_t CatalogueCode(uint32_t n) { return kCatalogue | (n << 16); }

// The first and second date formats of the international settings' country.
void DateFormats(uint32_t* first, uint32_t* second)
{
    switch (CEIntlSettings()->country) {
    case kJapan:
    case kKorea:
        *first = 0x7B, *second = 0x7A;
        break;
    case kChina:
        *first = 0x83, *second = 0x82;
        break;
    case kTaiwan:
        *first = *second = 0x82;
        break;
    default:
        *first = 0x73, *second = 0x71;
        break;
    }
}

// A null pointer, an empty or missing flag, a value without a type and an empty text all count as
// left out. A text of blanks does not; it goes on to the number readers.
bool Omitted(const TKValue* v)
{
    return !v || (v->flags & (kTKValEmpty | kTKValMissing)) || v->type == kTKValNone ||
           (v->type == kTKValText && (!v->payload || !*TKValueText(v)));
}

// The whole part of x within -limit..limit (0 for a number that is none).
int32_t Whole(double x, double limit)
{
    // Only a NaN differs from itself. It has to be caught here, since the clamp would let it
    // through and converting it to an integer is undefined.
    if (!(x == x)) return 0;
    return int32_t(std::trunc(std::clamp(x, -limit, limit)));
}

// A whole number from an argument of any type; a text that is no number gives -1.
int32_t IntegerOf(const TKValue* v)
{
    if (Omitted(v)) return 0;
    switch (v->type) {
    case kTKValReal:
        return Whole(TKValueReal(v), kWordLimit);
    case kTKValText: {
        char* end = nullptr;
        const long n = std::strtol(TKValueText(v), &end, 10);
        // A single character left over makes the whole text no number: "12x" gives -1, not 12. The
        // callers' range checks then refuse the -1 as they would any negative choice.
        return *end ? -1 : int32_t(std::clamp<long>(n, -2147483647L, 2147483647L));
    }
    default:
        return TKValueLong(v);
    }
}

// The argument as a number through the engine's value reader; format receives the format the
// text was typed in (left as it is for numbers).
double NumberOf(TKValue* v, const CEDocument* doc, uint32_t* format)
{
    if (v->type == kTKValText) {
        const char* text = TKValueText(v);
        const auto length = uint32_t(std::strlen(text));
        CECellValue value{};
        uint32_t word = 0;
        // The text counts only when the reader used all of it; otherwise the general conversion
        // below decides, and format keeps what the caller put in.
        if (CEParseValue(text, length, &value, &word, false, nullptr, nullptr) == length) {
            double x = 0;
            CEValuePush(&value, &x);
            if (format) *format = word;
            return x;
        }
    }
    // Converts the caller's argument in place, which is why it can be read as a real on the next
    // line.
    CEArgToNumber(v, doc);
    return TKValueReal(v);
}

// A text read with one of the country's date formats: the whole text gives a date.
bool CountryDate(const TKValue* v, double* x, uint32_t* format)
{
    uint32_t formats[2];
    DateFormats(&formats[0], &formats[1]);
    const char* text = TKValueText(v);
    const auto length = uint32_t(std::strlen(text));
    // The first format that fits wins. The outputs are written only on success, so after a false
    // the caller can still read the same text in the general way.
    for (uint32_t n : formats) {
        const uint32_t code = CatalogueCode(n);
        CECellValue value{};
        uint32_t word = 0;
        if (CEParseDateByFormat(text, length, &value, &word, false, nullptr, &code) != length) continue;
        double date = 0;
        CEValuePush(&value, &date);
        // Written as a negated range test so that a NaN is refused along with serials below 1 or
        // past the last date.
        if (!(date >= 1 && date <= kLastSerial)) continue;
        *x = date;
        *format = code;
        return true;
    }
    return false;
}

// Writes the whole number back into the caller's argument, so that the step used is the step seen
// afterwards: 2.9 becomes 2. Fill reads it again for the presets.
void SetWhole(TKValue* v, int32_t n)
{
    if (!v) return;
    TKValueClear(v);
    TKValueSet(v, uint32_t(n), kTKValLong);
    v->flags = 0;
}

struct StateFree {
    void operator()(CMFillState* s) const { CMFillStateFree(s); }
};

// The series of a fill state and the format its cells take.
struct Series {
    std::unique_ptr<CMFillState, StateFree> state;
    uint32_t format = kGeneral;
};

// Steps 4 to 6 of the explicit fill: the arguments read and checked, the state filled in.
void Prepare(TDcRange* range, TKValue* const a[kSHFillArgCount], uint32_t type, bool interval, Series* out)
{
    CMFillState* s = out->state.get();
    uint32_t dateFirst = 0, dateSecond = 0;
    if (type == kSHFillDates) DateFormats(&dateFirst, &dateSecond);
    uint32_t startFormat = kGeneral;
    double number[3] = {};
    const bool japan = type == kSHFillDates && CEIsAsianCountry(kAsianJapan);
    // The argument index is also the index into number, so start, step and stop must stay
    // arguments 0, 1 and 2.
    for (uint32_t i = kSHFillArgStart; i <= kSHFillArgStop; ++i) {
        TKValue* v = a[i];
        if (Omitted(v)) {
            if (i != kSHFillArgStop) {
                // The flag marks which argument was at fault before the error is raised.
                if (v) v->flags |= kTKValOutOfRange;
                Report(kCEErrNotAValue);
            }
            // Only the stop has a default: 31 December 2099 for dates (the year is counted from
            // 1900), 23:59 for times, which is 1439/1440 of a day, and 32767 for numbers.
            number[i] = type == kSHFillDates   ? CMFillDateSerial(2099 - 1900, 12, 31)
                        : type == kSHFillTimes ? (23 * 60 + 59) / 1440.0
                                               : kNumberStop;
            continue;
        }
        uint32_t format = kGeneral;
        // In the Japanese setting a start or stop text is first tried with the country's date
        // formats. The step is a count and not a date, so it goes straight to the number reader.
        if (!(japan && i != kSHFillArgStep && v->type == kTKValText && CountryDate(v, &number[i], &format)))
            number[i] = NumberOf(v, range->Record(), &format);
        if (i == kSHFillArgStart) startFormat = format;
    }
    // A start format numbered below 16 is treated as none, so a date or time fill then takes the
    // default format of its own type.
    if (startFormat < 16) startFormat = kGeneral;

    s->start = s->last = number[0];
    s->stop = number[2];
    // 0 when no interval was given, which selects the first row of the date table and whole days
    // for times; -1 when its text is no number.
    const int32_t interval4 = interval ? IntegerOf(a[kSHFillArgInterval]) : 0;
    switch (type) {
    case kSHFillNumbers:
        if (interval) Report(kTKErrNotInList);
        s->kind = kCMFillNumber;
        s->step = number[1];
        out->format = startFormat;
        return;
    case kSHFillDates: {
        if (!(s->start >= 1 && s->start <= kLastSerial)) {
            if (a[kSHFillArgStart]) a[kSHFillArgStart]->flags |= kTKValOutOfRange;
            Report(kSHErrFillNotADate);
        }
        s->kind = kCMFillDate;
        CMFillSerialDate(s->start, &s->year, &s->month, &s->day);
        // The step is cut to a whole number within -4681..4681 before it is multiplied, whichever
        // interval applies, so the product below fits dateStep. A step of 2.9 with the multiplier
        // 7 gives 2 and then 14.
        const int32_t whole = Whole(number[1], kDateStepLimit);
        SetWhole(a[kSHFillArgStep], whole);
        struct Interval {
            int32_t multiplier;
            uint8_t unit;
            bool second;
        };
        // Indexed by the interval argument, so the rows must keep the order of the interval
        // constants, with kSHFillWeekdays as the last. The third column picks the country's second
        // date format in place of the first.
        static const Interval kIntervals[] = {
            {1, kCMFillDays, false},    {1, kCMFillYears, false},  {1, kCMFillMonths, false},
            {1, kCMFillDays, true},     {3, kCMFillMonths, false}, {7, kCMFillDays, true},
            {1, kCMFillWeekdays, true},
        };
        // Has to stand before the table is indexed; it also catches the -1 of an unreadable
        // interval.
        if (interval4 < 0 || interval4 > int32_t(kSHFillWeekdays)) Report(kTKErrNotInList);
        const Interval& n = kIntervals[interval4];
        s->dateUnit = n.unit;
        s->dateStep = int16_t(whole * n.multiplier);
        s->step = double(whole * n.multiplier);
        // The format in which the start was typed goes before the interval's default.
        out->format =
            startFormat != kGeneral ? startFormat : CatalogueCode(n.second ? dateSecond : dateFirst);
        return;
    }
    case kSHFillTimes: {
        s->kind = kCMFillNumber;
        const int32_t whole = Whole(number[1], kWordLimit);
        SetWhole(a[kSHFillArgStep], whole);
        // Together with the subtraction below this needs the constants from kSHFillHours to
        // kSHFillSeconds to follow each other without a gap, in the order of the divisors.
        if (interval4 != 0 && (interval4 < int32_t(kSHFillHours) || interval4 > int32_t(kSHFillSeconds)))
            Report(kTKErrNotInList);
        static const double kDivisors[] = {24.0, 24.0 * 60, 24.0 * 60 * 60};
        // Without an interval the step counts whole days.
        s->step = interval4 ? whole / kDivisors[interval4 - kSHFillHours] : double(whole);
        out->format = startFormat != kGeneral
                          ? startFormat
                          : CatalogueCode(interval4 == kSHFillSeconds ? kSecondsFormat : kTimeFormat);
        return;
    }
    default:
        Report(kTKErrNotInList);
    }
}

void SetPreset(CLcFolder* doc, uint32_t id, double number)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetReal(&v, number);
    doc->DocSetting(&v, id, kCEModeSet);
    TKValueClear(&v);
}

// The type of the number picks the overload, and with it whether the setting is stored as a real
// or as a long. An unsigned argument would be ambiguous between the two, hence the casts in the
// calls.
void SetPreset(CLcFolder* doc, uint32_t id, int32_t word)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, uint32_t(word), kTKValLong);
    doc->DocSetting(&v, id, kCEModeSet);
    TKValueClear(&v);
}

// The fill dialog offers what was filled last: the range under the reserved name, then the
// start, step, stop and type (none of them read for a fill by example), and the interval when
// it was given.
void StorePresets(TDcRange* range, const CMRefRecord& block, const CMFillState* s, double step, uint32_t type,
                  const TKValue* interval)
{
    // A range without a document is still filled; there is just nowhere to remember it.
    CLcFolder* doc = range->document;
    if (!doc) return;
    char name[kCENameRoom];
    CEReservedNameText(kSHPresetFillRange, name);
    CENameDefine(doc, name, &block);
    if (s) {
        SetPreset(doc, kCEDocNumberAlias, s->start);
        SetPreset(doc, kSHPresetFillStep, step);
        SetPreset(doc, kSHPresetFillStop, s->stop);
    }
    SetPreset(doc, kSHPresetFillType, int32_t(type));
    if (interval) SetPreset(doc, kSHPresetFillInterval, IntegerOf(interval));
}

// The worksheet, the selection, the protection, the type and the arguments are all checked before
// the first cell is filled, so a refusal by these checks leaves the cells as they were.
void Fill(TDcRange* range, TKValue* const a[kSHFillArgCount])
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    uint16_t e[6];
    if (!ws || SHGetRangeExtent(range, e) != 0) Report(kSHErrUnresolvable);
    if (SHRangeInMultipleSelection(range)) Report(kTKErrCoreUnusable);
    if (SHRangeTestBit80(ws->cadb, e[2], e[0], e[1], e[5], e[3], e[4])) Report(kSHErrCellProtected);
    CMRefRecord block{};
    CERangeFromExtent(range->Record(), e, &block);
    Series series;
    // The series owns the state, so it is freed on each way out, including the errors thrown
    // below.
    series.state.reset(CMFillStateNew());
    if (!series.state) Report(kCMErrOutOfMemory);
    const int32_t type = IntegerOf(a[kSHFillArgType]);
    const bool interval = !Omitted(a[kSHFillArgInterval]);
    // Taken before the range check on the type and before Prepare, so a missing start or step is
    // no error here; a given interval is.
    if (type == int32_t(kSHFillByExample)) {
        if (interval) Report(kTKErrNotInList);
        if (uint32_t rc = CMFillRange(&block, 0)) TKThrow(rc);
        StorePresets(range, block, nullptr, 0, kSHFillByExample, nullptr);
        return;
    }
    // A type left out reads as 0 and passes; a text that is no number reads as -1 and is refused.
    if (type < 0 || type > int32_t(kSHFillTimes)) Report(kTKErrNotInList);
    Prepare(range, a, uint32_t(type), interval, &series);
    CMFillState* s = series.state.get();
    // Prepare has put an explicit step and stop into the state, and these two marks say so to the
    // fill.
    s->stepFound = 1;
    s->stopGiven = 1;
    s->format = series.format;
    if (uint32_t rc = CMFillWithState(nullptr, &block, s, 0, 0)) TKThrow(rc);
    // Reached only after the fill has succeeded, so a failed fill changes no formats. The notices
    // go out only when a format was applied.
    if (series.format != kGeneral && ws->renderer) {
        ws->renderer->ApplyBlockFormat(SHBlock(e[2], e[0], e[1], e[5], e[3], e[4]),
                                       SHFormatChange{kSHNumberFormatMask, series.format, 0, 0});
        VRDNotifyPropertyChanged(kSHPropFormatNameSBar);
        VRDNotifyPropertyChanged(kSHPropFormatNameQBox);
    }
    // For dates and times the state holds the converted step, so the whole number that Prepare
    // wrote back into the argument is remembered instead: 2 with the multiplier 7, not 14. The
    // argument cannot be null here, since Prepare refuses a missing step.
    const double step = type == int32_t(kSHFillNumbers) ? s->step : double(IntegerOf(a[kSHFillArgStep]));
    StorePresets(range, block, s, step, uint32_t(type), interval ? a[kSHFillArgInterval] : nullptr);
}

}  // namespace

void SHRangeFill(TDcRange* range, TKValue* args, uint32_t count)
{
    TKValue* a[kSHFillArgCount] = {};
    // Arguments past count stay null, which Omitted takes as left out; surplus ones are ignored.
    for (uint32_t i = 0; i < kSHFillArgCount && i < count; ++i) a[i] = &args[i];
    // The error is held back so that the row heights are fitted after a failed fill too, and is
    // raised again afterwards.
    const TKCaught caught = TKCatch([&] { Fill(range, a); });
    SHFitRowHeights(range, nullptr, 0);
    if (caught) TKThrow(caught.code);
}
