// Typed value conversion: the matrix of actions by (value type, target type) and the actions.
#include "framework/kernel/tkconvert.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember_internal.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue_internal.h"

#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Rows: the value's type code; columns: the target type code 0..17.
const char* const kMatrix[18] = {
    "=RTTSTUVUUxRx=xxxx",  // 0
    "A=GGJLZYx<x!W=xxxf",  // 1
    "BC=!KMxxxxxC!=xxx!",  // 2
    "BC!=KMxxxxxCx=xxx!",  // 3
    "BDII=PxxxxxDx=xx!x",  // 4
    "BE!!K=xxxxxEx=xxxx",  // 5
    "BFxxxx=OxxxFx=xexe",  // 6
    "BQxxxxN=xxxQx=xdxd",  // 7
    "Bxxxxxxx=xxxx=xxxx",  // 8
    "B>xxxxxxx=xxx=xxxx",  // 9
    "xxxxxxxxxxxxx=xxxx",  // 10
    "A!GGJLxxxxx=x=xxxx",  // 11
    "xX!xxxxxxxxx==xxxx",  // 12
    "==================",  // 13
    "xxxxxxxxxxxxx==x=x",  // 14
    "xaxxxxcbxxxxx=x=xx",  // 15
    "xDxx!xxxxxxxx=xx=x",  // 16
    "xg!!xxxxxxxxx=xxx=",  // 17
};
const TKConvertServices* gServices = nullptr;
const char* const* gEnumNames = nullptr;
uint32_t gEnumCount = 0;

char Action(uint8_t from, uint8_t to) { return from < 18 && to < 18 ? kMatrix[from][to] : 'x'; }

TKcObject* ObjectOf(uintptr_t payload) { return reinterpret_cast<TKcObject*>(payload); }

[[noreturn]] void Fail(TKValue* value, uint32_t code = kTKErrCannotConvert)
{
    value->flags |= kTKValUnsupported;
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

bool IsEmptyText(const TKValue* value)
{
    const char* text = TKValueText(value);
    return (value->flags & kTKValEmpty) || !text || !*text;
}

// Decimal text to a 32-bit integer as the C library reads it: blanks, a sign, digits;
// values beyond 32 bits are held at the nearest bound instead of wrapping.
int32_t ReadLong(const char* text)
{
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    int64_t n = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        n = n * 10 + (*text - '0');
        if (n > int64_t(INT32_MAX) + 1) n = int64_t(INT32_MAX) + 1;
    }
    if (negative) n = -n;
    if (n > INT32_MAX) n = INT32_MAX;
    return int32_t(n);
}

bool DefaultParse(const char* text, double* number)
{
    char* end = nullptr;
    *number = std::strtod(text, &end);
    if (end == text) return false;
    while (*end == ' ' || *end == '\t') ++end;
    return *end == 0;
}

// The result of one action: a new payload (or the old one kept) and flags to add.
struct Outcome {
    bool replace = false;
    uintptr_t payload = 0;
    uint32_t second = 0;
    bool setSecond = false;
    uint8_t addFlags = 0;
    bool keepType = false;  // '=': the type stays
    std::string text;  // text results
    bool isText = false;
    bool staticText = false;  // payload is a text that the value does not own
};

void Number(Outcome& out, double number)
{
    uint64_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    out.replace = true;
    out.payload = uint32_t(bits);
    out.second = uint32_t(bits >> 32);
    out.setSecond = true;
}

void Word(Outcome& out, uint32_t word)
{
    out.replace = true;
    out.payload = word;
}

void Empty(Outcome& out)
{
    out.replace = true;
    out.payload = 0;
    out.addFlags |= kTKValEmpty;
}

void Text(Outcome& out, std::string text)
{
    out.isText = true;
    out.text = std::move(text);
}

std::string NameOf(TKcObject* object)
{
    char name[kTKNameBytes] = "";
    TKObjectNameText(object, name, sizeof name);
    return name;
}

TKcObject* FindByName(const char* name)
{
    return gServices && gServices->findDocument && name ? gServices->findDocument(nullptr, name) : nullptr;
}

void RunAction(char action, TKValue* value, uint8_t target, uintptr_t option, Outcome& out)
{
    const char* text =
        value->type == kTKValText || value->type == kTKValWord11 ? TKValueText(value) : nullptr;
    switch (action) {
    case '=':
        out.keepType = true;
        return;
    case '!':
    case 'c':
    case 'e':
    case 'N':
    case 'd':
        return;
    case 'A':
    case 'B':
    case 'U':
    case 'V':
        Empty(out);
        return;
    case 'C':
    case 'g':
        Text(out, std::to_string(TKValueLong(value)));
        return;
    case 'D': {
        char buffer[kTKValueTextBytes];
        double number = TKValueReal(value);
        if (gServices && gServices->formatNumber)
            gServices->formatNumber(number, buffer, sizeof buffer);
        else
            std::snprintf(buffer, sizeof buffer, "%.15G", number);
        Text(out, buffer);
        return;
    }
    case 'E':
        Text(out, TKValueLong(value) ? TKTrueText() : TKFalseText());
        return;
    case 'F':
    case 'a':
    case 'Q':
        Text(out, NameOf(ObjectOf(value->payload)));
        return;
    case 'G':
    case 'f':
        Word(out, IsEmptyText(value) ? TKDefaultWord() : uint32_t(ReadLong(text)));
        return;
    case 'I': {
        double number = std::nearbyint(TKValueReal(value));
        // Out of range has no integer: refused rather than left undefined.
        if (!(number >= double(INT32_MIN) && number <= double(INT32_MAX))) Fail(value);
        Word(out, uint32_t(int32_t(number)));
        return;
    }
    case 'J': {
        double number = 0;
        if (!IsEmptyText(value)) {
            bool ok = gServices && gServices->parseNumber ? gServices->parseNumber(text, &number)
                                                          : DefaultParse(text, &number);
            if (!ok) Fail(value);
        }
        Number(out, number);
        return;
    }
    case 'K':
        Number(out, double(TKValueLong(value)));
        return;
    case 'L':
        if (IsEmptyText(value))
            Word(out, TKDefaultWord());
        else if (TKSameTextAscii(text, TKFalseText()))
            Word(out, 0);
        else if (TKSameTextAscii(text, TKTrueText()))
            Word(out, 1);
        else {
            value->flags |= kTKValOutOfRange;
            Fail(value);
        }
        return;
    case 'M':
        Word(out, TKValueLong(value) ? 1 : 0);
        return;
    case 'O':
    case 'b': {
        TKcObject* object = ObjectOf(value->payload);
        if (!object || !object->QueryIface(TKClassId(option))) out.addFlags |= kTKValUnsupported;
        return;
    }
    case 'P':
        Fail(value);
    case 'R':
        out.isText = true;
        out.staticText = true;
        out.replace = true;
        out.payload = reinterpret_cast<uintptr_t>(TKEmptyText());
        out.addFlags |= kTKValEmpty;
        return;
    case 'S':
        Number(out, 0.0);
        return;
    case 'T':
        Word(out, TKDefaultWord());
        out.addFlags |= kTKValEmpty;
        return;
    case 'W':
        if (!gServices || !gServices->toolIdForName) {
            TKReportError(kTKErrNotSupported, "VRDObjectCtForToolName: Unknown ToolName", nullptr, nullptr, 0,
                          kTKReportText);
            TKThrow(kTKErrNotSupported);
        }
        Word(out, gServices->toolIdForName(text ? text : "", 63));
        return;
    case 'X': {
        uint32_t n = uint32_t(value->payload);
        if (n >= gEnumCount || !gEnumNames[n]) Fail(value);
        Text(out, gEnumNames[n]);
        return;
    }
    case 'Y': {
        if (IsEmptyText(value)) {
            Empty(out);
            return;
        }
        if (option == 0) Fail(value);
        TKcObject* found = FindByName(text);
        if (!found || !found->QueryIface(TKClassId(option))) {
            out.addFlags |= kTKValUnsupported;
            Empty(out);
            return;
        }
        out.replace = true;
        out.payload = reinterpret_cast<uintptr_t>(found);
        return;
    }
    case 'Z': {
        TKcObject* found = FindByName(text);
        if (!found) Fail(value);
        out.replace = true;
        out.payload = reinterpret_cast<uintptr_t>(found);
        return;
    }
    case '<': {
        if (!gServices || !gServices->newNamedItem) Fail(value);
        auto* items = new TKcPtrArray(4, 0x7FFFFFFF, 8, 0, kTKArrayOwnsEntries, 0);
        const char* piece = text ? text : "";
        try {
            while (*piece) {
                const char* end = std::strchr(piece, ';');
                std::string name = end ? std::string(piece, end) : std::string(piece);
                items->Append(gServices->newNamedItem(name.c_str()), 0);
                if (!end) break;
                piece = end + 1;
            }
        } catch (...) {
            delete items;
            throw;
        }
        out.replace = true;
        out.payload = reinterpret_cast<uintptr_t>(items);
        return;
    }
    case '>': {
        auto* items = reinterpret_cast<TKcPtrArrayBase*>(value->payload);
        std::string joined;
        for (uint32_t i = 0; items && i < items->Count(); ++i) {
            joined += NameOf(items->At(int32_t(i)));
            joined += ';';
            if (joined.size() >= 0x7FFF) Fail(value, kTKErrTextTooLong);
        }
        Text(out, std::move(joined));
        return;
    }
    default:  // 'x'
        if (target == kTKValIdentity) {
            Empty(out);
            out.addFlags |= kTKValUnsupported;
            return;
        }
        Fail(value);
    }
}

}  // namespace

void TKSetConvertServices(const TKConvertServices* services) { gServices = services; }
const TKConvertServices* TKGetConvertServices() { return gServices; }

void TKRegisterEnumNames(const char* const* names, uint32_t count)
{
    gEnumNames = names;
    gEnumCount = names ? count : 0;
}

void TKObjectNameText(TKcObject* object, char* buffer, size_t size)
{
    if (size) buffer[0] = 0;
    if (!object || !size) return;
    void* root = object->CastTo(kTKcNRootId);
    if (root) static_cast<TKcNRoot*>(static_cast<TKcObject*>(root))->GetName(buffer, size);
}

char* TKValueStrDup(const TKValue* record)
{
    return TKStrDupIn(TKValueStringPool(), 0, 0, TKValueText(record));
}

uintptr_t TKValueConvert(TKValue* value, uint8_t target, uintptr_t option, char* buffer, size_t size)
{
    Outcome out;
    RunAction(Action(value->type, target), value, target, option, out);
    bool bufferText = out.isText && !out.staticText && buffer;
    if (bufferText && (size > kTKValueBufferMax || size == 0)) Fail(value, kTKErrTextTooLong);

    uintptr_t answer = target;
    if (out.isText && !out.staticText) {
        out.replace = true;
        if (bufferText) {
            size_t n = out.text.size() < size - 1 ? out.text.size() : size - 1;
            std::memcpy(buffer, out.text.data(), n);
            buffer[n] = 0;
            out.payload = reinterpret_cast<uintptr_t>(buffer);
        } else {
            size_t bytes = out.text.size() + 1 < kTKValueTextBytes ? kTKValueTextBytes : out.text.size() + 1;
            auto* block =
                static_cast<char*>(TKMemAlloc(TKValueStringPool(), uint32_t(bytes), kTKMemZeroFill, 0));
            std::memcpy(block, out.text.c_str(), out.text.size() + 1);
            out.payload = reinterpret_cast<uintptr_t>(block);
            answer = out.payload;
        }
    }
    if (out.replace && out.payload != value->payload) {
        // Only a payload that goes is released: a kept text stays valid.
        uint8_t oldType = value->type;
        uintptr_t oldPayload = value->payload;
        bool owned = value->flags & kTKValOwned;
        value->flags &= uint8_t(~kTKValOwned);
        value->payload = out.payload;
        if (owned && oldPayload) {
            if (oldType == kTKValText || oldType == kTKValWord11)
                TKMemFree(reinterpret_cast<void*>(oldPayload));
        } else if (TKValueIsObjectType(oldType) && oldPayload) {
            TKValueDropReference(ObjectOf(oldPayload));
        }
        if (TKValueIsObjectType(target) && out.payload) TKValueTakeReference(ObjectOf(out.payload));
    } else if (!out.keepType && TKValueIsObjectType(value->type) != TKValueIsObjectType(target) &&
               value->payload && !(value->flags & kTKValOwned)) {
        // The payload stays but stops (or starts) being a counted object.
        if (TKValueIsObjectType(value->type))
            TKValueDropReference(ObjectOf(value->payload));
        else
            TKValueTakeReference(ObjectOf(value->payload));
    }
    if (out.isText && !out.staticText && !buffer) value->flags |= kTKValOwned;
    if (out.setSecond) value->second = out.second;
    value->flags |= out.addFlags;
    if (!out.keepType) value->type = target;
    return answer;
}
