// Typed value conversion: one routine converts a value in place to another type code by an
// 18 x 18 matrix of actions, and the argument preparation routines bring a value into the
// form a member's type word asks for. Failures set flag 0x20 and, where the matrix says so,
// report kTKErrCannotConvert or kTKErrTextTooLong, which raise.
#pragma once

#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkvalue.h"

#include <cstddef>
#include <cstdint>

class TKcObject;
class TKcPtrArrayBase;

inline constexpr size_t kTKValueTextBytes = 283;  // the longest text result with its terminator
inline constexpr size_t kTKValueBufferMax = 282;  // larger caller buffers are refused

// What conversions ask of higher subsystems, registered at start-up (every entry may be null;
// the conversions that need a missing entry fail as not convertible, W with kTKErrNotSupported).
struct TKConvertServices {
    // An 8-byte real in the general number format into buffer (always terminated).
    void (*formatNumber)(double number, char* buffer, size_t size) = nullptr;
    // A text read as a number; false when it is not one.
    bool (*parseNumber)(const char* text, double* number) = nullptr;
    // The document or object of that name relative to context, or null.
    TKcObject* (*findDocument)(TKcObject* context, const char* name) = nullptr;
    // The id of the tool of that name among entries sharing a kind bit; reports kTKErrNotSupported.
    uint32_t (*toolIdForName)(const char* name, uint32_t kindBits) = nullptr;
    // A new named item for a collection made from text (owned by the collection).
    TKcObject* (*newNamedItem)(const char* name) = nullptr;
    // The object that a converted object value leads scripts to (default: the object).
    TKcObject* (*handleTarget)(TKcObject* object) = nullptr;
};
void TKSetConvertServices(const TKConvertServices* services);  // the table stays the caller's

// Converts value in place to the target type code. Text results go into buffer (at most 282
// bytes; cut to fit) or, without one, into a new block of the string pool that the value
// then owns. Answers the target type code, or the new text for text results without a buffer.
uintptr_t TKValueConvert(TKValue* value, uint8_t target, uintptr_t option, char* buffer, size_t size);
// A copy of the record's text in the string pool (the caller's to TKMemFree).
char* TKValueStrDup(const TKValue* record);
// Names that enumeration values (type 12) convert to: texts by value, the caller's.
void TKRegisterEnumNames(const char* const* names, uint32_t count);

// Argument preparation: (type word, value, wanted type or 0) -> the answer of the routine.
using TKValuePrepFn = uintptr_t (*)(uint32_t typeWord, TKValue* value, uint8_t wanted);
// Kind 0: an object seen through the interface the detail names; answers the interface part.
uintptr_t TKValueConvertToInterface(uint32_t typeWord, TKValue* value, uint8_t wanted);
// Kind 1: plain values; answers the value's type.
uintptr_t TKValueConvertToDefault(uint32_t typeWord, TKValue* value, uint8_t wanted);
// Kind 8: objects of a registered class (OLE class tag 0x29130000 + detail); answers the tag.
uintptr_t TKValueConvertForArg(uint32_t typeWord, TKValue* value, uint8_t wanted);
// Kind 4: a routine per detail with its default type.
void TKRegisterValueRoutine(uint32_t detail, TKValuePrepFn routine, uint8_t defaultType);
// Kind 4's dispatch: the routine of the type word's detail (kTKErrCannotConvert without one),
// its default type standing in for wanted 0. The value keeps its trailing word and its earlier
// flags but ownership; the answer carries those flags in its low byte.
uintptr_t TKConvertByIndex(uint32_t typeWord, TKValue* value, uint8_t wanted);
// The refusal of an object without the interface a member wants: kTKErrCoreUnusable for the
// worksheet and cell-engine range traits, kTKErrNoInterface for any other.
[[noreturn]] void TKInterfaceError(TKClassId iid);
// Kind 6: a set of the values of the registry's enumeration that the detail names (tkmember.h),
// from a text of its names (joined by blanks, tabs or plus signs), an integer that is one of its
// values or shares a bit with one, an enumerator number (type 10) or an alternative name (type
// 11); to its names joined by " + ", a 16-bit integer, a number or an alternative name. Refusals
// mark the value: kTKErrListIndex, kTKErrUnknownChoice, kTKErrListPosition, kTKErrNotInList,
// kTKErrCannotConvert. A missing value becomes 0. Answers the value's new type.
uintptr_t TKEnumConvert(uint32_t typeWord, TKValue* value, uint8_t wanted);
// Prepares value for a member by the kind of its type word; wanted 0: the type the type
// word implies.
uintptr_t TKPrepareValue(uint32_t typeWord, TKValue* value, uint8_t wanted);

// The name of an object for texts: the nearest named root's name (empty for none).
void TKObjectNameText(TKcObject* object, char* buffer, size_t size);
const TKConvertServices* TKGetConvertServices();  // null until registered
