// What commands and properties share on their way to a handler: the services, the serving
// interface or the collection that stands for it, availability, the undo kind and step, the
// notices after a change and the queued script calls.
#include "framework/kernel/tkdispatch.h"

#include "framework/kernel/tkdispatch_internal.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkviewset.h"

namespace {

const TKDispatchServices kNoServices = {};
const TKDispatchServices* gServices = &kNoServices;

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
    if (callFlags & kTKCallCheckOnly) return 0x400;
    if (callFlags & kTKMemberUndoKind) return callFlags & kTKMemberUndoKind;
    if (recordFlags & kTKMemberUndoKind) return recordFlags & kTKMemberUndoKind;
    return 8;
}

uint32_t TKUndoKindBehindSavepoint(uint32_t callFlags, uint32_t recordFlags)
{
    const uint32_t kind = TKUndoKindFor(callFlags, recordFlags);
    TKCaught caught = TKCatch([] { TKUndoSavepoint(); });
    if (!caught) return kind;
    if (caught.code != kTKErrOutOfMemory) TKThrow(caught.code);
    return 0x00C;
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

TKcViewSetMembers* TKCollectionOf(TKcObject* object, uint32_t id)
{
    if (object->CastTo(id & ~0x1FFu) || !object->CastTo(kTKcNRootId)) return nullptr;
    return static_cast<TKcViewSetMembers*>(object->CastTo(kTKTraitViewSetMembers));
}

bool TKServes(TKcObject* object, uint32_t id)
{
    return TKCollectionOf(object, id) || TKServingIface(object, id);
}

TKCollectionHold::TKCollectionHold(TKcObject* collection)
{
    TKPtrSet(&cell_, TKCastTo<TKcSafeObj>(collection, kTKcSafeObjId));
}

TKCollectionHold::~TKCollectionHold() { TKPtrFree(&cell_, 0); }

uint32_t TKDispatchConditions() { return gServices->conditions ? gServices->conditions() : 0; }

void TKCheckConditions(TKcObject* object, uint32_t required)
{
    required &= kTKMemberConditions;
    if (!required) return;
    uint32_t present = TKDispatchConditions() | (object->GetNestMask() & 0xA00000);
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

void TKRunQueuedScriptCalls(const TKValue* result)
{
    if (!gServices->runEventQueue) return;
    TKcObject* returned =
        result && result->type == kTKValObject ? reinterpret_cast<TKcObject*>(result->payload) : nullptr;
    auto* safe = TKCastTo<TKcSafeObj>(returned, kTKcSafeObjId);
    if (!safe) {
        gServices->runEventQueue();
        return;
    }
    // A watched cell holds the returned object: the queued calls cannot free it unseen.
    struct Held {
        TKPtrCell cell;
        ~Held() { TKPtrHolderDtor(&cell, 0); }
    } held;
    TKPtrAssign(&held.cell, safe);
    gServices->runEventQueue();
    if (!held.cell.object) TKDispatchRaise(kTKErrResultReleased);
}
