// Typed value conversion: the named actions, the matrix of actions by (value type, target
// type) written as rules, and the body of each action.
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

const TKConvertServices* gServices = nullptr;
const char* const* gEnumNames = nullptr;
uint32_t gEnumCount = 0;

// The conversion actions, X(name) with what each does; each has a body of its name below.
// clang-format off
#define TK_CONVERT_ACTIONS(X) \
    X(None)             /* not convertible: flag 0x20, kTKErrCannotConvert; to type 7 empty instead */ \
    X(Keep)             /* the value stays as it is, type and all */ \
    X(Retype)           /* the payload stays, the type changes (an interface is its object here) */ \
    X(Empty)            /* the value becomes empty: payload 0, flag 0x04 */ \
    X(EmptyText)        /* empty to the registry's empty text, flag 0x04 */ \
    X(DefaultWord)      /* empty to the registry's default word, flag 0x04 */ \
    X(ZeroReal)         /* empty to the real 0 */ \
    X(LongToText)       /* a 32-bit integer to its decimal text */ \
    X(RealToText)       /* a real to its text through the number formatter */ \
    X(BoolToText)       /* a truth value to the registry's true or false text */ \
    X(ObjectToName)     /* an object to its name; no object gives the empty text */ \
    X(EnumToName)       /* an enumeration value to its name; one without a name is refused */ \
    X(TextToLong)       /* decimal text to a 32-bit integer; an empty text gives the default word */ \
    X(TextToReal)       /* text to a real through the number parser; an empty text gives 0 */ \
    X(TextToBool)       /* the false text to 0, the true text to 1; other texts flag 0x10 and are refused */ \
    X(RealToLong)       /* a real to the nearest 32-bit integer; one beyond 32 bits is refused */ \
    X(LongToReal)       /* a 32-bit integer or truth value to a real */ \
    X(LongToBool)       /* non-zero gives 1 */ \
    X(ObjectToIface)    /* the object must answer the interface of the option, else flag 0x20 */ \
    X(Refuse)           /* not convertible: flag 0x20 and kTKErrCannotConvert */ \
    X(ToolNameToId)     /* a tool's name to its tool id; an unknown name raises kTKErrNotSupported */ \
    X(NameToReference)  /* a name to that document's interface of the option; not found: empty, flag 0x20 */ \
    X(NameToObject)     /* a name to that document; not found is refused */ \
    X(TextToCollection) /* a text split at each ";" into a collection of named items */ \
    X(CollectionToText) /* a collection's item names, each followed by ";" */
// clang-format on

enum class Act : uint8_t {
#define TK_CONVERT_ACTION_ENUM(name) name,
    TK_CONVERT_ACTIONS(TK_CONVERT_ACTION_ENUM)
#undef TK_CONVERT_ACTION_ENUM
};

// Kinds that only conversions know: a second real, and an enumerated integer.
constexpr uint8_t kTKValReal16 = 16;
constexpr uint8_t kTKValEnumerated = 17;
constexpr uint8_t kTypes = 18;

struct Rule {
    uint8_t from;
    uint8_t to;
    Act action;
};

struct Matrix {
    Act action[kTypes][kTypes];
};

// The matrix of actions by (value type, target type): every type stays itself, the any type
// (13) is kept either way, the pairs below have their action, and every other pair is None.
constexpr Matrix BuildMatrix()
{
    using enum Act;
    // clang-format off
    const Rule rules[] = {
        {kTKValNone, kTKValText, EmptyText}, {kTKValNone, kTKValLong, DefaultWord},
        {kTKValNone, kTKValShort, DefaultWord}, {kTKValNone, kTKValReal, ZeroReal},
        {kTKValNone, kTKValBool, DefaultWord}, {kTKValNone, kTKValObject, Empty},
        {kTKValNone, kTKValIdentity, Empty}, {kTKValNone, kTKValRecord, Empty},
        {kTKValNone, kTKValCollection, Empty}, {kTKValNone, kTKValWord11, EmptyText},

        {kTKValText, kTKValNone, Empty}, {kTKValText, kTKValLong, TextToLong},
        {kTKValText, kTKValShort, TextToLong}, {kTKValText, kTKValReal, TextToReal},
        {kTKValText, kTKValBool, TextToBool}, {kTKValText, kTKValObject, NameToObject},
        {kTKValText, kTKValIdentity, NameToReference}, {kTKValText, kTKValCollection, TextToCollection},
        {kTKValText, kTKValWord11, Retype}, {kTKValText, kTKValId, ToolNameToId},
        {kTKValText, kTKValEnumerated, TextToLong},

        {kTKValLong, kTKValNone, Empty}, {kTKValLong, kTKValText, LongToText},
        {kTKValLong, kTKValShort, Retype}, {kTKValLong, kTKValReal, LongToReal},
        {kTKValLong, kTKValBool, LongToBool}, {kTKValLong, kTKValWord11, LongToText},
        {kTKValLong, kTKValId, Retype}, {kTKValLong, kTKValEnumerated, Retype},

        {kTKValShort, kTKValNone, Empty}, {kTKValShort, kTKValText, LongToText},
        {kTKValShort, kTKValLong, Retype}, {kTKValShort, kTKValReal, LongToReal},
        {kTKValShort, kTKValBool, LongToBool}, {kTKValShort, kTKValWord11, LongToText},
        {kTKValShort, kTKValEnumerated, Retype},

        {kTKValReal, kTKValNone, Empty}, {kTKValReal, kTKValText, RealToText},
        {kTKValReal, kTKValLong, RealToLong}, {kTKValReal, kTKValShort, RealToLong},
        {kTKValReal, kTKValBool, Refuse}, {kTKValReal, kTKValWord11, RealToText},
        {kTKValReal, kTKValReal16, Retype},

        {kTKValBool, kTKValNone, Empty}, {kTKValBool, kTKValText, BoolToText},
        {kTKValBool, kTKValLong, Retype}, {kTKValBool, kTKValShort, Retype},
        {kTKValBool, kTKValReal, LongToReal}, {kTKValBool, kTKValWord11, BoolToText},

        {kTKValObject, kTKValNone, Empty}, {kTKValObject, kTKValText, ObjectToName},
        {kTKValObject, kTKValIdentity, ObjectToIface}, {kTKValObject, kTKValWord11, ObjectToName},
        {kTKValObject, kTKValReference, Retype}, {kTKValObject, kTKValEnumerated, Retype},

        {kTKValIdentity, kTKValNone, Empty}, {kTKValIdentity, kTKValText, ObjectToName},
        {kTKValIdentity, kTKValObject, Retype}, {kTKValIdentity, kTKValWord11, ObjectToName},
        {kTKValIdentity, kTKValReference, Retype}, {kTKValIdentity, kTKValEnumerated, Retype},

        {kTKValRecord, kTKValNone, Empty},

        {kTKValCollection, kTKValNone, Empty}, {kTKValCollection, kTKValText, CollectionToText},

        {kTKValWord11, kTKValNone, Empty}, {kTKValWord11, kTKValText, Retype},
        {kTKValWord11, kTKValLong, TextToLong}, {kTKValWord11, kTKValShort, TextToLong},
        {kTKValWord11, kTKValReal, TextToReal}, {kTKValWord11, kTKValBool, TextToBool},

        {kTKValWord10, kTKValWord10, None},  // type 10 does not even stay itself

        {kTKValId, kTKValText, EnumToName}, {kTKValId, kTKValLong, Retype},

        {kTKValWord14, kTKValReal16, Keep},

        {kTKValReference, kTKValText, ObjectToName}, {kTKValReference, kTKValObject, Retype},
        {kTKValReference, kTKValIdentity, ObjectToIface},

        {kTKValReal16, kTKValText, RealToText}, {kTKValReal16, kTKValReal, Retype},

        {kTKValEnumerated, kTKValText, LongToText}, {kTKValEnumerated, kTKValLong, Retype},
        {kTKValEnumerated, kTKValShort, Retype},
    };
    // clang-format on
    Matrix m{};
    for (uint8_t from = 0; from < kTypes; ++from)
        for (uint8_t to = 0; to < kTypes; ++to)
            m.action[from][to] = from == to || from == kTKValAny || to == kTKValAny ? Keep : None;
    for (const Rule& r : rules) m.action[r.from][r.to] = r.action;
    return m;
}

constexpr Matrix kMatrix = BuildMatrix();

Act ActionFor(uint8_t from, uint8_t to)
{
    return from < kTypes && to < kTypes ? kMatrix.action[from][to] : Act::None;
}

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

// One conversion as the bodies see it.
struct Step {
    TKValue* value;
    uint8_t target;
    uintptr_t option;
    const char* text;  // the value's text, for the text types
    Outcome& out;
};

void DoNone(Step& s)
{
    if (s.target == kTKValIdentity) {
        Empty(s.out);
        s.out.addFlags |= kTKValUnsupported;
        return;
    }
    Fail(s.value);
}

void DoKeep(Step& s) { s.out.keepType = true; }
void DoRetype(Step&) {}
void DoEmpty(Step& s) { Empty(s.out); }

void DoEmptyText(Step& s)
{
    s.out.isText = true;
    s.out.staticText = true;
    s.out.replace = true;
    s.out.payload = reinterpret_cast<uintptr_t>(TKEmptyText());
    s.out.addFlags |= kTKValEmpty;
}

void DoDefaultWord(Step& s)
{
    Word(s.out, TKDefaultWord());
    s.out.addFlags |= kTKValEmpty;
}

void DoZeroReal(Step& s) { Number(s.out, 0.0); }
void DoLongToText(Step& s) { Text(s.out, std::to_string(TKValueLong(s.value))); }

void DoRealToText(Step& s)
{
    char buffer[kTKValueTextBytes];
    double number = TKValueReal(s.value);
    if (gServices && gServices->formatNumber)
        gServices->formatNumber(number, buffer, sizeof buffer);
    else
        std::snprintf(buffer, sizeof buffer, "%.15G", number);
    Text(s.out, buffer);
}

void DoBoolToText(Step& s) { Text(s.out, TKValueLong(s.value) ? TKTrueText() : TKFalseText()); }
void DoObjectToName(Step& s) { Text(s.out, NameOf(ObjectOf(s.value->payload))); }

void DoEnumToName(Step& s)
{
    uint32_t n = uint32_t(s.value->payload);
    if (n >= gEnumCount || !gEnumNames[n]) Fail(s.value);
    Text(s.out, gEnumNames[n]);
}

void DoTextToLong(Step& s)
{
    Word(s.out, IsEmptyText(s.value) ? TKDefaultWord() : uint32_t(ReadLong(s.text)));
}

void DoTextToReal(Step& s)
{
    double number = 0;
    if (!IsEmptyText(s.value)) {
        bool ok = gServices && gServices->parseNumber ? gServices->parseNumber(s.text, &number)
                                                      : DefaultParse(s.text, &number);
        if (!ok) Fail(s.value);
    }
    Number(s.out, number);
}

void DoTextToBool(Step& s)
{
    if (IsEmptyText(s.value))
        Word(s.out, TKDefaultWord());
    else if (TKSameTextAscii(s.text, TKFalseText()))
        Word(s.out, 0);
    else if (TKSameTextAscii(s.text, TKTrueText()))
        Word(s.out, 1);
    else {
        s.value->flags |= kTKValOutOfRange;
        Fail(s.value);
    }
}

void DoRealToLong(Step& s)
{
    double number = std::nearbyint(TKValueReal(s.value));
    // Out of range has no integer: refused rather than left undefined.
    if (!(number >= double(INT32_MIN) && number <= double(INT32_MAX))) Fail(s.value);
    Word(s.out, uint32_t(int32_t(number)));
}

void DoLongToReal(Step& s) { Number(s.out, double(TKValueLong(s.value))); }
void DoLongToBool(Step& s) { Word(s.out, TKValueLong(s.value) ? 1 : 0); }

void DoObjectToIface(Step& s)
{
    TKcObject* object = ObjectOf(s.value->payload);
    if (!object || !object->QueryIface(TKClassId(s.option))) s.out.addFlags |= kTKValUnsupported;
}

void DoRefuse(Step& s) { Fail(s.value); }

void DoToolNameToId(Step& s)
{
    if (!gServices || !gServices->toolIdForName) {
        TKReportError(kTKErrNotSupported, "VRDObjectCtForToolName: Unknown ToolName", nullptr, nullptr, 0,
                      kTKReportText);
        TKThrow(kTKErrNotSupported);
    }
    Word(s.out, gServices->toolIdForName(s.text ? s.text : "", 63));
}

void DoNameToReference(Step& s)
{
    if (IsEmptyText(s.value)) {
        Empty(s.out);
        return;
    }
    if (s.option == 0) Fail(s.value);
    TKcObject* found = FindByName(s.text);
    if (!found || !found->QueryIface(TKClassId(s.option))) {
        s.out.addFlags |= kTKValUnsupported;
        Empty(s.out);
        return;
    }
    s.out.replace = true;
    s.out.payload = reinterpret_cast<uintptr_t>(found);
}

void DoNameToObject(Step& s)
{
    TKcObject* found = FindByName(s.text);
    if (!found) Fail(s.value);
    s.out.replace = true;
    s.out.payload = reinterpret_cast<uintptr_t>(found);
}

void DoTextToCollection(Step& s)
{
    if (!gServices || !gServices->newNamedItem) Fail(s.value);
    auto* items = new TKcPtrArray(4, 0x7FFFFFFF, 8, 0, kTKArrayOwnsEntries, 0);
    const char* piece = s.text ? s.text : "";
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
    s.out.replace = true;
    s.out.payload = reinterpret_cast<uintptr_t>(items);
}

void DoCollectionToText(Step& s)
{
    auto* items = reinterpret_cast<TKcPtrArrayBase*>(s.value->payload);
    std::string joined;
    for (uint32_t i = 0; items && i < items->Count(); ++i) {
        joined += NameOf(items->At(int32_t(i)));
        joined += ';';
        if (joined.size() >= 0x7FFF) Fail(s.value, kTKErrTextTooLong);
    }
    Text(s.out, std::move(joined));
}

using Body = void (*)(Step&);
constexpr Body kBodies[] = {
#define TK_CONVERT_ACTION_BODY(name) Do##name,
    TK_CONVERT_ACTIONS(TK_CONVERT_ACTION_BODY)
#undef TK_CONVERT_ACTION_BODY
};

void RunAction(Act action, TKValue* value, uint8_t target, uintptr_t option, Outcome& out)
{
    const char* text =
        value->type == kTKValText || value->type == kTKValWord11 ? TKValueText(value) : nullptr;
    Step step{value, target, option, text, out};
    kBodies[uint8_t(action)](step);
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
    if (auto* root = TKCastTo<TKcNRoot>(object, kTKcNRootId)) root->GetName(buffer, size);
}

char* TKValueStrDup(const TKValue* record)
{
    return TKStrDupIn(TKValueStringPool(), 0, 0, TKValueText(record));
}

uintptr_t TKValueConvert(TKValue* value, uint8_t target, uintptr_t option, char* buffer, size_t size)
{
    Outcome out;
    RunAction(ActionFor(value->type, target), value, target, option, out);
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
