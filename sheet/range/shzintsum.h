// One-click sum of a range (the Range trait's ZintSum, 0x01181513): sum formulas put next to a
// block of numbers, totalling its columns, its rows or both as the blank cells around it say.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class TDcRange;

// A blank cell totals the nearer run of numbers above or left of it (above on a tie); a block
// totals its columns into an empty last row and its rows into an empty last column. A range over
// several sheets, a cell that is not blank or a shape with no empty line does nothing.
void SHRangeZintSum(TDcRange* range);
