// Argument preparation: the routines that bring a value into the form a member's type word
// asks for, chosen by the type word's kind.
#include "framework/kernel/tkconvert.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue_internal.h"

namespace {

struct OwnRoutine {
    TKValuePrepFn routine = nullptr;
    uint8_t defaultType = 0;
};
OwnRoutine gOwn[256];

[[noreturn]] void Raise(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

// Values that every routine leaves alone: missing arguments and empty optional ones.
bool LeftAlone(uint32_t typeWord, const TKValue* value)
{
    return (value->flags & kTKValMissing) || ((value->flags & kTKValEmpty) && (typeWord & kTKTypeOptional));
}

// Converts, keeping the value's earlier flags (but ownership) and its second word.
void Convert(TKValue* value, uint8_t wanted, uintptr_t option)
{
    uint8_t earlier = value->flags & uint8_t(~kTKValOwned);
    uint32_t second = value->second;
    bool real = wanted == kTKValReal;
    TKValueConvert(value, wanted, option, nullptr, 0);
    value->flags |= earlier;
    if (!real) value->second = second;
}

TKClassId InterfaceOf(uint32_t typeWord)
{
    uint32_t detail = TKTypeDetail(typeWord);
    return 0x01000000u + (detail >> 8) * 0x40000u + (detail & 0xFF) * 0x200u;
}

TKcObject* ObjectOf(const TKValue* value) { return reinterpret_cast<TKcObject*>(value->payload); }

}  // namespace

void TKInterfaceError(TKClassId iid)
{
    switch (iid) {
    case kSHTraitSheetRange:
    case kSHTraitRange:
    case kCETraitRangeData:
    case kCETraitRangeGeometry:
    case kCETraitRangeNamesOf:
        Raise(kTKErrCoreUnusable);
    default:
        Raise(kTKErrNoInterface);
    }
}

void TKRegisterValueRoutine(uint32_t detail, TKValuePrepFn routine, uint8_t defaultType)
{
    gOwn[detail & 0xFF] = {routine, defaultType};
}

uintptr_t TKConvertByIndex(uint32_t typeWord, TKValue* value, uint8_t wanted)
{
    const OwnRoutine& own = gOwn[TKTypeDetail(typeWord) & 0xFF];
    if (!own.routine) Raise(kTKErrCannotConvert);
    const uint32_t extra = value->extra;
    const uint8_t earlier = value->flags & uint8_t(~kTKValOwned);
    const uintptr_t answer = own.routine(typeWord, value, wanted ? wanted : own.defaultType);
    value->extra = extra;
    value->flags |= earlier;
    return answer | earlier;
}

uintptr_t TKValueConvertToInterface(uint32_t typeWord, TKValue* value, uint8_t wanted)
{
    if (value->type == kTKValWord10) Raise(kTKErrCannotConvert);
    if (LeftAlone(typeWord, value)) return 0;
    TKClassId iid = InterfaceOf(typeWord);
    uintptr_t answer = 0;
    if (value->type == kTKValObject && wanted == kTKValIdentity && value->payload &&
        ObjectOf(value)->CastTo(kTKTraitMemberPart)) {
        if (!(typeWord & kTKTypeByRef)) Raise(kTKErrNoInterface);
        wanted = kTKValObject;
    }
    if (value->type == wanted) {
        TKcObject* object = ObjectOf(value);
        if (value->type == kTKValObject || value->type == kTKValReference) {
            TKcObject* identity = TKCastTo<TKcObject>(object, 0);
            answer = identity ? reinterpret_cast<uintptr_t>(identity->QueryIface(iid)) : 0;
        } else if (value->type == kTKValIdentity) {
            answer = object ? reinterpret_cast<uintptr_t>(object->CastTo(iid)) : 0;
        } else {
            return wanted;
        }
    } else {
        Convert(value, wanted, iid);
        if (!(value->flags & kTKValUnsupported) && value->payload) {
            TKcObject* target = ObjectOf(value);
            const TKConvertServices* services = TKGetConvertServices();
            if (services && services->handleTarget) target = services->handleTarget(target);
            answer = target ? reinterpret_cast<uintptr_t>(target->QueryIface(iid)) : 0;
        }
    }
    if (!TKValueIsObjectType(value->type) || answer) return answer;
    if ((typeWord & kTKTypeNullOk) && !(value->flags & kTKValUnsupported)) return 0;
    TKInterfaceError(iid);
}

uintptr_t TKValueConvertToDefault(uint32_t typeWord, TKValue* value, uint8_t wanted)
{
    if (value->type == kTKValWord10) Raise(kTKErrCannotConvert);
    if (LeftAlone(typeWord, value)) return value->type;
    if (wanted == 0) wanted = TKMemberValueType(TKTypeDetail(typeWord));
    if (value->type == wanted) return wanted;
    if (TKTypeDetail(typeWord) == 7 && wanted == TKMemberValueType(7)) return value->type;
    Convert(value, wanted, 0);
    return value->type;
}

uintptr_t TKValueConvertForArg(uint32_t typeWord, TKValue* value, uint8_t wanted)
{
    if (LeftAlone(typeWord, value)) return 0;
    if (wanted && value->type != wanted) Convert(value, wanted, 0);
    uintptr_t answer = 0;
    if (TKValueIsObjectType(value->type)) {
        TKcObject* object = TKCastTo<TKcObject>(value->payload ? ObjectOf(value) : nullptr, 0);
        if (object) {
            uint32_t tag = 0x29130000u + TKTypeDetail(typeWord);
            TKcObject* named = object->GetNamedObject();
            if (named && named->GetOleClassTag() == tag)
                answer = tag;
            else
                value->flags |= kTKValUnsupported;
        } else if (!(typeWord & kTKTypeNullOk)) {
            value->flags |= kTKValUnsupported;
        }
    } else {
        value->flags |= kTKValUnsupported;
    }
    if (value->flags & kTKValUnsupported) Raise(kTKErrCannotConvert);
    return answer;
}

uintptr_t TKPrepareValue(uint32_t typeWord, TKValue* value, uint8_t wanted)
{
    uint32_t kind = TKTypeKind(typeWord);
    if (wanted == 0 && kind != 4) wanted = TKTypeWordValueType(typeWord);
    switch (kind) {
    case 0:
        return TKValueConvertToInterface(typeWord, value, wanted);
    case 3:
        return TKValueListCheck(TKTypeDetail(typeWord) | (typeWord & kTKTypeOptional), value, wanted);
    case 4:
        return TKConvertByIndex(typeWord, value, wanted);
    case 6:
        return TKEnumConvert(typeWord, value, wanted);
    case 8:
        return TKValueConvertForArg(typeWord, value, wanted);
    default:
        return TKValueConvertToDefault(typeWord, value, wanted);
    }
}
