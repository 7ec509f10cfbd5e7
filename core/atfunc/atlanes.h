// Compensated sums kept in lanes: each lane keeps its running sum beside the exact rounding
// errors of its additions, so the total is that of the terms added in about twice a double's
// precision, with a bound on how far it may lie from the exact sum; where that bound does not
// show the total to round as the exact sum, the terms are added again exactly. The stretches'
// loops run several lanes in one instruction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr uint32_t kATLanes = 8;
inline constexpr uint32_t kATExactParts = 48;  // more than the parts of any sum of doubles

struct ATLaneSum {
    double sum[kATLanes];
    double error[kATLanes];
    double sigma;  // the power of two that the last block was added onto
    double slack;  // a bound on how far the lanes' total may lie from the exact sum
    uint32_t next;  // the lane of the next term added alone
    // Instead of the lanes: every term added exactly into non-overlapping parts.
    bool exact;
    bool broken;  // a term or a part that is not finite
    uint32_t parts;
    double part[kATExactParts];
};

inline void ATLaneReset(ATLaneSum* l) { *l = {}; }
// from copied into to as far as it is in use (its exact parts only so far as they are used),
// so that lanes kept aside while terms are tried cost a few words rather than the whole.
inline void ATLaneCopy(ATLaneSum* to, const ATLaneSum* from)
{
    std::memcpy(static_cast<void*>(to), from, offsetof(ATLaneSum, part) + from->parts * sizeof(double));
}
// From now on every term is added exactly; what the lanes hold becomes the first parts.
void ATLaneMakeExact(ATLaneSum* l);
// Whether the total rounds as the exact sum does: the lanes' slack cannot cross a rounding
// boundary (always so once exact). Terms that cancel far below their magnitudes, or a total
// on the edge of a tie, are to be added again exactly.
bool ATLaneCertain(const ATLaneSum* l);
void ATLaneAdd(ATLaneSum* l, double x);
// The numbers of a stretch (8-byte doubles as the store keeps them).
void ATLaneAddRun(ATLaneSum* l, const uint64_t* bits, uint32_t n);
// The products b[i] * a[i], each rounded to a double as the stack multiplies.
void ATLaneAddProducts(ATLaneSum* l, const uint64_t* a, const uint64_t* b, uint32_t n);
// The squares of (x * scale - mean), each rounded as one by one.
void ATLaneAddSquaredDeviations(ATLaneSum* l, const uint64_t* bits, uint32_t n, double scale, double mean);
// False once a term or a lane's sum is not finite.
bool ATLaneFinite(const ATLaneSum* l);
// The total of finite lanes rounded to the nearest double (infinite past the largest one), and
// in *extended the total in extended precision and range, for a division to come.
double ATLaneTotal(const ATLaneSum* l, long double* extended = nullptr);
