// The words of formula text that live in the language resources: @function names and the
// keyword operators, and the add-in lookup that a higher layer registers.
#pragma once

#include <cstdint>

inline constexpr uint32_t kFMOperatorTextId = 786674;   // + opcode: the written operator
inline constexpr uint32_t kFMKeywordTextId = 786700;    // + 0, 1, 2: and, or, not ("#" first)
inline constexpr uint32_t kFMFunctionTextId = 787169;   // + function number: the @function name
inline constexpr uint32_t kFMFunctionNameCount = 351;
inline constexpr uint32_t kFMFunctionNameMax = 49;

// The index (function number - 31) of an @function name of `length` bytes, or -1; the
// alternative spellings 259, 260 and 262 answer -1 too. The table is built on first use from
// the resource strings; a duplicate word there raises 0x800cc100.
int32_t FMFunctionIndex(const char* name, uint32_t length);
const char* FMFunctionName(uint32_t index);  // the name of an index, or null
// The keyword text i (0 and, 1 or, 2 not) without its "#", or null when the text is missing.
const char* FMKeywordText(uint32_t i);
void FMWordsReset();  // forgets the tables (the language changed)

// What the scripting side answers for a name that is not built in.
struct FMAddInMatch {
    const char* text;   // "@", the name, "(" when one follows, NUL; valid until the next lookup
    uint16_t length;    // bytes of text with its NUL
    uint16_t declared;  // the declared argument count
};
// Offers the name at *cursor to the add-in registry of a file; true (and the cursor past the
// name) when it is an add-in @function.
using FMFindAddInFn = bool (*)(const char** cursor, int16_t fileId, FMAddInMatch* out);
void FMSetAddInFinder(FMFindAddInFn finder);  // null: no add-ins
FMFindAddInFn FMAddInFinder();
