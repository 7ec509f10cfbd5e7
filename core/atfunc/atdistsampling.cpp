// The sampling distributions: Student's t, F and chi-square, each as its upper tail and, at a
// probability, as the value with that upper tail. Degrees of freedom are 16-bit integers.
#include "core/atfunc/atdist.h"

#include "core/atfunc/atdistnum.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

enum : int32_t { kTail = 0, kInverse = 1 };

// The result of an inverse at probability p: 0 for p = 1, ERR outside (0, 1], else quantile(p).
template <class Q>
double Inverse(double p, Q quantile)
{
    if (p == 1) return 0;
    if (!(p > 0 && p < 1)) return FMErrValue();
    return quantile(p);
}

bool IsType(int32_t type) { return type == kTail || type == kInverse; }

}  // namespace

void AtStudentT(int32_t count)
{
    double a[4];
    if (!ATTakeNumberArgs(count, 2, 4, a)) return;
    int32_t type = count >= 3 ? ATShortOf(a[2]) : kTail;
    int32_t tails = count == 4 ? ATShortOf(a[3]) : 2;
    if (!IsType(type) || (tails != 1 && tails != 2)) {
        AtCheckArgCount(count, 0);
        return;
    }
    double df = ATShortOf(a[1]), r;
    if (df <= 0) {
        r = FMErrValue();
    } else if (type == kTail) {
        r = tails * ATStudentUpperValue(std::fabs(a[0]), df);
    } else {
        // A one-tailed probability is the two-tailed one of the same value halved.
        double p = tails == 1 ? 2 * a[0] : a[0];
        r = Inverse(p, [df](double q) { return ATStudentUpperQuantile(q / 2, df); });
    }
    ATReplaceArgsBy(uint32_t(count), r);
}

void AtFisherF(int32_t count)
{
    double a[4];
    if (!ATTakeNumberArgs(count, 3, 4, a)) return;
    int32_t type = count == 4 ? ATShortOf(a[3]) : kTail;
    if (!IsType(type)) {
        AtCheckArgCount(count, 0);
        return;
    }
    double df1 = ATShortOf(a[1]), df2 = ATShortOf(a[2]), r;
    if (df1 <= 0 || df2 <= 0)
        r = FMErrValue();
    else if (type == kTail)
        r = ATFisherUpperValue(a[0], df1, df2);
    else
        r = Inverse(a[0], [df1, df2](double p) { return ATFisherUpperQuantile(p, df1, df2); });
    ATReplaceArgsBy(uint32_t(count), r);
}

void AtChiSquare(int32_t count)
{
    double a[3];
    if (!ATTakeNumberArgs(count, 2, 3, a)) return;
    int32_t type = count == 3 ? ATShortOf(a[2]) : kTail;
    double x = a[0], df = ATShortOf(a[1]);
    if (!IsType(type) || (type == kTail && x < 0) || (type == kInverse && x > 1)) {
        AtCheckArgCount(count, 0);
        return;
    }
    double r;
    if (df < 1)
        r = FMErrValue();
    else if (type == kTail)
        r = ATChiSquareUpperValue(x, df);
    else
        r = Inverse(x, [df](double p) { return ATChiSquareUpperQuantile(p, df); });
    ATReplaceArgsBy(uint32_t(count), r);
}
