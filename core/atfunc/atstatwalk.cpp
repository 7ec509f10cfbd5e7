// The walks and the running sum that the list statistics bodies share.
#include "core/atfunc/atstat_internal.h"

#include "core/atfunc/atmathargs.h"
#include "core/formula/fmstack.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

bool gATNumbersOnly = false;
ATAccumulator gATSum = {};

void ATResetSum() { gATSum = {}; }

void ATAddValue()
{
    uint8_t kind = NStackClassifyAt(0);
    if (kind == kFMTagErr)
        gATSum.err = true;
    else if (kind == kFMTagNA)
        gATSum.na = true;
    else
        gATSum.sum += FMNStackAt(0)->number;  // texts and blanks hold 0
    FMNStackDrop();
}

namespace {

constexpr double kExactCell = 0x1p52;  // below it, adding and taking it away rounds to an integer
constexpr double kExactLane = 0x1p53;  // integers below it add exactly in a double
constexpr long double kExactBase = 0x1p62L;
constexpr uint32_t kChunk = 32;  // numbers looked at before giving up on a stretch
constexpr uint32_t kLanesFrom = 16;  // shorter stretches are added one by one
// The lanes rely on doubles rounded as doubles and on an extended sum of 64 bits or more.
static_assert(FLT_EVAL_METHOD == 0 && std::numeric_limits<long double>::digits >= 64);

// Two doubles side by side, added lane by lane; four lanes in two pairs.
using Pair = double __attribute__((vector_size(16)));
using PairBits = uint64_t __attribute__((vector_size(16)));
struct Lanes {
    Pair low, high;
};

Pair Magnitude(Pair x) { return Pair(PairBits(x) & (~0ull >> 1)); }
double Total(const Lanes& l) { return (l.low[0] + l.low[1]) + (l.high[0] + l.high[1]); }

// Integers whose magnitudes add up to less than 2^53, onto a running sum that is an integer
// below 2^62: every partial sum is an integer that extended precision holds exactly, whatever
// the order, so four lanes of doubles give what one by one would. False, with nothing added,
// soon after a number that does not fit.
bool AddIntegers(const uint64_t* bits, uint32_t n)
{
    long double base = gATSum.sum;
    if (!(std::fabs(base) < kExactBase) || base != std::trunc(base)) return false;
    Lanes sum = {}, magnitude = {};
    uint32_t whole = n & ~3u;
    for (uint32_t from = 0; from < whole; from += kChunk) {
        // How far each number lies from the integer it rounds to; not finite ones give NaN.
        Lanes off = {};
        uint32_t to = whole - from < kChunk ? whole : from + kChunk;
        for (uint32_t i = from; i < to; i += 4) {
            Pair x[2];
            std::memcpy(x, bits + i, sizeof x);
            Pair a = Magnitude(x[0]), b = Magnitude(x[1]);
            sum.low += x[0];
            sum.high += x[1];
            magnitude.low += a;
            magnitude.high += b;
            off.low += Magnitude((a + kExactCell) - kExactCell - a);
            off.high += Magnitude((b + kExactCell) - kExactCell - b);
        }
        // A lane that reached 2^53 keeps the total of the magnitudes at or above it; numbers
        // from 2^52 up may be reported off although they are integers.
        if (!(Total(off) == 0) || !(Total(magnitude) < kExactLane)) return false;
    }
    double total = Total(sum), reach = Total(magnitude);
    for (uint32_t i = whole; i < n; ++i) {
        double x = FMRunNumber(bits, i), a = std::fabs(x);
        reach += a;
        if (!((a + kExactCell) - kExactCell - a == 0) || !(reach < kExactLane)) return false;
        total += x;
    }
    gATSum.sum = base + total;
    return true;
}

}  // namespace

// In the order the cells come, as one by one, so that the sum does not change. The sum of
// finite numbers stays finite in extended precision, and once a number that is not finite is
// in it, it stays so: only then is the stretch taken again, each such number sorted out as its
// classification on the stack would.
void ATAddRun(const uint64_t* bits, uint32_t n)
{
    // A few numbers add up in order faster than the lanes can check them.
    if (n >= kLanesFrom && AddIntegers(bits, n)) return;
    long double sum = gATSum.sum;
    for (uint32_t i = 0; i < n; ++i) sum += FMRunNumber(bits, i);
    if (std::isfinite(sum)) {
        gATSum.sum = sum;
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        double x = FMRunNumber(bits, i);
        if (std::isfinite(x))
            gATSum.sum += x;
        else
            (FMNumberErrKind(x) == kFMTagNA ? gATSum.na : gATSum.err) = true;
    }
}

void ATSkipRun(const uint64_t*, uint32_t) {}

double ATSumResult(long double divisor)
{
    if (gATSum.err) return FMErrValue();
    if (gATSum.na) return FMNAValue();
    double r = double(gATSum.sum / divisor);
    return std::isfinite(r) ? r : FMErrValue();
}

double ATSpreadResult(long double divisor, int exponent, bool root)
{
    double v = ATSumResult(divisor);
    if (FMNumberErrKind(v)) return v;
    double r = root ? std::ldexp(std::sqrt(v), exponent) : std::ldexp(v, 2 * exponent);
    return std::isfinite(r) ? r : FMErrValue();
}

bool ATPushPlaceholder(uint32_t count)
{
    if (FMNStackRoom() < 3) {
        NStackDropPushErr(count);
        return false;
    }
    FMNStackPushZero();
    return true;
}

ATArgWalk ATListWalk() { return gATNumbersOnly ? FMArgWalkNumericRuns : FMArgForEachCellRuns; }

bool ATWalkArgs(uint32_t count, uint32_t above, ATArgWalk walk, FMCellCallback callback,
                FMNumberRunCallback run, uint32_t* values)
{
    *values = 0;
    for (uint32_t i = 0; i < count; ++i) {
        FMNStackPushCopy(above + count - 1 - i);
        *values += walk(callback, run);
        if (NStackClassifyAt(0) == kFMTagErr) return false;
    }
    return true;
}

void ATReplaceArgs(uint32_t count, uint32_t above, double x) { ATReplaceArgsBy(count + above, x); }
