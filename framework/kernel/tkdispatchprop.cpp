// Dispatch of properties by id: setting with undo and notices, reading with conversion.
#include "framework/kernel/tkdispatch_internal.h"

#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknotice.h"

void TKSetById(TKcObject* object, uintptr_t source, uint32_t id, TKValue* value, uint32_t flags)
{
    TKMemberRegistry& registry = TKRegistry();
    if (registry.busy) TKDispatchRaise(kTKErrRegistryBusy);
    if (TKIsIdLocked(id)) TKDispatchRaise(kTKErrLocked);
    const TKPropertyEntry* entry = TKPropertyEntryOf(id);
    if (!object) TKDispatchRaise(kTKErrNoTarget);
    TKcMemberIface* iface = TKServingIface(object, id);
    if (!iface) TKDispatchRaise(kTKErrNoInterface);

    const TKDispatchServices& hooks = TKDispatchHooks();
    TKCheckConditions(object, entry->desc.flags | flags);
    if (entry->desc.flags & kTKMemberReadOnly) TKDispatchRaise(kTKErrReadOnly);
    if (!(entry->desc.flags & kTKMemberStatusText) && hooks.statusText) hooks.statusText(false);
    if (!(entry->desc.flags & kTKMemberKeepPending) && hooks.idleFrame) hooks.idleFrame();
    if (entry->desc.flags & kTKMemberQuiet) flags |= kTKCallQuiet;
    if (entry->desc.flags & kTKMemberCallFlag4) flags |= 0x4;
    uint32_t noticeClass =
        (((flags & kTKMemberNoticeClass) ? flags : entry->desc.flags) & kTKMemberNoticeClass) >> 16;
    {
        TKMarkScope frame;
        TKDispatchStep step(TKUndoKindFor(flags, entry->desc.flags), entry->descId);
        TKPrepareValue(entry->desc.typeWord, value, 0);
        TKMemberCall call{kTKCallSet, entry->callKind, id, nullptr, 0, value, flags, step.UndoMode(), source};
        iface->Invoke(call);
        if (TKIsRecording(kTKRecordProperties) && !(flags & kTKCallQuiet))
            TKRecordPropertySet(object, id, value);
        TKNoteActiveView(noticeClass);
        step.Close();
    }
    VRDNotifyPropertyChanged(id);
    if (hooks.runEventQueue) hooks.runEventQueue();
}

void TKInvokeById(TKcObject* object, uintptr_t source, uint32_t id, TKValue* value, uint32_t flags)
{
    const TKPropertyEntry* entry = TKPropertyEntryOf(id);
    if (!object) TKDispatchRaise(kTKErrNoTarget);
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
