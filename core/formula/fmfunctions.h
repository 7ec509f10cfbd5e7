// The @function descriptor table: one row for every function number from 31 up, with its
// English name, its argument spec, the formula flags it brings and the extended form it widens
// to. The attribute bytes (FMOpInfo), the compiler's widening and the alternative spellings of the
// word tables are made from it; core/atfunc binds the body column of the same rows.
//
// The rows live in core/formula/functions/<family>.def, listed in core/formula/fmfunctions.def;
// a consumer defines FM_FUNCTION(number, name, args, traits, widened, body, ...) and includes the
// list. A seventh column, on the rows of the opcodes 31 to 166 that WK1 code can express, is how a
// WK1 file writes the function; the file filter expands it (core/filter/cmfilewk1forms.h).
#pragma once

#include "core/formula/fmcode.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Argument spec: one letter an argument, in the order they are written:
//   n a number, s a text, v a value of any kind, r a range, l a list (values or ranges, walked),
//   R a reference that the compiler keeps as a reference record even for a single cell.
// Letters after "|" are optional, and "+" after a letter lets that argument repeat; either makes
// the count variable (a count byte follows the opcode), and the letters before "|" are the least
// count. A "|" with nothing after it: the count byte is written and the body refuses more.
struct FMFunctionRow {
    uint16_t number;  // opcode (31 to 165, 214) or extended number (from 167)
    const char* name;  // the English name; the interchange name is "VYN" followed by it
    const char* args;  // the argument spec
    FMFormulaFlags traits;  // flags of every formula that calls it (volatile, attributes 5 and 6)
    uint16_t widened;  // the extended number it is written as when given more arguments, or 0
};

inline constexpr FMFunctionRow kFMFunctionRows[] = {
#define FM_FUNCTION(number, name, args, traits, widened, body, ...) {number, name, args, traits, widened},
#include "core/formula/fmfunctions.def"
#undef FM_FUNCTION
};

// The attribute byte of a row: the least count, the reference flag, attributes 5 and 6 and the
// variable-count flag. A spec that breaks the rules above does not compile.
constexpr uint8_t FMAttributeByte(const FMFunctionRow& row)
{
    uint32_t least = 0;
    bool optional = false, variable = false, reference = false;
    for (const char* p = row.args; *p; ++p) {
        switch (*p) {
        case 'n':
        case 's':
        case 'v':
        case 'r':
        case 'l':
        case 'R':
            reference |= *p == 'R';
            if (!optional) ++least;
            break;
        case '+':
            if (p == row.args || p[-1] == '|' || p[-1] == '+') throw "a repeat follows no argument";
            variable = true;
            break;
        case '|':
            if (optional) throw "a second optional part";
            optional = variable = true;
            break;
        default:
            throw "an unknown argument letter";
        }
    }
    if (least > kFMOpCountMask) throw "more required arguments than the byte holds";
    if (row.traits & ~(kFMFlagVolatile | kFMOpFormulaBits)) throw "a flag that no function brings";
    return uint8_t(least | (reference ? kFMOpRefArg : 0) | (row.traits & kFMOpFormulaBits) |
                   (variable ? kFMOpVariable : 0));
}

// The index of every function number's row (-1 below 31); a number with no row, or with two,
// does not compile.
inline constexpr std::array<int16_t, kFMOpInfoSize> kFMFunctionRowIndex = [] {
    std::array<int16_t, kFMOpInfoSize> index{};
    index.fill(-1);
    for (size_t i = 0; i < std::size(kFMFunctionRows); ++i) {
        uint32_t number = kFMFunctionRows[i].number;
        if (number < kFMFirstFunction || number > kFMLastFunction) throw "a number below 31";
        if (index[number] >= 0) throw "two rows of one number";
        index[number] = int16_t(i);
    }
    for (uint32_t number = kFMFirstFunction; number <= kFMLastFunction; ++number)
        if (index[number] < 0) throw "a number without a row";
    return index;
}();

// The row of a function number, or null outside the rows' numbers.
constexpr const FMFunctionRow* FMFunctionRowOf(uint32_t number)
{
    return number < kFMOpInfoSize && kFMFunctionRowIndex[number] >= 0
               ? &kFMFunctionRows[kFMFunctionRowIndex[number]]
               : nullptr;
}

// The extended number a function is written as when given more arguments than its fixed count,
// or 0.
constexpr uint32_t FMWidenedForm(uint32_t number)
{
    const FMFunctionRow* row = FMFunctionRowOf(number);
    return row ? row->widened : 0;
}

// {widened number, number} of every widening pair: the wider form's name is an alternative
// spelling that stands for the narrower one's.
inline constexpr auto kFMWidenings = [] {
    constexpr size_t count = [] {
        size_t n = 0;
        for (const FMFunctionRow& row : kFMFunctionRows) n += row.widened != 0;
        return n;
    }();
    std::array<std::array<uint32_t, 2>, count> pairs{};
    size_t i = 0;
    for (const FMFunctionRow& row : kFMFunctionRows)
        if (row.widened) {
            if (row.widened <= kFMOpExtended || row.widened > kFMLastFunction)
                throw "a widened form that is no extended number";
            pairs[i++] = {row.widened, row.number};
        }
    return pairs;
}();
