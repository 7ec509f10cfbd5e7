// Securities sold at a discount or paying their interest at maturity, treasury bills, and the
// year fraction between two dates under a basis.
#include "core/atfunc/atdiscount.h"

#include "core/atfunc/atbondops.h"
#include "core/atfunc/atdiscount_internal.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kFirstTwo = 0x3;  // the settlement and maturity dates
constexpr uint32_t kFirstThree = 0x7;  // and the issue date

// AtYearFracOrInverse with its actual flag set: the years from a to b under a basis, the actual
// days for bases 2 and 3.
double YearFraction(int32_t a, int32_t b, int32_t basis)
{
    bool actual = basis == kATBasisActual360 || basis == kATBasisActual365;
    double days = actual ? b - a : AtDayCountBasis(a, b, basis);
    return days / ATYearDaysOfBasis(basis);
}

// True when the maturity lies more than a year after the settlement date.
bool MoreThanAYear(int32_t s, int32_t m)
{
    int32_t later = 0;
    return !AtAddMonthsEom(s, 12, kATBasisActual, false, &later) || later < m;
}

// The arguments of a body with dates first and an optional basis last: false (the result left)
// on a wrong count; *t the years from settlement to maturity, or ERR where a date or the basis
// does not fit.
bool PopArgs(int32_t count, int32_t least, uint32_t dates, double* a, double* t)
{
    if (count < least || count > least + 1 || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return false;
    }
    a[least] = 0;
    bool ok = ATPopSecurityArgs(count, dates, a);
    int32_t s = int32_t(a[0]), m = int32_t(a[1]), basis = ATBasisArg(a[least]);
    ok = ok && s && m && s < m && basis >= 0;
    if (ok && dates == kFirstThree) ok = a[2] != 0;
    a[least] = basis;
    *t = ok ? YearFraction(s, m, basis) : FMErrValue();
    return true;
}

// settlement, maturity, two positive values, [basis]: f of them and the years between the dates.
void DiscountBody(int32_t count, double (*f)(double v1, double v2, double t))
{
    double a[5], t = 0;
    if (!PopArgs(count, 4, kFirstTwo, a, &t)) return;
    bool ok = std::isfinite(t) && a[2] > 0 && a[3] > 0;
    ATReplaceArgsBy(0, ok ? f(a[2], a[3], t) : FMErrValue());
}

// settlement, maturity, issue, rate, yield or price, [basis]: the year fractions issue to
// maturity, issue to settlement and settlement to maturity.
struct Maturity {
    double rate, value, issueToMaturity, issueToSettlement, settlementToMaturity;
};
void MaturityBody(int32_t count, double (*f)(const Maturity& m), bool pricePositive)
{
    double a[6], t = 0;
    if (!PopArgs(count, 5, kFirstThree, a, &t)) return;
    bool ok = std::isfinite(t) && a[3] >= 0 && (pricePositive ? a[4] > 0 : a[4] >= 0);
    if (!ok) {
        FMNStackPushErr();
        return;
    }
    int32_t s = int32_t(a[0]), m = int32_t(a[1]), issue = int32_t(a[2]), basis = int32_t(a[5]);
    Maturity terms{a[3], a[4], YearFraction(issue, m, basis), YearFraction(issue, s, basis), t};
    ATReplaceArgsBy(0, f(terms));
}

// settlement, maturity, a positive value: f of it and the days between the dates.
void BillBody(int32_t count, double (*f)(double v, double days))
{
    double a[3];
    if (count != 3 || FMNStackDepth() < 3) {
        AtCheckArgCount(count, 0);
        return;
    }
    bool ok = ATPopSecurityArgs(count, kFirstTwo, a);
    int32_t s = int32_t(a[0]), m = int32_t(a[1]);
    ok = ok && s && m && s < m && a[2] > 0 && !MoreThanAYear(s, m);
    ATReplaceArgsBy(0, ok ? f(a[2], m - s) : FMErrValue());
}

}  // namespace

void AtDiscountRate(int32_t count)
{
    DiscountBody(count, [](double price, double redemption, double t) {
        return (redemption - price) / redemption / t;
    });
}

void AtInterestRate(int32_t count)
{
    DiscountBody(count, [](double investment, double redemption, double t) {
        return (redemption - investment) / investment / t;
    });
}

void AtDiscountedPrice(int32_t count)
{
    DiscountBody(count, [](double discount, double redemption, double t) {
        return redemption - discount * redemption * t;
    });
}

void AtAmountReceived(int32_t count)
{
    DiscountBody(count, [](double investment, double discount, double t) {
        double rest = 1 - discount * t;
        return rest > 0 ? investment / rest : FMErrValue();
    });
}

void AtDiscountedYield(int32_t count)
{
    DiscountBody(count,
                 [](double price, double redemption, double t) { return (redemption - price) / price / t; });
}

void AtMaturityPrice(int32_t count)
{
    MaturityBody(
        count,
        [](const Maturity& m) {
            return (100 + m.issueToMaturity * m.rate * 100) / (1 + m.settlementToMaturity * m.value) -
                   m.issueToSettlement * m.rate * 100;
        },
        false);
}

void AtMaturityYield(int32_t count)
{
    MaturityBody(
        count,
        [](const Maturity& m) {
            return ((100 + m.issueToMaturity * m.rate * 100) /
                        (m.value + m.issueToSettlement * m.rate * 100) -
                    1) /
                   m.settlementToMaturity;
        },
        true);
}

void AtBillEquivalentYield(int32_t count)
{
    BillBody(count, [](double discount, double days) {
        double rest = 360 - days * discount;
        return rest > 0 ? 365 * discount / rest : FMErrValue();
    });
}

void AtBillPrice(int32_t count)
{
    BillBody(count, [](double discount, double days) {
        double price = 100 * (1 - days * discount / 360);
        return price >= 0 ? price : FMErrValue();
    });
}

void AtBillYield(int32_t count)
{
    BillBody(count, [](double price, double days) { return (100 - price) / price * 360 / days; });
}

void AtYearFractionBasis(int32_t count)
{
    double a[3] = {0, 0, 0};
    if (count < 2 || count > 3 || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    bool ok = ATPopSecurityArgs(count, kFirstTwo, a);
    int32_t s = int32_t(std::min(a[0], a[1])), m = int32_t(std::max(a[0], a[1])), basis = ATBasisArg(a[2]);
    ATReplaceArgsBy(0, ok && s && basis >= 0 ? YearFraction(s, m, basis) : FMErrValue());
}
