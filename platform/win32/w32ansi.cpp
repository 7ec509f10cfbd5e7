// Conversion of control texts between the system code page and two-byte characters.
#include "platform/win32/w32ansi_internal.h"

#include "platform/codepage/cplibrary.h"

#include <map>
#include <mutex>

namespace {

constexpr uint16_t kUtf16 = 160;
constexpr uint16_t kUtf8 = 0xF100;

std::mutex recordMutex;

// The loaded table set of a character set, kept for the process.
const CPLRecord& Record(uint16_t id)
{
    static std::map<uint16_t, CPLRecord> records;
    std::lock_guard<std::mutex> lock(recordMutex);
    auto [it, made] = records.try_emplace(id);
    if (made) CPLLoadTableSet(&it->second, 0, "", id);
    return it->second;
}

uint16_t SystemSet()
{
    uint16_t id = CPLCharsetId(CPLSystemCodePage());
    return id ? id : CPLCharsetId(1252);
}

std::string Convert(const char* bytes, size_t size, uint16_t from, uint16_t to)
{
    if (size == 0) return {};
    const CPLRecord& source = Record(from);
    const CPLRecord& target = Record(to);
    uint32_t needed = 0;
    if (CPLConvert(bytes, static_cast<int32_t>(size), &source, nullptr, &needed, kCPLCountOnly, &target,
                   nullptr) != kCPLOk) {
        return {};
    }
    std::string out(needed, '\0');
    uint32_t room = needed;
    CPLConvert(bytes, static_cast<int32_t>(size), &source, out.data(), &room, 0, &target, nullptr);
    out.resize(room);
    return out;
}

}  // namespace

std::u16string W32AnsiToWide(std::string_view text)
{
    std::string units = Convert(text.data(), text.size(), SystemSet(), kUtf16);
    std::u16string out(units.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(units[2 * i]) |
                                       (static_cast<unsigned char>(units[2 * i + 1]) << 8));
    }
    return out;
}

namespace {

std::string Units(std::u16string_view text)
{
    std::string units(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        units[2 * i] = static_cast<char>(text[i] & 0xFF);
        units[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return units;
}

}  // namespace

std::string W32WideToAnsi(std::u16string_view text)
{
    std::string units = Units(text);
    return Convert(units.data(), units.size(), kUtf16, SystemSet());
}

std::string W32WideToUtf8(std::u16string_view text)
{
    std::string units = Units(text);
    return Convert(units.data(), units.size(), kUtf16, kUtf8);
}
