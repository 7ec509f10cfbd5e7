// The regression statistic: the ranges checked and read into scratch blocks of the general pool,
// the normal equations of the centred X columns solved through the data-analysis tool's inversion
// and product, the coefficients refined on their residuals, and the statistic the selector asks
// for. Centring leaves every statistic as it is and spares the normal equations the digits that
// a column of ones beside large values would cost.
#include "core/atfunc/atregression.h"

#include "core/atfunc/atcell.h"
#include "core/atfunc/atdescstat_internal.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkmemory.h"

#include <cmath>

namespace {

constexpr uint32_t kMostColumns = 75;
// Each refinement multiplies the error of the coefficients by about the inverse's relative error;
// a few must bring the corrections below the 12th digit of the spread of Y.
constexpr uint32_t kMostRefinements = 4;
constexpr long double kConverged = 1e-12L;

enum : int32_t {
    kSelConstant = 1,
    kSelStdError = 2,
    kSelRSquared = 3,
    kSelObservations = 4,
    kSelDegrees = 5,
    kSelCoefficient = 100,  // + the X column, 1-based
    kSelCoefficientError = 200,
};

bool ValidSelector(int32_t s)
{
    return (s >= kSelConstant && s <= kSelDegrees) ||
           (s > kSelCoefficient && s <= kSelCoefficient + int32_t(kMostColumns)) ||
           (s > kSelCoefficientError && s <= kSelCoefficientError + int32_t(kMostColumns));
}

// A block of count reals of the general pool for one evaluation, freed on every path.
template <class T>
T* AtScratchMatrix(uint64_t count)
{
    uint64_t bytes = count * sizeof(T);
    if (bytes > UINT32_MAX) return nullptr;
    return static_cast<T*>(TKMemAlloc(kTKGeneralPool, uint32_t(bytes), 0, kTKCleanupNone));
}
void AtScratchFree(void* block) { TKMemFree(block); }

template <class T>
struct Scratch {
    T* at;
    explicit Scratch(uint64_t count) : at(AtScratchMatrix<T>(count)) {}
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() { AtScratchFree(at); }
};

// The cells of a one-sheet range column by column into out; false at the first that is no
// number (a blank, a label, ERR or NA).
bool AtRangeAllNumbers(const CMRefRecord& range, double* out)
{
    uint32_t sheet = CMAddrSheet(range.first);
    for (uint32_t column = CMAddrColumn(range.first); column <= CMAddrColumn(range.last); ++column) {
        for (uint32_t row = CMAddrRow(range.first); row <= CMAddrRow(range.last); ++row) {
            ATCell c = ATCellAt(CMAddrMake(column, row, sheet));
            if (c.kind != kFMTagNumber) return false;
            *out++ = c.number;
        }
    }
    return true;
}

// The observations: k columns of n X values, column by column, and the n Y values.
struct Design {
    const double* x;
    const double* y;
    uint32_t n, k;
    bool constant;
};

// The shapes of the two ranges: each on one sheet, at most 75 X columns, Y one column of as many
// rows as X.
bool AtRegressionCheck(const CMRefRecord& x, const CMRefRecord& y)
{
    return CMRefSheetCount(&x) == 1 && CMRefSheetCount(&y) == 1 && CMRefColCount(&x) <= kMostColumns &&
           CMRefColCount(&y) == 1 && CMRefRowCount(&y) == CMRefRowCount(&x);
}

// The working state of one solve, in one scratch block: the X means (0 without a constant), the
// centred cross products and their inverse, X'y, the coefficients, their correction and the
// residuals.
struct Normal {
    uint32_t k;
    long double *mean, *cross, *inverse, *xy, *b, *delta, *residual;
    long double yShift;  // what the Y values are centred by (0 without a constant)

    Normal(uint32_t columns, long double* block)
        : k(columns),
          mean(block),
          cross(mean + k),
          inverse(cross + k * k),
          xy(inverse + k * k),
          b(xy + k),
          delta(b + k),
          residual(delta + k),
          yShift(0)
    {
    }
    static uint64_t Reals(uint32_t k, uint32_t n) { return 2ull * k * k + 4ull * k + n; }
};

// The sum over the observations of (x_j - mean_j) times v, each column's values in one stretch.
long double CentredProduct(const Design& d, const Normal& s, uint32_t j, const long double* v)
{
    const double* x = d.x + uint64_t(j) * d.n;
    long double m = s.mean[j], sum = 0;
    for (uint32_t i = 0; i < d.n; ++i) sum += (x[i] - m) * v[i];
    return sum;
}

// The residuals of the current coefficients: *h receives X'r of the centred columns; the sum of
// their squares.
long double Residuals(const Design& d, Normal* s, long double* h)
{
    long double* r = s->residual;
    for (uint32_t i = 0; i < d.n; ++i) r[i] = d.y[i] - s->yShift;
    for (uint32_t j = 0; j < d.k; ++j) {
        const double* x = d.x + uint64_t(j) * d.n;
        long double m = s->mean[j], b = s->b[j];
        for (uint32_t i = 0; i < d.n; ++i) r[i] -= (x[i] - m) * b;
    }
    long double sse = 0;
    for (uint32_t i = 0; i < d.n; ++i) sse += r[i] * r[i];
    for (uint32_t j = 0; j < d.k; ++j) h[j] = CentredProduct(d, *s, j, r);
    return sse;
}

// The means, the centred cross products of the X columns and their products with Y.
void FormNormalEquations(const Design& d, Normal* s, long double* yMean)
{
    uint32_t n = d.n, k = d.k;
    long double ySum = 0;
    for (uint32_t i = 0; i < n; ++i) ySum += d.y[i];
    *yMean = ySum / n;
    for (uint32_t j = 0; j < k; ++j) {
        long double sum = 0;
        for (uint32_t i = 0; d.constant && i < n; ++i) sum += d.x[uint64_t(j) * n + i];
        s->mean[j] = sum / n;
    }
    s->yShift = d.constant ? *yMean : 0;
    // The centred Y values stand in the residuals' place for the products with Y.
    for (uint32_t i = 0; i < n; ++i) s->residual[i] = d.y[i] - s->yShift;
    for (uint32_t j = 0; j < k; ++j) {
        s->xy[j] = CentredProduct(d, *s, j, s->residual);
        const double* xj = d.x + uint64_t(j) * n;
        for (uint32_t l = 0; l <= j; ++l) {
            const double* xl = d.x + uint64_t(l) * n;
            long double mj = s->mean[j], ml = s->mean[l], sum = 0;
            for (uint32_t i = 0; i < n; ++i) sum += (xj[i] - mj) * (xl[i] - ml);
            s->cross[j * k + l] = s->cross[l * k + j] = sum;
        }
    }
}

// Corrects the coefficients by the residuals' cross products with the columns, what they still
// miss, until a correction comes to nothing against the spread of Y: false when none does or a
// product fails. *sse is the residuals' sum of squares then.
bool Refine(const Design& d, const FMEvalHooks& hooks, Normal* s, long double* sse)
{
    uint32_t k = d.k;
    long double spread = 0;
    for (uint32_t i = 0; i < d.n; ++i) spread += (d.y[i] - s->yShift) * (d.y[i] - s->yShift);
    *sse = Residuals(d, s, s->xy);
    for (uint32_t pass = 0; pass < kMostRefinements; ++pass) {
        if (hooks.matrixMultiply(s->inverse, k, k, s->xy, k, 1, s->delta)) return false;
        long double change = 0;
        for (uint32_t j = 0; j < k; ++j) {
            s->b[j] += s->delta[j];
            // What the correction moves the fit by, in the scale of the column; NaN stays.
            long double moved = std::fabs(s->delta[j]) * std::sqrt(s->cross[j * k + j]);
            if (!(moved <= change)) change = moved;
        }
        *sse = Residuals(d, s, s->xy);
        if (change <= kConverged * std::sqrt(spread)) return true;
    }
    return false;
}

// The statistic of the selector for the observations (df already known to be positive).
double AtRegressionSolve(const Design& d, int32_t selector, uint32_t df)
{
    const FMEvalHooks* hooks = FMGetEvalHooks();
    if (!hooks || !hooks->matrixInvert || !hooks->matrixMultiply) return FMErrValue();
    uint32_t n = d.n, k = d.k;
    Scratch<long double> block(Normal::Reals(k, n));
    if (!block.at) return FMErrValue();
    Normal s(k, block.at);
    long double yMean, sse;
    FormNormalEquations(d, &s, &yMean);
    if (hooks->matrixInvert(s.cross, k, k, s.inverse) ||
        hooks->matrixMultiply(s.inverse, k, k, s.xy, k, 1, s.b) || !Refine(d, *hooks, &s, &sse))
        return FMErrValue();
    long double sd = std::sqrt(sse / df);
    if (selector == kSelConstant) {
        long double b0 = s.yShift;
        for (uint32_t j = 0; j < k; ++j) b0 -= s.mean[j] * s.b[j];
        return double(b0);
    }
    if (selector == kSelStdError) return double(sd);
    if (selector == kSelRSquared) {
        long double sst = 0;
        for (uint32_t i = 0; i < n; ++i) sst += (d.y[i] - yMean) * (d.y[i] - yMean);
        return sst == 0 ? FMErrValue() : double(1 - sse / sst);
    }
    if (selector > kSelCoefficientError) {
        uint32_t j = uint32_t(selector - kSelCoefficientError) - 1;
        return double(sd * std::sqrt(s.inverse[j * k + j]));
    }
    return double(s.b[selector - kSelCoefficient - 1]);
}

// The statistic for the arguments, the ranges already resolved.
double Statistic(const CMRefRecord& xRange, const CMRefRecord& yRange, int32_t selector, bool constant)
{
    if (!AtRegressionCheck(xRange, yRange)) return FMErrValue();
    uint32_t n = CMRefRowCount(&xRange), k = CMRefColCount(&xRange);
    Scratch<double> x(uint64_t(n) * k), y(n);
    if (!x.at || !y.at || !AtRangeAllNumbers(xRange, x.at) || !AtRangeAllNumbers(yRange, y.at))
        return FMErrValue();
    if (selector == kSelObservations) return n;
    int64_t df = int64_t(n) - k - (constant ? 1 : 0);
    if (df <= 0) return FMErrValue();
    if (selector == kSelDegrees) return double(df);
    // The constant's own standard error is not offered.
    int32_t column = selector > kSelCoefficientError ? selector - kSelCoefficientError
                     : selector > kSelCoefficient    ? selector - kSelCoefficient
                                                     : 0;
    if (column > int32_t(k)) return FMErrValue();
    return AtRegressionSolve({x.at, y.at, n, k, constant}, selector, uint32_t(df));
}

}  // namespace

void AtRegressionStat(int32_t count)
{
    if (count < 3 || count > 4 || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint32_t n = uint32_t(count);
    double flag = 1, selector = 0;
    CMRefRecord x, y;
    bool valid = (n == 3 || ATNumberAt(0, &flag)) && ATNumberAt(n - 3, &selector);
    int32_t constant = ATShortOf(flag), chosen = ATShortOf(selector);
    if (!valid || (constant != 0 && constant != 1) || !ValidSelector(chosen) ||
        !ATResolvedRangeArg(n - 1, &x) || !ATResolvedRangeArg(n - 2, &y)) {
        AtCheckArgCount(count, 0);
        return;
    }
    // Without a constant nothing is fitted for it.
    if (chosen == kSelConstant && !constant) {
        ATReplaceArgsBy(n, 0);
        return;
    }
    ATReplaceArgsBy(n, Statistic(x, y, chosen, constant == 1));
}
