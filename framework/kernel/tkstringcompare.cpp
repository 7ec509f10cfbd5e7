// Comparing string objects with each other, with texts and with resource strings.
#include "framework/kernel/tkstring_internal.h"

#include "framework/kernel/tkresource.h"

#include <cstring>

namespace {

// Drops one terminator of term bytes, and only when every one of them is zero, so counted texts
// with and without a terminator compare alike.
uint32_t WithoutTerminator(const char* bytes, uint32_t length, uint32_t term)
{
    if (length < term) return length;
    for (uint32_t i = length - term; i < length; i++)
        if (bytes[i] != 0) return length;
    return length - term;
}

}  // namespace

int TKStringCompareBytes(const TKcString* string, const char* bytes, uint32_t length, uint32_t options)
{
    // A string of length 0, without even a terminator, gives 1 before the other text is looked at.
    if (string->length == 0) return 1;
    uint32_t term = TKStringTerm(string->kind);
    uint32_t a = WithoutTerminator(string->buffer, string->length, term);
    uint32_t b = bytes ? WithoutTerminator(bytes, length, term) : 0;
    if (string->kind != kTKKindBytes)
        return TKStringCollate(string->buffer, a, bytes, b, string->kind, options);
    int sign = memcmp(string->buffer, bytes, a < b ? a : b);
    // Equal up to the shorter text: the longer one is the greater.
    if (sign == 0) sign = a < b ? -1 : a > b;
    return sign;
}

int TKStringCompare(const TKcString* a, const TKcString* b)
{
    // Nothing is converted here: differing kinds give 1 whichever way round the strings are
    // passed.
    if (a->kind != b->kind) return 1;
    // ANDing the options means case, accents or width count only if both strings ask for them.
    return TKStringCompareBytes(a, b->buffer, b->length, a->options & b->options);
}

int TKStringCompareText(const TKcString* string, const char* text)
{
    if (!text) return 1;
    return TKStringCompareBytes(string, text, TKStrSizeInCharSet(nullptr, text, string->kind),
                                string->options);
}

int TKStringCompareRes(const TKcString* string, uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    if (!text) return 0;
    int sign = TKStringCompareBytes(string, text, length, string->options);
    // The loaded text is borrowed, so it is released only once the comparison has read it.
    TKResourceRelease(text);
    return sign;
}
