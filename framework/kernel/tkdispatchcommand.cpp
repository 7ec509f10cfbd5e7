// Dispatch of commands by id: checks, availability, the frame mode, undo steps, argument
// conversion, the notice before the handler, the handler call or the calls to a
// collection's members, the result and the notices after it.
#include "framework/kernel/tkdispatch.h"

#include "framework/kernel/tkdispatch_internal.h"

#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmember_internal.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tktrait.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkviewset.h"

#include <optional>

namespace {

// One command call as the dispatch has prepared it.
struct Call {
    TKcObject* object;
    TKValue* result;
    uint32_t id;
    TKValue* args;
    uint32_t count;
    uint32_t flags;
    uintptr_t extra;
    const TKCommandEntry* entry;
    const TKCommandRecord* record;
    uint32_t undoKind;
    uint32_t noticeClass;
};

// The conversion of each argument to its declared type; type index 13 (any) ends the checks.
void ConvertCallArgs(const TKCommandRecord* record, TKValue* args, uint32_t count)
{
    for (uint32_t i = 0; i < record->argCount && i < count; ++i) {
        if (args[i].flags & 0x02) continue;
        uint32_t typeWord = record->argTypes[i];
        uint32_t index = TKTypeWordToIndex(typeWord);
        if (index == 13) return;
        TKPrepareValue(typeWord, &args[i], TKMemberValueType(index));
        if (TKMemberRange(index)) TKValueCheckArg(index | (typeWord & kTKTypeOptional), &args[i], 0);
    }
}

TKcLinkIface* LinkOf(TKcObject* object)
{
    return static_cast<TKcLinkIface*>(object->CastTo(kTKTraitLinkIface));
}

// The object's listeners hear the command's id, with its argument records, before it runs.
void NotifyBeforeCommand(const Call& c)
{
    if ((c.flags & kTKCallQuiet) || (TKDispatchConditions() & kTKStateNoCommandNotice)) return;
    if (TKcLinkIface* link = LinkOf(c.object)) link->PostNotice(c.id, reinterpret_cast<uintptr_t>(c.args));
}

// Only objects with a script part and a link part are recorded.
bool Recorded(const Call& c)
{
    return TKIsRecording(kTKRecordCommands) && !(c.flags & kTKCallQuiet) &&
           c.object->CastTo(kTKIfaceScript) && LinkOf(c.object);
}

void RunHandler(const Call& c, TKcMemberIface* iface)
{
    TKDispatchStep step((c.flags & kTKCallCheckOnly) ? 0x400 : c.undoKind, c.entry->descId);
    ConvertCallArgs(c.record, c.args, c.count);
    if (!(c.flags & kTKCallCheckOnly)) {
        NotifyBeforeCommand(c);
        TKValue* result = c.result;
        if (result && c.entry->resultKind) {
            TKValueClear(result);
            result->type = kTKValReal;
            result->second = 0;
        }
        TKMemberCall call{kTKCallCommand, c.entry->callKind, c.id,   c.args, c.count, result,
                          c.flags,        step.UndoMode(),   c.extra};
        iface->Invoke(call);
        if (Recorded(c)) TKRecordCommandCall(c.object, c.id, c.args, c.count);
        if (result && c.entry->resultKind && !(result->flags & kTKValEmpty) &&
            result->type != c.entry->resultKind)
            TKValueConvert(result, c.entry->resultKind, 0, nullptr, 0);
        if (result && c.count && (c.flags & (kTKMemberResultLast | kTKMemberResultLast2))) {
            TKValueClear(&c.args[c.count - 1]);
            TKValueToArg(result, &c.args[c.count - 1], nullptr, nullptr);
        }
        TKNoteActiveView(c.noticeClass);
        if ((c.flags & kTKMemberResultLast) && c.count) {
            uint32_t typeWord = c.record->argTypes[c.record->argCount - 1];
            TKPrepareValue(typeWord, &c.args[c.count - 1], 0);
        }
    }
    step.Close();
}

// A collection runs the command on each member that serves it, quietly, in one undo step;
// the member count is read again after each call, since a call may change the members.
void RunOnMembers(const Call& c, TKcViewSetMembers* members)
{
    TKDispatchStep step((c.flags & kTKCallCheckOnly) ? 0x400 : c.undoKind, c.entry->descId);
    TKCollectionHold hold(c.object);
    for (int32_t i = 0; i < members->Count(); ++i) {
        TKcObject* member = members->At(i);
        if (member && TKServes(member, c.id))
            TKExecuteCommand(member, c.result, c.id, c.args, c.count, c.flags | kTKCallQuiet, c.extra);
    }
    step.Close();
}

}  // namespace

uint32_t TKExecuteCommand(TKcObject* object, TKValue* result, uint32_t id, TKValue* args, uint32_t count,
                          uint32_t flags, uintptr_t extra)
{
    TKMemberRegistry& registry = TKRegistry();
    if (registry.busy) TKDispatchRaise(kTKErrRegistryBusy);
    // A command id that has the form of a property id lands in the locked list when disabled.
    if (TKIsIdDisabled(id) || TKIsIdLocked(id)) TKDispatchRaise(kTKErrDisabled);
    if (!registry.tools[TKClassGroup(id)]) TKDispatchRaise(kTKErrBadCommand);
    const TKCommandEntry* entry = nullptr;
    {
        TKCaught caught = TKCatch([&] {
            TKQuietSection quiet;
            entry = TKCommandEntryOf(id);
        });
        if (caught) TKDispatchRaise(kTKErrBadCommand);
    }
    if (!object) TKDispatchRaise(kTKErrNoTarget);
    TKcViewSetMembers* members = TKCollectionOf(object, id);
    TKcMemberIface* iface = members ? nullptr : TKServingIface(object, id);
    if (!members && !iface) TKDispatchRaise(kTKErrNoInterface);
    const TKCommandRecord* record = TKLookupCommand(id, count);
    TKCheckConditions(object, record->flags | flags);

    const TKDispatchServices& hooks = TKDispatchHooks();
    if (!(record->flags & kTKMemberKeepPending) && hooks.idleFrame) hooks.idleFrame();
    std::optional<TKModeScope> frameMode;
    if (record->flags & kTKMemberFrameMode) frameMode.emplace(kTKFrameMode);
    if (((record->flags & kTKMemberQuiet) || registry.quiet) && !(flags & kTKCallKeepQuiet))
        flags |= kTKCallQuiet;
    flags |= record->flags & (kTKMemberResultLast | kTKMemberResultLast2);
    uint32_t noticeClass = ((flags & kTKMemberNoticeClass) ? flags : record->flags) & kTKMemberNoticeClass;
    Call call{object, result, id, args, count, flags, extra, entry, record, 0, noticeClass >> 16};
    call.undoKind = TKUndoKindBehindSavepoint(flags, record->flags);
    TKNestingScope nesting;

    {
        TKMarkScope frame;
        if (members)
            RunOnMembers(call, members);
        else
            RunHandler(call, iface);
    }
    if (registry.postCommandNotice) {
        TKDispatchStep step(0x404, 0);
        if (TKcLinkIface* link = LinkOf(object))
            link->PostNotice(TKNoticeAfterCommand, reinterpret_cast<uintptr_t>(result));
        registry.postCommandNotice = false;
        step.Close();
    }
    nesting.End();
    TKRunQueuedScriptCalls(result);
    if (record->flags & kTKMemberStatusText) {
        if (hooks.statusText) hooks.statusText(true);
        return 1;
    }
    if (!(record->flags & kTKMemberKeepPending) && hooks.statusText) hooks.statusText(false);
    return 0;
}
