// Texts of the A functions (system code page) and the W functions (UTF-16) decoded into code
// points for measuring and drawing.
#include "platform/win32/w32text_internal.h"

#include "platform/codepage/cplibrary.h"

#include <array>
#include <cstring>

namespace {

// Turns text into code points, noting for each the index of the byte or unit where it began, so
// measurements can be related to the original text. Byte texts that are pure ASCII are copied
// directly; others go through tables for the system code page, filled by the code-page library and
// kept between calls. UTF-16 needs no tables and takes no lock. Whatever cannot be decoded becomes
// the replacement character, so positions stay in step.
constexpr uint16_t kUtf8 = 0xF100;
constexpr char32_t kReplacement = 0xFFFD;

char32_t DecodeUtf8(const char* s, uint32_t n)
{
    auto b = [&](uint32_t i) { return static_cast<unsigned char>(s[i]); };
    if (n == 0) return kReplacement;
    if (b(0) < 0x80) return b(0);
    // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9. Only the length and the first byte are tested,
    // so the input is expected to be well-formed.
    if (n >= 2 && (b(0) & 0xE0) == 0xC0) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if (n >= 3 && (b(0) & 0xF0) == 0xE0) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    if (n >= 4 && (b(0) & 0xF8) == 0xF0)
        return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    return kReplacement;
}

// One character of the code page as a code point (under the text lock).
char32_t Convert(uint16_t id, const char* bytes, int n)
{
    CPLRecord source{};
    source.id = id;
    CPLRecord target{};
    target.id = kUtf8;
    char out[8];
    // Goes in as the room in out and comes back as the number of bytes written.
    uint32_t size = sizeof out;
    if (CPLConvert(bytes, n, &source, out, &size, 0, &target, nullptr) != kCPLOk) return kReplacement;
    return DecodeUtf8(out, size);
}

// The code points of the bytes 128..255 of a single-byte code page, and of double-byte
// characters as they are met.
struct CodePage {
    uint16_t id = 0;
    std::array<char32_t, 128> high{};
    std::unordered_map<uint16_t, char32_t> pairs;

    void Load(uint16_t newId)
    {
        id = newId;
        // The cached pairs belong to the previous code page and would give wrong characters under
        // the new one.
        pairs.clear();
        for (int b = 0; b < 128; ++b) {
            char byte = static_cast<char>(b + 128);
            // A lead byte means nothing alone, so its entry is the replacement; W32DecodeA uses it
            // when such a byte ends the text.
            high[static_cast<size_t>(b)] =
                CPLIsLeadByteOf(id, static_cast<uint8_t>(b + 128)) ? kReplacement : Convert(id, &byte, 1);
        }
    }
};

CodePage& Current()
{
    // Shared by all threads, so callers must hold W32TextLock. The table is rebuilt when the
    // system code page has changed since the last call.
    static CodePage page;
    uint16_t id = CPLCharsetId(CPLSystemCodePage());
    if (page.id != id) page.Load(id);
    return page;
}

}  // namespace

void W32DecodeA(LPCSTR text, int count, W32Chars* out)
{
    out->cps.clear();
    out->unitOf.clear();
    if (!text) count = 0;
    if (count < 0) count = static_cast<int>(std::strlen(text));
    out->units = count;
    // At most one character a byte: room for all at once, not grown a character at a time.
    out->cps.reserve(size_t(count));
    out->unitOf.reserve(size_t(count));
    bool ascii = true;
    // Pure ASCII needs neither the table nor the lock: each byte is its own code point.
    for (int i = 0; i < count && ascii; ++i) ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (ascii) {
        for (int i = 0; i < count; ++i) {
            out->cps.push_back(static_cast<unsigned char>(text[i]));
            out->unitOf.push_back(i);
        }
        return;
    }
    std::lock_guard<std::mutex> lock(W32TextLock());
    CodePage& page = Current();
    for (int i = 0; i < count; ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        // A double-byte character adds one entry for its two bytes: "A", lead, trail, "B" gives
        // the indices 0, 1, 3 while units is 4.
        out->unitOf.push_back(i);
        if (b < 0x80) {
            out->cps.push_back(b);
        } else if (i + 1 < count && CPLIsLeadByteOf(page.id, b)) {
            uint16_t key = static_cast<uint16_t>((b << 8) | static_cast<unsigned char>(text[i + 1]));
            auto it = page.pairs.find(key);
            // Each pair is converted once, and a failed conversion is remembered as the
            // replacement. Lead 0x82 with trail 0xA0 has the key 0x82A0.
            if (it == page.pairs.end()) it = page.pairs.emplace(key, Convert(page.id, text + i, 2)).first;
            out->cps.push_back(it->second);
            ++i;
        } else {
            out->cps.push_back(page.high[b - 128]);
        }
    }
}

void W32DecodeW(const char16_t* text, int count, W32Chars* out)
{
    out->cps.clear();
    out->unitOf.clear();
    if (!text) count = 0;
    if (count < 0) {
        count = 0;
        while (text[count]) ++count;
    }
    out->units = count;
    out->cps.reserve(size_t(count));
    out->unitOf.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        char32_t c = text[i];
        out->unitOf.push_back(i);
        // A high surrogate counts only with a low one right after it: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600, and the second unit is skipped.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            // A lone surrogate uses up just its own unit, so the unit after it is still decoded.
            c = kReplacement;
        }
        out->cps.push_back(c);
    }
}
