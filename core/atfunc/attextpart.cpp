// Texts measured and cut in characters: the length and the middle, left and right parts.
#include "core/atfunc/attext.h"

#include "core/atfunc/attext_internal.h"
#include "core/formula/fmstack.h"
#include "core/string/cmstring.h"

#include <cstring>

namespace {

// The count arguments replaced by at most n characters of text from the 0-based character
// start; ERR when they take more than 512 bytes.
void ReplaceByPart(int32_t count, const char* text, uint32_t start, uint32_t n)
{
    const char* p = text;
    for (uint32_t i = 0; i < start && *p; ++i) CMMbStepChar(&p);
    const char* from = p;
    for (uint32_t i = 0; i < n && *p; ++i) CMMbStepChar(&p);
    size_t bytes = size_t(p - from);
    if (bytes > kATTextMost) {
        ATReplaceArgsByErr(count);
        return;
    }
    char out[kATTextRoom];
    std::memcpy(out, from, bytes);
    out[bytes] = '\0';
    ATReplaceArgsByText(count, out);
}

}  // namespace

void AtTextLength(int32_t count)
{
    ATTextArgs a;
    if (ATTakeTextArgs(count, "s", kATCount16, &a)) ATReplaceArgsByNumber(count, CMMbCharCount(a.text[0]));
}

void AtTextMid(int32_t count)
{
    ATTextArgs a;
    if (ATTakeTextArgs(count, "snn", kATCount16, &a))
        ReplaceByPart(count, a.text[0], uint32_t(a.number[0]), uint32_t(a.number[1]));
}

void AtTextLeft(int32_t count)
{
    if (count == 2 && FMNStackDepth() >= 2) AtCountArgOrAll();
    ATTextArgs a;
    if (ATTakeTextArgs(count, "sn", kATCount16, &a))
        ReplaceByPart(count, a.text[0], 0, uint32_t(a.number[0]));
}

void AtTextRight(int32_t count)
{
    if (count == 2 && FMNStackDepth() >= 2) AtCountArgOrAll();
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "sn", kATCount16, &a)) return;
    uint32_t n = uint32_t(a.number[0]);
    uint32_t length = CMMbCharCount(a.text[0]);
    ReplaceByPart(count, a.text[0], length > n ? length - n : 0, n);
}
