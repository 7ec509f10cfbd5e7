// The attached-script holder: its parts and event list, its cast, save and load, the undoable
// reset before a document's script replaces the one held and the undo of that reload, and the
// end of its events.
#include "shell/vrdscriptholder.h"

#include "shell/vrdcontainerops.h"

#include "framework/kernel/tkundo.h"

namespace {

// What a reset keeps for undo: the parts (deleted when the step is discarded) and the holder.
struct ResetRecord {
    TKcChunkStream* source;
    TKcChunkStream* compiled;
    TKcScriptHolder* holder;
};
// What a reload keeps: the script read, which undoing the load deletes.
struct ReloadRecord {
    TKcChunkStream* source;
    TKcChunkStream* compiled;
    TKcObjList* events;
    TKcScriptHolder* holder;
};

TKcDocScripts* DocScripts(const TKcScriptHolder* holder)
{
    TKcObject* document = TKScriptHolderDocument(holder);
    return document ? static_cast<TKcDocScripts*>(document->QueryIface(kTKIfaceDocScripts)) : nullptr;
}

void DeleteParts(void* payload)
{
    auto* kept = static_cast<ResetRecord*>(payload);
    delete kept->source;
    delete kept->compiled;
}

void RegisterAgain(void* payload)
{
    auto* kept = static_cast<ResetRecord*>(payload);
    if (TKcDocScripts* scripts = DocScripts(kept->holder)) scripts->RegisterScripts(kept->holder->owner);
}

void DeleteReloaded(void* payload)
{
    auto* kept = static_cast<ReloadRecord*>(payload);
    delete kept->source;
    delete kept->compiled;
    delete kept->events;  // with the events still in it
    if (TKcDocScripts* scripts = DocScripts(kept->holder)) scripts->DropScripts(kept->holder->owner, 0);
}

}  // namespace

TKcScriptHolder::TKcScriptHolder(TKcObject* owner)
    : owner(owner), events(new (kTKAllocTracked, kTKGeneralPool) TKcObjList(0))
{
}

TKcScriptHolder::~TKcScriptHolder()
{
    delete source;
    delete compiled;
    TKScriptHolderDestroyEvents(this, 0);
}

void* TKcScriptHolder::CastTo(TKClassId id) { return id == kCETraitScriptHolder ? this : nullptr; }

void TKcScriptHolder::Save(TKArchiveRecord* record)
{
    SCScriptHolderWrite(record, source, compiled, events, owner);
}

void TKcScriptHolder::Load(TKArchiveRecord* record)
{
    const bool reload = (record->flags & kSCLoadIntoDocument) && TKScriptHolderHasScript(this);
    if (reload) {
        TKScriptHolderReset(this, 1);
        // The script read gets a list of its own; undo gives the old one back.
        auto* fresh = new (kTKAllocTracked, kTKGeneralPool) TKcObjList(0);
        if (TKUndoIsSuspended()) {
            delete events;
            events = fresh;
        } else {
            if (events) TKUndoLogObject(events);
            *TKUndoSaveWord(&events, kTKUndoMode) = fresh;
        }
        resetFlag = 1;
    }
    if (!events) events = new (kTKAllocTracked, kTKGeneralPool) TKcObjList(0);
    // A part read replaces the one held.
    TKcChunkStream* readSource = nullptr;
    TKcChunkStream* readCompiled = nullptr;
    SCScriptHolderRead(record, &readSource, &readCompiled, owner, events);
    if (readSource) {
        delete source;
        source = readSource;
    }
    if (readCompiled) {
        delete compiled;
        compiled = readCompiled;
    }
    // The load ends here: undoing it takes the script read away again.
    if (resetFlag) TKScriptHolderUndoReload(this);
    // A script read while its document is read is linked once the read has ended.
    auto* document = TKCastTo<VRDcCNVardle>(TKScriptHolderDocument(this), kVRDcCNVardleId);
    if ((readSource || readCompiled) && document && (document->state & kVRDStateLoading))
        if (TKcDocScripts* scripts = DocScripts(this)) scripts->QueueScripts(owner);
}

bool TKScriptHolderHasScript(const TKcScriptHolder* holder)
{
    return holder && (holder->source || holder->compiled);
}

void TKScriptHolderReset(TKcScriptHolder* holder, uint32_t keep)
{
    TKScriptHolderClearEvents(holder, kTKUndoMode);
    if (!TKScriptHolderHasScript(holder)) return;
    TKcDocScripts* scripts = DocScripts(holder);
    if (TKUndoIsSuspended()) {
        delete holder->source;
        delete holder->compiled;
        holder->source = holder->compiled = nullptr;
    } else {
        // Written before the parts' words, so that undo gives the parts back first and then
        // registers the scripts again.
        auto* kept = static_cast<ResetRecord*>(
            TKUndoAlloc(keep ? nullptr : RegisterAgain, DeleteParts, sizeof(ResetRecord), true));
        *kept = {holder->source, holder->compiled, holder};
        TKUndoCommit();
        *TKUndoSaveWord(&holder->source, kTKUndoMode) = nullptr;
        *TKUndoSaveWord(&holder->compiled, kTKUndoMode) = nullptr;
    }
    if (!keep && scripts) scripts->DropScripts(holder->owner, kTKUndoMode);
}

void TKScriptHolderUndoReload(TKcScriptHolder* holder)
{
    if (!TKUndoIsSuspended()) {
        auto* kept =
            static_cast<ReloadRecord*>(TKUndoAlloc(DeleteReloaded, nullptr, sizeof(ReloadRecord), true));
        *kept = {holder->source, holder->compiled, holder->events, holder};
        TKUndoCommit();
    }
    holder->resetFlag = 0;
}

void TKScriptHolderClearEvents(TKcScriptHolder* holder, uint16_t mode)
{
    TKcObjList* list = holder->events;
    // Nothing can hold an event while the log records nothing: it goes at once.
    const bool undoable = mode == kTKUndoMode && !TKUndoIsSuspended();
    while (list && !list->Empty()) {
        TKcObjNode* event = TKNodeOfLink(list->First());
        if (undoable)
            event->UndoableDelete();
        else
            delete event;
    }
}

void TKScriptHolderDestroyEvents(TKcScriptHolder* holder, uint16_t mode)
{
    TKcObjList* list = holder->events;
    if (!list) return;
    while (!list->Empty()) {
        TKcObjNode* event = TKNodeOfLink(list->First());
        if (mode == kTKUndoMode)
            event->UndoableDelete();
        else
            delete event;
    }
    if (mode == kTKUndoMode)
        TKUndoLogObject(list);
    else
        delete list;
    holder->events = nullptr;
}
