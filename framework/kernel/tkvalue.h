// Typed values: the record in which properties, command arguments and script values travel.
// A value holds a payload of a type and says whether it owns what the payload points to;
// object payloads hold a counted reference while they are not owned. An argument record is
// the same record; argument lists are arrays of them with a count (tkargs.h).
#pragma once

#include "framework/kernel/tkmemory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Type codes, X(name, code).
#define TK_VALUE_TYPES(X) \
    X(kTKValNone, 0) /* nothing held */ \
    X(kTKValText, 1) /* 8-bit zero-terminated text; owned copies in "CmdHeap" */ \
    X(kTKValLong, 2) /* 32-bit integer */ \
    X(kTKValShort, 3) /* 32-bit integer; a missing argument is 0 of this type */ \
    X(kTKValReal, 4) /* 8-byte number: payload (low half) and second word */ \
    X(kTKValBool, 5) /* truth value 0 or 1 */ \
    X(kTKValObject, 6) /* an object (TKcObject*) */ \
    X(kTKValIdentity, 7) /* an object stored as its identity (CastTo 0) */ \
    X(kTKValRecord, 8) /* the address of a record the caller keeps */ \
    X(kTKValCollection, 9) /* an object-pointer array (TKcPtrArrayBase*) */ \
    X(kTKValWord10, 10) \
    X(kTKValWord11, 11) \
    X(kTKValId, 12) /* a 32-bit id */ \
    X(kTKValAny, 13) /* not storable; "any type" of the conversion matrix */ \
    X(kTKValWord14, 14) \
    X(kTKValReference, 15) /* an object reference */

enum TKValueType : uint8_t {
#define TK_VALUE_TYPE_ENUM(name, code) name = code,
    TK_VALUE_TYPES(TK_VALUE_TYPE_ENUM)
#undef TK_VALUE_TYPE_ENUM
};

// Bits of the flags byte.
enum : uint8_t {
    kTKValOwned = 0x01,  // the record owns what the payload points to
    kTKValEmpty = 0x04,  // no value (fresh or cleared records)
    kTKValMixed = 0x08,  // a read over several children that disagreed
    kTKValOutOfRange = 0x10,  // outside the bounds of its argument (or not a truth text)
    kTKValUnsupported = 0x20,  // a type or conversion that cannot be had
    kTKValUnreadable = 0x40,  // the property is not readable
    kTKValMissing = 0x80,  // the argument was left out
};

// In memory the payload is pointer-sized; the 14-byte byte form is TKValueToBytes.
struct TKValue {
    uintptr_t payload;
    uint32_t second;
    uint8_t flags;
    uint8_t type;
    uint32_t extra;
};
using TKArgRecord = TKValue;

inline constexpr size_t kTKValueBytes = 14;

// A fresh record: type 0, payload 0, flags 4, extra word 0 (second word 0 as well).
void TKValueInitRecord(TKValue* value);
// Stores payload with the type in the low byte of typeWord and the new flags in its high
// byte; clears the old value first unless it already holds this payload (see the source).
// Type 4 copies the 8 bytes payload points to; types 6, 7 and 15 take a counted reference.
// Types 13 and above 15 report kTKErrCannotConvert and leave the value cleared with flag 0x20.
void TKValueSet(TKValue* value, uintptr_t payload, uint16_t typeWord);
// Releases what the value holds (owned payloads by type, borrowed objects by Release) and
// resets flags 4, payload 0, type 0, extra 0; the second word stays.
void TKValueClear(TKValue* value);
// TKValueClear; flags bit 0 then frees the record itself (TKMemFree).
void TKValueFree(TKValue* value, uint32_t flags);
// A copy of text in "CmdHeap", owned by the value (flags | 1, type 1). A null text only
// clears bit 0 and the payload. What the value held is not released: pass a fresh value.
void TKValueSetString(TKValue* value, const char* text, uint8_t flags);
// Copies source into destination (null: a new record from the objects pool, the caller's to
// TKValueFree with 1). Texts are copied to *cursor (within cursorEnd) when a cursor is given,
// else duplicated and owned; other payloads are borrowed, never owned by the copy; objects
// take a counted reference. A null text gives an empty destination.
TKValue* TKValueToArg(const TKValue* source, TKValue* destination, char** cursor, const char* cursorEnd);

// Payload helpers.
inline double TKValueReal(const TKValue* value);
void TKValueSetReal(TKValue* value, double number);  // type 4, after clearing
inline const char* TKValueText(const TKValue* value) { return reinterpret_cast<const char*>(value->payload); }
inline int32_t TKValueLong(const TKValue* value) { return int32_t(uint32_t(value->payload)); }

// The pool of owned texts of values ("CmdHeap"), made on first use.
TKPoolId TKValueStringPool();

// The 14-byte byte form (payload, second word, flags, type, extra; little-endian) of values
// whose payload is a word; values that hold an address cannot travel and report kTKErrCannotConvert.
void TKValueToBytes(const TKValue* value, uint8_t bytes[kTKValueBytes]);
void TKValueFromBytes(TKValue* value, const uint8_t bytes[kTKValueBytes]);  // into a fresh record

// Checks a command argument against the registry's bounds for the type index in the low 16
// bits of indexWord (bit 22: optional), converting it to the declared type first (0: the
// registry's). Out of bounds: flag 0x10 and kTKErrOutOfBounds; unsupported check kind: kTKErrCannotConvert.
void TKValueCheckArg(uint32_t indexWord, TKValue* value, uint8_t declaredType);

inline double TKValueReal(const TKValue* value)
{
    uint64_t bits = (uint64_t(value->second) << 32) | uint32_t(value->payload);
    double number;
    std::memcpy(&number, &bits, sizeof number);
    return number;
}
