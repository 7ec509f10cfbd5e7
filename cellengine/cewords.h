// The engine's word tables: @function names in both spellings, the information keywords, the
// conversion units and prefixes, and the names the engine reserves. The tables are built from
// the CELLENGINE texts on first use (core/formula/fmwords.h); words are NUL-terminated.
#pragma once

#include <cstdint>

int32_t CEFunctionIndex(const char* name);  // index (function number - 31), or -1; -1 for 259, 260, 262
// The name of an index, or null; with mainSpelling, 259, 260 and 262 give the names of 55, 196, 31.
const char* CEFunctionName(uint32_t index, bool mainSpelling);
const char* CEInterchangeFunctionName(uint32_t index, bool mainSpelling);  // the same, interchange table
int32_t CEInfoKeywordIndex(const char* keyword);  // 0 to 43, or -1; case ignored
int32_t CEUnitIndex(const char* unit);  // 0 to 47, or -1; case counts
int32_t CEUnitPrefixIndex(const char* prefix);  // 0 to 15, or -1; case counts
// 1 when the name is one of the reserved names (case counts), or when it has four characters
// or more and its third and fourth are "XS", "Q2" or "P3"; else 0.
uint32_t CEIsReservedName(const char* name);
