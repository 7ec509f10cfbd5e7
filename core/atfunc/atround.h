// Directed rounding at a number of decimal places, and the @functions built on it: round up,
// round down, toward zero, to a multiple, to an even or odd integer, the integer quotient.
// A value computed a few units in the last place short of an integer counts as that integer.
#pragma once

#include <cstdint>

enum : int {
    kATRoundTowardPlus = 1,  // positive values up, negative ones truncated
    kATRoundTowardMinus = 2,  // the mirror image
};

// The top number rounded in a direction at places decimal places (-100..100); a top that is
// no number, or places outside the range, give ERR.
void AtRoundDirectedEval(int direction, int32_t places);

// Bodies (extended function numbers).
void AtRoundUp(int32_t count);  // 172: x, [places], [mode 0 toward +inf, 1 away from 0]
void AtRoundDown(int32_t count);  // 173: x, [places], [mode 0 toward -inf, 1 toward 0]
void AtRoundToMultiple(int32_t count);  // 174: x, m, [mode 0 nearest, 1 up, -1 down]
void AtRoundTowardZero(int32_t count);  // 252: x, [places]
void AtRoundOdd(int32_t count);  // 257: the next odd integer away from zero
void AtRoundEven(int32_t count);  // 259: the next even integer away from zero
void AtQuotient(int32_t count);  // 260: x / m truncated toward zero
