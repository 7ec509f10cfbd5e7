// TKLinkRecord: joins one source to one listener for one code. Deleting it in undo mode
// suspends it until the undo log lets it go.
#include "framework/kernel/tklink_internal.h"

#include "framework/kernel/tkobject_internal.h"
#include "framework/kernel/tkundoops.h"

namespace {

TKLinkRecord*& Held(void* payload) { return *static_cast<TKLinkRecord**>(payload); }

void ClearHold(TKLinkRecord* record, void* payload)
{
    for (void*& h : record->hold)
        if (h == payload) h = nullptr;
}

// Undo: the record works again.
void Resume(void* payload)
{
    if (TKLinkRecord* record = Held(payload)) {
        ClearHold(record, payload);
        Held(payload) = nullptr;
    }
}

// The step is discarded: the record goes.
void Destroy(void* payload)
{
    if (TKLinkRecord* record = Held(payload)) {
        ClearHold(record, payload);
        Held(payload) = nullptr;
        delete record;
    }
}

}  // namespace

TKLinkRecord::TKLinkRecord(TKcListenIface* l, uint32_t c, uint16_t mode)
    : TKcBasicObject(kTKModeBase), code(c), listener(l)
{
    sourceLink.MakeSelfLinked(this);
    listenerLink.MakeSelfLinked(this);
    TKConstructed(this, mode);
}

TKLinkRecord::~TKLinkRecord()
{
    TKHandlerStackSkip(this, 0);
    for (void* payload : hold)
        if (payload) Held(payload) = nullptr;
    TKLinkUnlinkUndoable(&sourceLink, 0);
    TKLinkUnlinkUndoable(&listenerLink, 0);
}

TKLinkRecord* TKLinkRecord::NextInSource() const
{
    return sourceLink.Linked() && sourceLink.next ? TKLinkRecordOf(sourceLink.next) : nullptr;
}

void TKLinkRecord::UndoableDelete()
{
    void** slot = nullptr;
    for (void*& h : hold)
        if (!h && !slot) slot = &h;
    if (!slot) return;
    void* payload = TKObjUndoRecord(Resume, Destroy, sizeof(TKLinkRecord*));
    if (!payload) {
        delete this;
        return;
    }
    Held(payload) = this;
    *slot = payload;
    TKUndoCommit();
}
