// Comparing texts: collation through the code-page library with the kernel's tie-break,
// and character-by-character comparison with folding and wildcards. Lengths and limits
// are in characters (-1: terminated). *sign becomes -1, 0 or 1; a text that equals the
// start of a longer one sorts first. Statuses as in tktext.h.
#pragma once

#include "framework/kernel/tkcodepage.h"

#include <cstdint>

// Flags of TKStrCompare.
enum : uint32_t {
    kTKCompareIgnoreAll = 0x01,  // case, accents, width and kana
    kTKCompareTieBreak = 0x02,  // in collation mode 1: differences of case alone reverse the order
    kTKCompareIgnorePunct = 0x04,
};

uint16_t TKStrCompare(const char* a, int32_t aLength, const char* b, int32_t bLength, int* sign,
                      uint32_t flags, TKCodePage cp);
// Folding bits as in tktextsearch.h; 0x08 makes "*" and "?" in b wildcards.
uint16_t TKStrCompareByChar(const char* a, int32_t aLimit, const char* b, int32_t bLimit, int* sign,
                            uint32_t flags, TKCodePage cp);
void TKSetCollationMode(uint32_t mode);  // the preferences set it at start; 1 by default
