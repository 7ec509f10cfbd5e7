// Texts in upper case, in lower case, and with each word capitalised.
#include "core/atfunc/attext.h"

#include "core/atfunc/attext_internal.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tktext.h"

namespace {

constexpr TKCodePage kStackCp = 1;

// Maps up to limit characters of source (-1: all) into out at *used; false when the mapping
// fails or the result passes 512 bytes.
bool MapInto(const char* source, int32_t limit, uint32_t mapping, char* out, uint32_t* used)
{
    TKCopyMappedRecord r{source, limit, out + *used, kATTextMost - *used, mapping, kStackCp};
    if (TKStrCopyMapped(&r) != kTKTextDone) return false;
    *used += r.targetSize;
    return true;
}

void ReplaceByMapped(int32_t count, uint32_t mapping)
{
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "s", kATCount16, &a)) return;
    char out[kATTextRoom];
    uint32_t used = 0;
    if (!MapInto(a.text[0], -1, mapping, out, &used)) {
        ATReplaceArgsByErr(count);
        return;
    }
    out[used] = '\0';
    ATReplaceArgsByText(count, out);
}

}  // namespace

void AtTextUpper(int32_t count) { ReplaceByMapped(count, kTKMapUpper); }
void AtTextLower(int32_t count) { ReplaceByMapped(count, kTKMapLower); }

void AtTextProper(int32_t count)
{
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "s", kATCount16, &a)) return;
    char out[kATTextRoom];
    uint32_t used = 0;
    bool afterLetter = false;
    for (const char* p = a.text[0]; *p;) {
        const char* at = p;
        uint32_t code = CMMbReadChar(&p);
        if (!MapInto(at, 1, afterLetter ? kTKMapLower : kTKMapUpper, out, &used)) {
            ATReplaceArgsByErr(count);
            return;
        }
        afterLetter = CMCharIsLetter(code);
    }
    out[used] = '\0';
    ATReplaceArgsByText(count, out);
}
