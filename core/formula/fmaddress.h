// Cell and range address text: B7, $B$7, C:B7, $C:B7, Sales:B7, A1..D9, !A1.
#pragma once

#include "core/cellmgr/cmref.h"

#include <cstdint>

// Results of CMParseRef and CMParseRefCorner.
enum CMParseResult : int {
    kCMParseRange = 0,  // two corners, or one cell with "!"
    kCMParseCell = 1,
    kCMParseBadSecond = 2,  // the text after the dots is not a corner
    kCMParseNotAddress = 3,
    kCMParseSheetPast = 4,  // a sheet beyond the file's last (clamped to 255)
    kCMParseOpenRange = 5,  // a corner, dots and the end of the text
    kCMParseSheetOnly = 6,  // a sheet part alone at the end (C:)
};

// Parses an address at *cursor for a file (default sheet -1: none) into *out and advances the
// cursor past what it accepted; on results other than 0 and 1 the caller puts it back.
int CMParseRef(const char** cursor, int32_t defaultSheet, CMRefRecord* out, int16_t fileId);
// One corner: 1, 3 or 6; relative bits in *flags (bits 0-2), the global address in *address.
int CMParseRefCorner(const char** cursor, int32_t defaultSheet, int16_t fileId, uint8_t* flags,
                     CMCellAddr* address);
bool CMParseColumnLetters(const char** cursor, uint32_t* value);  // one or two letters, below 256
int32_t CMParseRowNumber(const char** cursor, uint8_t* flags);  // "$"? digits: 0..65535, else -1
int CMIsCellAddressText(const char* text);  // column letters, row, nothing else

// Writes one cell address at *cursor and advances it; write flag 0x100 uses sheet names.
void FMWriteCellAddress(uint8_t flags, CMCellAddr address, int16_t fileId, uint32_t formulaSheet,
                        char** cursor, uint32_t writeFlags);
char* FMPutColumnLetters(char** cursor, uint32_t column);  // letters and a NUL; the NUL's address
void FMColumnLetters(char** cursor, uint32_t column);  // the letters alone
