// Characters and their codes: a code's bytes read big-endian, and the character of a code by the
// rules of the interface code page (control codes, lead and trail bytes, group sequences).
#include "core/atfunc/attext.h"

#include "core/atfunc/attext_internal.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tktextclass.h"

namespace {

constexpr TKCodePage kStackCp = 1;
constexpr TKCodePage kSystemCp = 2;
constexpr uint32_t kJapaneseCodePage = 932;
constexpr uint32_t kJapaneseGroup = 0x10;
constexpr uint32_t kGroupCodeEnd = 0x180000;  // the first code past the group sequences

// Whether a double-byte character of the interface code page starts with the byte; only the lead
// byte decides, so any trail byte stands in.
bool IsLeadByte(uint8_t b)
{
    const char probe[3] = {char(b), '@', '\0'};
    return TKCharIsDouble(probe, kStackCp) == kTKTextDone;
}

bool IsTrailByte(uint8_t b) { return (b >= 64 && b <= 126) || (b >= 128 && b <= 252); }

bool SystemIsJapanese()
{
    uint16_t id = 0;
    return TKCharsetGetInfo(kSystemCp, &id, nullptr) == 0 && CPLCodePageOf(id) == kJapaneseCodePage;
}

// The bytes of the character with code c into out (room for 4), NUL-terminated; false when the
// code forms no character.
bool CharOfCode(uint32_t c, char* out)
{
    uint8_t b0 = uint8_t(c), b1 = uint8_t(c >> 8);
    uint32_t w = c >> 16;
    char* o = out;
    if (b0 == 0) return false;
    if (c < 32) {
        uint32_t length = 0;
        TKStrControlChar(b0, out, &length, kStackCp);
        return true;
    }
    if (c < 256) {
        if (IsLeadByte(b0)) return false;
        *o++ = char(b0);
    } else if (c < 65536) {
        if (b1 >= 0x10 && b1 <= 0x17) return false;
        if (b1 >= 0x20 && !(IsLeadByte(b1) && IsTrailByte(b0))) return false;
        *o++ = char(b1);
        *o++ = char(b0);
    } else if (w == kJapaneseGroup && SystemIsJapanese()) {
        // The group's own characters are written without their group byte.
        if (b1 == 0) return false;
        if (b1 == kJapaneseGroup) {
            if (b0 < 128 || IsLeadByte(b0)) return false;
        } else {
            if (!(IsLeadByte(b1) && IsTrailByte(b0))) return false;
            *o++ = char(b1);
        }
        *o++ = char(b0);
    } else {
        if (c >= kGroupCodeEnd || b1 == 0 || w < 0x10) return false;
        *o++ = char(w);
        *o++ = char(b1);
        *o++ = char(b0);
    }
    *o = '\0';
    return true;
}

}  // namespace

void AtCharFromCode(int32_t count)
{
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "n", kATCount32, &a)) return;
    char out[4];
    CharOfCode(uint32_t(a.number[0]), out) ? ATReplaceArgsByText(count, out) : ATReplaceArgsByErr(count);
}

void AtCodeOfFirstChar(int32_t count)
{
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "s", kATCount16, &a)) return;
    const char* text = a.text[0];
    uint32_t n = CMMbCharLength(text);
    if (n == 0) {
        ATReplaceArgsByErr(count);
        return;
    }
    uint32_t code = 0;
    for (uint32_t i = 0; i < n; ++i) code = code << 8 | uint8_t(text[i]);
    ATReplaceArgsByNumber(count, code);
}
