// The working-day @functions: the working days between two dates, and the date a number of
// working days from a start; weekends by a mask of weekdays, holidays by serials.
#include "core/atfunc/atdate.h"

#include "core/atfunc/atdateops.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkmemory.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace {

// Bits of the weekend mask: 0x40 Monday .. 0x01 Sunday.
constexpr uint8_t kSaturdaySunday = 0x03;
constexpr uint8_t kEveryDay = 0x7F;

bool IsWeekend(uint8_t mask, int32_t serial) { return mask & (0x40 >> AtWeekdayOfSerial(serial)); }

// The holidays of the arguments, in the general pool, freed on every path.
struct Holidays {
    int32_t* at = nullptr;
    uint32_t count = 0;
    ~Holidays() { TKMemFree(at); }
};

// What the default walk collects into the holidays: every value a number and a valid serial.
struct Collector {
    Holidays* into;
    uint32_t room;
    bool err, na;
};
Collector g_collector;

void CountNumber() { FMNStackDrop(); }

void CollectHoliday()
{
    Collector& c = g_collector;
    uint8_t tag = NStackClassifyAt(0);
    double x = FMNStackAt(0)->number;
    FMNStackDrop();
    if (tag == kFMTagNA) {
        c.na = true;
    } else if (tag != kFMTagNumber || !AtDateSerialValid(x)) {
        c.err = true;
    } else if (c.into->count < c.room) {
        c.into->at[c.into->count++] = int32_t(FMTruncNudgedValue(x));
    }
}

// The weekend text on top (popped) as a mask: digits 0 (Monday) to 6 (Sunday) set their days, a
// 7 anywhere leaves no weekend; false when a character is no such digit or every day is set.
bool PopWeekend(uint8_t* mask)
{
    const char* text = FMNStackStringAt(0);
    uint8_t bits = 0;
    bool none = false;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '7') {
            FMNStackDrop();
            return false;
        }
        if (*p == '7')
            none = true;
        else
            bits |= uint8_t(0x40 >> (*p - '0'));
    }
    FMNStackDrop();
    *mask = none ? 0 : bits;
    return bits != kEveryDay;
}

// The holidays argument on top (popped): a valid serial, no holidays for a text or a blank, or
// the values of a range. 0, or the tag of the result (ERR, or NA for an NA cell alone).
uint8_t PopHolidays(Holidays* holidays)
{
    uint8_t tag = NStackClassifyAt(0);
    if (tag & (kFMTagString | kFMTagBlank)) {
        FMNStackDrop();
        return 0;
    }
    if (tag == kFMTagNumber) {
        double x = FMNStackAt(0)->number;
        FMNStackDrop();
        if (!AtDateSerialValid(x)) return kFMTagErr;
        holidays->at = static_cast<int32_t*>(TKMemAlloc(kTKGeneralPool, sizeof(int32_t), 0, kTKCleanupNone));
        if (!holidays->at) return kFMTagErr;
        holidays->at[holidays->count++] = int32_t(FMTruncNudgedValue(x));
        return 0;
    }
    const CMRefRecord* r = tag == kFMTagRange ? CMRefGet(FMNStackAt(0)->ref) : nullptr;
    CMRefRecord range;
    if (!r || CMRefResolve(r, &range, 0) || FMNStackRoom() < 2) {
        FMNStackDrop();
        return kFMTagErr;
    }
    FMNStackDup();
    uint32_t numbers = FMArgWalkNumeric(CountNumber);
    if (!numbers) {
        FMNStackDrop();
        return 0;
    }
    uint32_t room = numbers + 1;
    holidays->at = static_cast<int32_t*>(
        TKMemAlloc(kTKGeneralPool, room * uint32_t(sizeof(int32_t)), 0, kTKCleanupNone));
    if (!holidays->at) {
        FMNStackDrop();
        return kFMTagErr;
    }
    g_collector = {holidays, room, false, false};
    FMArgForEachCell(CollectHoliday);
    return g_collector.err ? kFMTagErr : g_collector.na ? kFMTagNA : 0;
}

// Takes the weekend and holiday arguments of a call of count 2..4 off the stack, then the two
// before them as numbers: the start into *first as the serial of its day, the other into
// *second. False when the result already stands in the arguments' place.
bool TakeArguments(int32_t count, uint8_t* mask, Holidays* holidays, int32_t* first, double* second)
{
    if (count < 2 || count > 4 || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return false;
    }
    *mask = kSaturdaySunday;
    if (count == 4) {
        NStackClassifyAt(0);
        gFMCheckResult = 0;
        if (!NStackCheckArgType(0, kFMMaskString)) {
            NStackFailArgs(uint32_t(count));
            return false;
        }
        if (!PopWeekend(mask)) {
            NStackDropPushErr(3);
            return false;
        }
    }
    if (count >= 3) {
        if (uint8_t tag = PopHolidays(holidays)) {
            tag == kFMTagNA ? NStackDropPushNA(2) : NStackDropPushErr(2);
            return false;
        }
    }
    NStackClassifyArgs(1);
    if (!NStackConvertNum(2)) return false;
    double x = 0;
    FMNStackPopDouble(second);
    FMNStackPopDouble(&x);
    if (!AtDateSerialValid(x)) {
        FMNStackPushErr();
        return false;
    }
    *first = int32_t(FMTruncNudgedValue(x));
    return true;
}

}  // namespace

void AtWorkdaysBetween(int32_t count)
{
    uint8_t mask = 0;
    Holidays holidays;
    int32_t start = 0;
    double y = 0;
    if (!TakeArguments(count, &mask, &holidays, &start, &y)) return;
    if (!AtDateSerialValid(y)) {
        FMNStackPushErr();
        return;
    }
    int32_t end = int32_t(FMTruncNudgedValue(y));
    int32_t lo = std::min(start, end), hi = std::max(start, end);
    // Every seven days hold each weekday once; the days left over are looked at one by one.
    int32_t weeks = (hi - lo + 1) / 7;
    double days = double(weeks) * (7 - std::popcount(mask));
    for (int32_t d = lo + weeks * 7; d <= hi; ++d)
        if (!IsWeekend(mask, d)) ++days;
    std::sort(holidays.at, holidays.at + holidays.count);
    for (uint32_t i = 0; i < holidays.count; ++i) {
        int32_t h = holidays.at[i];
        if (h >= lo && h <= hi && (!i || h != holidays.at[i - 1]) && !IsWeekend(mask, h)) --days;
    }
    NStackPushReal(end < start ? -days : days);
}

void AtWorkdayOffset(int32_t count)
{
    uint8_t mask = 0;
    Holidays holidays;
    int32_t start = 0;
    double y = 0;
    if (!TakeArguments(count, &mask, &holidays, &start, &y)) return;
    // Beyond the serials every count leaves them; the walk gives ERR there.
    double whole = FMTruncNudgedValue(y);
    int32_t days = int32_t(std::clamp(whole, -double(kATLastSerial) - 1, double(kATLastSerial) + 1));
    if (!days) {
        NStackPushReal(start);
        return;
    }
    int32_t step = days > 0 ? 1 : -1;
    int32_t reached = start;
    auto inSerials = [](int32_t d) { return d >= 1 && d <= kATLastSerial; };
    for (int32_t left = days > 0 ? days : -days; left;) {
        reached += step;
        if (!inSerials(reached)) {
            FMNStackPushErr();
            return;
        }
        if (!IsWeekend(mask, reached)) --left;
    }
    if (step > 0)
        std::sort(holidays.at, holidays.at + holidays.count);
    else
        std::sort(holidays.at, holidays.at + holidays.count, std::greater<int32_t>());
    // Each holiday on a working day of the window moves the reached date on by a working day,
    // and the window grows with it.
    for (uint32_t i = 0; i < holidays.count && inSerials(reached); ++i) {
        int32_t h = holidays.at[i];
        bool inWindow = step > 0 ? h > start && h <= reached : h < start && h >= reached;
        if (!inWindow || (i && h == holidays.at[i - 1]) || IsWeekend(mask, h)) continue;
        do reached += step;
        while (inSerials(reached) && IsWeekend(mask, reached));
    }
    inSerials(reached) ? NStackPushReal(reached) : FMNStackPushErr();
}
