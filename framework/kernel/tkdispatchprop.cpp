// Dispatch of properties by id: setting with undo and notices, reading with conversion; a
// collection's members are set one by one, and their reads must agree.
#include "framework/kernel/tkdispatch_internal.h"

#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkviewset.h"

#include <cstring>

namespace {

bool SameValue(const TKValue& a, const TKValue& b)
{
    if (a.type != b.type || ((a.flags ^ b.flags) & kTKValEmpty)) return false;
    if (a.type == kTKValText) {
        const char* x = TKValueText(&a);
        const char* y = TKValueText(&b);
        return x == y || (x && y && std::strcmp(x, y) == 0);
    }
    return a.payload == b.payload && (a.type != kTKValReal || a.second == b.second);
}

// A value that lets go of what it holds however its scope ends.
struct ScopedValue {
    ScopedValue() { TKValueInitRecord(&value); }
    ~ScopedValue() { TKValueClear(&value); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    TKValue value;
};

}  // namespace

void TKSetById(TKcObject* object, uintptr_t source, uint32_t id, TKValue* value, uint32_t flags)
{
    TKMemberRegistry& registry = TKRegistry();
    if (registry.busy) TKDispatchRaise(kTKErrRegistryBusy);
    if (TKIsIdLocked(id)) TKDispatchRaise(kTKErrLocked);
    const TKPropertyEntry* entry = TKPropertyEntryOf(id);
    if (!object) TKDispatchRaise(kTKErrNoTarget);
    TKcViewSetMembers* members = TKCollectionOf(object, id);
    TKcMemberIface* iface = members ? nullptr : TKServingIface(object, id);
    if (!members && !iface) TKDispatchRaise(kTKErrNoInterface);

    const TKDispatchServices& hooks = TKDispatchHooks();
    TKCheckConditions(object, entry->desc.flags | flags);
    if (entry->desc.flags & kTKMemberReadOnly) TKDispatchRaise(kTKErrReadOnly);
    if (!(entry->desc.flags & kTKMemberStatusText) && hooks.statusText) hooks.statusText(false);
    if (!(entry->desc.flags & kTKMemberKeepPending) && hooks.idleFrame) hooks.idleFrame();
    if (entry->desc.flags & kTKMemberQuiet) flags |= kTKCallQuiet;
    if (entry->desc.flags & kTKMemberCallFlag4) flags |= 0x4;
    uint32_t noticeClass =
        (((flags & kTKMemberNoticeClass) ? flags : entry->desc.flags) & kTKMemberNoticeClass) >> 16;
    const uint32_t undoKind = TKUndoKindBehindSavepoint(flags, entry->desc.flags);
    {
        TKMarkScope frame;
        TKDispatchStep step(undoKind, entry->descId);
        if (members) {
            TKCollectionHold hold(object);
            for (int32_t i = 0; i < members->Count(); ++i) {
                TKcObject* member = members->At(i);
                if (member && TKServes(member, id))
                    TKSetById(member, source, id, value, flags | kTKCallQuiet);
            }
        } else {
            TKPrepareValue(entry->desc.typeWord, value, 0);
            TKMemberCall call{kTKCallSet, entry->callKind, id,    nullptr, 0, value,
                              flags,      step.UndoMode(), source};
            iface->Invoke(call);
            if (TKIsRecording(kTKRecordProperties) && !(flags & kTKCallQuiet))
                TKRecordPropertySet(object, id, value);
            TKNoteActiveView(noticeClass);
        }
        step.Close();
    }
    VRDNotifyPropertyChanged(id);
    TKRunQueuedScriptCalls(nullptr);
}

void TKInvokeById(TKcObject* object, uintptr_t source, uint32_t id, TKValue* value, uint32_t flags)
{
    const TKPropertyEntry* entry = TKPropertyEntryOf(id);
    if (!object) TKDispatchRaise(kTKErrNoTarget);
    if (TKcViewSetMembers* members = TKCollectionOf(object, id)) {
        // The first member that serves gives the value; one that reads otherwise marks it mixed.
        TKCollectionHold hold(object);
        bool read = false;
        for (int32_t i = 0; i < members->Count(); ++i) {
            TKcObject* member = members->At(i);
            if (!member || !TKServes(member, id)) continue;
            if (!read) {
                TKInvokeById(member, source, id, value, flags);
                read = true;
                continue;
            }
            ScopedValue other;
            TKInvokeById(member, source, id, &other.value, flags);
            if (!SameValue(*value, other.value)) value->flags |= kTKValMixed;
        }
        return;
    }
    TKcMemberIface* iface = TKServingIface(object, id);
    if (!iface) TKDispatchRaise(kTKErrNoInterface);
    TKMemberCall call{kTKCallGet, entry->callKind, id, nullptr, 0, value, flags, 0, source};
    iface->Invoke(call);
    if (!(value->flags & kTKValEmpty)) TKPrepareValue(entry->desc.typeWord, value, 0);
}

void TKGetById(TKcObject* object, uintptr_t argument, uint32_t id, TKValue* value)
{
    if (!object) TKDispatchRaise(kTKErrNoTarget);
    TKcMemberIface* iface = TKServingIface(object, id);
    if (!iface) TKDispatchRaise(kTKErrNotReadable);
    const TKPropertyEntry* entry = TKPropertyEntryOf(id);
    if (!(entry->desc.flags & kTKMemberReadable)) {
        TKValueClear(value);
        value->type = kTKValCollection;
        value->flags |= kTKValUnreadable;
        TKDispatchRaise(kTKErrNotReadable);
    }
    TKMemberCall call{kTKCallGet, entry->callKind, id, nullptr, 0, value, 0, 0, argument};
    iface->Invoke(call);
    if ((value->flags & kTKValEmpty) && value->type == kTKValNone) value->type = kTKValCollection;
}

void TKChoicesById(TKcObject* object, uint32_t id, TKValue* value)
{
    if (!object) TKDispatchRaise(kTKErrNoTarget);
    TKcMemberIface* iface = TKServingIface(object, id);
    if (!iface) TKDispatchRaise(kTKErrNotReadable);
    const TKPropertyEntry* entry = TKPropertyEntryOf(id);
    TKMemberCall call{kTKCallGet, entry->callKind, id, nullptr, 0, value, kTKCallChoices, 0, 0};
    iface->Invoke(call);
    if (value->type == kTKValCollection && value->payload) return;
    TKValueClear(value);
    value->type = kTKValNone;
}
