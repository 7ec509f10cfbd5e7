// The registry's enumerations and the converter of kind 6: a set of enumerator values from a
// text of names joined by blanks, tabs or plus signs, an integer, an enumerator number or an
// alternative name, and back.
#include "framework/kernel/tkconvert.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember_internal.h"
#include "framework/kernel/tkreport.h"

#include <cstring>
#include <string>

namespace {

constexpr size_t kNamesBytes = 258;  // the joined names, terminator included

[[noreturn]] void Fail(TKValue* value, uint8_t mark, uint32_t code, const char* insert = nullptr)
{
    value->flags |= mark;
    TKReportError(code, insert, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

bool Shares(uint16_t enumerator, uint16_t set) { return enumerator == set || (enumerator & set); }

const TKEnumerator* ByName(const TKEnumeration& e, const char* word, bool aliasOnly)
{
    for (uint32_t i = 0; i < e.count; ++i) {
        const TKEnumerator& n = e.enumerators[i];
        if ((!aliasOnly && TKSameTextAscii(n.name, word)) || (n.alias && TKSameTextAscii(n.alias, word)))
            return &n;
    }
    return nullptr;
}

uint16_t SetOfText(const TKEnumeration& e, TKValue* value)
{
    uint16_t set = 0;
    const char* text = TKValueText(value);
    std::string word;
    for (const char* at = text ? text : "";; ++at) {
        if (*at && *at != ' ' && *at != '\t' && *at != '+') {
            word += *at;
            continue;
        }
        if (!word.empty()) {
            const TKEnumerator* n = ByName(e, word.c_str(), false);
            if (!n) Fail(value, kTKValUnsupported, kTKErrUnknownChoice, word.c_str());
            set |= n->value;
            word.clear();
        }
        if (!*at) return set;
    }
}

uint16_t SetOf(const TKEnumeration& e, TKValue* value)
{
    switch (value->type) {
    case kTKValNone:
        return 0;
    case kTKValText:
        return SetOfText(e, value);
    case kTKValLong:
    case kTKValShort: {
        const auto set = uint16_t(value->payload);
        for (uint32_t i = 0; i < e.count; ++i)
            if (Shares(e.enumerators[i].value, set)) return set;
        Fail(value, kTKValOutOfRange, kTKErrListPosition);
    }
    case kTKValWord10:
        if (value->payload >= e.count) Fail(value, kTKValUnsupported, kTKErrNotInList);
        return e.enumerators[value->payload].value;
    case kTKValWord11: {
        const TKEnumerator* n = ByName(e, TKValueText(value) ? TKValueText(value) : "", true);
        if (!n) Fail(value, kTKValUnsupported, kTKErrNotInList, TKValueText(value));
        return n->value;
    }
    default:
        Fail(value, kTKValUnsupported, kTKErrCannotConvert);
    }
}

// The first enumerator whose value is the set.
uint32_t NumberOf(const TKEnumeration& e, uint16_t set, TKValue* value)
{
    for (uint32_t i = 0; i < e.count; ++i)
        if (e.enumerators[i].value == set) return i;
    Fail(value, kTKValUnsupported, kTKErrNotInList);
}

}  // namespace

void TKRegisterEnumerations(const TKEnumeration* rows, uint32_t count)
{
    TKRegistry().enumerations = rows;
    TKRegistry().enumerationCount = rows ? count : 0;
}

uint32_t TKEnumerationCount() { return TKRegistry().enumerationCount; }

const TKEnumeration& TKEnumerationAt(uint32_t index)
{
    if (index >= TKEnumerationCount()) {
        TKReportError(kTKErrListIndex, nullptr, nullptr, nullptr, 0, 0);
        TKThrow(kTKErrListIndex);
    }
    return TKRegistry().enumerations[index];
}

uintptr_t TKEnumConvert(uint32_t typeWord, TKValue* value, uint8_t wanted)
{
    const TKEnumeration& e = TKEnumerationAt(TKTypeDetail(typeWord));
    if ((value->flags & kTKValMissing) || ((typeWord & kTKTypeOptional) && (value->flags & kTKValEmpty))) {
        TKValueClear(value);
        TKValueSet(value, 0, kTKValShort);
        return kTKValShort;
    }
    const uint16_t set = SetOf(e, value);
    const uint8_t earlier = value->flags & uint8_t(~(kTKValOwned | kTKValEmpty));
    const uint32_t extra = value->extra;
    switch (wanted) {
    case kTKValText: {
        std::string names;
        for (uint32_t i = 0; i < e.count; ++i) {
            if (!Shares(e.enumerators[i].value, set)) continue;
            if (!names.empty()) names += " + ";
            names += e.enumerators[i].name;
        }
        if (names.size() >= kNamesBytes) names.resize(kNamesBytes - 1);
        TKValueClear(value);
        TKValueSetString(value, names.c_str(), 0);
        break;
    }
    case kTKValLong:
    case kTKValShort:
        TKValueClear(value);
        TKValueSet(value, set, kTKValShort);
        break;
    case kTKValWord10: {
        const uint32_t number = NumberOf(e, set, value);
        TKValueClear(value);
        TKValueSet(value, number, kTKValWord10);
        break;
    }
    case kTKValWord11: {
        const char* alias = e.enumerators[NumberOf(e, set, value)].alias;
        TKValueClear(value);
        TKValueSet(value, reinterpret_cast<uintptr_t>(alias), kTKValWord11);
        break;
    }
    default:
        Fail(value, kTKValUnsupported, kTKErrCannotConvert);
    }
    value->flags = uint8_t((value->flags & kTKValOwned) | earlier);
    value->extra = extra;
    return value->type;
}
