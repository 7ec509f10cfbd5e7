// Logical, kind-test and selection @functions: constants, tests of a value's kind, a value
// between two bounds, identity of two values, the number or text of a referenced cell, and
// the choice of one argument. Each body takes its argument count and leaves one result.
#pragma once

#include <cstdint>

void AtConstNA(int32_t count);  // NA
void AtConstErr(int32_t count);  // ERR
void AtConstFalse(int32_t count);  // 0
void AtConstTrue(int32_t count);  // 1
void AtConstBlank(int32_t count);  // a blank entry
void AtKindIsNA(int32_t count);  // 1 when the value is NA
void AtKindIsErr(int32_t count);  // 1 when ERR (an unresolvable reference too)
void AtKindIsNumeric(int32_t count);  // 1 when a number, blank, ERR or NA
void AtKindIsText(int32_t count);  // 1 when a text
void AtKindIsBlank(int32_t count);  // 1 when blank
void AtValueBetween(int32_t count);  // value, bound, bound [, mode 0..3]: 1 when inside
void AtTextIdentical(int32_t count);  // two texts equal byte for byte
void AtValuesIdentical(int32_t count);  // two values of one kind and equal, texts exactly
void AtCellNumber(int32_t count);  // the first cell of a reference, a text as 0
void AtCellText(int32_t count);  // the first cell of a reference, a number or blank as ""
void AtChooseArgument(int32_t count);  // index, choices: the choice at the 0-based index
void AtFirstArgument(int32_t count);  // the first argument
