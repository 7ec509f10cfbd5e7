// The text of string objects: setting, appending, truncating and clearing it.
#include "framework/kernel/tkstring_internal.h"

#include "framework/kernel/tkresource.h"

#include <cstring>

namespace {

bool Terminated(const char* source, uint32_t length, uint32_t term)
{
    // A source shorter than the terminator is never read, so null with length 0 is allowed.
    if (length < term) return false;
    for (uint32_t i = length - term; i < length; i++)
        if (source[i] != 0) return false;
    return true;
}

// A source inside the string's own buffer moves with it when the buffer grows.
const char* Rebase(const TKcString* string, const char* oldBuffer, const char* source)
{
    // The old block may already be freed, so its address is only compared, never read. The test
    // needs the old length, so this must run before TKStringSetLength.
    if (oldBuffer && source >= oldBuffer && source < oldBuffer + string->length)
        return string->buffer + (source - oldBuffer);
    return source;
}

}  // namespace

// Takes a source with or without its terminator: with a one-byte terminator, "ab" passed as 2 or
// as 3 bytes is stored as 3. A null source stores an empty text.
void TKStringSetText(TKcString* string, const char* source, uint32_t length, uint8_t kind)
{
    uint32_t term = TKStringTerm(kind);
    if (!source) length = 0;
    bool terminated = Terminated(source, length, term);
    uint32_t text = terminated ? length - term : length;
    uint32_t needed = text + term;
    const char* oldBuffer = string->buffer;
    if (TKStringReserve(string, needed)) {
        source = Rebase(string, oldBuffer, source);
    } else if (string->capacity >= term) {
        // Cut to the buffer at a character boundary; the terminator always fits.
        text = TKStringCharFloor(source, string->capacity - term, kind);
        needed = text + term;
    } else {
        // Not even a terminator fits, so nothing is written; the length becomes 0 and only the
        // kind is taken over.
        text = needed = 0;
    }
    // A new buffer needs no record: undoing its allocation brings the old one back whole.
    if (string->buffer == oldBuffer) TKStringLogText(string, 0, needed);
    // The source may be part of this same buffer, so the ranges can overlap and memcpy would not
    // do.
    if (text) memmove(string->buffer, source, text);
    if (needed) memset(string->buffer + text, 0, term);
    TKStringSetLength(string, needed);
    TKStringSetKind(string, kind);
}

void TKStringAssign(TKcString* string, const TKcString* other)
{
    if (string == other) return;
    TKStringSetText(string, other->buffer, other->length, other->kind);
}

void TKStringSetFromRes(TKcString* string, uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    // A resource that does not load leaves an empty text rather than the previous one.
    TKStringSetText(string, text, text ? length : 0, kTKKindInterface);
    if (text) TKResourceRelease(text);
}

void TKStringAttachRes(TKcResString* string, uint32_t id)
{
    if ((string->resFlags & kTKResStringLoaded) && string->buffer) TKResourceRelease(string->buffer);
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    string->buffer = const_cast<char*>(text);
    // Capacity 0 keeps the other functions from writing into the resource's memory, although the
    // length is that of the text.
    string->capacity = 0;
    string->bufferFlags &= ~kTKStringGrowable;
    string->kind = kTKKindInterface;
    string->length = text ? length : 0;
    string->resFlags = text ? kTKResStringLoaded : 0;
}

bool TKStringAppend(TKcString* string, const char* bytes, uint32_t length, uint8_t kind)
{
    // A string without a kind takes on the kind of the first text appended to it.
    if (string->kind == kTKKindNone) {
        TKStringSetText(string, bytes, length, kind);
        return true;
    }
    if (!bytes) length = 0;
    if (kind != string->kind && length) {
        // Converted before anything is measured, because the sizes below must be those of the
        // string's own kind. The result sits in the shared scratch block and is copied before
        // another conversion can run.
        length = TKStringConvertKinds(bytes, length, kind, string->kind);
        bytes = TKStringConvBuffer();
        kind = string->kind;
    }
    uint32_t term = TKStringTerm(kind);
    uint32_t added = Terminated(bytes, length, term) ? length - term : length;
    // The new text starts on top of the old terminator. With one-byte terminators, "ab" and "cd"
    // give base 2, added 2 and needed 5.
    uint32_t base = string->length >= term ? string->length - term : 0;
    uint32_t needed = base + added + term;
    const char* oldBuffer = string->buffer;
    // Unlike TKStringSetText, appending never cuts: if the whole text does not fit, the string
    // keeps what it had.
    if (!TKStringReserve(string, needed)) return false;
    bytes = Rebase(string, oldBuffer, bytes);
    // Only the bytes from the old terminator on change, so only they are logged.
    if (string->buffer == oldBuffer) TKStringLogText(string, base, added + term);
    TKStringSetLength(string, needed);
    memmove(string->buffer + base, bytes, added);
    memset(string->buffer + base + added, 0, term);
    return true;
}

bool TKStringAppendRes(TKcString* string, uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    if (!text) return false;
    bool done = TKStringAppend(string, text, length, kTKKindInterface);
    TKResourceRelease(text);
    return done;
}

// Here n counts the terminator: for single-byte text of length 10, n = 6 keeps five characters and
// a terminator.
void TKStringTruncate(TKcString* string, uint32_t n)
{
    uint32_t term = TKStringTerm(string->kind);
    if (n > string->capacity) n = string->capacity;
    // A buffer without room for a terminator (an attached resource text) is not written.
    if (string->length <= n || string->capacity < term) return;
    if (n < term) n = term;
    // The terminator goes at the start of the character that holds byte n - 1.
    uint32_t end = TKStringCharFloor(string->buffer, n - term, string->kind);
    // The length is set first because TKStringTerminate finds the place to write from it.
    TKStringSetLength(string, end + term);
    TKStringTerminate(string);
}

void TKStringClear(TKcString* string, uint8_t kind)
{
    uint32_t term = TKStringTerm(kind);
    // The kind is set before TKStringTerminate runs, since that takes the terminator's width from
    // it. An existing buffer that is large enough is kept for reuse.
    TKStringSetKind(string, kind);
    if (!TKStringReserve(string, term)) {
        TKStringSetLength(string, 0);
        return;
    }
    TKStringSetLength(string, term);
    TKStringTerminate(string);
}
