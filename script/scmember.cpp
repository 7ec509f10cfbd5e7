// Property get and set, command calls and the same-object test on a handle's object, and the
// conversions between script values and typed values.
#include "script/scmember.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkscript.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkwait.h"
#include "framework/windows/tkwcollholder.h"
#include "script/scbridge.h"
#include "script/scerror.h"
#include "script/scwalk.h"
#include "script/vhandle.h"

#include <cstring>

namespace {

constexpr size_t kShortTextChars = 511;
// Both ends belong to the range. Where a member wants an enumeration, SCValueFromScript translates
// a plain long inside it as an enumeration code and turns one outside it into 0.
constexpr uint32_t kEnumFirst = 0x3F000001;
constexpr uint32_t kEnumLast = 0x3F000107;

[[noreturn]] void Raise(uint32_t code)
{
    // The report comes first because the throw does not return; callers rely on that and go on
    // without an else.
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

bool IsMultiLineText(uint32_t id)
{
    return id == kSCPropDrawnText || (id >= kPRPropHeaderLeft && id <= kPRPropFooterRight);
}

// Clearing the low nine bits of a member id leaves its class, so a class spans 512 ids: 0x1234
// belongs to 0x1200.
bool IsCollectionMember(uint32_t id) { return (id & ~0x1FFu) == kSCTraitCollection; }

// The object serving the id's class for the handle, or null.
TKcObject* ServingObject(VHandle* handle, uint32_t memberId)
{
    TKcObject* object = VHGetTarget(handle);
    // The cast only tests that the object serves the class; the object itself is returned, since
    // the dispatch by id takes that.
    return object && object->CastTo(memberId & ~0x1FFu) ? object : nullptr;
}

uint8_t ValueTypeOf(uint32_t typeWord) { return typeWord ? TKTypeWordValueType(typeWord) : 0; }

// Lets other tasks and waiting messages run before the engine goes on.
void YieldOnce()
{
    if (TKcTask* running = TKTaskRunningHere(TKGetScheduler())) TKTaskWaitFor(running, nullptr, 0);
}

// Typed values cleared on every way out.
struct Values {
    // n may be at most kSCMaxArguments + 1, the size of the array. Records past n stay
    // uninitialised and must not be touched.
    explicit Values(size_t n) : count(n)
    {
        for (size_t i = 0; i < count; ++i) TKValueInitRecord(&records[i]);
    }
    ~Values()
    {
        for (size_t i = 0; i < count; ++i) TKValueClear(&records[i]);
    }
    TKValue records[kSCMaxArguments + 1];
    size_t count;
};

VHandle* NewHandle(SCcBridge* bridge, TKcObject* object)
{
    // Every conversion makes a new handle, so reading one property twice gives the script two
    // serials for the same object. SCSameObject therefore compares the objects and not the
    // serials.
    return new (kTKAllocTracked, kTKGeneralPool) VHandle(object, 0, bridge->handles, 0);
}

void SetProduct(SCValue* script, VHandle* handle)
{
    script->type = kSCProduct;
    script->payload = handle->serial;
    script->second = handle->classId.words[0];
}

}  // namespace

std::string SCFixText(uint32_t memberId, const char* text)
{
    std::string fixed = text ? text : "";
    if (memberId == kSHPropContents) {
        // The limit counts characters while resize needs bytes, so the cut uses the byte count the
        // skip gives. With any other answer the text stays whole.
        const char* cursor = fixed.c_str();
        uint32_t bytes = 0;
        if (TKStrSkipChars(&cursor, -1, kShortTextChars, &bytes, 1) == kTKTextDone) fixed.resize(bytes);
    } else if (IsMultiLineText(memberId)) {
        std::string out;
        for (size_t i = 0; i < fixed.size(); ++i) {
            // Only a line feed without a carriage return before it gets one, so "a\nb\r\nc"
            // becomes "a\r\nb\r\nc" and a second pass changes nothing. The test for i == 0 keeps
            // the look back inside the text.
            if (fixed[i] == '\n' && (i == 0 || fixed[i - 1] != '\r')) out += '\r';
            out += fixed[i];
        }
        fixed = out;
    }
    return fixed;
}

void SCValueToScript(SCcBridge* bridge, const TKValue* value, SCValue* script)
{
    *script = SCValue{};
    switch (value->type) {
    case kTKValText:
        script->type = kSCString;
        script->payload = bridge->instance->MakeString(TKValueText(value) ? TKValueText(value) : "", -1);
        break;
    case kTKValLong:
        script->type = kSCLong;
        script->payload = uint32_t(value->payload);
        break;
    case kTKValShort:
        script->type = kSCShort;
        // The payload holds the bare 16 bits: -1 is stored as 0xFFFF, and SCValueFromScript
        // extends the sign to get -1 back.
        script->payload = uint16_t(value->payload);
        break;
    case kTKValReal: {
        double real = TKValueReal(value);
        script->type = kSCDouble;
        std::memcpy(&script->payload, &real, sizeof real);
        break;
    }
    case kTKValBool:
        script->type = kSCBool;
        // True is all 16 bits set, so a script's true passed where no boolean is wanted arrives as
        // the long -1.
        script->payload = value->payload ? 0xFFFF : 0;
        break;
    case kTKValObject:
    case kTKValIdentity:
    case kTKValReference:
        if (auto* object = reinterpret_cast<TKcObject*>(value->payload))
            SetProduct(script, NewHandle(bridge, object));
        else
            script->type = kSCNothing;
        break;
    case kTKValCollection: {
        auto* holder = TKCollectionHolderFromValue(const_cast<TKValue*>(value));
        const TKScriptClassIdRecord& ranges = TKScriptClassIdByCode(kTKScriptCollectionClass);
        SetProduct(script,
                   new (kTKAllocTracked, kTKGeneralPool) VHandle(holder, 0, ranges, bridge->handles, 0));
        break;
    }
    case kTKValWord10:
        // The enumerated mark travels with the number, so on the way back SCValueFromScript
        // translates the code even when the member's type is unknown.
        script->type = kSCLong | kSCEnumerated;
        script->payload = TKScriptEnumCode(uint32_t(value->payload));
        break;
    case kTKValWord14:
        script->type = kSCNothing;
        script->payload = value->payload;
        break;
    default:
        script->type = kSCNull;
        break;
    }
}

void SCValueFromScript(SCcBridge* bridge, TKValue* value, const SCValue* script, uint32_t typeWord)
{
    // The old content is released first, so the record is already cleared when a conversion below
    // raises an error.
    TKValueClear(value);
    if (script->type & kSCMissing) {
        value->flags = kTKValEmpty | kTKValMissing;
        return;
    }
    // A reference without a type of its own takes the type of what it refers to; the data is then
    // read from there. A reference to nothing falls back on the record itself.
    uint16_t code = script->type & kSCTypeMask;
    if ((script->type & kSCByRef) && code == 0 && script->referent)
        code = script->referent->type & kSCTypeMask;
    const SCValue& v = (script->type & kSCByRef) && script->referent ? *script->referent : *script;
    uint8_t wanted = ValueTypeOf(typeWord);
    switch (code) {
    case kSCEmpty:
        // An empty value is refused only for a boolean; a null one passes as empty for every
        // wanted type.
        if (wanted == kTKValBool) Raise(kTKErrCannotConvert);
        value->flags = kTKValEmpty;
        break;
    case kSCNull:
        value->flags = kTKValEmpty;
        break;
    case kSCShort:
    case kSCBool:
        if (wanted == kTKValBool)
            TKValueSet(value, uint16_t(v.payload) != 0, kTKValBool);
        else
            TKValueSet(value, uintptr_t(int32_t(int16_t(uint16_t(v.payload)))), kTKValLong);
        break;
    case kSCLong: {
        uint32_t payload = uint32_t(v.payload);
        // The mark on the value is tested before the wanted type, so a marked code is translated
        // without the range check that a plain number gets.
        if (v.type & kSCEnumerated)
            TKValueSet(value, TKScriptEnumValue(payload), kTKValWord10);
        else if (wanted == kTKValWord10)
            TKValueSet(value, payload >= kEnumFirst && payload <= kEnumLast ? TKScriptEnumValue(payload) : 0,
                       kTKValWord10);
        else
            TKValueSet(value, payload, kTKValLong);
        break;
    }
    case kSCReal:
    case kSCDouble:
    case kSCDate: {
        double real = 0;
        std::memcpy(&real, &v.payload, sizeof real);
        TKValueSetReal(value, real);
        break;
    }
    case kSCCurrency: {
        double real = 0;
        // An amount that cannot be converted becomes an empty value, and no error is raised.
        if (bridge->instance->CurrencyToReal(v, &real) == 0)
            TKValueSetReal(value, real);
        else
            value->flags = kTKValEmpty;
        break;
    }
    case kSCString: {
        if (wanted == kTKValIdentity) Raise(kTKErrCannotConvert);
        std::string text = bridge->instance->TextOfString(uint32_t(v.payload));
        TKValueSetString(value, text.c_str(), 0);
        break;
    }
    case kSCNothing:
    case kSCForeign:
        // Nothing with a payload keeps it as word 14, the reverse of SCValueToScript; a foreign
        // value keeps its payload even when it is 0.
        if (code == kSCNothing && v.payload == 0)
            value->flags = kTKValEmpty;
        else
            TKValueSet(value, uintptr_t(v.payload), kTKValWord14);
        break;
    case kSCProduct: {
        // The payload is a serial; only a live handle's object is ever used.
        VHandle* handle = v.payload ? VHFromSerial(uint32_t(v.payload)) : nullptr;
        if (!handle) Raise(kSCErrNoHandle);
        TKValueSet(value, reinterpret_cast<uintptr_t>(VHGetTarget(handle)), kTKValObject);
        break;
    }
    default:
        break;
    }
}

int16_t SCGetMember(SCcBridge* bridge, VHandle* handle, uint32_t memberId, SCValue* out)
{
    // Collection members go to the walk code before any class test; out is passed as a single
    // argument, the place for the answer.
    if (IsCollectionMember(memberId)) return SCCollectionMember(bridge, handle, memberId, 1, out);
    TKcObject* object = ServingObject(handle, memberId);
    if (!object) return kSCNoObject;
    Values value(1);
    TKInvokeById(object, 0, memberId, &value.records[0], 0);
    SCValueToScript(bridge, &value.records[0], out);
    return kSCDone;
}

int16_t SCSetMember(SCcBridge* bridge, VHandle* handle, uint32_t memberId, const SCValue* script)
{
    TKcObject* object = ServingObject(handle, memberId);
    if (!object) return kSCNoObject;
    Values value(1);
    SCValueFromScript(bridge, &value.records[0], script, TKGetMemberDesc(memberId)->typeWord);
    if (value.records[0].type == kTKValText && (memberId == kSHPropContents || IsMultiLineText(memberId))) {
        // The corrected text is a copy of its own, so clearing the record that held the source
        // cannot take it away.
        std::string fixed = SCFixText(memberId, TKValueText(&value.records[0]));
        TKValueClear(&value.records[0]);
        TKValueSetString(&value.records[0], fixed.c_str(), 0);
    }
    TKSetById(object, 0, memberId, &value.records[0], 0);
    YieldOnce();
    return kSCDone;
}

int16_t SCCallMember(SCcBridge* bridge, VHandle* handle, uint32_t memberId, uint16_t count,
                     SCValue* arguments)
{
    // This test comes before any conversion because the record arrays below have room for 15
    // arguments and one result.
    if (count > kSCMaxArguments) return kSCBadArguments;
    if (memberId == kVRDCmdRunFunction) return SCRunNamedProcedure(bridge, count, arguments);
    if (IsCollectionMember(memberId)) return SCCollectionMember(bridge, handle, memberId, count, arguments);
    // The constant-name command runs on the application, whatever object the handle stands for.
    TKcObject* object = memberId == kSCCmdConstantName ? static_cast<TKcObject*>(TKGetApp())
                                                       : ServingObject(handle, memberId);
    if (!object) return kSCNoObject;
    Values args(kSCMaxArguments + 1);
    SCValue* slot = nullptr;
    uint32_t given = count;
    // Errors of the lookup and of the conversions all become the bad-arguments status. An error of
    // the command itself, executed outside this catch, goes on to the caller.
    TKCaught refused = TKCatch([&] {
        const TKCommandRecord* command = TKLookupCommand(memberId, count);
        bool returns = command->flags & (kTKMemberResultLast | kTKMemberResultLast2);
        // With count 3 a returning command gets its result in arguments[0] and two given values
        // from arguments[1] on, and is executed with three records. Called with no arguments it
        // has no slot, and its result is dropped.
        if (returns && given) {
            slot = &arguments[0];
            --given;
        }
        SCValue* first = slot ? arguments + 1 : arguments;
        // Arguments beyond those the command declares are converted by their own type, with type
        // word 0.
        for (uint32_t i = 0; i < given; ++i)
            SCValueFromScript(bridge, &args.records[i], &first[i],
                              i < command->argCount ? command->argTypes[i] : 0);
    });
    if (refused) return kSCBadArguments;
    // A returning command takes one more record, where the result also goes.
    Values result(1);
    TKExecuteCommand(object, &result.records[0], memberId, args.records, slot ? given + 1 : given, 0, 0);
    if (slot) SCValueToScript(bridge, &result.records[0], slot);
    YieldOnce();
    return kSCDone;
}

int16_t SCSameObject(VHandle* handle, uint32_t otherHandle)
{
    VHandle* other = VHFromSerial(otherHandle);
    TKcObject* object = VHGetTarget(handle);
    if (!other || !object) return 0;
    Values args(2);
    TKValueSet(&args.records[0], reinterpret_cast<uintptr_t>(VHGetTarget(other)), kTKValObject);
    // The object's own compare command decides: the first record is the other object, the second
    // takes the answer, and only exactly 1 counts as the same.
    TKExecuteCommand(object, &args.records[1], kTKCommandCompare, args.records, 1, 0, 0);
    return TKValueLong(&args.records[1]) == 1 ? 1 : 0;
}
