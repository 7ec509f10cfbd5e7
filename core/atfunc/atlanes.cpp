// Compensated sums in lanes. Terms come in blocks: each block is added onto a power of two far
// above the block's magnitudes, where every addition's error is found exactly in two steps,
// and the lanes keep those errors beside their sums; at the block's end each lane's sum less
// that power, exact, goes into the running lanes with its error. The lanes meet only at the
// total, which adds their sums and errors without rounding before the one rounding of the
// result. This file is built without contracting a multiply and an add into one step: the
// errors are only exact when each product added was rounded first.
#include "core/atfunc/atlanes.h"

#include <immintrin.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// Two doubles side by side: the lanes' magnitudes are added up in pairs.
using Pair = double __attribute__((vector_size(16)));
constexpr size_t kPairs = 4;
static_assert(kATLanes == 2 * kPairs);
// Four doubles side by side, added lane by lane; two of them make the lanes, in the pairs' order.
// Only ever in memory or registers of the kernels, never passed by value: a run's blocks are
// added inside one kernel.
using Quad = double __attribute__((vector_size(32)));
using QuadBits = uint64_t __attribute__((vector_size(32)));
constexpr size_t kQuads = 2;
static_assert(kATLanes == 4 * kQuads);

// Terms added onto one power of two: a column block's stretch in one.
constexpr size_t kBlock = 512;
// Blocks whose magnitudes add up to this or more (or are not finite) are added term by term.
constexpr double kLargestReach = 0x1p1008;

// s + x = t + (exact error); t replaces s and the error is added to e.
inline void TwoSum(double& s, double& e, double x)
{
    double t = s + x;
    double z = t - s;
    e += (s - (t - z)) + (x - z);
    s = t;
}

inline double Number(const uint64_t* bits, size_t i)
{
    double x;
    std::memcpy(&x, bits + i, sizeof x);
    return x;
}
#define AT_KERNEL inline __attribute__((always_inline))
AT_KERNEL void Numbers(const uint64_t* bits, size_t i, Quad& x) { std::memcpy(&x, bits + i, sizeof x); }

// The terms of the kernels, four at a time and the last ones alone.
struct RunTerms {
    const uint64_t* bits;
    AT_KERNEL void Four(size_t i, Quad& t) const { Numbers(bits, i, t); }
    double One(size_t i) const { return Number(bits, i); }
};
struct ProductTerms {
    const uint64_t *a, *b;
    AT_KERNEL void Four(size_t i, Quad& t) const
    {
        Quad x;
        Numbers(b, i, t);
        Numbers(a, i, x);
        t *= x;
    }
    double One(size_t i) const { return Number(b, i) * Number(a, i); }
};
struct DeviationTerms {
    const uint64_t* bits;
    double scale, mean;
    AT_KERNEL void Four(size_t i, Quad& t) const
    {
        Numbers(bits, i, t);
        t = t * scale - mean;
        t *= t;
    }
    double One(size_t i) const
    {
        double d = Number(bits, i) * scale - mean;
        return d * d;
    }
};

// The terms from `from` up to end onto sigma in every lane: the lanes' sums and errors, and the
// sum of the terms' magnitudes. While that sum is below sigma / 16, every lane's sum stays
// within an eighth of sigma of it, so it is larger than any term added to it and the sum less
// the old sum is exact: the error is the term less that difference. The same operations in the
// same lanes however wide the processor adds, so the result never depends on which one runs.
template <typename Difference, typename Terms>
AT_KERNEL double OntoLanes(const Terms& terms, size_t from, size_t end, double sigma, Quad (&s)[kQuads],
                           Quad (&e)[kQuads])
{
    // Locals, so that they stay in registers across the loads of the terms.
    Quad base = {sigma, sigma, sigma, sigma};
    Quad sums[kQuads] = {base, base}, errors[kQuads] = {}, reach[kQuads] = {};
    for (size_t i = from; i < end; i += kATLanes)
        for (size_t j = 0; j < kQuads; ++j) {
            Quad t, u;
            terms.Four(i + 4 * j, t);
            u = sums[j] + t;
            Quad d;
            Difference::Of(u, sums[j], d);
            Difference::Onto(errors[j], t - d);
            sums[j] = u;
            reach[j] += Quad(QuadBits(t) & (~0ull >> 1));
        }
    for (size_t j = 0; j < kQuads; ++j) {
        s[j] = sums[j];
        e[j] = errors[j];
    }
    Pair r[kPairs];
    std::memcpy(r, reach, sizeof r);
    Pair total = (r[0] + r[1]) + (r[2] + r[3]);
    return total[0] + total[1];
}

// The power of two for the first block, from the magnitudes of its first terms as though the
// others were like them (0 when they tell nothing): 2^16 to 2^17 times those, so that neither
// the first block nor those after it are added twice unless their magnitudes grow more than
// about 2^12 times or shrink 2^8 times from these.
constexpr size_t kGuessed = 32;
template <typename Terms>
double Guess(const Terms& terms, size_t from, size_t end)
{
    size_t n = std::min(end - from, kGuessed);
    double reach = 0;
    for (size_t i = from; i < from + n; ++i) reach += std::fabs(terms.One(i));
    reach *= double(end - from) / double(n);
    return reach > 0 && reach < kLargestReach ? std::ldexp(1.0, std::ilogb(reach) + 16) : 0.0;
}

// The k terms from `from` on, one block: onto the power of two of the block before, and again
// onto one 2^12 to 2^13 times their magnitudes when these do not lie between 2^-24 and 2^-4
// of it (the errors then stay below 2^-70 of the magnitudes, and blocks that grow or shrink
// a little do not go twice).
template <typename Difference, typename Terms>
AT_KERNEL void AddBlock(ATLaneSum* l, const Terms& terms, size_t from, size_t k)
{
    size_t end = from + k / kATLanes * kATLanes;
    Quad s[kQuads], e[kQuads];
    double sigma = l->sigma;
    if (sigma == 0 && end > from) sigma = Guess(terms, from, end);
    double reach = end > from ? OntoLanes<Difference>(terms, from, end, sigma, s, e) : 0.0;
    if (!(reach < kLargestReach)) {
        // Magnitudes past any power of two that fits, or terms that are not finite.
        for (size_t i = from; i < end; ++i) ATLaneAdd(l, terms.One(i));
    } else if (reach != 0) {
        if (!(reach < sigma / 16 && reach >= sigma * 0x1p-24)) {
            sigma = std::ldexp(1.0, std::ilogb(reach) + 13);
            OntoLanes<Difference>(terms, from, end, sigma, s, e);
        }
        l->sigma = sigma;
        // Each lane's errors were added at most 64 times, each rounding below 2^-100 sigma;
        // each running error is rounded twice more here. Every lane's sum less sigma goes
        // into its running sum as one addition alone would put it there, four lanes at once.
        l->slack += 0x1p-90 * sigma;
        Quad base = Quad{sigma, sigma, sigma, sigma}, errors = {};
        for (size_t j = 0; j < kQuads; ++j) {
            Quad sum, error, x = s[j] - base;
            std::memcpy(&sum, l->sum + 4 * j, sizeof sum);
            std::memcpy(&error, l->error + 4 * j, sizeof error);
            Quad t = sum + x, z = t - sum;
            error += (sum - (t - z)) + (x - z);
            error += e[j];
            std::memcpy(l->sum + 4 * j, &t, sizeof t);
            std::memcpy(l->error + 4 * j, &error, sizeof error);
            errors += Quad(QuadBits(error) & (~0ull >> 1));
        }
        l->slack += 0x1p-52 * ((errors[0] + errors[1]) + (errors[2] + errors[3]));
    }
    for (size_t i = end; i < from + k; ++i) ATLaneAdd(l, terms.One(i));
}

template <typename Difference, typename Terms>
AT_KERNEL void AddBlocks(ATLaneSum* l, const Terms& terms, uint32_t n)
{
    for (size_t from = 0; from < n; from += kBlock)
        AddBlock<Difference>(l, terms, from, std::min<size_t>(n - from, kBlock));
}

// d = u - s, and a + x onto a. Where the processor multiplies and adds in one step, as
// -1 * s + u and x * 1 + a, which round the same (the products are exact) but run beside the
// additions rather than among them. Inlined once the kernel it is called from stands in the
// wide function.
struct Subtracted {
    AT_KERNEL static void Of(const Quad& u, const Quad& s, Quad& d) { d = u - s; }
    AT_KERNEL static void Onto(Quad& a, const Quad& x) { a += x; }
};
struct Fused {
    __attribute__((target("avx2,fma"))) static void Of(const Quad& u, const Quad& s, Quad& d)
    {
        d = _mm256_fnmadd_pd(s, _mm256_set1_pd(1.0), u);
    }
    __attribute__((target("avx2,fma"))) static void Onto(Quad& a, const Quad& x)
    {
        a = _mm256_fmadd_pd(x, _mm256_set1_pd(1.0), a);
    }
};

template <typename Terms>
__attribute__((target("avx2,fma"))) void AddBlocksWide(ATLaneSum* l, const Terms& terms, uint32_t n)
{
    AddBlocks<Fused>(l, terms, n);
}

template <typename Terms>
void AddBlocksNarrow(ATLaneSum* l, const Terms& terms, uint32_t n)
{
    AddBlocks<Subtracted>(l, terms, n);
}

// Processors that add four doubles at once and multiply-add take the wide kernels.
const bool kWide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");

template <typename Terms>
void AddTerms(ATLaneSum* l, const Terms& terms, uint32_t n)
{
    if (l->exact) {
        for (size_t i = 0; i < n; ++i) ATLaneAdd(l, terms.One(i));
        return;
    }
    kWide ? AddBlocksWide(l, terms, n) : AddBlocksNarrow(l, terms, n);
}

// x added to the expansion p[0..*m) of non-overlapping parts, smallest first, without rounding.
// False when a partial sum overflowed.
bool Grow(double* p, uint32_t* m, double x)
{
    if (x == 0) return true;  // most lanes of a short sum
    uint32_t kept = 0;
    for (uint32_t j = 0; j < *m; ++j) {
        double y = p[j];
        if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
        double hi = x + y, lo = y - (hi - x);
        if (!std::isfinite(hi)) return false;
        if (lo != 0) p[kept++] = lo;
        x = hi;
    }
    p[kept++] = x;
    *m = kept;
    return true;
}

// The expansion rounded to the nearest double, ties to even as one rounding of the whole.
double Round(const double* p, uint32_t m)
{
    if (m == 0) return 0;
    double hi = p[--m], lo = 0;
    while (m > 0) {
        double x = hi, y = p[--m];
        hi = x + y;
        lo = y - (hi - x);
        if (lo != 0) break;
    }
    // A part exactly halfway between two doubles was rounded to even; the parts below it say
    // which way the whole lies.
    if (m > 0 && ((lo < 0 && p[m - 1] < 0) || (lo > 0 && p[m - 1] > 0))) {
        double y = lo * 2, x = hi + y;
        if (x - hi == y) hi = x;
    }
    return hi;
}

}  // namespace

void ATLaneAdd(ATLaneSum* l, double x)
{
    if (l->exact) {
        bool room = l->parts < kATExactParts;
        if (!std::isfinite(x) || !room || !Grow(l->part, &l->parts, x)) l->broken = true;
        return;
    }
    TwoSum(l->sum[l->next], l->error[l->next], x);
    l->slack += 0x1p-53 * std::fabs(l->error[l->next]);
    l->next = (l->next + 1) % kATLanes;
}

void ATLaneMakeExact(ATLaneSum* l)
{
    ATLaneSum held = *l;
    ATLaneReset(l);
    l->exact = true;
    for (uint32_t k = 0; k < kATLanes; ++k) {
        ATLaneAdd(l, held.sum[k]);
        ATLaneAdd(l, held.error[k]);
    }
}

void ATLaneAddRun(ATLaneSum* l, const uint64_t* bits, uint32_t n) { AddTerms(l, RunTerms{bits}, n); }

void ATLaneAddProducts(ATLaneSum* l, const uint64_t* a, const uint64_t* b, uint32_t n)
{
    AddTerms(l, ProductTerms{a, b}, n);
}

void ATLaneAddSquaredDeviations(ATLaneSum* l, const uint64_t* bits, uint32_t n, double scale, double mean)
{
    AddTerms(l, DeviationTerms{bits, scale, mean}, n);
}

bool ATLaneFinite(const ATLaneSum* l)
{
    // An exponent of all ones, and only that, carries into the sign bit when one is added to it:
    // the lanes are tested four at a time, every sum and error at once.
    constexpr uint64_t kExponent = 0x7FFull << 52, kOne = 1ull << 52;
    QuadBits carried = {};
    for (size_t j = 0; j < kQuads; ++j) {
        QuadBits sum, error;
        std::memcpy(&sum, l->sum + 4 * j, sizeof sum);
        std::memcpy(&error, l->error + 4 * j, sizeof error);
        carried |= ((sum & kExponent) + kOne) | ((error & kExponent) + kOne);
    }
    return !l->broken && !((carried[0] | carried[1] | carried[2] | carried[3]) >> 63);
}

namespace {

// The lanes' sums and errors as one expansion (or the exact parts): false, with *wide their sum
// in the extended range, when their partial sums pass the largest double.
bool Expand(const ATLaneSum* l, double* p, uint32_t* m, long double* wide)
{
    *wide = 0;
    if (l->exact) {
        std::memcpy(p, l->part, l->parts * sizeof(double));
        *m = l->parts;
    } else {
        *m = 0;
        bool exact = true;
        for (uint32_t k = 0; k < kATLanes && exact; ++k)
            exact = Grow(p, m, l->sum[k]) && Grow(p, m, l->error[k]);
        if (!exact) {
            for (uint32_t k = 0; k < kATLanes; ++k) *wide += (long double)l->sum[k] + l->error[k];
            return false;
        }
    }
    for (uint32_t j = 0; j < *m; ++j) *wide += p[j];
    return true;
}

}  // namespace

double ATLaneTotal(const ATLaneSum* l, long double* extended)
{
    double p[kATExactParts];
    uint32_t m;
    long double wide;
    double total = Expand(l, p, &m, &wide) ? Round(p, m) : double(wide);
    if (extended) *extended = wide;
    return total;
}

bool ATLaneCertain(const ATLaneSum* l)
{
    if (l->exact || l->slack == 0) return true;
    double p[kATExactParts];
    uint32_t m;
    long double wide;
    if (!Expand(l, p, &m, &wide)) return true;  // past the largest double: nothing better to do
    double total = Round(p, m);
    if (!std::isfinite(total)) return true;
    // The lanes' total lies rest from the double it rounds to; the exact sum within slack of it.
    double rest = double(wide - total), margin = 0x1p-60 * std::fabs(total);
    double below = total - std::nextafter(total, -HUGE_VAL), above = std::nextafter(total, HUGE_VAL) - total;
    return std::fabs(rest) + l->slack + margin < std::min(below, above) / 2;
}
