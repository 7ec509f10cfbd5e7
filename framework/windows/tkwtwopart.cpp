// Two-part texts: a short and a longer text carried in one string behind an ESC header.
#include "framework/kernel/tkmemory.h"
#include "framework/windows/tkwrequest.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr char kEscape = 27;
constexpr size_t kHeader = 7;  // ESC, kind, sub-kind, four length characters
constexpr size_t kMaxFirst = 9999;

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

char* Copy(const char* text, size_t length)
{
    if (!text || length == 0) return nullptr;
    auto* block = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(length + 1), 0, 0));
    std::memcpy(block, text, length);
    block[length] = 0;
    return block;
}

void Replace(char** field, char* value)
{
    TKMemFree(*field);
    *field = value;
}

// The length field: four characters, blanks before the digits; false for anything else.
bool ParseLength(const char* field, size_t* length)
{
    size_t n = 0;
    bool digits = false;
    for (int i = 0; i < 4; ++i) {
        char c = field[i];
        if (c == ' ' && !digits) continue;
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        digits = true;
        n = n * 10 + size_t(c - '0');
    }
    *length = n;
    return digits;
}

}  // namespace

TKcTwoPartText::TKcTwoPartText(uint16_t mode) { TKConstructed(this, mode); }

TKcTwoPartText::~TKcTwoPartText()
{
    TKMemFree(first);
    TKMemFree(second);
    TKMemFree(full);
}

void* TKcTwoPartText::CastTo(TKClassId id) { return TKcSafeObj::CastTo(id); }

void TKTwoPartTextParse(TKcTwoPartText* t, const char* source)
{
    const char* text = source ? source : "";
    size_t total = std::strlen(text);
    size_t length = 0;
    bool header =
        total > kHeader && text[0] == kEscape && Upper(text[1]) == 'A' && ParseLength(text + 3, &length);
    if (header) {
        // A length beyond the text takes what there is.
        length = std::min(length, total - kHeader);
        t->kind = 'A';
        t->subKind = Upper(text[2]);
        Replace(&t->first, Copy(text + kHeader, length));
        Replace(&t->second, Copy(text + kHeader + length, total - kHeader - length));
    } else {
        t->kind = 'A';
        t->subKind = 'M';
        Replace(&t->first, nullptr);
        Replace(&t->second, Copy(text, total));
    }
    Replace(&t->full, Copy(text, total));
}

const char* TKTwoPartTextBuild(TKcTwoPartText* t, char subKind, const char* first, const char* second)
{
    size_t firstLength = first ? std::min(std::strlen(first), kMaxFirst) : 0;
    size_t secondLength = second ? std::strlen(second) : 0;
    t->kind = 'A';
    t->subKind = subKind;
    Replace(&t->first, Copy(first, firstLength));
    Replace(&t->second, Copy(second, secondLength));
    if (secondLength == 0) {
        Replace(&t->full, nullptr);
        return nullptr;
    }
    std::string length = std::to_string(firstLength);
    std::string text = std::string(1, kEscape) + "A" + subKind + std::string(4 - length.size(), ' ') + length;
    text.append(first ? first : "", firstLength);
    text.append(second, secondLength);
    Replace(&t->full, Copy(text.c_str(), text.size()));
    return t->full;
}
