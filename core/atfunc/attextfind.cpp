// Searching a text and replacing a part of it, counted in characters.
#include "core/atfunc/attext.h"

#include "core/atfunc/attext_internal.h"
#include "core/string/cmstring.h"

#include <cstring>

namespace {

// Where the 0-based character start lies in text (at the end when the text is shorter).
const char* SkipChars(const char* text, uint32_t start)
{
    const char* p = text;
    for (uint32_t i = 0; i < start && *p; ++i) CMMbStepChar(&p);
    return p;
}

uint32_t CharsBetween(const char* from, const char* to)
{
    uint32_t n = 0;
    for (const char* p = from; p < to && *p; ++n) CMMbStepChar(&p);
    return n;
}

}  // namespace

void AtTextFind(int32_t count)
{
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "ssn", kATCount16, &a)) return;
    const char* search = a.text[0];
    uint32_t start = uint32_t(a.number[0]);
    const char* from = SkipChars(a.text[1], start);
    // A start at or past the end finds nothing, not even the empty text.
    if (!*from) {
        ATReplaceArgsByErr(count);
        return;
    }
    const char* at = from;
    if (*search && !CMStrFind(&at, search)) {
        ATReplaceArgsByErr(count);
        return;
    }
    ATReplaceArgsByNumber(count, start + CharsBetween(from, at));
}

void AtTextReplace(int32_t count)
{
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "snns", kATCount16, &a)) return;
    const char* text = a.text[0];
    const char* cut = SkipChars(text, uint32_t(a.number[0]));
    const char* rest = SkipChars(cut, uint32_t(a.number[1]));
    size_t head = size_t(cut - text), middle = std::strlen(a.text[1]), tail = std::strlen(rest);
    if (head + middle + tail > kATTextMost) {
        ATReplaceArgsByErr(count);
        return;
    }
    char out[kATTextRoom];
    std::memcpy(out, text, head);
    std::memcpy(out + head, a.text[1], middle);
    std::memcpy(out + head + middle, rest, tail + 1);
    ATReplaceArgsByText(count, out);
}
