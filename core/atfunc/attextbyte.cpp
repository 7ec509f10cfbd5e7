// Texts measured, cut, searched (without regard to case) and replaced in bytes. A part is cut by
// whole characters: where it would start or end inside a multi-byte character, spaces stand for
// that character's bytes.
#include "core/atfunc/attext.h"

#include "core/atfunc/attext_internal.h"
#include "core/formula/fmstack.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tktextsearch.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr TKCodePage kStackCp = 1;

// A result under construction in the work buffer.
struct Output {
    char text[kATTextRoom];
    uint32_t used = 0;
    bool overflow = false;
    void Put(const char* bytes, uint32_t n)
    {
        if (overflow || used + n > kATTextMost) {
            overflow = true;
            return;
        }
        std::memcpy(text + used, bytes, n);
        used += n;
    }
    void Spaces(uint32_t n)
    {
        for (uint32_t i = 0; i < n && !overflow; ++i) Put(" ", 1);
    }
};

// Appends the n bytes of text from byte offset s.
void ByteSubstring(const char* text, uint32_t s, uint32_t n, Output* out)
{
    const char* p = text;
    uint32_t offset = 0, emitted = 0;
    while (offset < s) {
        uint32_t length = CMMbCharLength(p);
        if (length == 0) return;  // the text ends before s
        p += length;
        offset += length;
        if (offset > s) {
            // s falls inside this character: its bytes from s on become spaces.
            uint32_t inside = offset - s;
            if (inside <= n) {
                out->Spaces(inside);
                emitted = inside;
            }
        }
    }
    while (emitted < n) {
        uint32_t length = CMMbCharLength(p);
        if (length == 0) break;
        if (emitted + length > n) {
            out->Spaces(n - emitted);
            break;
        }
        out->Put(p, length);
        p += length;
        emitted += length;
    }
}

// The count arguments replaced by the output, or by ERR when it passed 512 bytes.
void ReplaceByOutput(int32_t count, Output* out)
{
    if (out->overflow) {
        ATReplaceArgsByErr(count);
        return;
    }
    out->text[out->used] = '\0';
    ATReplaceArgsByText(count, out->text);
}

}  // namespace

void AtByteLength(int32_t count)
{
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "s", kATCount32, &a)) return;
    uint32_t bytes = 0;
    TKStrByteLen(a.text[0], -1, &bytes, kStackCp);
    ATReplaceArgsByNumber(count, bytes ? bytes - 1 : 0);
}

void AtByteMid(int32_t count)
{
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "snn", kATCount32, &a)) return;
    Output out;
    ByteSubstring(a.text[0], uint32_t(a.number[0]), uint32_t(a.number[1]), &out);
    ReplaceByOutput(count, &out);
}

void AtByteLeft(int32_t count)
{
    if (count == 2 && FMNStackDepth() >= 2) AtCountArgOrAll();
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "sn", kATCount32, &a)) return;
    Output out;
    ByteSubstring(a.text[0], 0, uint32_t(a.number[0]), &out);
    ReplaceByOutput(count, &out);
}

void AtByteRight(int32_t count)
{
    if (count == 2 && FMNStackDepth() >= 2) AtCountArgOrAll();
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "sn", kATCount32, &a)) return;
    uint32_t length = uint32_t(std::strlen(a.text[0]));
    uint32_t n = std::min(uint32_t(a.number[0]), length);
    Output out;
    ByteSubstring(a.text[0], length - n, n, &out);
    ReplaceByOutput(count, &out);
}

void AtByteReplace(int32_t count)
{
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "snns", kATCount32, &a)) return;
    const char* text = a.text[0];
    uint32_t length = uint32_t(std::strlen(text));
    uint32_t start = std::min(uint32_t(a.number[0]), length);
    uint32_t n = std::min(uint32_t(a.number[1]), length - start);
    uint32_t added = uint32_t(std::strlen(a.text[1]));
    if (uint64_t(length) + added - n > kATTextMost) {
        ATReplaceArgsByErr(count);
        return;
    }
    Output out;
    ByteSubstring(text, 0, start, &out);
    out.Put(a.text[1], added);
    ByteSubstring(text, start + n, length - start - n, &out);
    ReplaceByOutput(count, &out);
}

void AtByteFind(int32_t count)
{
    ATTextArgs a;
    if (!ATTakeTextArgs(count, "ssn", kATCount32, &a)) return;
    const char* text = a.text[1];
    const char* p = text;
    for (uint32_t offset = 0; offset < uint32_t(a.number[0]);) {
        uint32_t length = CMMbCharLength(p);
        if (length == 0) break;
        p += length;
        offset += length;
    }
    // A start at or past the end finds nothing, not even the empty text. Letters match in
    // either case; accents still count.
    if (!*p || TKStrFind(&p, -1, a.text[0], -1, kTKFoldKeepAccents, kStackCp) != kTKTextDone) {
        ATReplaceArgsByErr(count);
        return;
    }
    ATReplaceArgsByNumber(count, double(p - text));
}
