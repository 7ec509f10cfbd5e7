// The backsolver's search: a Newton search with numerical derivatives, a flat-step probe where
// the derivative vanishes, a bracket search where the sign changes and restarts from further
// starting points, over F(x) = the formula cell's value less the wanted one after x is put into
// the cell to change (the other cells to change following in proportion) and the worksheet
// recalculated.
#include "core/dbase/doanalysis.h"
#include "core/dbase/doanalysis_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"

#include <bit>
#include <cmath>

namespace {

// Finds the input that brings a formula to a wanted value by writing trial values into the
// worksheet's own cells and recalculating. DOBacksolveSearch checks the cells and fills a Context,
// Solve runs Newton from one or more starting points, and Newton leans on Derivative, FlatStep and
// Bracket. Trials all go through Context::Evaluate, so the cells hold the last trial, not the best
// one, until the closing Evaluate writes the chosen point. kDOErrNoRoot also marks a trial that
// gave no number, which several steps recover from.
constexpr uint32_t kOutsideSheet = 0x800cc125;
constexpr uint32_t kMostRatios = 100;

// The parameters of every search.
constexpr double kTolerance = 1e-10;
constexpr double kDerivativeStep = 1e-8;
constexpr double kCloseValues = 1e-8;
constexpr double kSmallestDerivative = 1e-7;
constexpr double kFarFromZero = 1e-4;
constexpr double kCentralBand = 0.5;
constexpr double kRestartFactor = -1.5;
constexpr double kCloseEnds = 1e-10;
constexpr double kWholeTolerance = 1e-4;
constexpr double kFlatProbe = 0.5;
constexpr int kNewtonIterations = 50;
constexpr int kHalvings = 20;
constexpr int kRestarts = 10;
constexpr int kFlatProbes = 20;
const double kBig = std::bit_cast<double>(uint64_t(0x7FEFFFFFFFFFFFE2));

// Serves one search. With several cells to change, current must start at a nonzero number, because
// base and the ratios are divisors or quotients of it.
struct Context {
    CMRefRecord changing;
    CMCellAddr current = 0;
    CMCellAddr formula = 0;
    double wanted = 0;
    bool absolute = false;
    bool multiple = false;
    // The trial the other cells were last scaled to; it has to follow each trial, or the next
    // present / base is wrong.
    double base = 0;
    double x = 0;
    // Set by the first trial at 0 and never cleared: that trial writes 0 into the other cells, so
    // their proportions survive only in ratios.
    bool zero = false;
    uint32_t ratioCount = 0;
    // In Walk's order with current left out, the same order in which Evaluate counts index.
    double ratios[kMostRatios] = {};

    // Calls fn for every cell to change that holds a value (not a formula), down each column.
    template <typename Fn>
    uint32_t Walk(Fn&& fn)
    {
        return DOForEachCell(changing, [&](CMCellAddr a, const CMCellView& v) -> uint32_t {
            return !v.formula && DOHoldsValue(v) ? fn(a) : 0;
        });
    }

    // A number put into a cell inside its document (ERR for one that is not finite).
    static uint32_t Put(CMCellAddr a, double x)
    {
        if (std::isfinite(x))
            NStackPushReal(x);
        else
            FMNStackPushErr();
        uint32_t rc = CMStoreTopInCell(a);
        return rc == kOutsideSheet ? kDOErrChangeOutside : rc;
    }

    // F(x) with the wanted value w.
    uint32_t Evaluate(double at, double w, double* f)
    {
        if (uint32_t rc = Put(current, at)) return rc;
        if (multiple) {
            x = at;
            uint32_t index = 0;
            if (!zero && at == 0) zero = true;
            uint32_t rc = Walk([&](CMCellAddr a) -> uint32_t {
                if (a == current) return 0;
                double present = 0;
                DOCellNumber(a, &present);
                // With cells 10, 20 and 5 and the first as current, the ratios are 2 and 0.5, so
                // trying 12 writes 24 and 6. An ERR or NA cell leaves present at 0 and gets 0.
                double r = zero ? (index < ratioCount ? ratios[index] : 0) : present / base;
                ++index;
                return Put(a, r * at);
            });
            if (rc) return rc;
            base = at;
        }
        CMRecalc(1, 0, 0);
        double value;
        if (!DOCellNumber(formula, &value) || !std::isfinite(value)) return kDOErrNoRoot;
        *f = value - w;
        return std::isfinite(*f) ? 0u : uint32_t(kDOErrNoRoot);
    }
    uint32_t F(double at, double* f) { return Evaluate(at, wanted, f); }

    // The error is relative to the wanted value: for 200 and 1e-10, f may be off by 2e-8. A wanted
    // 0 would divide by zero, hence the absolute test.
    bool Converged(double f, double tol) const
    {
        return absolute ? std::fabs(f) <= tol : std::fabs(f / wanted) <= tol;
    }
};

// The step is absolute below 1 and grows with x above: t = 1e-8 moves 0.5 by 1e-8 but 200 by 2e-6,
// so it is not lost in rounding.
double StepFrom(double x, double t)
{
    if (std::fabs(x) < 1) return x + t;
    if (std::fabs(x) >= kBig) return x;
    return x + t * std::fabs(x);
}

// The tolerance scales with a alone, and only from 1 upwards; infinities and the largest
// magnitudes must match exactly.
bool Close(double a, double b, double t)
{
    double m = std::fabs(a);
    if (m == kBig || !std::isfinite(a) || !std::isfinite(b)) return a == b;
    if (b == kBig || b == -kBig) return false;
    double d = std::fabs(a - b);
    return m < 1 ? d < t : d < t * m;
}

uint32_t Derivative(Context& c, double x, double f, double* d)
{
    // h is the step left after rounding x1, not the nominal one, so the quotient divides by the
    // distance really moved.
    double x1 = StepFrom(x, kDerivativeStep), h = x1 - x, f1, f2;
    uint32_t rc = c.F(x1, &f1);
    // No number on the right of x, as at the edge of a function's domain: the difference is taken
    // to the left instead.
    if (rc == kDOErrNoRoot) {
        if ((rc = c.F(x - h, &f2))) return rc;
        *d = (f - f2) / h;
        return 0;
    }
    if (rc) return rc;
    *d = (f1 - f) / h;
    // Small slopes are measured again across both sides, at the price of another recalculation; a
    // failure on the left then fails the whole derivative.
    if (*d > -kCentralBand && *d < kCentralBand) {
        if ((rc = c.F(x - h, &f2))) return rc;
        *d = (f1 - f2) / (x1 - (x - h));
    }
    return 0;
}

uint32_t FlatStep(Context& c, double x0, double f0, double* x)
{
    double s = StepFrom(x0, kFlatProbe), x1 = x0 + s, f1, g;
    if (uint32_t rc = c.F(x1, &f1)) return rc;
    g = (f1 - f0) / s;
    for (int probes = 0; std::fabs(g) <= kSmallestDerivative && probes < kFlatProbes; ++probes) {
        // The factors alternate, so the steps run s, -s, 2s, -2s, 4s: both sides are tried at one
        // width before it doubles.
        s *= probes % 2 == 0 ? -1 : -2;
        x1 = x0 + s;
        if (uint32_t rc = c.F(x1, &f1)) return rc;
        g = (f1 - f0) / s;
    }
    *x = std::fabs(g) <= kSmallestDerivative ? x1 : x0 - f0 / g;
    return 0;
}

// Narrows a sign change by secant points, falling back on the midpoint. The ends must have values
// of opposite sign or zero.
uint32_t Bracket(Context& c, double a, double fa, double b, double fb, double* x, double* fx)
{
    bool reversed = false;
    // From here on a is the end with the value not above 0 and b the other, even if a is then the
    // larger number.
    if (fa > 0) {
        std::swap(a, b);
        std::swap(fa, fb);
        reversed = true;
    }
    while (!Close(a, b, kCloseEnds)) {
        double m = (a + b) / 2;
        double p = Close(fa, fb, kCloseValues) ? m : (a * fb - b * fa) / (fb - fa);
        bool beyond = reversed ? p < m : p > m;
        double fp;
        uint32_t rc = c.F(p, &fp);
        if (rc && rc != kDOErrNoRoot) return rc;
        // The secant point is kept only if it leaves less than half the interval. With f(0) = -1
        // and f(10) = 9, p is 1 and m is 5; f(1) >= 0 makes 1 the new b. Otherwise the midpoint
        // halves it, so each pass at least halves the interval.
        if (!rc && p != a && p != b && (beyond ? fp <= 0 : fp >= 0)) {
            (beyond ? a : b) = p;
            (beyond ? fa : fb) = fp;
            continue;
        }
        double fm;
        if ((rc = c.F(m, &fm))) return rc;
        if (fm > 0)
            b = m, fb = fm;
        else
            a = m, fa = fm;
    }
    bool takeB = fb < 0 || c.Converged(fb, kTolerance);
    *x = takeB ? b : a;
    *fx = takeB ? fb : fa;
    // Ends that met without a zero mean a jump, as from -1 to 1, and not a root.
    return *fx < 0 && !c.Converged(*fx, kTolerance) ? uint32_t(kDOErrNoRoot) : 0u;
}

// The whole number nearest to x when x lies that close to it.
bool RoundWhole(double x, double* out)
{
    // For 2.99995 the floor leaves 0.99995, so the ceiling 3 is taken with a distance of 0.00005,
    // within the tolerance.
    double r = std::floor(x), d = x - r;
    if (d > 0.5) {
        r = std::ceil(x);
        d = r - x;
    }
    if (d > kWholeTolerance) return false;
    *out = r;
    return true;
}

// Hands back the point with the smallest |F| it kept, also on failure; only a failing first
// evaluation leaves xio as it was.
uint32_t Newton(Context& c, double* xio)
{
    double x = *xio, f;
    if (uint32_t rc = c.F(x, &f)) return rc;
    double best = x, bestF = std::fabs(f);
    uint32_t rc = 0;
    for (int i = 0; !rc && i < kNewtonIterations && !c.Converged(f, kTolerance); ++i) {
        double d;
        if ((rc = Derivative(c, x, f, &d))) break;
        double px = x, pf = f;
        if ((std::fabs(d) < kSmallestDerivative && std::fabs(f) > kFarFromZero) || d == 0) {
            if ((rc = FlatStep(c, px, pf, &x))) break;
        } else {
            x = x - f / d;
        }
        rc = c.F(x, &f);
        // A step that lands where the formula has no number is drawn back halfway towards px, up
        // to 20 times: from 4 to -4, then 0, 2, 3.
        for (int h = 0; rc == kDOErrNoRoot && h < kHalvings; ++h) {
            x = (x + px) / 2;
            rc = c.F(x, &f);
        }
        if (!rc && ((f >= 0) != (pf >= 0)) && !c.Converged(f, kTolerance)) {
            double a = px < x ? px : x, fa = px < x ? pf : f, b = px < x ? x : px, fb = px < x ? f : pf;
            double bx, bf;
            uint32_t br = Bracket(c, a, fa, b, fb, &bx, &bf);
            // A bracket without a root is no failure here: Newton goes on from its own x.
            if (br && br != kDOErrNoRoot) {
                rc = br;
                break;
            }
            if (!br) x = bx, f = bf;
        }
        if (!rc && std::fabs(f) < bestF) best = x, bestF = std::fabs(f);
    }
    if (!rc) {
        if (!c.Converged(f, kTolerance)) {
            rc = kDOErrNoSolution;
        } else {
            double whole, fw;
            // A whole number replaces the result only if it fits at least as well, so 3 is given
            // rather than 2.99999999.
            if (RoundWhole(x, &whole) && !c.F(whole, &fw) && std::fabs(fw) <= std::fabs(f)) best = whole;
        }
    }
    *xio = best;
    return rc;
}

uint32_t Solve(Context& c, double start, double* result)
{
    double x0 = start, s = x0 / kRestartFactor;
    if (std::fabs(s) < 1) s = -1;
    double x = x0;
    uint32_t rc = Newton(c, &x);
    // Only kDOErrNoRoot restarts; running out of iterations does not. The starts swing wider
    // around the first: from 0 they are -1, 0.5, -1.75, 1.625.
    for (int restarts = 0; rc == kDOErrNoRoot && restarts < kRestarts; ++restarts) {
        x0 += s;
        s *= kRestartFactor;
        x = x0;
        rc = Newton(c, &x);
    }
    if (rc) {
        // Without a solution the better of the two points stays.
        double fx = 0, f0 = 0;  // set only where the evaluation answers 0
        uint32_t ex = c.F(x, &fx), e0 = c.F(start, &f0);
        if (ex || (!e0 && std::fabs(f0) <= std::fabs(fx))) x = start;
    }
    *result = x;
    return rc;
}

}  // namespace

uint32_t DOBacksolveSearch(CMCellAddr formula, double wanted, const CMRefRecord* changing)
{
    Context c;
    if (!changing || CMRefResolve(changing, &c.changing, 2)) return kDOErrChangeCell;
    CMRangeNormalize(&c.changing);
    c.formula = formula;
    c.wanted = wanted;
    c.absolute = wanted == 0;
    c.current = c.changing.first;
    c.multiple = c.changing.first != c.changing.last;
    if (c.multiple) {
        bool found = false;
        c.Walk([&](CMCellAddr a) -> uint32_t {
            double x;
            if (!found && DOCellNumber(a, &x) && x != 0) {
                c.current = a;
                found = true;
            }
            return 0;
        });
        // With no nonzero number there is nothing to scale by, so the range's first cell alone is
        // changed.
        if (!found) c.multiple = false;
    }
    CMCellView v;
    CMCellViewAt(c.current, &v);
    if (v.formula || v.kind == kCMViewLabel || v.kind == kCMViewString) return kDOErrChangeCell;
    CMCellView f;
    CMCellViewAt(formula, &f);
    if (!f.formula) return kDOErrMakeCell;
    double x0 = 0;
    // An empty cell starts the search at 0, while ERR and NA are refused.
    if (v.kind != kCMViewAbsent && v.kind != kCMViewBlank && !DOCellNumber(c.current, &x0))
        return kDOErrChangeCell;
    c.x = c.base = x0;
    if (c.multiple) {
        uint32_t rc = c.Walk([&](CMCellAddr a) -> uint32_t {
            if (a == c.current) return 0;
            // Counted before the first trial, so this refusal leaves the cells untouched.
            if (c.ratioCount == kMostRatios) return kDOErrTooManyCells;
            double x = 0;
            DOCellNumber(a, &x);
            c.ratios[c.ratioCount++] = x / x0;
            return 0;
        });
        if (rc) return rc;
    }
    double x = x0;
    uint32_t rc = Solve(c, x0, &x);
    double v2 = 0;
    // Puts the chosen point back after the trials; with 0 as the wanted value, v2 is the formula's
    // own value. A failure here replaces the search's code.
    uint32_t put = c.Evaluate(x, 0, &v2);
    if (put) return put;
    if (!rc && !c.Converged(wanted - v2, kTolerance)) rc = kDOErrNoRoot;
    return rc;
}
