// The formula compiler: formula text into FMCode, in one pass of an operator-precedence parser.
// One compilation at a time (the working state is the module's); not re-entrant.
#pragma once

#include "core/formula/fmcode.h"

#include <cstdint>

inline constexpr uint32_t kFMCompileSyntax = 0xFFFFFFFF;  // -1: a syntax error
inline constexpr uint32_t kFMParseStackMax = 49;
inline constexpr uint32_t kFMExtendedStackMax = 49;
inline constexpr uint32_t kFMAddInStackMax = 24;

// Compiles text for the formula at cell into code (at least kFMCodeBuffer bytes). Returns 0,
// kFMCompileSyntax or an error code. On success *codeLength counts every byte (end opcode and
// annotation included) and *flags is the formula's flags word; on failure *errorOffset is where
// reading stopped, *codeLength is 0, the code is an end opcode and no reference record is held.
// With singleRefCheck, text without a leading "+" or "=" that is one reference must resolve.
uint32_t FMCompileFormula(const char* text, FMCellPosition cell, FMCode* code, uint32_t* errorOffset,
                          uint32_t* codeLength, FMFormulaFlags* flags, bool singleRefCheck);
