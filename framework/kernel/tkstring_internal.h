// Inside the string objects: the kinds' table, the string pool, the undo-logging helpers
// and the character-set conversions. Kernel-internal.
#pragma once

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkstring.h"

// X(kind, code page index of its text (0: none), code of the character-set service,
//   terminator bytes)
#define TK_STRING_KINDS(X) \
    X(kTKKindNone, 0, 0, 1) \
    X(kTKKindInterface, 1, 5, 1) \
    X(kTKKindWestern, 4, 2, 1) \
    X(kTKKindSystem, 2, 0, 1) \
    X(kTKKindUnits, 0, 1, 2) \
    X(kTKKindBytes, 0, 5, 1)

struct TKStringKindInfo {
    uint8_t codePage;
    uint8_t serviceCode;
    uint8_t terminator;
};
// The row of a kind; kinds beyond the table answer the row of kind 0.
const TKStringKindInfo& TKStringKindOf(uint8_t kind);
inline uint32_t TKStringTerm(uint8_t kind) { return TKStringKindOf(kind).terminator; }

// --- The pool "TKcString" (tkstringpool.cpp) ---
TKPoolId TKStringPool();  // made on first use; 0 after TKStringServicesTerm
bool TKStringPoolGone();  // the services were ended: own buffers are no longer freed

// --- Changes, logged first in mode 8192 (tkstringobject.cpp) ---
bool TKStringLogs(const TKcString* string);
void TKStringSetLength(TKcString* string, uint32_t length);
void TKStringSetKind(TKcString* string, uint8_t kind);
void TKStringSetBuffer(TKcString* string, char* buffer, uint32_t capacity);
void TKStringLogText(TKcString* string, uint32_t from, uint32_t bytes);  // the bytes about to change
void TKStringFreeOwn(TKcString* string, char* block);
// Writes the terminator at the end of the length (logged in mode 8192).
void TKStringTerminate(TKcString* string);
// The longest prefix of a text's first n bytes that ends on a character boundary in a kind.
uint32_t TKStringCharFloor(const char* text, uint32_t n, uint8_t kind);

// --- The conversion buffer (tkstringconvert.cpp) ---
void TKStringForgetConvBuffer();  // the pool that held it is gone

// --- Character sets (tkstringcharset.cpp): the character-set service's part ---
// The record of a kind's text, null for kinds whose bytes are not characters (0, 4 and 5).
const TKCharsetRecord* TKStringRecordOf(uint8_t kind);
// Converts the text (bytes without terminator) between kinds into target, terminated; *size:
// room in, bytes written (terminator included) out. Answers a code-page status.
uint16_t TKStringConvertText(const char* source, uint32_t length, uint8_t sourceKind, char* target,
                             uint32_t* size, uint8_t targetKind);
// Whether two kinds' texts are coded alike, so a conversion is only a change of kind byte.
bool TKStringSameCharSet(uint8_t a, uint8_t b);
// Collates two texts of a kind (bytes without terminators) under the comparison options.
int TKStringCollate(const char* a, uint32_t aLength, const char* b, uint32_t bLength, uint8_t kind,
                    uint32_t options);
// Upper- or lower-cases a text of a kind (bytes without terminator) into target, not
// terminated; *size: room in, bytes written out. Answers a code-page status.
uint16_t TKStringMapCase(const char* text, uint32_t length, char* target, uint32_t* size, uint8_t kind,
                         bool upper);
