// A container's own part of its stream: the pack manager that carries it, the container record
// with its states and counters, its views, its collection's items and its content; loads that
// fail take away what they added.
#include "shell/vrdcontainerstream.h"

#include "framework/ids/ids.h"
#include "shell/vrddocload.h"
#include "shell/vrddocprops.h"
#include "shell/vrdprotection.h"
#include "shell/vrdstreamrecords.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Flags of record 266 beyond the seal's.
constexpr uint16_t kRecordDataProtected = 0x02;
constexpr uint16_t kRecordDesignMode = 0x04;
constexpr uint32_t kCounterStep = 16;

[[noreturn]] void Fail(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

VRDcStreamArchive* StreamArchive(TKcArchive* archive)
{
    auto* stream = dynamic_cast<VRDcStreamArchive*>(archive);
    if (!stream) Fail(kTKErrNotSupported);
    return stream;
}

struct ObjectDeleter {
    void operator()(TKcObject* o) const { delete o; }
};

// The load map lets go of what the load entered in it before any of that is deleted.
void FreeLoadMap(VRDcStreamArchive* archive)
{
    if (archive->record && archive->record->loadMap) TKLoadMapFree(archive->record->loadMap);
}

// The states and the counters of a container record that was read, as the container's own.
void TakeRecord(VRDcCNVardle* doc, VRDContainerRecord* read)
{
    const uint32_t kept = kVRDDocFlagFormatProtected | kVRDDocFlagDataProtected | kVRDDocFlagDesignMode;
    uint32_t flags = doc->flags & ~kept;
    if (read->flags & kVRDSealed) flags |= kVRDDocFlagFormatProtected;
    if (read->flags & kRecordDataProtected) flags |= kVRDDocFlagDataProtected;
    if (read->flags & kRecordDesignMode) flags |= kVRDDocFlagDesignMode;
    TKUndoSaveWord(&doc->flags, kTKUndoMode);
    doc->flags = flags;
    // A seal field of the earlier form holds the password itself: its check value is kept.
    if (!(read->flags & kVRDSealed)) {
        std::memset(doc->sealCheck, 0, sizeof doc->sealCheck);
    } else if (read->flags & kVRDSealChecked) {
        std::memcpy(doc->sealCheck, read->seal, sizeof doc->sealCheck);
    } else {
        char password[kVRDSealCheckSize] = {};
        std::memcpy(password, read->seal, kVRDSealPasswordChars);
        VRDSealCheckOf(password, doc->sealCheck);
        std::memset(password, 0, sizeof password);
    }
    std::memset(read->seal, 0, sizeof read->seal);
    const uint16_t count = read->counters.count;
    const uint32_t room = (count + kCounterStep - 1) / kCounterStep * kCounterStep;
    auto* counters = room ? static_cast<VRDcCNVardle::Counter*>(TKMemAlloc(
                                kTKGeneralPool, uint32_t(room * sizeof(VRDcCNVardle::Counter)), 0, 0))
                          : nullptr;
    for (uint16_t i = 0; i < count; ++i)
        counters[i] = {read->counters.entries[i].key, read->counters.entries[i].next};
    TKMemFree(doc->counters);
    doc->counters = counters;
    doc->counterCount = count;
}

}  // namespace

void VRDcCNVardle::Save(TKArchiveRecord* record)
{
    VRDcStreamArchive* archive = StreamArchive(record->saving);
    PostNotice(kVRDNoticeSaveBegins, 0);
    VRDContainerRecord own;
    if (flags & kVRDDocFlagFormatProtected) {
        own.flags |= kVRDSealed | kVRDSealChecked;
        std::memcpy(own.seal, sealCheck, sizeof own.seal);
    }
    if (flags & kVRDDocFlagDataProtected) own.flags |= kRecordDataProtected;
    if (flags & kVRDDocFlagDesignMode) own.flags |= kRecordDesignMode;
    std::vector<VRDCounter> table(counterCount);
    for (uint16_t i = 0; i < counterCount; ++i) table[i] = {counters[i].key, counters[i].next};
    own.counters = {table.data(), counterCount, counterCount};
    VRDWriteContainerRecord(archive, own);
    TKcMViewDSet::Save(record);
    collection.Save(record);
    if (streamObject) archive->WriteGroup(streamObject);
    PostNotice(kVRDNoticeSaveEnds, 0);
}

void VRDcCNVardle::Load(TKArchiveRecord* record)
{
    VRDcStreamArchive* archive = StreamArchive(record->loading);
    if (loadingRecord) Fail(kTKErrTruncateFailed);  // a container inside its own stream
    PostNotice(kVRDNoticeLoadBegins, 0);
    loadingRecord = true;
    const VRDContainerLoadMark mark = VRDContainerMark(this);
    VRDContainerRecord read;
    std::unique_ptr<TKcObject, ObjectDeleter> content;
    const TKCaught failed = TKCatch([&] {
        // A failure rolls back what the load logged before what it read is dropped.
        TKUndoSavepoint();
        VRDReadContainerRecord(archive, &read);
        streamVersion = read.version;
        TKcMViewDSet::Load(record);
        collection.Load(record);
        // A document saved before it had content has none.
        if (archive->PeekGroup()) content.reset(VRDRecordReadNewObject(archive, this, true));
    });
    loadingRecord = false;
    if (failed) {
        VRDCounterFree(&read.counters);
        FreeLoadMap(archive);
        content.reset();
        VRDContainerDropSince(this, mark);
        TKThrow(failed.code);
    }
    TakeRecord(this, &read);
    VRDCounterFree(&read.counters);
    delete loadedContent;
    loadedContent = content.release();
    PostNotice(kVRDNoticeLoadEnds, 0);
}

void VRDcCNVardle::UndoableDelete()
{
    TKcCONTAINER::UndoableDelete();
    collection.UndoableDelete();
}

void VRDcCNDefaultPackMgr::Save(TKArchiveRecord* record)
{
    TKPersistSaveHeader(this, record);
    if (owner) owner->Save(record);
}

void VRDcCNDefaultPackMgr::Load(TKArchiveRecord* record)
{
    auto* doc = TKCastTo<VRDcCNVardle>(owner, kVRDcCNVardleId);
    if (!doc || doc->loadingRecord) Fail(kTKErrTruncateFailed);
    // Nothing refers to a pack manager: its number is read but not kept.
    TKArchiveRecord header = *record;
    header.loadMap = nullptr;
    TKPersistLoadHeader(this, &header);
    doc->Load(record);
}

void VRDWriteContainerStream(VRDcStreamArchive* archive, VRDcCNVardle* doc)
{
    if (!doc->packManager)
        doc->packManager = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNDefaultPackMgr(doc, 0);
    VRDWriteObjectDeep(archive, doc->packManager);
}

VRDContainerLoadMark VRDContainerMark(VRDcCNVardle* doc)
{
    return {TKListCount(&doc->views), doc->collection.items ? TKListCount(doc->collection.items) : 0};
}

void VRDContainerDropSince(VRDcCNVardle* doc, const VRDContainerLoadMark& mark)
{
    std::vector<TKcObject*> views;
    size_t at = 0;
    for (TKListLink* l = doc->views.First(); l != &doc->views.sentinel; l = l->next)
        if (at++ >= mark.views && l->object) views.push_back(l->object);
    // A window's view data set is both a view and an item: it goes once, as a view.
    std::vector<TKcObject*> items;
    if (TKcObjList* list = doc->collection.items) {
        std::vector<TKcObjNode*> added;
        at = 0;
        for (TKListLink* l = list->First(); l != &list->sentinel; l = l->next)
            if (at++ >= mark.items) added.push_back(TKNodeOfLink(l));
        for (TKcObjNode* node : added) {
            TKcObject* item = node->link.object;
            list->Remove(&node->link, 1, 0);
            delete node;
            if (item && std::find(views.begin(), views.end(), item) == views.end()) items.push_back(item);
        }
    }
    for (TKcObject* view : views) TKObjectDelete(doc, view, 0);
    for (TKcObject* item : items) TKObjectDelete(doc, item, 0);
}

TKcObject* VRDReadContainerStream(VRDcStreamArchive* archive, VRDcCNVardle* doc)
{
    const VRDContainerLoadMark mark = VRDContainerMark(doc);
    std::unique_ptr<VRDcCNPackMgr, ObjectDeleter> manager;
    const TKCaught failed = TKCatch([&] {
        // A failure rolls back what the load logged before what it read is dropped.
        TKUndoSavepoint();
        const TKClassId kind = archive->BeginGroup();
        if (kind == kVRDcCNExtractPackMgrId)
            manager.reset(new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNExtractPackMgr(doc, 0));
        else if (kind == kVRDcCNDefaultPackMgrId)
            manager.reset(new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNDefaultPackMgr(doc, 0));
        else
            Fail(kTKErrTruncateFailed);
        archive->LoadObject(manager.get());
        archive->EndGroup(kind, true);
    });
    std::unique_ptr<TKcObject, ObjectDeleter> content(doc->loadedContent);
    doc->loadedContent = nullptr;
    if (failed) {
        FreeLoadMap(archive);
        content.reset();
        VRDContainerDropSince(doc, mark);
        TKThrow(failed.code);
    }
    return content.release();
}
