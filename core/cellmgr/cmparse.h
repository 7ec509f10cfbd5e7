// Data parse: imported text that arrives as one long label per row split into cells by format
// lines. A format line says, display column by display column, where each field of a line
// begins and ends and whether it is a label, a value, a date or a time, or is skipped; one can
// be made from a sample label. Format lines may stand in the input column itself as labels
// with the prefix '|'. Results are 0 or a code; user-interface thread only.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmref.h"

#include <cstddef>
#include <cstdint>

// X(name, code)  what the data parse answers besides kCMErrOutOfMemory and kCMRefErrUnusable
// clang-format off
#define CM_PARSE_ERROR_CODES(X) \
    X(kCMParseErrFormat, 0x800BC124) /* an empty, missing or invalid format line */ \
    X(kCMParseErrNoLabel, 0x800BC145) /* the sample cell holds no label, or an empty one */ \
    X(kCMParseErrPastGrid, 0x800BC150) /* output past the last row or column */ \
    X(kCMParseErrSheets, 0x800BC151) /* input over more than one sheet */ \
    X(kCMParseErrNotRange, 0x800CC105) /* an output reference that is not a range */
// clang-format on

enum CMParseErrorCode : uint32_t {
#define CM_PARSE_ERROR_ENUM(name, code) name = code,
    CM_PARSE_ERROR_CODES(CM_PARSE_ERROR_ENUM)
#undef CM_PARSE_ERROR_ENUM
};

// What the cell engine answers the data parse; every entry may be null.
struct CMParseHooks {
    uint8_t (*symbol)(uint32_t id) = nullptr;  // the first byte of a language text, 0 without one
    // A value with number-format detection: the characters used (0: none), the number and the
    // detected format code.
    uint32_t (*parseValue)(const char* text, uint32_t length, double* value, uint32_t* format) = nullptr;
    // A date (mode 3) or a time (mode 4), as parseValue.
    uint32_t (*parseDateTime)(uint32_t mode, const char* text, uint32_t length, double* value,
                              uint32_t* format) = nullptr;
    uint32_t (*checkCell)(CMCellAddr cell) = nullptr;  // a global cell inside its document: 0, else its error
    uint32_t (*checkRange)(const CMRefRecord* range) = nullptr;  // the same for a range
};
void CMParseSetHooks(const CMParseHooks* hooks);  // the table stays the caller's

// A format line for the label of the reference's first cell, into out (room bytes, cut to fit,
// NUL-terminated). kCMRefErrUnusable for a reference that does not resolve, kCMParseErrNoLabel.
uint32_t CMParseMakeFormat(const CMRefRecord* sample, char* out, size_t room);
// 0, or kCMParseErrFormat when the text holds a character that is no format symbol (or is null).
uint32_t CMParseCheckFormat(const char* format);
// Splits the labels of the input's first column into cells of the output range, one output row
// for every line that gave a field. Fields stored before an error stay.
uint32_t CMParseRun(const CMRefRecord* input, const CMRefRecord* output, const char* format);
