// Argument handling shared by the numeric bodies.
#pragma once

#include <cstdint>

// Checks that count lies in least..most and converts the arguments to numbers (texts and
// blanks count as 0). False when the body must return: its arguments are then ERR or NA.
bool ATTakeNumbers(int32_t count, int32_t least, int32_t most);
// ATTakeNumbers, then the count arguments into out, the first argument first.
bool ATTakeNumberArgs(int32_t count, int32_t least, int32_t most, double* out);
// The argument at depth by the numeric conversion, in place (texts and blanks count as 0, a
// one-cell range as its cell): false, with gFMCheckResult set, when it is no value or ERR or NA.
bool ATNumberAt(uint32_t depth, double* out);
// x as a 16-bit integer argument: truncated toward zero, -32768 outside -32768..32767.
int32_t ATShortOf(double x);
// The top entry replaced by the number r, by NA for the NA pattern, or by ERR when r is not
// finite otherwise.
void ATReplaceTop(double r);
void ATReplaceArgsBy(uint32_t n, double r);  // the same for the top n entries
// A body of exactly n numeric arguments (at most 7): f of them, the first first, in their place
// (ERR where f is not finite).
void ATApplyToArgs(int32_t count, int32_t n, double (*f)(const double* args));
// A body of one numeric argument: f of it in its place (ERR where f is not finite).
void ATApplyToTop(int32_t count, double (*f)(double));
