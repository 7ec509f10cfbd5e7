// Searches in ranges and column letters: the offset of a value in a range, the cell at the
// intersection of header keys, the address of the largest or smallest number of several ranges,
// column numbers and letters both ways, and the test of an add-in @function name. Each body takes
// its argument count and leaves one result.
#pragma once

#include <cstdint>

void AtMatchPosition(int32_t count);  // value, range [, type 0, 1 or 2]: the 0-based offset
void AtTableLookup(int32_t count);  // table, column key, row key [, sheet key]: the cell there
void AtAddressOfMax(int32_t count);  // ranges: the address text of the largest number
void AtAddressOfMin(int32_t count);  // ranges: the address text of the smallest number
void AtColumnLetters(int32_t count);  // 1..256: its letters; letters: their number
void AtIsAddInName(int32_t count);  // text: 1 when an add-in @function has that name, else 0
