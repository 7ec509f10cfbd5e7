// The record bag's records in the bag's pool.
#include "shell/vrddirtbag.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkcollectioniface.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkvalue.h"

#include <cstring>
#include <new>

// Keeps records in a bag's list, each owning copies of its data and name, with the list's count
// changed alongside every link. Adding builds the whole record before linking it, so a failed
// allocation leaves list and count as they were. Lookups share one matching rule, and removal by
// block or of everything goes through one routine that unlinks before it frees. A protection
// record found this way makes the document run its lock command.
TKListLink* VRDDirtBagAddRecord(VRDcDirtBagManager* bag, const char* name, uint32_t recordClass,
                                uint32_t kind, const void* data, uint32_t length)
{
    if (!bag || !bag->records) return nullptr;
    TKMarkScope frame;
    auto* record = new (kTKAllocOnError, bag->pool) VRDcDirtBagRecord;
    record->recordClass = recordClass;
    record->kind = kind;
    record->length = length;
    // An empty record still gets one byte, because the address of its block is what identifies it
    // for removal.
    record->data = TKMemAlloc(bag->pool, length ? length : 1, kTKMemZeroFill, kTKCleanupOnError);
    if (length) std::memcpy(record->data, data, length);
    if (name) {
        const size_t size = std::strlen(name) + 1;
        record->name = static_cast<char*>(TKMemAlloc(bag->pool, uint32_t(size), 0, kTKCleanupOnError));
        std::memcpy(record->name, name, size);
    }
    void* memory = TKMemAlloc(bag->pool, sizeof(TKListLink), kTKMemZeroFill, kTKCleanupOnError);
    auto* link = ::new (memory) TKListLink;
    link->object = record;
    bag->records->list.Append(link, 1);
    ++bag->records->count;
    return link;
}

bool VRDDirtBagRecordMatches(const VRDcDirtBagRecord* record, const void* data, const char* name,
                             uint32_t recordClass, uint32_t kind)
{
    // Blocks are compared by address, not content. The block once passed to VRDDirtBagAddRecord
    // does not match, since the record holds a copy.
    if (data) return record->data == data;
    if (name) return record->name && std::strcmp(record->name, name) == 0;
    return record->recordClass == recordClass && record->kind == kind;
}

TKListLink* VRDFindEntry(VRDcDirtBagManager* bag, const void* data, const char* name, uint32_t recordClass,
                         uint32_t kind)
{
    if (!bag || !bag->records) return nullptr;
    TKcList& list = bag->records->list;
    for (TKListLink* l = list.First(); l && l != &list.sentinel; l = l->next)
        if (VRDDirtBagRecordMatches(VRDDirtBagRecordOf(l), data, name, recordClass, kind)) return l;
    return nullptr;
}

namespace {

void Destroy(VRDcDirtBagManager* bag, TKListLink* link)
{
    // The link leaves the list while it is still whole, and the record is fetched from it before
    // the link is destroyed.
    bag->records->list.Remove(link, 1, 1);
    --bag->records->count;
    VRDcDirtBagRecord* record = VRDDirtBagRecordOf(link);
    TKMemFree(record->data);
    TKMemFree(record->name);
    delete record;
    // The link was built by placement new in pool memory, so its destructor and the release of its
    // memory are separate steps.
    link->~TKListLink();
    TKMemFree(link);
}

}  // namespace

bool VRDDirtBagRemoveRecord(VRDcDirtBagManager* bag, const void* data)
{
    // Null data must stop here: VRDFindEntry would otherwise go on to match a record of class 0
    // and kind 0.
    TKListLink* link = data ? VRDFindEntry(bag, data, nullptr, 0, 0) : nullptr;
    if (!link) return false;
    Destroy(bag, link);
    return true;
}

void VRDDirtBagRemoveAll(VRDcDirtBagManager* bag)
{
    if (!bag || !bag->records) return;
    while (!bag->records->list.Empty()) Destroy(bag, bag->records->list.First());
}

VRDcCNVardle* VRDDocProtectData(VRDcCNVardle* doc)
{
    auto* bag =
        doc ? static_cast<VRDcDirtBagManager*>(TKFindChildById(&doc->collection, kVRDcDirtBagManagerId))
            : nullptr;
    // A null bag gives null here as well. The kind must be 0, so a class 13 record of another kind
    // does not count.
    if (!VRDFindEntry(bag, nullptr, nullptr, kVRDDirtBagProtectionClass, 0)) return nullptr;
    // The data lock takes no password: the record's text stays in the bag.
    TKValue on;
    TKValueInitRecord(&on);
    TKValueSet(&on, 1, kTKValBool);
    TKExecuteCommand(doc, nullptr, kVRDCmdDocLock, &on, 1, 0, 0);
    return doc;
}
