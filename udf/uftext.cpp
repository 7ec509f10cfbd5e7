// Code texts from the language resources: octal escapes turned into their bytes, and the
// marking of the raw high bytes of the currency codes under a multi-byte interface.
#include "udf/udf_internal.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkresource.h"
#include "shell/base/vrdlanguage.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Byte {
    uint8_t value;
    bool escaped;
};

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

std::vector<Byte> Unescape(const char* text)
{
    std::vector<Byte> bytes;
    for (const char* p = text; *p;) {
        if (*p != '^') {
            bytes.push_back({uint8_t(*p++), false});
            continue;
        }
        ++p;
        uint32_t value = 0;
        for (int i = 0; i < 3 && IsOctal(*p); ++i) value = value * 8 + uint32_t(*p++ - '0');
        bytes.push_back({uint8_t(value), true});
    }
    return bytes;
}

// The currency texts of an English interface in a multi-byte code page: a raw byte of 0x80 or
// more would start a double-byte character there, so byte 1 goes before it and the literal
// that holds it grows by one.
bool MarksHighBytes(uint32_t id)
{
    if (!((id >= kUFResCurrencyCodes && id <= kUFResCurrencyCodesLast) || id == kUFResPoundAbroad))
        return false;
    uint16_t cpId = 0;
    uint8_t group = 1;
    if (TKCharsetGetInfo(2, &cpId, &group) != 0 || group == 1) return false;
    return std::strcmp(TKGetLanguageCode(), "EN") == 0;
}

std::vector<Byte> MarkHighBytes(const std::vector<Byte>& in)
{
    std::vector<Byte> out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i].value == kUFOpLiteral && i + 1 < in.size()) {
            size_t countAt = out.size() + 1;
            out.push_back(in[i]);
            out.push_back(in[++i]);
            size_t n = in[i].value;
            for (size_t k = 0; k < n && i + 1 < in.size(); ++k) {
                const Byte& b = in[++i];
                if (b.value >= 0x80 && !b.escaped) {
                    out.push_back({1, true});
                    ++out[countAt].value;
                }
                out.push_back(b);
            }
            continue;
        }
        if (in[i].value >= 0x80 && !in[i].escaped) out.push_back({1, true});
        out.push_back(in[i]);
    }
    return out;
}

}  // namespace

char* UFLocalizedTextFrom(const char* text, uint32_t id)
{
    std::vector<Byte> bytes = Unescape(text);
    if (MarksHighBytes(id)) bytes = MarkHighBytes(bytes);
    // A 0 from an escape ends the code there, as the terminator would.
    auto* copy = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(bytes.size() + 1), 0, 0));
    for (size_t i = 0; i < bytes.size(); ++i) copy[i] = char(bytes[i].value);
    copy[bytes.size()] = 0;
    return copy;
}

char* loadLocalizedText(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    if (!text) return nullptr;
    std::string resource(text);
    TKResourceRelease(text);
    return UFLocalizedTextFrom(resource.c_str(), id);
}

void UFFreeText(char* text) { TKMemFree(text); }
