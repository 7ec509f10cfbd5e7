// Where the undo log meets framework objects and the notice hub.
#include "framework/kernel/tkundo_internal.h"

#include "framework/kernel/tklink.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkobject.h"

TKcObject* TKUndoLogObject(TKcObject* object)
{
    // Before the log exists nothing can hold the object; it stays as it is.
    if (!object || !(object->flags & kTKObjMadeByNew) || !TKUndoState().created) return object;
    auto* r = reinterpret_cast<TKUndoBlockRecord*>(TKUndoAppend(kTKUndoObject, sizeof(TKUndoBlockRecord)));
    r->block = object;
    return object;
}

void TKUndoDeleteObject(TKcObject* object) { delete object; }

void TKUndoDisposeObject(TKcObject* object, bool constructed)
{
    // An unfinished object is destroyed and freed by its failing constructor's unwinding.
    if (constructed) delete object;
}

void TKUndoBeginCreation(TKcObject* object)
{
    TKUndoLog& log = TKUndoState();
    auto* r =
        reinterpret_cast<TKUndoCreationRecord*>(TKUndoAppend(kTKUndoCreation, sizeof(TKUndoCreationRecord)));
    r->object = object;
    r->link = log.creations;
    log.creations = r;
}

bool TKUndoUnchainCreation(TKUndoCreationRecord** chain, TKUndoCreationRecord* record)
{
    for (TKUndoCreationRecord** p = chain; *p; p = &(*p)->link) {
        if (*p == record) {
            *p = record->link;
            record->link = nullptr;
            return true;
        }
    }
    return false;
}

namespace {

TKUndoCreationRecord* FindCreation(TKUndoCreationRecord* chain, const TKcObject* object)
{
    while (chain && chain->object != object) chain = chain->link;
    return chain;
}

// A blanked creation is empty records, so the log keeps its shape.
void Blank(TKUndoCreationRecord* r)
{
    auto* blank = &r->head;
    constexpr size_t n = sizeof(TKUndoCreationRecord) / sizeof(TKUndoRecord);
    for (size_t i = 0; i < n; ++i) blank[i] = TKUndoRecord{TKUndoTag(kTKUndoEmpty, sizeof(TKUndoRecord)), 0};
}

}  // namespace

void TKUndoEndCreation(TKcObject* object, bool keep)
{
    TKUndoLog& log = TKUndoState();
    TKUndoCreationRecord* r = FindCreation(log.creations, object);
    if (!r) return;
    TKUndoUnchainCreation(&log.creations, r);
    if (keep) {
        r->link = log.kept;
        log.kept = r;
        return;
    }
    Blank(r);
}

void TKUndoForgetCreation(TKcObject* object)
{
    TKUndoLog& log = TKUndoState();
    TKUndoCreationRecord* r = FindCreation(log.kept, object);
    if (!r) return;
    TKUndoUnchainCreation(&log.kept, r);
    Blank(r);
}

void TKUndoNotify(uint32_t notice, uintptr_t data) { TKNoticeHub()->PostNotice(notice, data); }
