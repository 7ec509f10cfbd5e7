// Present value and internal rate of return of flows on dates: a range of values and a range of
// as many dates, paired in the order of the range iterator. The pairs are read once into an
// array of the general pool, freed on every path.
#include "core/atfunc/atfinancial.h"

#include "core/atfunc/atmathargs.h"
#include "core/atfunc/atstatacc.h"
#include "core/cellmgr/cmiter.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkmemory.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kLastSerial = 2958465;  // 31 December 9999

// A value and its date; ERR and NA cells keep their patterns.
struct Flow {
    double value, date;
};

struct Flows {
    Flow* at = nullptr;
    uint32_t n = 0;
    double first = 0;  // the first date truncated
    Flows() = default;
    Flows(const Flows&) = delete;
    Flows& operator=(const Flows&) = delete;
    ~Flows() { TKMemFree(at); }
};

// The value of the iterator's current cell as the stack reads it: a number (texts and blanks 0),
// or the ERR or NA pattern.
double CellNumber(const CMRangeIter& it)
{
    FMNStackPushCellView(it.view, it.current);
    uint8_t kind = NStackClassifyAt(0);
    double x = kind == kFMTagErr ? FMErrValue() : kind == kFMTagNA ? FMNAValue() : FMNStackAt(0)->number;
    if (kind & kFMTagString) x = 0;
    FMNStackDrop();
    return x;
}

// The resolved extent of a range argument at depth: its cell count, or 0 when it is no range or
// does not resolve.
uint64_t CellCount(uint32_t depth, CMRefRecord* out)
{
    if (NStackClassifyAt(depth) != kFMTagRange) return 0;
    const CMRefRecord* r = CMRefGet(FMNStackAt(depth)->ref);
    if (!r || CMRefResolve(r, out, 2)) return 0;
    return uint64_t(CMRefRowCount(out)) * CMRefColCount(out) * CMRefSheetCount(out);
}

// Reads the two ranges at depths 1 (values) and 0 (dates) into flows: false when they do not
// resolve, differ in size, give no memory, or hold a date out of order or out of range.
bool ReadFlows(Flows* flows)
{
    CMRefRecord values, dates;
    uint64_t n = CellCount(1, &values);
    if (!n || n != CellCount(0, &dates) || n > UINT32_MAX / sizeof(Flow)) return false;
    if (FMNStackRoom() < 1) return false;
    flows->at = static_cast<Flow*>(TKMemAlloc(kTKGeneralPool, uint32_t(n * sizeof(Flow)), 0, kTKCleanupNone));
    CMRangeIter v, d;
    if (!flows->at || !CMRangeIterInit(&values, 0, 1, &v) || !CMRangeIterInit(&dates, 0, 1, &d)) return false;
    double first = 0;
    for (uint32_t i = 0; i < n && CMRangeIterNext(&v) && CMRangeIterNext(&d); ++i) {
        Flow f = {CellNumber(v), CellNumber(d)};
        // ERR and NA dates are not checked here; they give their kind to the result.
        if (!FMNumberErrKind(f.date)) {
            if (i == 0 ? f.date < 1 : !FMNumberErrKind(first) && f.date < first) return false;
            if (f.date > kLastSerial) return false;
        }
        if (i == 0) first = f.date;
        flows->at[flows->n++] = f;
    }
    flows->first = std::trunc(first);
    return flows->n == n;
}

// The present value at a rate: each value over (1 + rate)^(days since the first / 365). ERR
// outranks NA; a sum that is not finite is ERR.
double PresentValueAt(const Flows& flows, double rate)
{
    bool err = false, na = false;
    auto note = [&](double x) {
        uint8_t kind = FMNumberErrKind(x);
        err |= kind == kFMTagErr;
        na |= kind == kFMTagNA;
        return kind == 0;
    };
    note(flows.first);
    long double sum = 0;
    for (uint32_t i = 0; i < flows.n; ++i) {
        const Flow& f = flows.at[i];
        double growth = FMPowerValue(1 + rate, (std::trunc(f.date) - flows.first) / 365);
        // Each of the three is noted, so an ERR outranks an NA wherever it lies.
        bool value = note(f.value), date = note(f.date), grown = note(growth);
        if (value && date && grown) sum += f.value / growth;
    }
    double r = double(sum);
    return err || !std::isfinite(r) ? FMErrValue() : na ? FMNAValue() : r;
}

// The root finder's function: the present value at x pushed.
void AtDatedPresentValueAt(double x, void* context)
{
    double r = PresentValueAt(*static_cast<const Flows*>(context), x);
    FMNumberErrKind(r) ? FMNStackPushErr() : NStackPushReal(r);
}

int SignAt(const Flows& flows, double rate)
{
    double r = PresentValueAt(flows, rate);
    return r > 0 ? 1 : r < 0 ? -1 : 0;
}

constexpr uint32_t kBracketRounds = 110;
constexpr double kFirstStep = 1e-4;

// A bracket of a change of sign near the guess, stepping out both ways with steps that grow
// tenfold after rounds 25, 50 and 100: false when there is none.
bool AtRootBracket(const Flows& flows, double guess, double* lo, double* hi)
{
    int s0 = SignAt(flows, guess);
    double step = kFirstStep, up = guess, down = guess;
    for (uint32_t round = 0; round < kBracketRounds; ++round) {
        up += step;
        if (SignAt(flows, up) != s0) {
            *lo = up - step;
            *hi = up;
            return true;
        }
        down -= step;
        if (down > -1 && SignAt(flows, down) != s0) {
            *lo = down;
            *hi = down + step;
            return true;
        }
        if (round == 25 || round == 50 || round == 100) step *= 10;
    }
    return false;
}

// The rate and the two ranges checked and read: false when the body has answered.
bool TakeFlows(int32_t count, double* rate, Flows* flows)
{
    if (count != 3 || FMNStackDepth() < 3) {
        AtCheckArgCount(count, 0);
        return false;
    }
    if (!ATNumberAt(2, rate) || !(*rate >= -1) || !ReadFlows(flows)) {
        AtCheckArgCount(count, 0);
        return false;
    }
    return true;
}

}  // namespace

void AtDatedNetPresentValue(int32_t count)
{
    double rate;
    Flows flows;
    if (TakeFlows(count, &rate, &flows)) ATReplaceArgsBy(3, PresentValueAt(flows, rate));
}

void AtDatedInternalRate(int32_t count)
{
    double guess, lo, hi;
    Flows flows;
    if (!TakeFlows(count, &guess, &flows)) return;
    // Any ERR cell gives ERR, else any NA cell NA.
    uint8_t worst = 0;
    for (uint32_t i = 0; i < flows.n && worst != kFMTagErr; ++i) {
        uint8_t value = FMNumberErrKind(flows.at[i].value), date = FMNumberErrKind(flows.at[i].date);
        if (value == kFMTagErr || date == kFMTagErr) worst = kFMTagErr;
        if (value == kFMTagNA || date == kFMTagNA) worst = worst ? worst : uint8_t(kFMTagNA);
    }
    if (worst) {
        worst == kFMTagErr ? NStackDropPushErr(3) : NStackDropPushNA(3);
        return;
    }
    if (!AtRootBracket(flows, guess, &lo, &hi)) {
        AtCheckArgCount(count, 0);
        return;
    }
    AtBisectRoot(AtDatedPresentValueAt, lo, hi, &flows);
    NStackCollapse(3);
}
