// The plain fill item and what every item shares (its range, the example's neighbours), the
// items of numbers, dates and times, the choice of item for an example cell, and the copy of
// the example's formats onto the target.
#include "sheet/model/shfill.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cefmtword.h"
#include "cellengine/ceformat.h"
#include "cellengine/ceformatdate.h"
#include "cellengine/cerange.h"
#include "core/formula/fmstack.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shfill_internal.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shworksheet.h"

#include <cmath>
#include <cstring>

namespace {

// Catalogue numbers of date formats that never make a series.
bool NoSeriesDateFormat(uint32_t number) { return number == 0x70 || number == 0x7B || number == 0x7D; }

double DayFraction(double v)
{
    double f = v - std::floor(v);
    return f < 0 ? f + 1 : f;
}

// Months count from 1. The table holds 28 for February, so the leap-year test has to come first.
uint32_t MonthLength(int32_t year, int32_t month)
{
    static constexpr uint8_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && CMIsLeapYear(uint32_t(year))) return 29;
    return kDays[(month - 1) % 12];
}

// False when the serial doesn't convert; the date item's LearnStep and NextNumber then fall back
// to adding step.
bool DateOf(double serial, CEDateRecord* out)
{
    CECellValue v = CENumberValue(serial);
    return CEValueToDate(&v, out) == 1;
}

}  // namespace

// --- Cells of the example's document ---

CEDocument* SHFillDocument(const SHFillItem* item)
{
    // Null when the range cell holds nothing; SHFillCellValue refuses a null document, so
    // Neighbour then fails too.
    auto* range = static_cast<RGcRange*>(static_cast<TKcObject*>(item->range.object));
    return range ? range->holder.owner : nullptr;
}

// Returns 0 when the sheet has no worksheet, display database or format layer, or lies past the
// sheet count. A cell is column, row, sheet, while SHCadbCellAt takes the sheet first.
uint32_t SHFillFormatCode(const CEDocument* doc, const uint16_t cell[3])
{
    SHcMVDS* ws = SHWorksheetOfSheet(doc, cell[2]);
    SHcCADB* cadb = ws ? ws->cadb : nullptr;
    if (!cadb || !cadb->formatLayer || cell[2] >= cadb->sheetCount) return 0;
    auto* e = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb->formatLayer, cell[2], cell[0], cell[1]));
    return SHCellFormatCode(cadb->formatLayer, e, cell[2]);
}

// The value of a cell: a formula's by its current value (kind 1 with kCEValueFromFormula when
// it is a number), anything else raw.
bool SHFillCellValue(const CEDocument* doc, const uint16_t cell[3], CECellValue* out)
{
    *out = CECellValue{};
    // CEGetCellValue takes the row before the column, the reverse of their order in cell, and
    // returns non-zero on failure.
    if (!doc || CEGetCellValue(doc, cell[1], cell[0], cell[2], out)) return false;
    if (out->kind == kCEValueFormula)
        return CEGetCellValueRecord(doc, cell[1], cell[0], cell[2], nullptr, out, 0) == 0;
    return true;
}

// A bit test, not a comparison, so that a formula's number, which also carries
// kCEValueFromFormula, counts.
bool SHFillIsNumber(const CECellValue& v) { return v.kind & kCEValueNumber; }

// --- SHFillItem ---

SHFillItem::SHFillItem(RGcRange* r, const uint16_t ex[6], uint16_t z) : zone(z)
{
    TKPtrCellInit(&range);
    TKPtrSet(&range, r);
    std::memcpy(example, ex, sizeof example);
    // Read once: target keeps this extent even if the range changes later. r is used unchecked, so
    // it must not be null.
    r->Extent(target, kRGFlagNormalised);
}

SHFillItem::~SHFillItem() { TKPtrFree(&range, 0); }

void* SHFillItem::CastTo(TKClassId id)
{
    if (id == kTKcRefCountObjId || id == 0) return this;
    return nullptr;
}

void SHFillItem::LastRelease(uint16_t mode)
{
    // SHFillAlloc made an item of the undo zone undoable, so its end has to go through
    // UndoableDelete whatever the mode of the last release.
    if (mode == kTKUndoMode || zone == kTKUndoMode)
        UndoableDelete();
    else
        delete this;
}

uint32_t SHFillItem::LearnStep(uint32_t) { return 0; }

uint32_t SHFillItem::Complete(const char*, char*) { return 0; }

uint32_t SHFillItem::IsSeries() { return 0; }

bool SHFillItem::Neighbour(uint32_t direction, uint16_t cell[3], CECellValue* value, int32_t* sign) const
{
    // Rows are compared first, so an example two columns wide and two rows high looks down. A
    // single cell ends as kSHFillNextSheet, which the switch below refuses, so no step is learnt
    // from it.
    if (direction == kSHFillByExtent) {
        if (example[1] != example[4])
            direction = kSHFillDown;
        else if (example[0] != example[3])
            direction = kSHFillRight;
        else
            direction = kSHFillNextSheet;
    }
    // Signed copies: a step up from row 0 gives -1 and is caught by the bounds test instead of
    // wrapping to 65535.
    int32_t column = example[0], row = example[1];
    switch (direction) {
    case kSHFillUp:
        --row;
        break;
    case kSHFillRight:
        ++column;
        break;
    case kSHFillDown:
        ++row;
        break;
    case kSHFillLeft:
        --column;
        break;
    default:
        return false;  // the sheets and anything else have no neighbour
    }
    if (column < 0 || column > int32_t(kSHLastColumn) || row < 0 || row > int32_t(kSHLastRow)) return false;
    *sign = direction == kSHFillUp || direction == kSHFillLeft ? -1 : 1;
    cell[0] = uint16_t(column);
    cell[1] = uint16_t(row);
    cell[2] = example[2];
    return SHFillCellValue(SHFillDocument(this), cell, value);
}

// --- Numbers, dates and times ---

SHFillNumberItem::SHFillNumberItem(RGcRange* r, const uint16_t ex[6], uint16_t z, double value)
    : SHFillItem(r, ex, z), current(value)
{
}

uint32_t SHFillNumberItem::LearnStep(uint32_t direction)
{
    uint16_t cell[3];
    CECellValue v;
    int32_t sign;
    if (!Neighbour(direction, cell, &v, &sign) || !SHFillIsNumber(v)) return 0;
    // The sign turns a backward difference into a forward step: with current 10 and 7 in the row
    // above, (7 - 10) * -1 = 3, so the next number is 13.
    step = (v.payload.number - current) * sign;
    return 1;
}

double SHFillNumberItem::NextNumber() { return current + step; }

void SHFillNumberItem::PushNext()
{
    // The value isn't stored back in current, so a second call pushes the same number again.
    double next = NextNumber();
    FMNStackPushNumber(&next);
}

SHFillFormattedItem::SHFillFormattedItem(RGcRange* r, const uint16_t ex[6], uint16_t z, double value,
                                         uint32_t code)
    : SHFillNumberItem(r, ex, z, value), formatCode(code)
{
}

uint32_t SHFillFormattedItem::Complete(const char* typed, char* out)
{
    CECellValue v = CENumberValue(NextNumber());
    char text[kSHFillTextRoom];
    if (!CEFormatValueText(text, 513, &v, formatCode, nullptr)) return 0;
    size_t n = std::strlen(typed);
    // Tries typed at the start of the text and again after each leading zero. With the text 08:30
    // and 8: typed, the first try fails, the zero is passed over and out receives 30. An empty
    // typed matches at once and gives the whole text.
    for (const char* from = text;; ++from) {
        // The length test comes first so that the comparison never runs past the end of the text.
        if (std::strlen(from) >= n && SHFillSameText(from, int32_t(n), typed, int32_t(n), false)) {
            std::strcpy(out, from + n);
            return 1;
        }
        if (*from != '0') return 0;  // only the leading zeros may be passed over
    }
}

SHFillTimeItem::SHFillTimeItem(RGcRange* r, const uint16_t ex[6], uint16_t z, double value, uint32_t code)
    : SHFillFormattedItem(r, ex, z, DayFraction(value), code)
{
    step = 1.0 / 24;
}

uint32_t SHFillTimeItem::LearnStep(uint32_t direction)
{
    uint16_t cell[3];
    CECellValue v;
    int32_t sign;
    if (!Neighbour(direction, cell, &v, &sign) || !SHFillIsNumber(v)) return 0;
    // A step across midnight may come out negative and still work, because NextNumber wraps into
    // one day: 23:00 with 01:00 to its right gives -22 hours, and the next values are 01:00 and,
    // from there, 03:00.
    step = (DayFraction(v.payload.number) - current) * sign;
    return 1;
}

double SHFillTimeItem::NextNumber() { return DayFraction(current + step); }

uint32_t SHFillDateItem::LearnStep(uint32_t direction)
{
    uint16_t cell[3];
    CECellValue v;
    int32_t sign;
    if (!Neighbour(direction, cell, &v, &sign) || !SHFillIsNumber(v)) return 0;
    // Reset first: an earlier call may have left months or years here, and NextNumber chooses its
    // arithmetic by unit.
    unit = kDays;
    CEDateRecord a, b;
    // The neighbour must itself be shown as a date; any other number beside the example gives a
    // plain difference in days.
    if (CEFormatCategoryOfCode(SHFillFormatCode(SHFillDocument(this), cell)) == kUFCategoryDates &&
        DateOf(current, &a) && DateOf(v.payload.number, &b)) {
        const uint32_t l1 = MonthLength(a.year, a.month), l2 = MonthLength(b.year, b.month);
        const bool lastA = uint32_t(a.day) == l1, lastB = uint32_t(b.day) == l2;
        bool byMonths = true;
        uint16_t desired = 0;
        uint32_t ends = 0;
        // Decides whether the dates lie whole months apart. Equal days do, and so do two month
        // ends, such as 31 January and 28 February of a common year. A month end paired with a
        // later day in a longer month, such as 28 February and 30 March, also does, and 30 is
        // remembered. 15 January and 20 February don't, and are counted in days.
        if (a.day == b.day)
            ;
        else if (lastA && lastB)
            ends = 1;
        else if (lastA && uint32_t(b.day) > l1)
            desired = uint16_t(b.day);
        else if (!lastA && lastB && l2 < uint32_t(a.day))
            desired = uint16_t(a.day);
        else
            byMonths = false;
        // Two equal dates pass the day test but have no month between them, so they go on to the
        // day step.
        if (byMonths && (a.month != b.month || a.year != b.year)) {
            if (a.month != b.month) {
                unit = kMonths;
                // Years are folded into the count, so January 2023 to March 2024 is 14 months.
                // Dates in the same month of different years take the branch below instead.
                unitStep = int16_t(((b.year * 12 + b.month) - (a.year * 12 + a.month)) * sign);
            } else {
                unit = kYears;
                unitStep = int16_t((b.year - a.year) * sign);
            }
            desiredDay = desired;
            monthEnd = ends;
            return 1;
        }
    }
    desiredDay = 0;
    monthEnd = 0;
    step = (v.payload.number - current) * sign;
    return 1;
}

double SHFillDateItem::NextNumber()
{
    CEDateRecord d;
    // Day steps add straight to the serial; only months and years need the calendar.
    if (unit == kDays || !DateOf(current, &d)) return current + step;
    const int32_t exampleDay = d.day;
    int32_t year = d.year, month = d.month;
    if (unit == kYears) {
        year += unitStep;
    } else {
        // Months are counted from 0 here so that division splits them cleanly: November 2023 plus
        // 3 is 2023 * 12 + 10 + 3 = 24289, which gives year 2024 and month 2.
        int32_t months = year * 12 + (month - 1) + unitStep;
        // Division in C++ truncates toward zero, so a negative count is shifted to round down: -1
        // gives year -1 and month 12, not month 0 of year 0.
        year = months >= 0 ? months / 12 : (months - 11) / 12;
        month = months - year * 12 + 1;
    }
    int32_t day;
    if (desiredDay)
        day = desiredDay;
    else if (monthEnd)
        day = int32_t(MonthLength(year, month));
    else
        day = exampleDay < int32_t(MonthLength(year, month)) ? exampleDay : int32_t(MonthLength(year, month));
    CEDateRecord next{int16_t(year), int16_t(month), int16_t(day)};
    CECellValue v{};
    TKDateToSerial(&next, &v);
    return v.payload.number;
}

// --- Making an item ---

namespace {

SHFillItem* NumberItem(RGcRange* range, const uint16_t ex[6], uint16_t zone, const CECellValue& v,
                       uint32_t code)
{
    const TKAllocType alloc = SHFillAlloc(zone);
    const uint32_t category = CEFormatCategoryOfCode(code);
    if (category == kUFCategoryTimes)
        return new (alloc, kTKGeneralPool) SHFillTimeItem(range, ex, zone, v.payload.number, code);
    if (category == kUFCategoryDates) {
        if (NoSeriesDateFormat(UFFormatNumberFromCode(nullptr, code)))
            return new (alloc, kTKGeneralPool) SHFillItem(range, ex, zone);
        return new (alloc, kTKGeneralPool) SHFillDateItem(range, ex, zone, v.payload.number, code);
    }
    // A formula's plain number is copied, not continued. The test stands after times and dates, so
    // a formula shown in one of those formats can still start a series.
    if (v.kind & kCEValueFromFormula) return new (alloc, kTKGeneralPool) SHFillItem(range, ex, zone);
    return new (alloc, kTKGeneralPool) SHFillNumberItem(range, ex, zone, v.payload.number);
}

}  // namespace

SHFillItem* SHFillItemForCell(RGcRange* range, const uint16_t* given, uint16_t zone)
{
    if (!range) return nullptr;
    uint16_t ex[6];
    if (given)
        std::memcpy(ex, given, sizeof ex);
    else
        range->Extent(ex, kRGFlagNormalised);
    if (ex[0] > kSHLastColumn || ex[2] == 0xFFFF) return nullptr;
    const TKAllocType alloc = SHFillAlloc(zone);
    CECellValue v;
    if (!SHFillCellValue(range->holder.owner, ex, &v)) return nullptr;
    // The formula flag is masked out so that a result is sorted by its kind; v keeps the flag for
    // the branches that treat formulas differently.
    switch (v.kind & ~kCEValueFromFormula) {
    case kCEValueBlank:
    case kCEValueErr:
    case kCEValueNA:
        return new (alloc, kTKGeneralPool) SHFillItem(range, ex, zone);
    case kCEValueNumber:
        return NumberItem(range, ex, zone, v, SHFillFormatCode(range->holder.owner, ex));
    case kCEValueString:
        if (v.kind & kCEValueFromFormula) return new (alloc, kTKGeneralPool) SHFillItem(range, ex, zone);
        return SHFillItemForLabel(range, ex, zone, v.payload.text);
    default:
        return nullptr;
    }
}

uint32_t SHFillLeadingZeros(char** cursor, int32_t previous, int32_t value, uint32_t zeroCount)
{
    auto digits = [](int32_t v) {
        uint32_t n = 0;
        // Widened before negation, since the lowest int32_t has no positive counterpart. Zero
        // yields no digits.
        for (uint32_t u = uint32_t(v < 0 ? -int64_t(v) : v); u; u /= 10) ++n;
        return int32_t(n);
    };
    // Keeps the width: 099 to 100 gives 1 + 2 - 3 = 0 zeros, and 008 to 009 gives 2 + 1 - 1 = 2.
    // Zero is written as one character though digits counts none, hence the last term: 01 to 00
    // gives 1 + 1 - 0 - 1 = 1.
    int32_t count = int32_t(zeroCount) + digits(previous) - digits(value) - (value == 0 ? 1 : 0);
    if (count <= 0) return 0;
    // No terminator is written; the cursor ends behind the zeros, where the caller puts the
    // digits.
    std::memset(*cursor, '0', size_t(count));
    *cursor += count;
    return uint32_t(count);
}

void SHFillCopyExampleFormat(SHFillItem* item)
{
    CEDocument* doc = SHFillDocument(item);
    SHcMVDS* ws = doc ? SHWorksheetOfSheet(doc, item->example[2]) : nullptr;
    // Without a worksheet or display database nothing is copied and no notice goes out.
    if (!ws || !ws->cadb) return;
    const uint16_t* t = item->target;
    // target holds column, row, sheet for each corner, while SHBlock wants the sheet first.
    SHCadbBlock block = SHBlock(t[2], t[0], t[1], t[5], t[3], t[4]);
    ws->cadb->FillFromCell(item->example[2], item->example[0], item->example[1], ws->cadb, block,
                           kSHMaskStyle | kSHMaskFormat, true, item->zone == kTKUndoMode);
    VRDNotifyPropertyChanged(0);
}
