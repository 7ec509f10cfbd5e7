// Texts made longer: repeated copies and padding with spaces to a width.
#include "core/atfunc/attext.h"

#include "core/atfunc/attext_internal.h"
#include "core/formula/fmdispatch.h"
#include "core/string/cmstring.h"

#include <cstring>

namespace {

// The values are the optional third argument of the padding as callers pass it. kPadRight must
// stay the largest, because the range check compares against it alone.
enum PadAlignment : int32_t { kPadLeft = 0, kPadCentre = 1, kPadRight = 2 };

}  // namespace

void AtTextRepeat(int32_t count)
{
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "sn", kATCount16, &a)) return;
    const char* text = a.text[0];
    size_t length = std::strlen(text);
    char out[kATTextRoom];
    size_t used = 0;
    // An empty text gets no copies, since its passes would add nothing.
    int32_t copies = length ? a.number[0] : 0;
    // With 200 bytes and 3 copies, two fit whole (400 bytes) and the third is cut to at most 112.
    for (; copies > 0 && length < kATTextMost - used; --copies) {
        std::memcpy(out + used, text, length);
        used += length;
    }
    // What no longer fits whole is cut at a character.
    if (copies > 0) {
        size_t part = CMMbCutLength(text, kATTextMost - used);
        std::memcpy(out + used, text, part);
        used += part;
    }
    out[used] = '\0';
    ATReplaceArgsByText(count, out);
}

void AtTextPad(int32_t count)
{
    if (count != 2 && count != 3) {
        AtCheckArgCount(count, 0);
        return;
    }
    ATTextArgs a;
    if (!ATTakeTextArgs(count, count == 2 ? "sn" : "snn", kATCount16, &a)) return;
    uint32_t width = uint32_t(a.number[0]);
    int32_t alignment = count == 3 ? a.number[1] : kPadLeft;
    // Negative numbers were already refused with the arguments, so upper bounds suffice.
    if (width > kATTextMost || alignment > kPadRight) {
        AtCheckArgCount(count, 0);
        return;
    }
    size_t length = std::strlen(a.text[0]);
    // Lengths are in bytes, not characters. Returning here also keeps the unsigned subtraction
    // below from wrapping.
    if (length >= width) {
        ATKeepFirstArg(count);
        return;
    }
    size_t d = width - length;
    // Centring puts an odd space in front: width 10 and length 5 give 3 before, 2 after.
    size_t before = alignment == kPadLeft ? 0 : alignment == kPadRight ? d : d - d / 2;
    char out[kATTextRoom];
    std::memset(out, ' ', width);
    std::memcpy(out + before, a.text[0], length);
    out[width] = '\0';
    ATReplaceArgsByText(count, out);
}
