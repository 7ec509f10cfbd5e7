// The argument reading of the discount security and coupon schedule bodies.
#pragma once

#include <cstdint>

// Pops a date argument: a number by its integer part, a text read as a date. The serial, or 0
// when it is no date in 1..2958465.
int32_t AtPopDateArg();
// Pops the count arguments of a body into out, the first first: the positions whose bit is set
// in dates by AtPopDateArg, the others as numbers (a text or blank counts as 0). False when an
// argument is no value; every argument is popped either way.
bool ATPopSecurityArgs(int32_t count, uint32_t dates, double* out);
