// The attached-script holder: its parts and event list, its cast, save and load, the reset
// before a document's script replaces the one held, and the undoable end of its events.
#include "shell/vrdscriptholder.h"

#include "framework/kernel/tkundo.h"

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

void* TKcScriptHolder::CastTo(TKClassId id) { return id == kTKTraitScriptHolder ? this : nullptr; }

void TKcScriptHolder::Save(TKArchiveRecord* record)
{
    SCScriptHolderWrite(record, source, compiled, events, owner);
}

void TKcScriptHolder::Load(TKArchiveRecord* record)
{
    if ((record->flags & kSCLoadIntoDocument) && TKScriptHolderHasScript(this)) {
        TKScriptHolderReset(this, 1);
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
}

bool TKScriptHolderHasScript(const TKcScriptHolder* holder)
{
    return holder && (holder->source || holder->compiled);
}

void TKScriptHolderReset(TKcScriptHolder* holder, uint32_t)
{
    delete holder->source;
    delete holder->compiled;
    holder->source = holder->compiled = nullptr;
    TKScriptHolderDestroyEvents(holder, 0);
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
