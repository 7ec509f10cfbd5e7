// The day count between two dates under a basis, and a date moved by whole months to the same
// day, the first or the last day of the month.
#include "core/atfunc/atsecurities.h"

#include "core/atfunc/atbondops.h"
#include "core/atfunc/atdateops.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

constexpr int32_t kSameDay = 0, kFirstDay = 1, kLastDay = 2;  // the modes

// The serial of the date moved by k months; 0 when it leaves the calendar.
int32_t ShiftMonthsValue(int32_t serial, double k, int32_t mode, int32_t basis)
{
    FMDateRecord date{};
    ATDateOfSerial(serial, &date);
    double months = double(date.year) * 12 + (date.month - 1) + std::trunc(k);
    if (!(months >= 0 && months < 8100.0 * 12)) return 0;
    int32_t year = int32_t(months / 12), month = int32_t(months) % 12 + 1;
    int32_t day = mode == kFirstDay ? 1 : mode == kLastDay ? 31 : date.day;
    int32_t length = ATMonthLength(year, month);
    // A 31-day month ends on the 30th on the 30/360 bases.
    if (length == 31 && (basis == kATBasis30US || basis == kATBasis30European)) length = 30;
    return ATSerialOfDate(year, month, day > length ? length : day);
}

}  // namespace

void AtDaysByBasis(int32_t count)
{
    double a[3] = {0, 0, 0};
    if (!ATTakeNumberArgs(count, 2, 3, a)) return;
    int32_t from = ATDateArg(a[0]), to = ATDateArg(a[1]), basis = ATBasisArg(a[2]);
    bool ok = from && to && basis >= 0;
    ATReplaceArgsBy(uint32_t(count), ok ? AtDayCountBasis(from, to, basis) : FMErrValue());
}

void AtShiftMonths(int32_t count)
{
    double a[4] = {0, 0, kSameDay, kATBasisActual};
    if (!ATTakeNumberArgs(count, 2, 4, a)) return;
    int32_t date = ATDateArg(a[0]), basis = ATBasisArg(a[3]);
    double mode = std::trunc(a[2]);
    bool ok = date && basis >= 0 && mode >= kSameDay && mode <= kLastDay;
    int32_t serial = ok ? ShiftMonthsValue(date, a[1], int32_t(mode), basis) : 0;
    ATReplaceArgsBy(uint32_t(count), serial ? serial : FMErrValue());
}
