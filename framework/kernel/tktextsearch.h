// Searching and scanning multibyte text, wildcard matches, numbers and qualified names.
// Cursors, limits, code-page arguments and statuses as in tktext.h; nothing raises.
#pragma once

#include "framework/kernel/tkcodepage.h"

#include <cstdint>

// Folding bits of comparison and search: 0x01 keep case, 0x02 keep accents (both: exact),
// 0x10 accents folded for multi-byte characters of group 0x10, 0x20 width-normalised first.
enum : uint32_t {
    kTKFoldKeepCase = 0x01,
    kTKFoldKeepAccents = 0x02,
    kTKFoldExact = 0x03,
    kTKFoldWildcards = 0x08,
    kTKFoldGroup10Accents = 0x10,
    kTKFoldWidth = 0x20,
};
// Flags of TKStrScanSet.
enum : uint32_t { kTKScanStopInSet = 0x10, kTKScanStopNotInSet = 0x20, kTKScanToEnd = 0x40 };

// Moves to the first character whose first byte is the byte, or to the terminator; returns
// the byte found (0 at the end).
uint8_t TKStrScanToChar(const char** cursor, uint8_t byte, TKCodePage cp);
uint16_t TKStrFindChar(const char** cursor, int32_t limit, uint8_t byte, TKCodePage cp);  // 4101: none
uint16_t TKStrScanSet(const char** cursor, int32_t limit, const char* set, uint32_t flags, TKCodePage cp);
uint16_t TKStrScanSetAfter(const char** cursor, int32_t limit, const char* set, uint32_t flags,
                           TKCodePage cp);
// The last character between start and the cursor where TKStrScanSet stops.
uint16_t TKStrFindLast(const char** cursor, const char* start, const char* set, uint32_t flags,
                       TKCodePage cp);
// The first position at or after the cursor where the pattern matches after folding.
uint16_t TKStrFind(const char** cursor, int32_t limit, const char* pattern, int32_t patternLimit,
                   uint32_t flags, TKCodePage cp);
uint16_t TKStrFindExact(const char** cursor, int32_t limit, const char* pattern, int32_t patternLimit,
                        TKCodePage cp);
struct TKMatchWildRecord {
    const char** cursor;
    int32_t limit;
    const char* pattern;
    int32_t patternLimit;
    uint32_t mismatch;  // out: 0 matched, 1 not
    uint32_t flags;  // 0x08: "*" matches the rest and "?" one character
    TKCodePage cp;
};
// Whether the text at the cursor begins with the pattern; a match moves past it.
uint16_t TKStrMatchWild(TKMatchWildRecord* record);
// An optional sign and decimal digits: 0 when a digit was read, 1 when none was or the value
// exceeds 2147483647 (then the cursor stays).
int TKParseInt(const char** cursor, int32_t* value);
// Moves to the next character equal to the one given, letters compared upper-cased.
uint16_t TKTextSeekChar(const char** cursor, const char* character);
// 1 when a byte below 32 or from 128 on stands before the terminator, else 0.
int TKTextHasControl(const void* context, const char* text);
// "prefix:name" where the part after the colons begins with ownName (the object's name):
// gives that part, the text and the prefix length, and returns 1; else clears them, 0.
int TKSplitQualifiedName(const char* ownName, const char* text, const char** namePart, const char** outText,
                         uint32_t* prefixLength);
