// The checks of a proposed sheet name and the exported setter that applies them. A name is 1 to
// 15 bytes, does not begin with "!", "$" or "@", holds no formula delimiter and no ":", is not
// a cell address nor one followed by "." or a leading ".", cannot be read as sheet letters, and
// no other sheet of its file has it.
#pragma once

#include "core/cellmgr/cmsheetname.h"

#include <cstdint>

// X(name, code)  what the sheet operations answer besides the store's codes
#define FM_SHEET_ERROR_CODES(X) \
    X(kFMErrSheetNameLong, 0x800cc104) /* sheet name too long */ \
    X(kFMErrSheetNameBad, 0x800cc112) /* sheet name not valid */ \
    X(kFMErrSheetNameUsed, 0x800cc113) /* sheet name already used */ \
    X(kFMErrTooManySheets, 0x800cc12e) /* more than 256 sheets */

enum FMSheetErrorCode : uint32_t {
#define FM_SHEET_ERROR_ENUM(name, code) name = code,
    FM_SHEET_ERROR_CODES(FM_SHEET_ERROR_ENUM)
#undef FM_SHEET_ERROR_ENUM
};

// 1 when text obeys the character rules (first character, delimiters, not a cell address),
// else 0; its length and whether it is used already are the caller's to test.
uint32_t CMIsValidSheetName(const char* text);
// Names sheet (counted within the file) of the file. With check set, leading blanks are skipped
// and the name is tested first (kFMErrSheetNameLong, kFMErrSheetNameBad, kFMErrSheetNameUsed,
// nothing changed); without it the text is stored as passed. The sheet owns a copy. 0, or
// kCMErrOutOfMemory without memory, kCMErrOutOfBounds for a sheet outside the file.
uint32_t CMSetSheetName(const char* name, uint32_t sheet, int16_t file, uint32_t check);
