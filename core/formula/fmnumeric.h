// Numeric routines on the top of the value stack that the @function bodies share: the nudge
// that absorbs a double's representation error before an integer part is taken, the nudged
// truncation, the flushed exponential, integer comparisons of the top, and the per-cell worker
// of the variance bodies. They give every body the same edge behaviour.
#pragma once

#include <cstdint>

// Magnitudes of 2^46 and above are already whole enough and are not nudged.
inline constexpr int kFMNudgeLimitExponent = 46;

// x with its base-2 significand moved away from zero by 0x1.fffffffffffffp-51 when |x| < 2^46;
// zero, larger magnitudes and non-finite values unchanged.
double AtNudgeAwayFromZero(double x);
double FMTruncNudgedValue(double x);  // the truncation toward zero of the nudged x
void AtTruncNudged();  // the top number replaced by its nudged truncation

// The top number x replaced by e^x (ERR and NA stay); a zero or subnormal result is +0.0.
// An overflow is left infinite, and becomes ERR when classified.
void AtExpFlushed();
// The sign of top - n without popping; an ERR or NA top answers 1.
int AtCompareToInt(int32_t n);
// The top truncated toward zero in place (nudged), then compared with n as above.
int AtTruncCompareInt(int32_t n);
// With a on top and b below it: pops a and returns s + (a - b)^2 (b is the mean that the
// variance bodies keep below each cell's value).
double AtAddSquaredDiff(double s);
// base^exponent as the stack's power operator gives it: 0 to a power that is not positive, and a
// result that is not finite, are ERR.
double FMPowerValue(double base, double exponent);
double AtReturnErr(double ignored);  // the ERR value
