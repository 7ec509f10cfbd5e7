// Conversion of control texts between the system code page and two-byte characters.
#include "platform/win32/w32ansi_internal.h"

#include "platform/codepage/cplibrary.h"
#include "platform/win32/w32text_internal.h"

#include <algorithm>
#include <map>

namespace {

// Converts text between the system code page's bytes and UTF-16 units, and splits UTF-8 into code
// points. Both routes to bytes end in WideToAnsi, which lays the units out as byte pairs and runs
// CPLConvert twice, once to count and once to write. The table sets come from a static map that
// Record fills on first use, so Record is called with W32TextLock held.
constexpr uint16_t kUtf16 = 160;

// The loaded table set of a character set, kept for the process (under W32TextLock).
const CPLRecord& Record(uint16_t id)
{
    // Map nodes stay put when others are added, so the reference WideToAnsi holds for its source
    // survives the second Record call for its target.
    static std::map<uint16_t, CPLRecord> records;
    auto [it, made] = records.try_emplace(id);
    if (made) CPLLoadTableSet(&it->second, 0, "", id);
    return it->second;
}

uint16_t SystemSet()
{
    uint16_t id = CPLCharsetId(CPLSystemCodePage());
    return id ? id : CPLCharsetId(1252);
}

}  // namespace

std::u16string W32AnsiToWide(std::string_view text)
{
    W32Chars chars;
    W32DecodeA(text.data(), static_cast<int>(text.size()), &chars);
    std::u16string out;
    for (char32_t c : chars.cps) {
        // A code point past U+FFFF becomes a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D
        // and 0xDE00.
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

namespace {

// Two-byte characters as the system code page's bytes; *lost tells whether one had no place.
std::string WideToAnsi(std::u16string_view text, bool* lost)
{
    *lost = false;
    if (text.empty()) return {};
    // Pure ASCII is copied unit by unit without lock or tables, which relies on the code page
    // keeping ASCII at its own values.
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; }))
        return std::string(text.begin(), text.end());
    std::string units(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        units[2 * i] = static_cast<char>(text[i] & 0xFF);
        units[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    std::lock_guard<std::mutex> lock(W32TextLock());
    const CPLRecord& source = Record(kUtf16);
    const CPLRecord& target = Record(SystemSet());
    uint32_t needed = 0;
    // The counting pass has no output buffer and only sets needed; if it fails, the text counts as
    // lost.
    if (CPLConvert(units.data(), static_cast<int32_t>(units.size()), &source, nullptr, &needed, kCPLCountOnly,
                   &target, nullptr) != kCPLOk) {
        *lost = true;
        return {};
    }
    std::string out(needed, '\0');
    uint16_t substituted = 0;
    CPLConvert(units.data(), static_cast<int32_t>(units.size()), &source, out.data(), &needed, 0, &target,
               &substituted);
    out.resize(needed);
    *lost = substituted == kCPLSubstituted;
    return out;
}

}  // namespace

std::string W32WideToAnsi(std::u16string_view text)
{
    bool lost = false;
    return WideToAnsi(text, &lost);
}

std::u32string W32Utf8CodePoints(std::string_view text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // A sequence cut off by the end of the text is broken too.
        bool sound = extra >= 0 && i + size_t(extra) < text.size();
        for (int k = 1; sound && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + size_t(k)]);
            sound = (n & 0xC0) == 0x80;
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!sound || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
            out.push_back(0xFFFD);
            // Skipping just one byte lets the rest be read afresh: E2 82 41 gives U+FFFD twice,
            // then "A".
            ++i;
            continue;
        }
        i += size_t(extra) + 1;
        out.push_back(cp);
    }
    return out;
}

bool W32CodePointToAnsi(char32_t c, std::string* bytes)
{
    std::u16string wide;
    if (c >= 0x10000) {
        wide.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        wide.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        wide.push_back(static_cast<char16_t>(c));
    }
    bool lost = false;
    *bytes = c == 0xFFFD ? std::string() : WideToAnsi(wide, &lost);
    // U+FFFD is never converted; it leaves bytes empty and so answers false.
    return !lost && !bytes->empty();
}
