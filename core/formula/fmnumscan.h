// Number text of formulas: digits with an optional decimal character (which may come first),
// an optional exponent E with a sign and 1 to 3 digits, and an optional "%". At most 15
// significant digits are kept; the 16th rounds half up.
#pragma once

#include "core/formula/fmpacked.h"

// Reads a number at *cursor into a digit record and moves the cursor past it; false (cursor
// unmoved) when no digit stands there.
bool FMScanNumber(const char** cursor, char decimalChar, FMDigitRecord* out);
