// The process-wide random generator: the minimal standard multiplicative generator,
// state = 16807 * state mod (2^31 - 1), seeded once from the local time.
#include "core/atfunc/atmath.h"

#include "core/atfunc/atmathargs.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"
#include "platform/win32/w32clock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kModulus = 0x7FFFFFFF;  // 2^31 - 1
uint32_t gState = 0;  // 1 .. 2^31 - 2 once seeded
bool gSeeded = false;
double gDivisor = 0;

double NextRandom()
{
    if (!gSeeded) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        uint32_t second = now.wSecond, minute = now.wMinute;
        gState = (second << 24) + (minute << 16) + (minute << 8) + second + 1;
        gDivisor = double(kModulus);
        gSeeded = true;
    }
    uint64_t p = 16807ull * gState;
    uint32_t state = uint32_t(p >> 31) + uint32_t(p & kModulus);
    if (state & 0x80000000u) state = (state & kModulus) + 1;
    gState = state;
    return double(gState) / gDivisor;
}

// x rounded to an integer away from its fraction in the given direction (1 up, -1 down),
// with the nudged truncation.
double NudgedWhole(double x, int direction)
{
    double t = FMTruncNudgedValue(x);
    bool fraction = !FMNumbersEqual(x, t);
    if (fraction && direction > 0 && x > 0) t += 1;
    if (fraction && direction < 0 && x < 0) t -= 1;
    return t;
}

}  // namespace

void AtRandom(int32_t count)
{
    if (ATTakeNumbers(count, 0, 0)) NStackPushReal(NextRandom());
}

void AtRandomInteger(int32_t count)
{
    if (!ATTakeNumbers(count, 2, 2)) return;
    double low = FMNStackAt(1)->number, high = FMNStackAt(0)->number;
    FMNStackDrop();
    if (high < low && !FMNumbersEqual(high, low)) {
        NStackDropPushErr(1);
        return;
    }
    double H = NudgedWhole(high, -1), L = NudgedWhole(low, 1);
    double r = NextRandom(), span = H - L + 1;
    // A span past the largest double: a point between the ends, where every double is whole.
    ATReplaceTop(std::isfinite(span) ? L + FMTruncNudgedValue(r * span)
                                     : std::clamp(L - r * L + r * H, L, H));
}
