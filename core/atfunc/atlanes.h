// Compensated sums kept in lanes: each lane keeps its running sum beside the exact rounding
// errors of its additions, so the total is that of the terms added in about twice a double's
// precision, never further from the exact sum than adding them one by one in doubles, and the
// same for the same terms in the same stretches on every run. The stretches' loops run several
// lanes in one instruction.
#pragma once

#include <cstdint>

inline constexpr uint32_t kATLanes = 8;

struct ATLaneSum {
    double sum[kATLanes];
    double error[kATLanes];
    double sigma;  // the power of two that the last block was added onto
    uint32_t next;  // the lane of the next term added alone
};

inline void ATLaneReset(ATLaneSum* l) { *l = {}; }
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
