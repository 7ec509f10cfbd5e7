// Dispatch of commands by id: checks, availability, undo steps, argument conversion, the
// handler call, the result and the notices after it.
#include "framework/kernel/tkdispatch.h"

#include "framework/kernel/tkdispatch_internal.h"

#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmember_internal.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

namespace {

const TKDispatchServices kNoServices = {};
const TKDispatchServices* gServices = &kNoServices;

inline constexpr uint32_t kTKNoticeAfterCommand = 0x1006086;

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

}  // namespace

const TKDispatchServices& TKDispatchHooks() { return *gServices; }
void TKSetDispatchServices(const TKDispatchServices* services)
{
    gServices = services ? services : &kNoServices;
}

[[noreturn]] void TKDispatchRaise(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

uint32_t TKUndoKindFor(uint32_t callFlags, uint32_t recordFlags)
{
    if (callFlags & 0x2) return 0x400;
    if (callFlags & kTKMemberUndoKind) return callFlags & kTKMemberUndoKind;
    if (recordFlags & kTKMemberUndoKind) return recordFlags & kTKMemberUndoKind;
    return 8;
}

uint16_t TKStepKindFor(uint32_t undoKind)
{
    switch (undoKind) {
    case 0x004:
        return kTKStepScratch;
    case 0x008:
        return kTKStepUndoable;
    case 0x00C:
        return kTKStepNewCommand;
    case 0x400:
        return kTKStepNone;
    case 0x404:
        return kTKStepTransient;
    case 0x408:
        return kTKStepUndoable | kTKStepDetached;
    case 0x40C:
        return kTKStepNone | kTKStepNewCommand;
    default:
        return 0;
    }
}

TKcMemberIface* TKServingIface(TKcObject* object, uint32_t id)
{
    TKClassId part = id & ~0x1FFu;
    void* answer = object->QueryIface(part);
    if (!answer) return nullptr;
    if (part & 0x20000) return dynamic_cast<TKcMemberIface*>(static_cast<TKcObject*>(answer));
    return static_cast<TKcMemberIface*>(answer);
}

void TKCheckConditions(TKcObject* object, uint32_t required)
{
    required &= kTKMemberConditions;
    if (!required) return;
    uint32_t present = gServices->conditions ? gServices->conditions() : 0;
    present |= object->GetNestMask() & 0xA00000;
    static const struct {
        uint32_t bits;
        uint32_t code;
    } kConditions[] = {
        {0x400000, 0x8000C13D},
        {0x800000, 0x8006C103},
        {0x200000, kTKErrUnavailable21},
        {0x1000000, 0x8026C105},
        {0xC000000, kTKErrUnavailableNow},
    };
    for (const auto& c : kConditions)
        if (required & present & c.bits) TKDispatchRaise(c.code);
}

TKDispatchStep::TKDispatchStep(uint32_t undoKind, uint32_t description) : kind_(TKStepKindFor(undoKind))
{
    TKUndoSavepoint();
    if (kind_ & kTKStepNone) return;
    uint16_t flags = kind_;
    if (description && (kind_ & kTKStepUndoable))
        flags |= kTKStepDescriptionId;
    else
        description = 0;
    TKUndoBeginStep(description, flags, true);
    open_ = true;
}

TKDispatchStep::~TKDispatchStep()
{
    if (open_ && (kind_ & kTKStepDetached)) TKUndoEndDetached();
}

void TKDispatchStep::Close()
{
    if (!open_) return;
    open_ = false;
    TKUndoEndStep();
    if (kind_ & kTKStepDetached) TKUndoEndDetached();
}

uint16_t TKDispatchStep::UndoMode() const
{
    return (kind_ & kTKStepNone) || kind_ == kTKStepScratch ? 0 : kTKUndoMode;
}

void TKNoteActiveView(uint32_t noticeClass)
{
    if (!TKRegistry().viewNotification || noticeClass == 2 || !gServices->activeViewData) return;
    if (TKcObject* view = gServices->activeViewData())
        view->NoteModified(noticeClass == 1 || noticeClass == 3 ? 1 : 0, 0);
}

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
    TKcMemberIface* iface = TKServingIface(object, id);
    if (!iface) TKDispatchRaise(kTKErrNoInterface);
    const TKCommandRecord* record = TKLookupCommand(id, count);
    TKCheckConditions(object, record->flags | flags);

    if (!(record->flags & kTKMemberKeepPending) && gServices->idleFrame) gServices->idleFrame();
    if ((record->flags & kTKMemberQuiet) && !(flags & kTKCallKeepQuiet)) flags |= kTKCallQuiet;
    flags |= record->flags & (kTKMemberResultLast | kTKMemberResultLast2);
    uint32_t noticeClass = ((flags & kTKMemberNoticeClass) ? flags : record->flags) & kTKMemberNoticeClass;
    noticeClass >>= 16;
    uint32_t undoKind = TKUndoKindFor(flags, record->flags);
    TKNestingScope nesting;

    uint32_t answer = 0;
    {
        TKMarkScope frame;
        TKDispatchStep step((flags & kTKCallCheckOnly) ? 0x400 : undoKind, entry->descId);
        ConvertCallArgs(record, args, count);
        if (!(flags & kTKCallCheckOnly)) {
            if (result && entry->resultKind) {
                TKValueClear(result);
                result->type = kTKValReal;
                result->second = 0;
            }
            TKMemberCall call{kTKCallCommand, entry->callKind, id,   args, count, result,
                              flags,          step.UndoMode(), extra};
            iface->Invoke(call);
            if (TKIsRecording(kTKRecordCommands) && !(flags & kTKCallQuiet))
                TKRecordCommandCall(object, id, args, count);
            if (result && entry->resultKind && !(result->flags & kTKValEmpty) &&
                result->type != entry->resultKind)
                TKValueConvert(result, entry->resultKind, 0, nullptr, 0);
            if (result && count && (flags & (kTKMemberResultLast | kTKMemberResultLast2))) {
                TKValueClear(&args[count - 1]);
                TKValueToArg(result, &args[count - 1], nullptr, nullptr);
            }
            TKNoteActiveView(noticeClass);
            if ((flags & kTKMemberResultLast) && count) {
                uint32_t typeWord = record->argTypes[record->argCount - 1];
                TKPrepareValue(typeWord, &args[count - 1], 0);
            }
        }
        step.Close();
    }
    if (registry.postCommandNotice) {
        TKDispatchStep step(0x404, 0);
        if (void* link = object->CastTo(kTKTraitLinkIface))
            static_cast<TKcLinkIface*>(link)->PostNotice(kTKNoticeAfterCommand,
                                                         reinterpret_cast<uintptr_t>(result));
        registry.postCommandNotice = false;
        step.Close();
    }
    nesting.End();
    if (gServices->runEventQueue) gServices->runEventQueue();
    if (record->flags & kTKMemberStatusText) {
        if (gServices->statusText) gServices->statusText(true);
        answer = 1;
    } else if (!(record->flags & kTKMemberKeepPending) && gServices->statusText) {
        gServices->statusText(false);
    }
    return answer;
}
