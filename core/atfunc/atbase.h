// Base conversion @functions: one converter between any two bases from 2 to 100, and the fixed
// converters between the bases 2, 8, 10 and 16 (10 digits at most, negative numbers as 10-digit
// two's complements). A value is a digit text of its base, or a number written in decimal. Each
// body takes its argument count and leaves one result; anything that does not convert is ERR.
#pragma once

#include <cstdint>

// value, from base, to base [, digit limit (0 none) [, fractional digits switch]]: the text in
// the target base, or the number when it is 10. Bases above 16 write a digit as a blank and two
// decimals; positive results in bases 2, 8 and 16 get a zero digit in front without a limit.
void AtBaseConvert(int32_t count);

// value: the number (complement texts of 10 digits are negative).
void AtBinToDec(int32_t count);
void AtHexToDec(int32_t count);
void AtOctToDec(int32_t count);
// value [, places 0..10]: the text, filled with zeros up to the places when they are given.
void AtBinToHex(int32_t count);
void AtBinToOct(int32_t count);
void AtDecToBin(int32_t count);
void AtDecToHex(int32_t count);
void AtDecToOct(int32_t count);
void AtHexToBin(int32_t count);
void AtHexToOct(int32_t count);
void AtOctToBin(int32_t count);
void AtOctToHex(int32_t count);
