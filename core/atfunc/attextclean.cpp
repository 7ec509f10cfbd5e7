// Texts cleared of unwanted characters: spaces trimmed and collapsed, control characters dropped.
#include "core/atfunc/attext.h"

#include "core/atfunc/attext_internal.h"
#include "core/string/cmstring.h"

#include <cstring>

namespace {

constexpr uint8_t kControlGroup = 0x0F;  // control codes 1 to 31 raised by 32 after this byte

// A one-byte control character, or a control code written in the control group.
bool IsControl(const char* p, uint32_t length)
{
    uint8_t first = uint8_t(p[0]);
    if (length == 1) return first < 32 || first == 127;
    return length == 2 && first == kControlGroup;
}

}  // namespace

void AtTextTrim(int32_t count)
{
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "s", kATCount16, &a)) return;
    char out[kATTextRoom];
    size_t used = 0;
    // A space is written only when a character other than a space follows it.
    bool spaceDue = false;
    for (const char* p = a.text[0]; *p;) {
        uint32_t n = CMMbCharLength(p);
        if (n == 1 && *p == ' ') {
            spaceDue = used > 0;
            ++p;
            continue;
        }
        if (used + spaceDue + n > kATTextMost) {
            ATReplaceArgsByErr(count);
            return;
        }
        if (spaceDue) out[used++] = ' ';
        spaceDue = false;
        std::memcpy(out + used, p, n);
        used += n;
        p += n;
    }
    out[used] = '\0';
    ATReplaceArgsByText(count, out);
}

void AtTextClean(int32_t count)
{
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "s", kATCount16, &a)) return;
    char out[kATTextRoom];
    size_t used = 0;
    for (const char* p = a.text[0]; *p;) {
        uint32_t n = CMMbCharLength(p);
        if (!IsControl(p, n)) {
            if (used + n > kATTextMost) {
                ATReplaceArgsByErr(count);
                return;
            }
            std::memcpy(out + used, p, n);
            used += n;
        }
        p += n;
    }
    out[used] = '\0';
    ATReplaceArgsByText(count, out);
}
