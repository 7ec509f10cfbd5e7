// The mean, variance and standard deviation of a list of arguments, and the walk callbacks that
// add powers of deviations, reciprocals and logarithms to a running sum on the stack.
#include "core/atfunc/atstatacc.h"

#include "core/atfunc/atstat_internal.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

// Entries a pass needs above the arguments: its own entry, a copy of an argument and the cell
// that the walk delivers.
constexpr uint32_t kPassRoom = 3;

// Walks copies of the count arguments, which lie under the one entry pushed for the pass, into
// gATSum; false when a range could not be read.
bool Pass(uint32_t count, FMCellCallback callback, FMNumberRunCallback run, uint32_t* values)
{
    bool read = ATWalkArgsIntoSum(count, 1, FMArgForEachCellRuns, callback, run, values);
    FMNStackDrop();
    return read;
}

// x on top, the sum below it, the mean below the sum when operands is 3: the sum replaced by
// sum + term(x, m) and x consumed. A term that cannot be formed of plain values is ERR, which
// outranks an NA sum.
void AddTerm(uint32_t operands, double (*term)(double x, double m))
{
    if (FMNStackDepth() < operands) {
        NStackDropPushErr(FMNStackDepth() < 2 ? FMNStackDepth() : 2);
        return;
    }
    uint8_t kx = NStackClassifyAt(0), ks = NStackClassifyAt(1);
    uint8_t km = operands > 2 ? NStackClassifyAt(2) : uint8_t(kFMTagNumber);
    // Texts and blanks hold 0 in their number slots.
    double x = FMNStackAt(0)->number, sum = FMNStackAt(1)->number;
    double m = operands > 2 ? FMNStackAt(2)->number : 0.0;
    double r = FMNAValue();
    if (kx == kFMTagErr || ks == kFMTagErr || km == kFMTagErr) {
        r = FMErrValue();
    } else if (kx != kFMTagNA && km != kFMTagNA) {
        double t = term(x, m);
        r = !std::isfinite(t) ? FMErrValue() : ks == kFMTagNA ? FMNAValue() : sum + t;
    }
    ATReplaceArgs(2, 0, r);
}

double Dev4(double x, double m)
{
    double d = x - m, d2 = d * d;
    return d2 * d2;
}
double Dev3(double x, double m) { return (x - m) * (x - m) * (x - m); }
double AbsDev(double x, double m) { return std::fabs(x - m); }
double Dev2(double x, double m) { return (x - m) * (x - m); }
double Reciprocal(double x, double) { return x > 0 ? 1 / x : FMErrValue(); }
double Log(double x, double) { return x > 0 ? std::log(x) : FMErrValue(); }

// The sign of f(x), or false when f did not leave exactly one entry.
bool SignAt(ATRootFunction f, double x, void* context, int* sign)
{
    uint32_t before = FMNStackDepth();
    f(x, context);
    if (FMNStackDepth() != before + 1) {
        if (FMNStackDepth() > before) FMNStackDropN(FMNStackDepth() - before);
        return false;
    }
    *sign = FMNStackTopSign();
    FMNStackDrop();
    return true;
}

}  // namespace

uint32_t AtStatMean(uint32_t count, uint32_t* values, double* mean)
{
    if (FMNStackRoom() < kPassRoom) return kATStatErr;
    ATResetSum();
    FMNStackPushZero();
    uint32_t n;
    if (!Pass(count, ATAddValue, ATAddRun, &n) || gATSum.err) return kATStatErr;
    if (gATSum.na) return kATStatNA;
    double m = n ? ATSumResult(n) : 0.0;
    if (!std::isfinite(m)) return kATStatErr;
    *values = n;
    *mean = m;
    return kATStatClean;
}

namespace {

// The variance (or with root the deviation) of the values after AtStatMean.
uint32_t Spread(uint32_t count, bool sample, bool root, uint32_t* values, double* mean, double* spread)
{
    uint32_t n;
    double m;
    uint32_t status = AtStatMean(count, &n, &m);
    if (status != kATStatClean) return status;
    *values = n;
    *mean = m;
    if (n == 0) {
        *spread = 0;
        return kATStatClean;
    }
    // The squared deviations read the mean just below each value.
    ATResetSum();
    uint32_t again;
    int exponent;
    auto walk = [&] {
        NStackPushReal(m);
        return Pass(count, ATAddSquaredDeviation, ATAddSquaredDeviationsOfRun, &again);
    };
    if (!ATSumSquaredDeviations(walk, &exponent)) return kATStatErr;
    uint32_t divisor = n - (sample ? 1 : 0);
    *spread = divisor ? ATSpreadResult(divisor, exponent, root) : FMErrValue();
    return kATStatClean;
}

}  // namespace

uint32_t AtStatVariance(uint32_t count, bool sample, uint32_t* values, double* mean, double* variance)
{
    return Spread(count, sample, false, values, mean, variance);
}

uint32_t AtStatStdDev(uint32_t count, bool sample, uint32_t* values, double* mean, double* deviation)
{
    return Spread(count, sample, true, values, mean, deviation);
}

void AtSumDev4() { AddTerm(3, Dev4); }
void AtSumDev3() { AddTerm(3, Dev3); }
void AtSumAbsDev() { AddTerm(3, AbsDev); }
void AtSumDev2() { AddTerm(3, Dev2); }
void AtSumReciprocal() { AddTerm(2, Reciprocal); }
void AtSumLog() { AddTerm(2, Log); }

void AtBisectRoot(ATRootFunction f, double lo, double hi, void* context)
{
    int s0 = 0, s = 0;
    double mid = (hi + lo) / 2;
    bool ok = SignAt(f, lo, context, &s0);
    for (uint32_t i = 0; ok && i < kATBisectHalvings; ++i) {
        mid = (hi + lo) / 2;
        ok = SignAt(f, mid, context, &s);
        if (ok) (s == s0 ? lo : hi) = mid;
    }
    // Measured against the midpoint, a bracket around a root at zero would never be narrow.
    double scale = std::fmax(std::fabs(mid), kATBisectTolerance);
    if (ok && std::fabs(lo - hi) / scale < kATBisectTolerance)
        NStackPushReal(mid);
    else
        FMNStackPushErr();
}
