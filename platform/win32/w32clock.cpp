// The tick count, local time, file times and the test clock.
#include "platform/win32/w32clock.h"

#include "platform/win32/w32clock_internal.h"

#include <atomic>
#include <ctime>
#include <mutex>

namespace {

// Stays null until a wake is lent through W32ClockSetWake; a change of the clock then wakes
// nobody.
std::atomic<void (*)()> wakeQueues{nullptr};
std::atomic<bool> testMode{false};
std::atomic<DWORD> testTick{0};
std::mutex testMutex;
// The test's local time as 100 ns units since 1601 at the tick given to W32ClockSetTest.
unsigned long long testLocalStart = 0;
// Guarded by testMutex together with testLocalStart, since the two make sense only as a pair.
DWORD testTickStart = 0;

void WakeQueues()
{
    if (auto wake = wakeQueues.load()) wake();
}

constexpr unsigned long long kUnitsPerMs = 10000;
constexpr unsigned long long kUnitsPerDay = 86400ull * 1000 * kUnitsPerMs;
// Days from 1601-01-01 to 1970-01-01.
constexpr long long kDays1601To1970 = 134774;

// Days since 1601-01-01 of a civil date, and back (proleptic Gregorian calendar).
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // January and February count as the end of the year before, which puts the leap day last in
    // the counted year. For 1970-01-01, y becomes 1969.
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March, with March as month 0. For 1 January the month is 10 and the result (153
    // * 10 + 2) / 5 = 306.
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days. For 1970-01-01: era 4, yoe 369, doe 135080, so 584388 +
    // 135080 - 719468 = 0, and the shift to 1601 gives 134774.
    return era * 146097 + static_cast<long long>(doe) - 719468 + kDays1601To1970;
}

// The inverse of DaysFromCivil, also on years that begin in March. Day 0 gives z 584694, era 4 and
// doe 306, so yoe 0, y 1600, mp 10, d 1 and m 1; January moves the year on to 1601.
void CivilFromDays(long long days, SYSTEMTIME* t)
{
    long long z = days - kDays1601To1970 + 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = static_cast<unsigned>(z - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = static_cast<long long>(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    unsigned d = doy - (153 * mp + 2) / 5 + 1;
    unsigned m = mp < 10 ? mp + 3 : mp - 9;
    t->wYear = static_cast<WORD>(y + (m <= 2));
    t->wMonth = static_cast<WORD>(m);
    t->wDay = static_cast<WORD>(d);
    t->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
}

void SplitUnits(unsigned long long units, SYSTEMTIME* t)
{
    CivilFromDays(static_cast<long long>(units / kUnitsPerDay), t);
    unsigned long long ms = (units % kUnitsPerDay) / kUnitsPerMs;
    t->wHour = static_cast<WORD>(ms / 3600000);
    t->wMinute = static_cast<WORD>(ms / 60000 % 60);
    t->wSecond = static_cast<WORD>(ms / 1000 % 60);
    t->wMilliseconds = static_cast<WORD>(ms % 1000);
}

// The inverse of SplitUnits. wDayOfWeek is ignored, as the date alone fixes the day.
unsigned long long UnitsOf(const SYSTEMTIME& t)
{
    long long days = DaysFromCivil(t.wYear, t.wMonth, t.wDay);
    unsigned long long ms = ((t.wHour * 60ull + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
    return static_cast<unsigned long long>(days) * kUnitsPerDay + ms * kUnitsPerMs;
}

}  // namespace

DWORD GetTickCount()
{
    if (testMode.load()) return testTick.load();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    unsigned long long ms = static_cast<unsigned long long>(ts.tv_sec) * 1000 +
                            static_cast<unsigned long long>(ts.tv_nsec) / 1000000;
    // The cast keeps the low 32 bits, which is what makes the count wrap.
    return static_cast<DWORD>(ms);
}

void GetLocalTime(SYSTEMTIME* time)
{
    if (!time) return;
    if (testMode.load()) {
        std::lock_guard<std::mutex> lock(testMutex);
        // Unsigned subtraction gives the right span across a wrap: from start 0xFFFFFFF0 to tick
        // 0x10 it is 0x20, or 32 ms.
        DWORD elapsed = testTick.load() - testTickStart;
        SplitUnits(testLocalStart + elapsed * kUnitsPerMs, time);
        return;
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    time->wYear = static_cast<WORD>(local.tm_year + 1900);
    time->wMonth = static_cast<WORD>(local.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time->wDay = static_cast<WORD>(local.tm_mday);
    time->wHour = static_cast<WORD>(local.tm_hour);
    time->wMinute = static_cast<WORD>(local.tm_min);
    time->wSecond = static_cast<WORD>(local.tm_sec);
    time->wMilliseconds = static_cast<WORD>(ts.tv_nsec / 1000000);
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime)
{
    // A set top bit would make the 64-bit time negative when read as signed, so such times are
    // refused.
    if (!fileTime || !systemTime || (fileTime->dwHighDateTime & 0x80000000u)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    unsigned long long units =
        (static_cast<unsigned long long>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    SplitUnits(units, systemTime);
    return TRUE;
}

void W32ClockSetWake(void (*wake)()) { wakeQueues.store(wake); }

void W32ClockSetTest(DWORD tick, const SYSTEMTIME* localStart)
{
    {
        std::lock_guard<std::mutex> lock(testMutex);
        // The third member is the day of the week, so this is Saturday, 1 January 2000, at
        // midnight.
        static const SYSTEMTIME kDefaultStart{2000, 1, 6, 1, 0, 0, 0, 0};
        testLocalStart = UnitsOf(localStart ? *localStart : kDefaultStart);
        testTickStart = tick;
        testTick.store(tick);
        // Switched on last, so that a thread which sees test mode also finds the tick already set.
        testMode.store(true);
    }
    // Called after the lock is released, because a woken queue may ask for the local time, which
    // takes testMutex.
    WakeQueues();
}

void W32ClockStep(DWORD milliseconds)
{
    // The atomic addition wraps at 2^32. Under the system clock it has no visible effect, as the
    // test tick is read only in test mode.
    testTick.fetch_add(milliseconds);
    WakeQueues();
}

void W32ClockUseSystem()
{
    testMode.store(false);
    WakeQueues();
}

bool W32ClockIsTest() { return testMode.load(); }
