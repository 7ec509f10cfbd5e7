// Between the format lines of the data parse and the parse of its data lines: the symbols, the
// blocks of a format line and the display columns of a line's characters.
#pragma once

#include "core/cellmgr/cmparse.h"

#include <cstdint>

inline constexpr uint32_t kCMParseLineMax = 512;  // bytes of a data or format line

// The field letters of the language (upper case) and the two fixed symbols.
struct CMParseSymbols {
    uint8_t label, value, date, time, skip;
};
inline constexpr char kCMParseGoesOn = '>';
inline constexpr char kCMParsePadding = '*';
// The letters from the language texts; false when one is missing.
bool CMParseLoadSymbols(CMParseSymbols* out);
bool CMParseIsLetter(const CMParseSymbols& s, uint8_t c);  // c upper-cased is a field letter
const CMParseHooks* CMParseGetHooks();

// The characters of a line with their byte offsets and display columns (a character of more
// than one byte, a double-width one, takes two columns).
struct CMParseLine {
    const char* text = nullptr;
    uint32_t bytes = 0;
    uint32_t count = 0;  // characters
    uint32_t columns = 0;  // display columns of the whole line
    uint16_t offset[kCMParseLineMax + 1];  // per character, and the end at count
    uint16_t column[kCMParseLineMax + 1];
    bool Blank(uint32_t i) const;
    bool Wide(uint32_t i) const { return column[i + 1] - column[i] == 2; }
    uint32_t AtColumn(uint32_t c) const;  // the first character at or after column c (count when none)
};
void CMParseLineOf(const char* text, CMParseLine* out);  // at most kCMParseLineMax bytes are read
