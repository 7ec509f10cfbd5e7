// The event sink: the engine's adapter on one side, the handles scripts register events on on
// the other. The engine adds and removes registrations through the class control; the sink
// tells the adapter to drop them when a handle ends or the tool shuts down, and deletes a
// handle whose object it is told was deleted.
#pragma once

#include "framework/kernel/tklink.h"
#include "framework/kernel/tknroot.h"
#include "platform/services/svcengine.h"
#include "script/scbridge.h"

#include <cstdint>
#include <vector>

class SEcInstance;
class VHandle;

// One registration: the handle by its serial (a handle that ended finds nothing) and the
// engine's record, which it passes again to remove it.
struct SCcEventEntry {
    uint32_t handle;
    void* registration;
};

class SCcEventSink final : public TKcNRoot, public SCcEventRegistry {
public:
    explicit SCcEventSink(SvcAdapterService* service);  // SCEventSinkCtor: no adapter yet
    ~SCcEventSink() override;  // no handle's deletion is told to it any more

    void* CastTo(TKClassId id) override;  // the listener part for its trait, then the named root's

    // The class control's registrations (messages 382 and 383).
    void Register(VHandle* handle, void* registration) override;
    void Unregister(VHandle* handle, void* registration) override;

    class Listener final : public TKcListenIface {
    public:
        explicit Listener(SCcEventSink* owner) : sink(owner) {}
        TKcObject* GetNamedObject() override { return sink; }
        uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;
        SCcEventSink* sink;
    };

    Listener listener{this};
    SvcAdapter* adapter = nullptr;  // null until started and after stopping
    SvcAdapterService* service;
    std::vector<SCcEventEntry> entries;
};

// 0, or the adapter's error: the service's adapter for the instance, started with the type
// library of the scripting tables; on an error the service destroys it and the sink keeps none.
uint32_t SCEventSinkStart(SCcEventSink* sink, SEcInstance* instance);
// Drops every registration and destroys the adapter; nothing without one.
void SCEventSinkStop(SCcEventSink* sink);
// A new entry at the end. A handle whose object no one else watches is watched by the sink.
void SCEventSinkAdd(SCcEventSink* sink, VHandle* handle, void* registration);
void SCEventSinkRemove(SCcEventSink* sink, void* registration);  // the first entry; the adapter not told
// The adapter drops the registrations of the handle (of every entry); the entries stay.
void SCEventSinkDropHandle(SCcEventSink* sink, const VHandle* handle);
void SCEventSinkDropAll(SCcEventSink* sink);
// The object in data was deleted (undoably with TKNoticeDeletedUndoable): the handle of the
// first entry on it is deleted the same way. Other notices are ignored. Answers 0.
uint32_t SCEventSinkNotify(SCcEventSink::Listener* listener, TKcLinkIface* sender, uint32_t notice,
                           uintptr_t data);
