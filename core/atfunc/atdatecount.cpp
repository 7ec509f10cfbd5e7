// @functions that count between dates: the weekday of a date, the difference of two dates in a
// unit, and the days between two dates on the 30/360 basis by the US and the European rules.
#include "core/atfunc/atdate.h"

#include "core/atfunc/atdateops.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmstack.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tkresource.h"
#include "resources/stringids.h"

#include <algorithm>
#include <utility>

namespace {

// The unit keyword that takes up the whole text: tried from the day of the month on, so that a
// one-letter keyword never hides a longer one. 0 for no unit.
int32_t UnitOfText(const char* text)
{
    static constexpr ATDateUnit kOrder[] = {kATUnitDaysOfMonth, kATUnitMonthsOfYear, kATUnitDaysOfYear,
                                            kATUnitDays,        kATUnitMonths,       kATUnitYears};
    for (ATDateUnit unit : kOrder) {
        uint16_t size = 0;
        const char* keyword = TKLoadString(kStrDateUnits + unit - kATUnitDays, &size);
        if (!keyword) continue;
        const char* cursor = text;
        int match = CMStrMatchKeyword(keyword, &cursor);
        TKResourceRelease(keyword);
        if (match == 0) return unit;
        if (match < 0) return 0;  // the keyword with further characters
    }
    return 0;
}

bool IsMonthEnd(int32_t serial, const FMDateRecord& date)
{
    return serial == kATLastSerial || date.day == ATMonthLength(date.year, date.month);
}

// The difference from start to a later or equal end; 0 (*ok false) when a date it needs does
// not exist.
int32_t Difference(int32_t unit, int32_t start, int32_t end, const FMDateRecord& a, const FMDateRecord& b,
                   bool* ok)
{
    bool isShort = b.day < a.day && !IsMonthEnd(end, b);
    int32_t back = 0;  // the earlier date that the remaining days count from
    switch (unit) {
    case kATUnitDays:
        return end - start;
    case kATUnitMonths:
        return (b.year - a.year) * 12 + b.month - a.month - (isShort ? 1 : 0);
    case kATUnitYears:
        return b.year - a.year - (b.month < a.month || (b.month == a.month && isShort) ? 1 : 0);
    case kATUnitDaysOfMonth:
        if (b.day >= a.day) return b.day - a.day;
        if (IsMonthEnd(end, b)) return 0;
        back = b.month == 1 ? ATSerialOfDayInMonth(b.year - 1, 12, a.day)
                            : ATSerialOfDayInMonth(b.year, b.month - 1, a.day);
        break;
    case kATUnitMonthsOfYear:
        return (b.month - a.month + 12 - (isShort ? 1 : 0)) % 12;
    default:  // kATUnitDaysOfYear
        back = ATSerialOfDayInMonth(b.year - (b.month < a.month || (b.month == a.month && isShort) ? 1 : 0),
                                    a.month, a.day);
        break;
    }
    *ok = back != 0;
    return end - back;
}

// The two dates on top as records, the end on top; false (ERR pushed) when one is no date.
bool PopTwoDates(FMDateRecord* start, FMDateRecord* end)
{
    bool ok = AtSerialToDateRecord(end);
    ok = AtSerialToDateRecord(start) && ok;
    if (!ok) FMNStackPushErr();
    return ok;
}

}  // namespace

bool ATDateDifferenceValue(int32_t unit, int32_t start, int32_t end, int32_t* out)
{
    bool negate = start > end;
    if (negate) std::swap(start, end);
    FMDateRecord a{}, b{};
    bool ok = ATDateOfSerial(start, &a) && ATDateOfSerial(end, &b);
    int32_t difference = ok ? Difference(unit, start, end, a, b, &ok) : 0;
    *out = negate ? -difference : difference;
    return ok;
}

int32_t ATDays360USValue(const FMDateRecord& a, const FMDateRecord& b)
{
    int32_t d1 = a.day, d2 = b.day;
    if (a.month != 2 && d1 == 31) d1 = 30;
    // February of 1900 counts as leap by the store's rule and keeps its day.
    bool leap = AtIsLeapYear(a.year);
    if (a.month == 2 && a.year != 0 && ((leap && d1 == 29) || (!leap && d1 == 28))) d1 = 30;
    if (d2 == 31 && d1 == 30) d2 = 30;
    return (b.year - a.year) * 360 + (b.month - a.month) * 30 + d2 - d1;
}

int32_t ATDays360EuropeanValue(const FMDateRecord& a, const FMDateRecord& b)
{
    return (b.year - a.year) * 360 + (b.month - a.month) * 30 + std::min<int32_t>(b.day, 30) -
           std::min<int32_t>(a.day, 30);
}

void AtWeekdayOfDate(int32_t count)
{
    if (!ATTakeNumbers(count, 1, 1)) return;
    if (AtCompareToInt(1) < 0 || AtTruncCompareInt(kATLastSerial) > 0) {
        NStackDropPushErr(1);
        return;
    }
    double serial = 0;
    FMNStackPopDouble(&serial);
    NStackPushReal(AtWeekdayOfSerial(int32_t(serial)));
}

void AtDateDifference(int32_t count)
{
    if (count != 3 || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    // The unit a text, the dates numbers, texts or blanks.
    static constexpr uint8_t kMasks[3] = {kFMMaskString, kFMMaskValue, kFMMaskValue};
    NStackClassifyArgs(2);
    if (!NStackCheckArgsPattern(3, kMasks)) return;
    int32_t unit = UnitOfText(FMNStackStringAt(0));
    FMNStackDrop();
    NStackConvertNum(2);
    double x = 0, y = 0;
    FMNStackPopDouble(&y);
    FMNStackPopDouble(&x);
    int32_t difference = 0;
    if (unit && ATDateDifferenceValue(unit, ATWholeSerial(x), ATWholeSerial(y), &difference))
        NStackPushReal(difference);
    else
        FMNStackPushErr();
}

void AtDays360US(int32_t count)
{
    if (count != 2) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (!ATTakeNumbers(count, 2, 2)) return;
    FMDateRecord a{}, b{};
    if (PopTwoDates(&a, &b)) NStackPushReal(ATDays360USValue(a, b));
}

void AtDays360European(int32_t count)
{
    if (!ATTakeNumbers(count, 2, 2)) return;
    FMDateRecord a{}, b{};
    if (PopTwoDates(&a, &b)) NStackPushReal(ATDays360EuropeanValue(a, b));
}
