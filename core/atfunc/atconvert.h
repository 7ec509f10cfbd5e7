// Number and text conversion @functions: the number a text stands for (a fraction syntax of its
// own beside the typed values), a number as text by a format code, hexadecimal text both ways,
// and the integer part of a number in CJK numerals. Value parsing and formatting are the cell
// engine's, reached through the table it registers (core/formula/fmvalueconv.h). Each body
// takes its argument count and leaves one result.
#pragma once

#include <cstdint>

void AtTextToNumber(int32_t count);  // value: a text's number; any other value unchanged
void AtNumberToText(int32_t count);  // value, code: 0..116 fixed, 1000..1116 grouped,
    // -18..-1 scientific, 10000..10512 the shortest in a width
void AtHexTextToNumber(int32_t count);  // text of up to 8 hexadecimal digits: a signed 32-bit number
void AtNumberToHexText(int32_t count);  // number: its 32-bit two's complement in hexadecimal
void AtSpellNumberCJK(int32_t count);  // value, style 1..4: the numerals of the settings' country
