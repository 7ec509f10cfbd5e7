// Typed values: setting, clearing, copying and freeing, with the ownership rules of each type.
#include "framework/kernel/tkvalue.h"

#include "framework/kernel/tkvalue_internal.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkreport.h"

#include <cstring>

namespace {

TKcObject* AsObject(uintptr_t payload) { return reinterpret_cast<TKcObject*>(payload); }

TKcObject* Identity(TKcObject* object) { return TKCastTo<TKcObject>(object, 0); }

// Only payloads that are addresses can be owned: an owned bit on a word type holds nothing.
void ReleaseOwned(uint8_t type, uintptr_t payload)
{
    switch (type) {
    case kTKValText:
    case kTKValWord11:  // a text kept through a conversion to type 11
    case kTKValRecord:
        TKMemFree(reinterpret_cast<void*>(payload));
        break;
    case kTKValObject:
    case kTKValIdentity:
    case kTKValReference:
        delete Identity(AsObject(payload));
        break;
    case kTKValCollection:
        delete reinterpret_cast<TKcPtrArrayBase*>(payload);
        break;
    default:
        break;
    }
}

}  // namespace

// Objects that are not reference counted are left alone; a value merely points to them.
void TKValueTakeReference(TKcObject* object)
{
    if (auto* counted = TKCastTo<TKcRefCountObj>(object, kTKcRefCountObjId)) counted->AddRef(0);
}

void TKValueDropReference(TKcObject* object)
{
    auto* counted = TKCastTo<TKcRefCountObj>(object, kTKcSafeObjId);
    if (!counted) return;
    // A count that is already zero is not lowered further.
    if (counted->useCount != 0) counted->Release(0);
}

// Created on first use and then shared by the texts of all values. If the creation yields 0, the
// next call tries again.
TKPoolId TKValueStringPool()
{
    static TKPoolId pool = 0;
    if (!pool) pool = TKPoolCreate(0, 0, "CmdHeap", 0);
    return pool;
}

// For fresh memory: the old contents are overwritten unread. A value in use goes through
// TKValueClear, which first gives up what it holds.
void TKValueInitRecord(TKValue* value)
{
    value->payload = 0;
    value->second = 0;
    value->flags = kTKValEmpty;
    value->type = kTKValNone;
    value->extra = 0;
}

// An owned payload is freed or deleted, a borrowed object loses one reference, and anything else
// is just forgotten. Afterwards the value is empty, so a second clear does nothing.
void TKValueClear(TKValue* value)
{
    if (value->payload) {
        if (value->flags & kTKValOwned) {
            uint8_t type = value->type;
            uintptr_t payload = value->payload;
            // The bit and the payload are wiped before the release. A destructor that reaches this
            // value again then finds it empty and does not free the payload twice.
            value->flags &= uint8_t(~kTKValOwned);
            value->payload = 0;
            ReleaseOwned(type, payload);
        } else if (TKValueIsObjectType(value->type)) {
            TKcObject* object = AsObject(value->payload);
            value->payload = 0;
            TKValueDropReference(value->type == kTKValIdentity ? Identity(object) : object);
        }
    }
    value->flags = kTKValEmpty;
    value->payload = 0;
    value->type = kTKValNone;
    value->extra = 0;
}

// Bit 0 of the flags says that the record itself was allocated and is to be freed too.
void TKValueFree(TKValue* value, uint32_t flags)
{
    TKValueClear(value);
    if (flags & 1) TKMemFree(value);
}

// The low byte of the type word is the type, the high byte the flags: 0x0205 gives type 5 with
// flags 0x02.
void TKValueSet(TKValue* value, uintptr_t payload, uint16_t typeWord)
{
    // This test must come before the clear, which might drop the last reference to the very object
    // that is being stored again.
    if (value->payload == payload) {
        if (value->type == typeWord) return;
        if (TKValueIsObjectType(value->type) && TKValueIsObjectType(typeWord)) return;
    }
    TKValueClear(value);
    uint8_t type = uint8_t(typeWord);
    value->type = type;
    value->flags = uint8_t(typeWord >> 8);
    switch (type) {
    case kTKValNone:
        return;
    case kTKValReal: {
        // For this type the payload is the address of a double. Its 8 bytes are split over payload
        // and second, so the number need not outlive the call.
        uint32_t halves[2];
        std::memcpy(halves, reinterpret_cast<const void*>(payload), sizeof halves);
        value->payload = halves[0];
        value->second = halves[1];
        return;
    }
    case kTKValIdentity:
        value->payload = reinterpret_cast<uintptr_t>(Identity(AsObject(payload)));
        break;
    default:
        if (type == kTKValAny || type > kTKValReference) {
            // The value keeps the rejected type with the unsupported flag, and its payload stays 0
            // from the clear above.
            value->flags |= kTKValUnsupported;
            TKReportError(kTKErrCannotConvert, nullptr, nullptr, nullptr, 0, 0);
            return;
        }
        value->payload = payload;
        break;
    }
    // An owned object takes no reference, because clearing the value deletes it outright; only a
    // borrowed one is counted.
    if (TKValueIsObjectType(type) && value->payload && !(value->flags & kTKValOwned))
        TKValueTakeReference(AsObject(value->payload));
}

void TKValueSetReal(TKValue* value, double number)
{
    // Passing the address of the parameter is fine, as TKValueSet copies the number before it
    // returns.
    TKValueSet(value, reinterpret_cast<uintptr_t>(&number), kTKValReal);
}

void TKValueSetString(TKValue* value, const char* text, uint8_t flags)
{
    if (!text) {
        value->flags &= uint8_t(~kTKValOwned);
        value->payload = 0;
        return;
    }
    // The value gets its own copy and the owned bit, so TKValueClear frees it and the caller keeps
    // its text.
    value->payload = reinterpret_cast<uintptr_t>(TKStrDupIn(TKValueStringPool(), 0, 0, text));
    value->flags = flags | kTKValOwned;
    value->type = kTKValText;
}

// Text ends up either in the caller's buffer at the cursor or in a copy of its own, and objects
// gain a reference, so the result does not depend on the source staying alive for these. Other
// payloads are copied as they are.
TKValue* TKValueToArg(const TKValue* source, TKValue* destination, char** cursor, const char* cursorEnd)
{
    if (!destination) {
        // A destination made here is allocated for the caller, who gives it back through
        // TKValueFree with bit 0 set.
        destination = static_cast<TKValue*>(TKMemAlloc(kTKObjectsPool, sizeof(TKValue), kTKMemZeroFill, 0));
        TKValueInitRecord(destination);
    }
    *destination = *source;
    // The copy borrows: only the source may free what the payload points to.
    destination->flags &= uint8_t(~kTKValOwned);
    if (destination->type == kTKValText) {
        const char* text = TKValueText(source);
        if (!text) {
            destination->flags |= kTKValEmpty;
            destination->payload = 0;
            destination->type = kTKValNone;
        } else if (cursor) {
            size_t n = std::strlen(text) + 1;
            // The length includes the closing zero: "Hello" needs 6 bytes and fails with 5 left.
            // The destination is emptied before the report, so it does not keep the source's
            // pointer.
            if (size_t(cursorEnd - *cursor) < n) {
                destination->payload = 0;
                destination->type = kTKValNone;
                destination->flags = kTKValEmpty;
                TKReportError(kTKErrTextTooLong, nullptr, nullptr, nullptr, 0, 0);
            }
            std::memcpy(*cursor, text, n);
            // The buffer text is not marked as owned, since it belongs to whoever supplied the
            // buffer. The cursor then moves on, so several values can share one buffer.
            destination->payload = reinterpret_cast<uintptr_t>(*cursor);
            *cursor += n;
        } else {
            destination->payload = reinterpret_cast<uintptr_t>(TKStrDupIn(TKValueStringPool(), 0, 0, text));
            // The owned bit, removed above for the borrowed copy, returns because this text
            // belongs to the destination alone.
            destination->flags |= kTKValOwned;
        }
    } else if (TKValueIsObjectType(destination->type) && destination->payload) {
        // The reference matches the one that TKValueClear drops for a borrowed object.
        TKValueTakeReference(AsObject(destination->payload));
    }
    return destination;
}
