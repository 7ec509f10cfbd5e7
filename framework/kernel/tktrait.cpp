// Trait objects: the object-interface and script-interface parts, the companion object and
// the creation of objects for an owner.
#include "framework/kernel/tktrait.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkdispatch_internal.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkviewset.h"

#include <string>

namespace {

// Reports first, then throws, and does not return, so callers such as InvokeMethod use what they
// just checked without an else branch.
[[noreturn]] void Raise(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

TKcNRoot* AsRoot(TKcObject* object) { return TKCastTo<TKcNRoot>(object, kTKcNRootId); }

std::string NameOf(TKcObject* object)
{
    // Starts as an empty text, so a name that is not filled in comes back as an empty string.
    char name[kTKNameBytes] = "";
    TKObjectNameText(object, name, sizeof name);
    return name;
}

// The old content is cleared before the new text is set, so the record must already be initialised
// when it arrives here.
void SetText(TKValue* value, const std::string& text)
{
    TKValueClear(value);
    TKValueSetString(value, text.c_str(), 0);
}

void SetTruth(TKValue* value, bool on)
{
    TKValueClear(value);
    TKValueSet(value, on ? 1 : 0, kTKValBool);
}

}  // namespace

// --- The object-interface part ---

void TKcObjectIface::UndoableDelete() { object_->UndoableDelete(); }
void* TKcObjectIface::CastTo(TKClassId id) { return object_->CastTo(id); }
TKcObject* TKcObjectIface::GetNamedObject() { return object_->GetNamedObject(); }

void TKcObjectIface::GetCaption(TKCaptionRecord* record)
{
    TKcNRoot* root = AsRoot(object_);
    TKcNRoot* container = root ? root->GetContainer() : nullptr;
    // The two names are joined with no separator: for a container "A" and an object "B", kind 257
    // gives "B", 258 gives "AB", and 260, which has no case of its own, falls to the default and
    // gives "A".
    switch (record->kind) {
    case 256:
    case 257:
        SetText(&record->value, NameOf(object_));
        return;
    case 258:
    case 259:
        SetText(&record->value, NameOf(container) + NameOf(object_));
        return;
    case 261:
        TKValueClear(&record->value);
        return;
    default:
        SetText(&record->value, NameOf(container));
        return;
    }
}

void TKcObjectIface::InvokeMethod(TKValue* args, uint32_t count)
{
    TKcNRoot* root = AsRoot(object_);
    TKcObject* target = root ? root->MethodTarget(8) : nullptr;
    if (!target || !target->CastTo(kTKTraitLinkIface)) Raise(kTKErrNoMethodPart);
    bool isCommand = false;
    // With no records at all the id stays 0, so an empty call ends in kTKErrNoMethod like an
    // unknown name. A name that resolves to something other than a command is refused the same
    // way.
    uint32_t id = count ? TKIdByName(TKValueText(&args[0]), object_, &isCommand) : 0;
    if (!id || !isCommand) Raise(kTKErrNoMethod);
    // The index of the last record that is not empty, not a count of the filled ones, so gaps keep
    // their positions: with args[1] and args[3] filled and args[2] empty, present is 3. Records
    // from args[8] on are not looked at, which limits a call to seven arguments.
    uint32_t present = 0;
    for (uint32_t i = 1; i < count && i < 8; ++i)
        if (!(args[i].flags & kTKValEmpty)) present = i;
    TKValue result;
    TKValueInitRecord(&result);
    try {
        // Passing args + 1 drops the member name, so present counts from the first real argument.
        // The result is discarded, but its record has to be cleared on both the normal and the
        // throwing path.
        TKExecuteCommand(target->GetNamedObject(), &result, id, args + 1, present, 0, 0);
    } catch (...) {
        TKValueClear(&result);
        throw;
    }
    TKValueClear(&result);
}

void TKcObjectIface::FindDocument(const char* name, TKValue* result)
{
    const TKConvertServices* services = TKGetConvertServices();
    TKcObject* found = services && services->findDocument ? services->findDocument(object_, name) : nullptr;
    TKValueClear(result);
    if (found) TKValueSet(result, reinterpret_cast<uintptr_t>(found), kTKValObject);
}

void TKcObjectIface::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallCommand) Raise(kTKErrNotSupported);
    // Every reason other than a get arrives as mode 0, which Property treats as a write.
    Property(call.value, call.id, call.reason == kTKCallGet ? kTKModeRead : 0);
}

void TKcObjectIface::Property(TKValue* value, uint32_t id, uint16_t mode)
{
    // A named root answers reads and writes alike through the common properties; the read-only
    // rule below holds just for objects that are not roots.
    if (TKcNRoot* root = AsRoot(object_)) {
        TKObjectCommonProperty(root, value, id, mode);
        return;
    }
    if (mode != kTKModeRead) Raise(kTKErrReadOnlyTrait);
    // Ids other than kTKPropNamedObject therefore read as an empty value, not as an error.
    TKValueClear(value);
    // Without sub-objects above it the enclosing named object is the object's own.
    if (id == kTKPropNamedObject)
        TKValueSet(value, reinterpret_cast<uintptr_t>(object_->GetNamedObject()), kTKValObject);
}

// --- The script-interface part ---

void* TKcScriptIface::CastTo(TKClassId id) { return object_->CastTo(id); }
TKcObject* TKcScriptIface::GetNamedObject() { return object_->GetNamedObject(); }

void TKcScriptIface::GetMember(uint32_t member, TKValue* value)
{
    TKInvokeById(object_, 0, member, value, 0);
}

void TKcScriptIface::CallMember(uint32_t member, TKValue* args, uint32_t count)
{
    TKLookupCommand(member, 255);
    TKValue result;
    TKValueInitRecord(&result);
    try {
        TKExecuteCommand(object_, &result, member, args, count, 0, 0);
        // The last argument record doubles as the place for the result: with count 3, args[2] is
        // cleared and overwritten after the command has run. With count 0 there is nowhere to put
        // the result and it is dropped.
        if (count) {
            TKValueClear(&args[count - 1]);
            TKValueToArg(&result, &args[count - 1], nullptr, nullptr);
        }
    } catch (...) {
        TKValueClear(&result);
        throw;
    }
    TKValueClear(&result);
}

bool TKcScriptIface::IsSame(TKcObject* other)
{
    if (!other) return false;
    if (other->GetNamedObject() == object_->GetNamedObject()) return true;
    // A zero tag means there is no class to compare by, so two objects that both lack one are not
    // taken as equal.
    uint32_t tag = object_->GetOleClassTag();
    if (!tag || tag != other->GetOleClassTag()) return false;
    // Objects of one class that its own comparison calls equal, under equal names.
    bool same = false;
    // A comparison that raises counts as "not the same": the error stops here and same keeps its
    // false.
    TKCatch([&] {
        TKQuietSection quiet;
        // args[0] carries the other object as the command's one argument, args[1] receives the
        // answer; only an answer of exactly 1 means equal.
        TKValue args[2];
        TKValueInitRecord(&args[0]);
        TKValueInitRecord(&args[1]);
        TKValueSet(&args[0], reinterpret_cast<uintptr_t>(other), kTKValObject);
        try {
            TKExecuteCommand(object_, &args[1], kTKCommandCompare, args, 1, kTKCallQuiet, 0);
            same = TKValueLong(&args[1]) == 1;
        } catch (...) {
            TKValueClear(&args[0]);
            TKValueClear(&args[1]);
            throw;
        }
        TKValueClear(&args[0]);
        TKValueClear(&args[1]);
    });
    return same && NameOf(object_) == NameOf(other);
}

void TKcScriptIface::SetMember(uint32_t member, TKValue* value)
{
    // A trial lookup whose result is unused; it just tells whether the member exists. The set
    // below runs outside this catch, so its errors do reach the caller.
    bool unknown = TKCatch([&] {
                       TKQuietSection quiet;
                       TKPropertyEntryOf(member);
                   }).raised;
    if (unknown) {
        TKValueClear(value);
        return;
    }
    TKSetById(object_, 0, member, value, 0);
    // The record now serves as output: the caller gets the value the member holds after the set,
    // which may differ from the one passed in.
    TKValueClear(value);
    TKInvokeById(object_, 0, member, value, 0);
}

void TKcScriptIface::ScriptProperty(TKValue* value, uint32_t id, uint16_t mode)
{
    // Writes are ignored without an error and leave the value as it was.
    if (mode != kTKModeRead) return;
    switch (id) {
    case kTKPropApplication: {
        TKcObject* app = TKDispatchHooks().application ? TKDispatchHooks().application() : nullptr;
        TKValueClear(value);
        if (app) TKValueSet(value, reinterpret_cast<uintptr_t>(app), kTKValReference);
        return;
    }
    case kTKPropCompanion: {
        // Made on the first read and kept in the cell, so later reads return the same companion.
        // Zone 0 registers no clean-up with the calling frame, which would otherwise delete it
        // when that frame ends. If none could be made, the read gives an empty value and the next
        // read tries again.
        if (!object_->companion.object) {
            TKcObject* made =
                object_->CreateObject(kTKCompanionClass, object_, nullptr, kTKCreatePlain, 0, false);
            if (auto* safe = TKCastTo<TKcSafeObj>(made, kTKcSafeObjId)) {
                // Objects come from the factory without a reference: the cell's is the only one.
                TKPtrAssign(&object_->companion, safe);
            }
        }
        TKValueClear(value);
        if (object_->companion.object)
            TKValueSet(value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(object_->companion.object)),
                       kTKValReference);
        return;
    }
    case kTKPropIsCopyable:
        SetTruth(value, object_->CastTo(kTKTraitClipboardPart) != nullptr);
        return;
    case kTKPropIsView:
        SetTruth(value, object_->CastTo(kTKTraitViewIface) != nullptr);
        return;
    case kTKPropIsScriptObject:
        SetTruth(value, true);
        return;
    case kTKPropScriptVersion:
        TKValueClear(value);
        TKValueSet(value, 65537, kTKValLong);
        return;
    case kVRDDocDescription:
        TKValueClear(value);
        return;
    // An id not handled here leaves the record untouched, unlike the description above, which
    // clears it.
    default:
        return;
    }
}

// --- The trait object ---

void* TKcTraitObj::CastTo(TKClassId id)
{
    // The parts are members, not bases, so their addresses are returned and stay valid only as
    // long as this object lives. Other ids go to the base class.
    if (id == kTKTraitObjectIface || id == kTKIfaceObject) return &objectIface;
    if (id == kTKIfaceScript) return &scriptIface;
    return TKcSafeObj::CastTo(id);
}

TKcTraitObj::~TKcTraitObj()
{
    // Has to come before the cell is torn down: the cell's reference may be the companion's last,
    // and dropping it first would leave nothing to add a reference to.
    if (companion.object) companion.object->AddRef(0);
    TKPtrHolderDtor(&companion, 2);
}

int TKcTraitObj::IsPersistent() { return 0; }
// A hook for derived classes: TKCreateObjectEx calls it on a new object when attach is set, with
// the argument record pointer cast to an integer and the creation kind.
void TKcTraitObj::Attached(uintptr_t, uintptr_t) {}

TKcObject* TKcTraitObj::CreateObject(TKClassId classId, TKcObject* owner, TKArgRecord* args, uint32_t kind,
                                     uint16_t zone, bool attach)
{
    // Passes this object as the requester, apart from the owner, which may be another object.
    return TKCreateObjectEx(this, classId, owner, args, kind, zone, attach);
}
