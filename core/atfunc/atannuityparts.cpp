// The principal repaid and the interest paid by an annuity's payments from one period to
// another, for payments at the end or at the start of the periods.
#include "core/atfunc/atannuity.h"

#include "core/atfunc/atannuity_internal.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmstack.h"

#include <cmath>
#include <cstdint>

namespace {

struct Parts {
    double principal, interest;
};

// A period number argument as a 32-bit integer truncated toward zero; 0 when out of range.
double PeriodOf(double x)
{
    double t = std::trunc(x);
    return t >= INT32_MIN && t <= INT32_MAX ? t : 0;
}

// AtAnnuityPartsEval: present value, rate, periods, start, end, type, future value. The principal
// part of payment k grows by 1 + rate a period, so the parts of a run of payments are one
// geometric sum; false where the body gives ERR.
bool PartsOf(const double* a, Parts* out)
{
    double pv = a[0], rate = a[1], n = PeriodOf(a[2]), start = PeriodOf(a[3]), end = PeriodOf(a[4]),
           fv = a[6];
    int32_t type = ATAnnuityType(a[5]);
    if (type < 0 || !(start > 0) || end < start || n < 1 || n < end || !(rate > -1)) return false;
    double k = end - start + 1;
    if (rate == 0) {
        *out = {(pv + fv) / n * k, 0};
        return true;
    }
    double payment = ATPaymentExValue(pv, rate, n, type, fv), l = std::log1p(rate);
    double principal = 0;
    if (type == 0) {
        principal = (pv + fv) * std::exp((start - 1) * l) * std::expm1(k * l) / std::expm1(n * l);
    } else {
        // The first payment, due at once, is all principal; the others grow from the second on.
        double from = start == 1 ? 2 : start;
        principal =
            (pv + fv) * std::exp((from - 2) * l) * std::expm1((end - from + 1) * l) / std::expm1(n * l);
        if (start == 1) principal += payment;
    }
    *out = {principal, k * payment - principal};
    return std::isfinite(principal) && std::isfinite(out->interest);
}

void PartsBody(int32_t count, bool interest)
{
    double a[7] = {0, 0, 0, 0, 0, 0, 0};
    if (!ATTakeNumberArgs(count, 4, 7, a)) return;
    if (count == 4) a[4] = a[3];
    Parts parts{};
    double r = PartsOf(a, &parts) ? (interest ? parts.interest : parts.principal) : FMErrValue();
    ATReplaceArgsBy(uint32_t(count), r);
}

}  // namespace

void AtCumulativePrincipal(int32_t count) { PartsBody(count, false); }

void AtCumulativeInterest(int32_t count) { PartsBody(count, true); }
