// The words of formula text that live in the language resources: @function names in both
// spellings, the keyword operators, the information keywords, the conversion units and
// prefixes and the reserved names; and the add-in lookup that a higher layer registers.
#pragma once

#include "core/formula/fmcode.h"
#include "core/formula/fmfunctions.h"
#include "resources/stringids.h"

#include <cstdint>

// + opcode: the written operator (the first text is that of opcode 14)
inline constexpr uint32_t kFMOperatorTextId = kStrOperatorTexts - kFMOpNegate;
inline constexpr uint32_t kFMKeywordTextId = kStrKeywordTexts;  // + 0, 1, 2: and, or, not ("#" first)
inline constexpr uint32_t kFMFunctionTextId = kStrFunctionNames - kFMFirstFunction;  // + function number
inline constexpr uint32_t kFMFunctionNameCount = kFMLastFunction - kFMFirstFunction + 1;
inline constexpr uint32_t kFMFunctionNameMax = 49;

// X(name, first resource id, entries, case ignored in lookups)
#define FM_WORD_TABLES(X) \
    X(kFMWordsFunctions, kStrFunctionNames, kFMFunctionNameCount, true) \
    X(kFMWordsInterchange, kStrInterchangeNames, kFMFunctionNameCount, true) \
    X(kFMWordsKeywords, kFMKeywordTextId, 3, true) \
    X(kFMWordsInfo, kStrInfoKeywords, 44, true) \
    X(kFMWordsUnits, kStrUnitWords, 48, false) \
    X(kFMWordsPrefixes, kStrUnitPrefixes, 16, false) \
    X(kFMWordsReserved, kStrReservedNames, 37, false)

enum FMWordTable : uint8_t {
#define FM_WORD_TABLE_ENUM(name, first, count, folded) name,
    FM_WORD_TABLES(FM_WORD_TABLE_ENUM)
#undef FM_WORD_TABLE_ENUM
        kFMWordTableCount
};

// Each table is built on its first use from its consecutive resource strings; a word that
// occurs twice in one table raises 0x800cc100 (a broken language module). Without a language
// module, or short of memory, a table stays empty and is tried again on the next use.
// The index of the word of `length` bytes, or -1.
int32_t FMWordIndex(FMWordTable table, const char* word, uint32_t length);
const char* FMWordText(FMWordTable table, uint32_t index);  // the word of an index, or null
uint32_t FMWordCount(FMWordTable table);  // entries of the table

// @function names: the index of a widened form (259, 260 and 262) is an alternative spelling of
// the index of the function it widens (55, 196 and 31).
inline constexpr auto kFMAlternativeSpellings = [] {
    std::array<std::array<uint32_t, 2>, kFMWidenings.size()> indexes{};
    for (size_t i = 0; i < kFMWidenings.size(); ++i)
        indexes[i] = {kFMWidenings[i][0] - kFMFirstFunction, kFMWidenings[i][1] - kFMFirstFunction};
    return indexes;
}();
// The index (function number - 31) of an @function name of `length` bytes, or -1; the
// alternative spellings answer -1 too.
int32_t FMFunctionIndex(const char* name, uint32_t length);
const char* FMFunctionName(uint32_t index);  // the name of an index, or null
uint32_t FMMainSpelling(uint32_t index);  // the index whose spelling an alternative stands for
// The keyword text i (0 and, 1 or, 2 not) without its "#", or null when the text is missing.
const char* FMKeywordText(uint32_t i);
void FMWordsReset();  // forgets the tables (the language changed)

// What the scripting side answers for a name that is not built in.
struct FMAddInMatch {
    const char* text;  // "@", the name, "(" when one follows, NUL; valid until the next lookup
    uint16_t length;  // bytes of text with its NUL
    uint16_t declared;  // the declared argument count
};
// Offers the name at *cursor to the add-in registry of a file; true (and the cursor past the
// name) when it is an add-in @function.
using FMFindAddInFn = bool (*)(const char** cursor, int16_t fileId, FMAddInMatch* out);
void FMSetAddInFinder(FMFindAddInFn finder);  // null: no add-ins
FMFindAddInFn FMAddInFinder();
