// The mathematical @functions: absolute value, nudged truncation, rounding to decimal digits,
// square root, logarithms and exponential, trigonometry, pi, the decimal-aware remainder and
// floored modulus, the random generator and the fractional-notation price conversions. Each
// body takes its argument count, the arguments on the value stack, and leaves one result.
#pragma once

#include <cstdint>

// value rounded half away from zero at digits decimal places (negative: tens, hundreds...),
// after the nudge; ERR outside -308..308.
double ATRoundToDigits(double value, int32_t digits);

// Arithmetic (opcodes 33, 34, 47, extended 292).
void AtAbsolute(int32_t count);
void AtTruncate(int32_t count);
void AtRemainder(int32_t count);  // the sign of the dividend
void AtFlooredModulo(int32_t count);  // the sign of the divisor
// Rounding (opcode 63, extended 375, 376).
void AtRoundDigits(int32_t count);
void AtFracPriceToDecimal(int32_t count);  // price, denominator
void AtDecimalToFracPrice(int32_t count);  // value, denominator
// Square root, logarithms and exponential (opcodes 35, 36, 37, 46).
void AtSquareRoot(int32_t count);
void AtLog10(int32_t count);
void AtNaturalLog(int32_t count);
void AtExponential(int32_t count);
// Trigonometry in radians (opcodes 38 to 45).
void AtPi(int32_t count);
void AtSine(int32_t count);
void AtCosine(int32_t count);
void AtTangent(int32_t count);
void AtArcTangent2(int32_t count);  // x, y: the angle of the point (x, y)
void AtArcTangent(int32_t count);
void AtArcSine(int32_t count);
void AtArcCosine(int32_t count);
// The process-wide generator, seeded from the local time on first use (opcode 53, extended 377).
void AtRandom(int32_t count);  // 0 < r < 1
void AtRandomInteger(int32_t count);  // low, high: an integer between them
