// @functions that build serials from date and time parts and from the local clock, and that
// take a serial apart into its date and clock parts.
#include "core/atfunc/atdate.h"

#include "core/atfunc/atdateops.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"
#include "core/string/cmstring.h"
#include "shell/base/vrdtime.h"

namespace {

void PushDayFraction(const VRDTimeRecord& time, double days)
{
    double fraction = 0;
    if (VRDTimeToDayFraction(&time, &fraction))
        FMNStackPushErr();
    else
        NStackPushReal(days + fraction);
}

// The local date's serial, or 0 when the clock gives no valid date; the time of day in *time.
int32_t LocalDate(VRDTimeRecord* time)
{
    CMTimeWords clock{};
    CMDateWords date{};
    CMLocalDateTime(&clock, &date);
    *time = {int16_t(clock.hour), int16_t(clock.minute), int16_t(clock.second)};
    return ATSerialOfDate(date.year, date.month, date.day);
}

// The body of one date part of a serial: the field plus offset; ERR outside 1..2958465.
void PushDatePart(int32_t count, int16_t FMDateRecord::*field, int32_t offset)
{
    if (!ATTakeNumbers(count, 1, 1)) return;
    FMDateRecord date{};
    if (AtSerialToDateRecord(&date))
        NStackPushReal(date.*field + offset);
    else
        FMNStackPushErr();
}

// The body of one clock part of a value's fraction of a day.
void PushTimePart(int32_t count, int16_t FMTimeRecord::*field)
{
    if (!ATTakeNumbers(count, 1, 1)) return;
    double x = 0;
    FMNStackPopDouble(&x);
    FMTimeRecord time{};
    FMTimeOfDay(x, &time);
    NStackPushReal(time.*field);
}

}  // namespace

void AtDateFromParts(int32_t count)
{
    if (!ATTakeNumbers(count, 3, 3)) return;
    int32_t day = AtDatePartArg(), month = AtDatePartArg(), year = AtDatePartArg();
    if (year > 1899) year -= 1900;
    FMDateRecord date{int16_t(year), int16_t(month), int16_t(day)};
    AtDateRecordToSerial(&date);
}

void AtTimeFromParts(int32_t count)
{
    if (!ATTakeNumbers(count, 3, 3)) return;
    int32_t second = AtDatePartArg(), minute = AtDatePartArg(), hour = AtDatePartArg();
    PushDayFraction({int16_t(hour), int16_t(minute), int16_t(second)}, 0);
}

void AtNowSerial(int32_t count)
{
    if (count) {
        AtCheckArgCount(count, 0);
        return;
    }
    VRDTimeRecord time{};
    int32_t today = LocalDate(&time);
    today ? PushDayFraction(time, today) : FMNStackPushErr();
}

void AtTodaySerial(int32_t count)
{
    if (count) {
        AtCheckArgCount(count, 0);
        return;
    }
    VRDTimeRecord time{};
    int32_t today = LocalDate(&time);
    today ? NStackPushReal(today) : FMNStackPushErr();
}

void AtDayOfSerial(int32_t count) { PushDatePart(count, &FMDateRecord::day, 0); }
void AtMonthOfSerial(int32_t count) { PushDatePart(count, &FMDateRecord::month, 0); }
void AtYearOfSerial(int32_t count) { PushDatePart(count, &FMDateRecord::year, 0); }

void AtYearOfSerialOpt(int32_t count)
{
    if (!ATTakeNumbers(count, 1, 2)) return;
    int32_t option = count == 2 ? NStackPopInt() : 0;
    if (option != 0 && option != 1) {
        AtCheckArgCount(count, 1);
        return;
    }
    PushDatePart(1, &FMDateRecord::year, option ? 1900 : 0);
}

void AtHourOfSerial(int32_t count) { PushTimePart(count, &FMTimeRecord::hour); }
void AtMinuteOfSerial(int32_t count) { PushTimePart(count, &FMTimeRecord::minute); }
void AtSecondOfSerial(int32_t count) { PushTimePart(count, &FMTimeRecord::second); }
