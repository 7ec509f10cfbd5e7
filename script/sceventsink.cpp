// The event sink's registrations, its adapter's start and stop, and deleted objects.
#include "script/sceventsink.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkptrcell.h"
#include "script/vhandle.h"
#include "script/wkvitool.h"

#include <algorithm>

namespace {

// The adapter's start words after the library's identity.
constexpr uint32_t kStartWords[3] = {0, 1, 0};

void Drop(SCcEventSink* sink, const SCcEventEntry& entry)
{
    // The adapter is null before the start and after the stop; dropping then does nothing, so a
    // handle may end at either time.
    if (sink->adapter) sink->adapter->DropRegistration(entry.registration, 0);
}

}  // namespace

SCcEventSink::SCcEventSink(SvcAdapterService* adapterService) : TKcNRoot(nullptr), service(adapterService)
{
    TKConstructed(this, 0);
}

SCcEventSink::~SCcEventSink()
{
    // A handle may outlive the sink and would keep a dangling pointer to the listener. Only
    // handles watched by this very listener are reset: one watched by its module keeps that
    // watcher, and a serial without a live handle is passed over.
    for (const SCcEventEntry& entry : entries)
        if (VHandle* handle = VHFromSerial(entry.handle); handle && TKPtrTarget(&handle->target) == &listener)
            TKPtrSetTarget(&handle->target, nullptr);
}

void* SCcEventSink::CastTo(TKClassId id)
{
    // The listener is a member and not a base, so its address has to be handed out here.
    if (id == kTKTraitListenIface) return &listener;
    return TKcNRoot::CastTo(id);
}

void SCcEventSink::Register(VHandle* handle, void* registration)
{
    SCEventSinkAdd(this, handle, registration);
}
void SCcEventSink::Unregister(VHandle*, void* registration) { SCEventSinkRemove(this, registration); }

uint32_t SCcEventSink::Listener::OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data)
{
    return SCEventSinkNotify(this, source, code, data);
}

uint32_t SCEventSinkStart(SCcEventSink* sink, SEcInstance* instance)
{
    SvcAdapter* made = nullptr;
    const uint32_t status = sink->service->CreateAdapter(&made, instance);
    if (status) {
        // A failed creation may still have delivered an adapter; it goes back to the service, and
        // the sink's own pointer is never set.
        if (made) sink->service->DestroyAdapter(made);
        return status;
    }
    if (!made) return 0;
    sink->adapter = made;
    const TKScriptTypeLibrary* library = SCGetTypeLibrary();
    static const uint32_t kNoIdentity[4] = {};
    sink->adapter->Start(library, library ? library->identity : kNoIdentity, kStartWords[0], kStartWords[1],
                         kStartWords[2]);
    return 0;
}

void SCEventSinkStop(SCcEventSink* sink)
{
    if (!sink->adapter) return;
    // The registrations go first, while the adapter that must drop them still exists. Clearing the
    // pointer afterwards makes a second stop return at once.
    SCEventSinkDropAll(sink);
    sink->service->DestroyAdapter(sink->adapter);
    sink->adapter = nullptr;
}

void SCEventSinkAdd(SCcEventSink* sink, VHandle* handle, void* registration)
{
    if (!handle) return;
    sink->entries.push_back({handle->serial, registration});
    // A module's handles are watched by their module, which deletes them with their object.
    if (!TKPtrTarget(&handle->target)) TKPtrSetTarget(&handle->target, &sink->listener);
}

void SCEventSinkRemove(SCcEventSink* sink, void* registration)
{
    auto found =
        std::find_if(sink->entries.begin(), sink->entries.end(),
                     [registration](const SCcEventEntry& e) { return e.registration == registration; });
    if (found != sink->entries.end()) sink->entries.erase(found);
}

void SCEventSinkDropHandle(SCcEventSink* sink, const VHandle* handle)
{
    for (const SCcEventEntry& entry : sink->entries)
        if (entry.handle == handle->serial) Drop(sink, entry);
}

void SCEventSinkDropAll(SCcEventSink* sink)
{
    for (const SCcEventEntry& entry : sink->entries) Drop(sink, entry);
}

uint32_t SCEventSinkNotify(SCcEventSink::Listener* listener, TKcLinkIface*, uint32_t notice, uintptr_t data)
{
    if (notice != TKNoticeDeleted && notice != TKNoticeDeletedUndoable) return 0;
    // The address only serves to be compared with the handles' targets; the object behind it is
    // not read.
    const auto* deleted = reinterpret_cast<const TKcSafeObj*>(data);
    for (const SCcEventEntry& entry : listener->sink->entries) {
        VHandle* handle = VHFromSerial(entry.handle);
        if (!handle || handle->target.object != deleted) continue;
        if (notice == TKNoticeDeletedUndoable) {
            // The log keeps it from now on: it leaves its list.
            VHUnlink(handle);
            handle->UndoableDelete();
        } else {
            delete handle;
        }
        // The handle is gone, so the walk stops here: a second entry with the same serial has
        // nothing left to delete, and the iterator is not moved on should the deletion have
        // changed the entries.
        break;
    }
    return 0;
}
