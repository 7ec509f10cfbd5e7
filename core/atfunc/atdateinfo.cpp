// The date information @function: names of the weekday and month, the week, quarter and day of
// the year, the length of the month and year and what is left of them.
#include "core/atfunc/atdate.h"

#include "core/atfunc/atdateops.h"
#include "core/atfunc/atinfo_internal.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"
#include "resources/stringids.h"

// Leaves one text or number describing the day of a serial, chosen by an item number. The item,
// the last argument, is popped first; the serial then becomes a date record from which all cases
// work. A serial without a date or an item outside 1 to 13 gives ERR.
void AtDateInfo(int32_t count)
{
    if (!ATTakeNumbers(count, 2, 2)) return;
    int32_t item = NStackPopInt();
    FMDateRecord date{};
    if (!AtSerialToDateRecord(&date)) {
        FMNStackPushErr();
        return;
    }
    // Rebuilding the serial from the date drops any time of day, so the differences below count
    // whole days.
    int32_t serial = ATSerialOfDate(date.year, date.month, date.day);
    int32_t weekday = AtWeekdayOfSerial(serial), newYear = ATSerialOfDate(date.year, 1, 1);
    int32_t length = ATMonthLength(date.year, date.month);
    switch (item) {
    case 1:
        ATPushResourceText(kStrDayNames + weekday);
        break;
    case 2:
        ATPushResourceText(kStrShortDayNames + weekday);
        break;
    case 3:
        NStackPushReal(weekday);
        break;
    case 4:
        // Weeks start on Monday and 1 January lies in week 1: in 1900 its weekday is 6, so serial
        // 2 gives (6 + 1) / 7 + 1 = 2.
        NStackPushReal((AtWeekdayOfSerial(newYear) + serial - newYear) / 7 + 1);
        break;
    case 5:
        ATPushResourceText(kStrMonthNames + date.month - 1);
        break;
    case 6:
        ATPushResourceText(kStrShortMonthNames + date.month - 1);
        break;
    case 7:
        NStackPushReal(length);
        break;
    case 8:
        NStackPushReal(length - date.day);
        break;
    case 9:
        NStackPushReal(serial + length - date.day);
        break;
    case 10:
        // March gives 5 / 3 = 1, April 6 / 3 = 2.
        NStackPushReal((date.month + 2) / 3);
        break;
    case 11:
        NStackPushReal(AtIsLeapYear(date.year));
        break;
    case 12:
        NStackPushReal(serial - newYear + 1);
        break;
    case 13:
        NStackPushReal(ATSerialOfDate(date.year, 12, 31) - serial);
        break;
    default:
        FMNStackPushErr();
        break;
    }
}
