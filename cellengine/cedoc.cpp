// The engine's documents, one per open file of the store, the active one and file-qualified addresses.
#include "cellengine/cedoc.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmwatch.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmemory.h"

#include <cstring>
#include <new>

namespace {

// Keeps the open documents in a singly linked list, newest first, with at most one record for a
// file, and remembers which one is active. Opening checks the file against the cell store and
// links the record in; closing unlinks it, removes its watches, frees what it owns and rebinds the
// store's links. Naming a document rebinds the links too. The address helpers pack column, row and
// sheet triples together with the document's file id.
CEDocument* g_first;
CEDocument* g_active;

// The document's link part: the listeners of its range events.
class DocEvents final : public TKcBasicObject, public TKcLinkIface {
public:
    DocEvents() : TKcBasicObject(kTKModeNotNew) {}
    void* CastTo(TKClassId id) override
    {
        // The link interface is the second base, so its address differs from the object's; the
        // cast makes that adjustment, which a plain pointer conversion through void would miss.
        if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
        return TKcBasicObject::CastTo(id);
    }
    TKcObject* GetNamedObject() override { return this; }
};

TKcLinkIface* NewEvents()
{
    void* block = TKMemAlloc(kTKGeneralPool, sizeof(DocEvents), 0, kTKCleanupNone);
    return block ? ::new (block) DocEvents() : nullptr;
}

// Accepts only a part made by NewEvents, since the downcast is unchecked. The part was built in a
// pool block, so its destructor runs by hand and the block goes back to the pool instead of
// through delete.
void DeleteEvents(TKcLinkIface* events)
{
    auto* part = static_cast<DocEvents*>(events);
    part->~DocEvents();
    TKMemFree(part);
}

}  // namespace

namespace {

CEDocument* Open(int16_t fileId, CLcFolder* folder, TKcLinkIface* events)
{
    // A negative id, or a file for which the store counts no sheets, gets no record.
    if (fileId < 0 || CMFileSheetCount(uint32_t(fileId)) <= 0) return nullptr;
    auto* doc = static_cast<CEDocument*>(TKMemAlloc(kTKGeneralPool, sizeof(CEDocument), 0, kTKCleanupNone));
    if (!doc) return nullptr;
    if (!events) events = NewEvents();
    if (!events) {
        // The record is not in the list yet, so freeing it undoes the whole open.
        TKMemFree(doc);
        return nullptr;
    }
    *doc = CEDocument{g_first, fileId, false, {}, events, nullptr, folder};
    // Linked in last, when the record is complete and its next already points to the old head.
    g_first = doc;
    return doc;
}

}  // namespace

CEDocument* CEDocOpen(int16_t fileId)
{
    // Opening a file twice gives the same record and counts nothing, so a single CEDocClose ends
    // it for both callers.
    if (CEDocument* known = CEFindFileByNumber(fileId)) return known;
    return Open(fileId, nullptr, nullptr);
}

CEDocument* CEDocOpenFor(int16_t fileId, CLcFolder* folder, TKcLinkIface* events)
{
    // Refuses a file that already has a record instead of sharing it, because that record has its
    // own folder and listeners.
    return CEFindFileByNumber(fileId) ? nullptr : Open(fileId, folder, events);
}

void CEDocClose(CEDocument* doc)
{
    // Walks the links rather than the records, so the head is removed like any other entry. A
    // document that is not in the list is neither touched nor freed.
    for (CEDocument** link = &g_first; *link; link = &(*link)->next) {
        if (*link != doc) continue;
        *link = doc->next;
        // Cleared before the record is freed, so the active pointer cannot outlive it.
        if (g_active == doc) g_active = nullptr;
        // What was watched for the document goes with it: nothing can bring the document back.
        CMWatchRemoveAll(doc, 0, 0);
        // With a folder, the listeners belong to the engine document and must survive; without one
        // they came from NewEvents.
        if (!doc->folder) DeleteEvents(doc->events);
        TKMemFree(doc->fileName);
        TKMemFree(doc);
        // Links that named its file read their caches from now on.
        CMLinkRebindAll();
        return;
    }
}

// Each close removes the head, so the loop ends when the list is empty.
void CEDocCloseAll()
{
    while (g_first) CEDocClose(g_first);
}

CEDocument* CEFindFileByNumber(int16_t fileId)
{
    for (CEDocument* doc = g_first; doc; doc = doc->next)
        if (doc->fileId == fileId) return doc;
    return nullptr;
}

CEDocument* CEGetActiveDoc() { return g_active; }

CEDocument* CEDocFirst() { return g_first; }
void CESetActiveDoc(CEDocument* doc) { g_active = doc; }

uint32_t CEDocSetFileName(CEDocument* doc, const char* name)
{
    char* copy = nullptr;
    if (name) {
        size_t size = std::strlen(name) + 1;
        copy = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(size), 0, kTKCleanupNone));
        // The copy is made before the old name is freed, so a lack of memory keeps the old name,
        // and name may even point to the present one.
        if (!copy) return kCMErrOutOfMemory;
        std::memcpy(copy, name, size);
    }
    TKMemFree(doc->fileName);
    doc->fileName = copy;
    // Links to a file of that name reach its cells now; links to the old name read their caches.
    return CMLinkRebindAll();
}

const char* CEDocFileName(const CEDocument* doc) { return doc ? doc->fileName : nullptr; }

int32_t CEDocSheetCount(const CEDocument* doc) { return doc ? CMFileSheetCount(uint32_t(doc->fileId)) : 0; }

void CEAddrFromTriple(const CEDocument* doc, const uint16_t triple[3], CEFileCellAddr* out)
{
    *out = {CMAddrMake(triple[0], triple[1], triple[2]), uint16_t(doc ? doc->fileId : 0)};
}

// The row comes before the column in the parameters, but the triple wants the column first.
void CEAddrMakeInFile(const CEDocument* doc, uint16_t row, uint8_t column, uint8_t sheet, CEFileCellAddr* out)
{
    const uint16_t triple[3] = {column, row, sheet};
    CEAddrFromTriple(doc, triple, out);
}

void CMAddrSplit(CMCellAddr address, uint16_t triple[3])
{
    triple[0] = uint16_t(CMAddrColumn(address));
    triple[1] = uint16_t(CMAddrRow(address));
    triple[2] = uint16_t(CMAddrSheet(address));
}

// For {1, 2, 0, 4, 9, 0} the first corner is column 1, row 2, and the last is column 4, row 9,
// both on sheet 0.
CMRefRecord* CERangeFromExtent(const CEDocument* doc, const uint16_t extent[6], CMRefRecord* out)
{
    CEFileCellAddr first, last;
    CEAddrFromTriple(doc, extent, &first);
    const uint16_t lastTriple[3] = {extent[3], extent[4], extent[5]};
    CEAddrFromTriple(doc, lastTriple, &last);
    *out = CMRefRecord{kCMRefPlainRange, 0xFF, int16_t(first.fileId), first.address, last.address};
    return CMRefOrderedMark(out);
}

uint32_t CEAddrToGlobal(const CEFileCellAddr& address, CMCellAddr* global)
{
    // The file id is stored unsigned, so a document id of -1 arrives as 65535; the cast makes it
    // negative again and it is refused.
    if (int16_t(address.fileId) < 0 || CMFileSheetCount(address.fileId) <= 0) return kCMErrOutOfBounds;
    return CMAddrToGlobal(address.address, address.fileId, global);
}
