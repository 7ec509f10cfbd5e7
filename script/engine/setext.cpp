// Conversions between the product's code page 5 and UTF-16 through the kernel's converter.
#include "script/engine/setext.h"

#include "framework/kernel/tkcodepage.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint16_t kUtf16Id = 160;
constexpr uint32_t kUnterminated = 0;  // lengths are counted, no terminator written

TKCodePage Utf16Page()
{
    // Static, because the page handed to the kernel is made from this record's address, which must
    // stay valid after the return.
    static const CPLRecord record = [] {
        CPLRecord r{};
        r.id = kUtf16Id;
        return r;
    }();
    return TKCodePageOf(&record);
}

// Converts through the kernel, sizing the target from the converter's count.
std::string Convert(const char* source, int32_t length, TKCodePage from, TKCodePage to)
{
    if (!source || length == 0) return {};
    uint32_t needed = 0;
    if (TKCharConvertCount(source, length, from, nullptr, &needed, kUnterminated, to, nullptr) != kTKTextDone)
        return {};
    std::vector<char> target(needed + 4);
    uint32_t size = uint32_t(target.size());
    // size goes in as the buffer's capacity and comes back as the bytes written, so the spare four
    // never reach the result.
    if (TKCharConvert(source, length, from, target.data(), &size, kUnterminated, to, nullptr) != kTKTextDone)
        return {};
    return std::string(target.data(), size);
}

// Only a to z change, so é and É stay different; NameWord folds the same way, which keeps
// signature hashes in step with SESameName.
char16_t Fold(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

}  // namespace

std::u16string SEWideOf(const char* text, int32_t length, uintptr_t page)
{
    if (!text) return {};
    const int32_t bytes = length < 0 ? int32_t(std::strlen(text)) : length;
    const std::string wide = Convert(text, bytes, page, Utf16Page());
    // Convert counts bytes, two to a UTF-16 unit: "AB" comes back as 4 bytes and makes 2 units.
    std::u16string out(wide.size() / 2, u'\0');
    if (!out.empty()) std::memcpy(out.data(), wide.data(), out.size() * 2);
    return out;
}

std::string SENarrowOf(std::u16string_view text, uintptr_t page)
{
    if (text.empty()) return {};
    // The length is passed in bytes, so 3 units go in as 6.
    return Convert(reinterpret_cast<const char*>(text.data()), int32_t(text.size() * 2), Utf16Page(), page);
}

bool SESameName(std::u16string_view a, std::u16string_view b)
{
    // Equal lengths let the loop index b by a's size; two empty names match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}
