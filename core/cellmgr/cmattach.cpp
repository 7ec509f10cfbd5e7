// Attached entries: holders found through their file's attachment index (a sorted list by
// address, sorted lazily after appends), entries put, removed, copied and moved with the cells,
// and the journal of every entry (operation 33).
#include "core/cellmgr/cmattach.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmcells_internal.h"
#include "core/string/cmstring.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kOpAttach = 33;
constexpr uint16_t kHolderInUse = 1;
constexpr uint16_t kHolderFree = 15;

// The address is the sort key of the index, so code that changes it in place has to mark the list
// unsorted unless the order surely stays the same.
struct Holder {
    uint16_t kind;  // 1 in use, 15 free
    uint16_t file;
    CMCellAddr address;  // global
    CMAttachEntry* first;
};

// Saved and read back as raw bytes. The entry is kept as a pointer, not as data, so its memory has
// to live as long as the record does; CMFreeUndoable is called beside the journalling for that.
struct AttachUndo {
    CMCellAddr address;
    uint8_t kind;
    CMAttachEntry* entry;  // null: the entry of the kind was added
};

int CompareAddresses(CMCellAddr a, CMCellAddr b) { return a < b ? -1 : a > b ? 1 : 0; }
int SortCompare(const void* a, const void* b)
{
    return CompareAddresses(static_cast<const Holder*>(a)->address, static_cast<const Holder*>(b)->address);
}
// Compares a holder with a bare address, so a search needs no made-up Holder as its key.
int SearchCompare(const void* item, const void* key)
{
    return CompareAddresses(static_cast<const Holder*>(item)->address, *static_cast<const CMCellAddr*>(key));
}
uint8_t KindOf(const void* item) { return uint8_t(static_cast<const Holder*>(item)->kind); }
bool Single(const void*) { return true; }

// The attachment index of the file that holds a global sheet, made current; null for none.
CMSortedList* IndexOf(CMCellAddr a, uint16_t* file)
{
    int32_t f = CMSheetFileIndex(CMAddrSheet(a));
    if (f < 0) return nullptr;
    CMSortedList* list = &CMStore().files[f].attachments;
    // A missing comparison function marks a list that has not been set up yet, so a file's index
    // is initialised on its first use.
    if (!list->sortCompare)
        CMSortedListInit(list, SortCompare, SearchCompare, KindOf, Single, false, kHolderFree);
    CMSortedListSelect(list);
    *file = uint16_t(f);
    return list;
}

Holder* Find(CMCellAddr a)
{
    uint16_t file;
    CMSortedList* list = IndexOf(a, &file);
    if (!list || !list->count) return nullptr;
    int32_t at = CMSortedListSearch(&a, 0);
    return at >= 0 ? static_cast<Holder*>(list->items[at]) : nullptr;
}

// Makes an empty holder for a cell that has none. It does not look for an existing one, so callers
// try Find first; a second holder for an address would make the search ambiguous.
Holder* Make(CMCellAddr a)
{
    uint16_t file;
    // Room is reserved before the holder is allocated, so a failure here leaves nothing to free
    // and the insert below can go without a check.
    if (!IndexOf(a, &file) || CMSortedListReserve(-1)) return nullptr;
    auto* h = static_cast<Holder*>(CMHeapAlloc(CMDataHeap(), sizeof(Holder)));
    if (!h) return nullptr;
    *h = Holder{kHolderInUse, file, a, nullptr};
    CMSortedListInsert(h, -1, 0);
    return h;
}

void ReleaseHolder(Holder* h)
{
    uint16_t file;
    // The index stores the pointer itself, so the holder leaves the list before its memory goes.
    // The list is found through the address, which must therefore still belong to the same file.
    if (IndexOf(h->address, &file)) CMSortedListRemove(h);
    CMHeapFree(CMDataHeap(), h, sizeof *h);
}

// Header and data are one allocation, and the same sum is used to allocate, copy and free it. The
// length must not change while the entry lives, or the size given to the heap would no longer
// match.
uint32_t EntryBytes(const CMAttachEntry* e) { return uint32_t(sizeof(CMAttachEntry) + e->length); }

// Accepts a null holder, so the result of Find can be passed straight in. The first match is
// enough because Put removes an old entry of a kind before it links a new one.
CMAttachEntry* EntryOf(Holder* h, uint8_t kind)
{
    for (CMAttachEntry* e = h ? h->first : nullptr; e; e = e->next)
        if (e->kind == kind) return e;
    return nullptr;
}

// New entries go to the front, so an entry put back by a replay may stand at another place in the
// list than before.
void Link(Holder* h, CMAttachEntry* e)
{
    e->previous = nullptr;
    e->next = h->first;
    if (h->first) h->first->previous = e;
    h->first = e;
}

// Leaves the entry's own links as they were; Link sets both again when the entry is put back.
void Unlink(Holder* h, CMAttachEntry* e)
{
    if (e->previous) e->previous->next = e->next;
    if (e->next) e->next->previous = e->previous;
    if (h->first == e) h->first = e->next;
}

uint32_t Journal(CMCellAddr a, uint8_t kind, CMAttachEntry* entry)
{
    AttachUndo u{a, kind, entry};
    return CMSaveUndoBytes(kOpAttach, &u, sizeof u);
}

// Removes an entry: journalled, it lives until the step goes. A holder left without entries
// goes with release, and the cell's flags with it.
uint32_t RemoveEntry(Holder* h, CMAttachEntry* e, bool release)
{
    // Copied out because ReleaseHolder frees the holder before the address is used for the last
    // time.
    CMCellAddr a = h->address;
    Unlink(h, e);
    if (CMUndoJournalling()) {
        uint32_t rc = Journal(a, e->kind, e);
        // The record goes first, then the entry's memory is handed to the undo step. If only the
        // second part fails, the record is dropped, so that no replay finds a pointer to an entry
        // that is still attached.
        if (!rc && (rc = CMFreeUndoable(e, CMDataHeap(), uint16_t(EntryBytes(e))))) CMUndoDropLast();
        if (rc) {
            Link(h, e);
            return rc;
        }
    } else {
        CMHeapFree(CMDataHeap(), e, EntryBytes(e));
    }
    // Put passes false because it hangs a new entry on the same holder straight away; releasing it
    // would leave Put with a dangling pointer.
    if (release && !h->first) {
        ReleaseHolder(h);
        CMCellClear(a, 6);
    }
    return 0;
}

// Replaces or adds one entry, working on a copy of the caller's data. A replacement needs no
// record of its own: the removal of the old entry is journalled, and its replay frees whatever
// entry of that kind it finds. With no old entry, a record with a null entry tells the replay to
// remove the kind.
uint32_t Put(CMCellAddr a, uint8_t kind, const void* data, uint32_t length)
{
    Holder* h = Find(a);
    if (CMAttachEntry* old = EntryOf(h, kind)) {
        if (uint32_t rc = RemoveEntry(h, old, false)) return rc;
    } else if (uint32_t rc = Journal(a, kind, nullptr)) {
        return rc;
    }
    bool made = false;
    // The comma expression sets made only when Find gave no holder, so it stays false for a holder
    // that was there before.
    if (!h && !(made = true, h = Make(a))) return kCMErrOutOfMemory;
    auto* e =
        static_cast<CMAttachEntry*>(CMHeapAlloc(CMDataHeap(), uint32_t(sizeof(CMAttachEntry) + length)));
    if (!e) {
        // The holder may be new, or may have just lost its sole entry to the replacement; in both
        // cases it must not stay in the index empty.
        if (!h->first) ReleaseHolder(h);
        return kCMErrOutOfMemory;
    }
    e->length = length;
    e->kind = kind;
    if (length) std::memcpy(CMAttachData(e), data, length);
    Link(h, e);
    // The slot's flag is set last. If that fails, the new entry is unlinked and freed at once,
    // without a journal record, as nothing else refers to it yet.
    if (CMSlotSetBits(a, kCMTypeAttached)) {
        Unlink(h, e);
        CMHeapFree(CMDataHeap(), e, EntryBytes(e));
        if (made || !h->first) ReleaseHolder(h);
        return kCMErrOutOfMemory;
    }
    return 0;
}

// The one-cell range report: the sheet marked and the document told, without a recalculation.
void Report(CMCellAddr a)
{
    CMStoreState& s = CMStore();
    // Nothing is reported while the alternate state is on, or for a sheet number at or past
    // sheetsUsed, which would index outside the used part of the table.
    if (s.alt || CMAddrSheet(a) >= s.sheetsUsed) return;
    CMSheetMarkChanged(&s.table[CMAddrSheet(a)], a, a);
    const CMStoreHooks* hooks = CMStoreGetHooks();
    if (hooks && hooks->contentsChanged) hooks->contentsChanged(a, a);
}

bool Global(CMCellAddr a, uint16_t file, CMCellAddr* g) { return CMAddrToGlobal(a, file, g) == 0; }

// Operation 33: an entry attached again, or the entry of the kind that was added removed. An
// entry attached again takes the place of the cell's entry of its kind (the one that replaced
// it, or the cell's own when a shift's copy is put back on a roll-back).
void RestoreAttach(const void* data, uint32_t)
{
    AttachUndo u;
    // Copied into a local because the saved bytes carry no promise of the alignment the struct
    // needs.
    std::memcpy(&u, data, sizeof u);
    CMReplayScope scope;
    Holder* h = Find(u.address);
    if (u.entry) {
        if (!h && !(h = Make(u.address))) return;
        for (CMAttachEntry* e = h->first; e; e = e->next) {
            // The entry is already on the cell. Linking it a second time would make the list point
            // back into itself.
            if (e == u.entry) return;
            if (e->kind == u.kind) {
                Unlink(h, e);
                CMHeapFree(CMDataHeap(), e, EntryBytes(e));
                // The loop has to end here, since its next step would read the entry just freed.
                break;
            }
        }
        Link(h, u.entry);
        // The removal being undone may have cleared the cell's flags along with its last entry, so
        // the flag is set again.
        CMSlotSetBits(u.address, kCMTypeAttached);
    } else if (CMAttachEntry* e = EntryOf(h, u.kind)) {
        RemoveEntry(h, e, true);
    }
    Report(u.address);
}

}  // namespace

uint32_t CMCellAddAttachment(CMCellAddr a, uint16_t file, uint8_t kind, const void* data, uint32_t length)
{
    CMCellAddr g;
    if (!Global(a, file, &g)) return kCMErrOutOfBounds;
    if (uint32_t rc = Put(g, kind, data, length)) return rc;
    Report(g);
    return 0;
}

uint32_t CMCellRemoveAttachment(CMCellAddr a, uint16_t file, uint8_t kind)
{
    CMCellAddr g;
    if (!Global(a, file, &g)) return kCMErrOutOfBounds;
    Holder* h = Find(g);
    CMAttachEntry* e = EntryOf(h, kind);
    // A cell without an entry of the kind counts as success and is not reported.
    if (!e) return 0;
    if (uint32_t rc = RemoveEntry(h, e, true)) return rc;
    if (kind != kCMAttachDisplay) Report(g);
    return 0;
}

uint32_t CMAttachKinds(CMCellAddr a, uint16_t file)
{
    CMCellAddr g;
    uint32_t kinds = 0;
    if (!Global(a, file, &g)) return 0;
    // Kinds are single bits, so a cell with a note (1) and a second text (4) gives 5.
    for (CMAttachEntry* e = Find(g) ? Find(g)->first : nullptr; e; e = e->next) kinds |= e->kind;
    return kinds;
}

// The pointer leads into the entry itself, so it holds only until the entry is replaced, removed
// or freed. With no entry the length is set to 0.
void* CMGetCellExtra(CMCellAddr a, uint16_t file, uint8_t kind, uint32_t* length)
{
    CMCellAddr g;
    CMAttachEntry* e = Global(a, file, &g) ? EntryOf(Find(g), kind) : nullptr;
    if (length) *length = e ? e->length : 0;
    return e ? CMAttachData(e) : nullptr;
}

int32_t CMAttachIndexVisit(CMAttachVisitFn callback, void* argument, uint16_t file)
{
    if (CMFileSheetCount(file) <= 0) return 0;
    uint16_t f;
    // Any sheet of the file leads to the same index, so its first one serves; the call also
    // selects the list that the walk below runs over.
    CMSortedList* list = IndexOf(CMAddrMake(0, 0, uint32_t(CMFileFirstSheet(file))), &f);
    if (!list) return 0;
    struct Visit {
        CMAttachVisitFn callback;
        void* argument;
    } v{callback, argument};
    return CMSortedListWalk(
        [](void* item, void* user) -> int32_t {
            auto* v = static_cast<Visit*>(user);
            auto* h = static_cast<Holder*>(item);
            return v->callback(h->address, h->first, v->argument);
        },
        &v, -1);
}

uint32_t CMFileAttachRecord(const uint8_t* record, uint32_t size, CMLoadContext* context, uint32_t mask)
{
    // Two bytes of type, two of length, four of address and one of kind.
    constexpr uint32_t kHeader = 9;
    if (size < kHeader) return kCMErrBadRecord;
    uint32_t length = uint32_t(record[2] | record[3] << 8);
    // The length counts what follows the first four bytes, so it includes the five of address and
    // kind. A length of 12 needs a record of at least 16 bytes and leaves 7 bytes of data.
    if (length < 5 || length + 4 > size) return kCMErrBadRecord;
    uint32_t accepted;
    CMCellAddr a =
        CMLoadMapAddress(uint32_t(record[4] | record[5] << 8 | record[6] << 16 | uint32_t(record[7]) << 24),
                         context, &accepted);
    uint8_t kind = record[8];
    // Records that are not wanted are skipped with 0, not an error, so the load goes on.
    if (!accepted || (context->mode == kCMLoadCombine && context->combine >= 2) || !(kind & mask)) return 0;
    const uint8_t* data = record + kHeader;
    uint32_t bytes = length - 5;
    // Zero bytes at the end are cut before the conversion and one terminator is stored after it:
    // "abc" followed by two zeros goes in as 3 bytes, and if it converts unchanged, 4 are stored.
    // Other kinds keep their bytes as they are.
    if (kind == kCMAttachNote || kind == kCMAttachText) {
        while (bytes && !data[bytes - 1]) --bytes;  // the text's own terminator
        char text[kCMAttachTextRoom];
        if (!CMStrConvert(text, sizeof text, reinterpret_cast<const char*>(data), int32_t(bytes)))
            return kCMErrBadRecord;
        if (uint32_t rc = Put(a, kind, text, uint32_t(std::strlen(text) + 1))) return rc;
    } else if (uint32_t rc = Put(a, kind, data, bytes)) {
        return rc;
    }
    Report(a);
    return 0;
}

uint32_t CMAttachRemoveAll(CMCellAddr a)
{
    // The holder is looked up again on each pass, because removing the last entry frees it; the
    // next Find then gives null and ends the loop. An error leaves the remaining entries in place.
    while (Holder* h = Find(a)) {
        if (!h->first) {
            ReleaseHolder(h);
            break;
        }
        if (uint32_t rc = RemoveEntry(h, h->first, true)) return rc;
    }
    return 0;
}

// The originals cannot be handed out, since their removal frees them or gives them to the undo
// step. All copies are made before the first removal, so running out of memory here leaves the
// cell unchanged. Null stands for a cell without a holder as well as for a failure.
CMAttachEntry* CMAttachDetach(CMCellAddr a)
{
    Holder* h = Find(a);
    if (!h) return nullptr;
    CMAttachEntry* list = nullptr;
    // Each entry leaves journalled as removed; the list the caller gets holds copies.
    for (CMAttachEntry* e = h->first; e; e = e->next) {
        auto* copy = static_cast<CMAttachEntry*>(CMHeapAlloc(CMDataHeap(), EntryBytes(e)));
        if (!copy) {
            CMAttachFreeList(list);
            return nullptr;
        }
        std::memcpy(copy, e, EntryBytes(e));
        copy->previous = nullptr;
        // Building from the front reverses the order, and CMAttachInstall, which also links at the
        // front, reverses it back: entries 1, 2, 3 become the list 3, 2, 1 and end as 1, 2, 3 on
        // an empty cell.
        copy->next = list;
        if (list) list->previous = copy;
        list = copy;
    }
    if (CMAttachRemoveAll(a)) {
        CMAttachFreeList(list);
        return nullptr;
    }
    return list;
}

uint32_t CMAttachInstall(CMCellAddr a, CMAttachEntry* entries)
{
    for (CMAttachEntry* e = entries; e; e = e->next)
        if (uint32_t rc = Put(a, e->kind, CMAttachData(e), e->length)) return rc;
    // Put has copied the data, so the list is freed once all of it is installed.
    CMAttachFreeList(entries);
    return 0;
}

void CMAttachFreeList(CMAttachEntry* entries)
{
    while (entries) {
        CMAttachEntry* next = entries->next;
        CMHeapFree(CMDataHeap(), entries, EntryBytes(entries));
        entries = next;
    }
}

uint32_t CMAttachCopy(CMCellAddr from, CMCellAddr to, uint32_t mask)
{
    std::vector<CMAttachEntry*> copied;
    for (CMAttachEntry* e = Find(from) ? Find(from)->first : nullptr; e; e = e->next)
        if (e->kind & mask) copied.push_back(e);
    // When the source has some of the wanted kinds, the target's other kinds stay. With mask 5 and
    // a source that holds a note alone, the target's note is replaced and its second text is kept;
    // a source with neither clears both.
    for (CMAttachEntry* e : copied)
        if (uint32_t rc = Put(to, e->kind, CMAttachData(e), e->length)) return rc;
    if (!copied.empty()) return 0;
    for (uint8_t kind : {kCMAttachNote, kCMAttachText, kCMAttachDisplay}) {
        if (!(kind & mask)) continue;
        // Looked up anew for each kind, because removing the target's last entry releases its
        // holder.
        Holder* h = Find(to);
        if (CMAttachEntry* e = EntryOf(h, kind))
            if (uint32_t rc = RemoveEntry(h, e, true)) return rc;
    }
    return 0;
}

void CMAttachRekey(CMCellAddr from, CMCellAddr to)
{
    Holder* h = Find(from);
    if (!h) return;
    uint16_t file;
    if (CMSheetFileIndex(CMAddrSheet(to)) != h->file) {
        // Another file's index takes it.
        CMAttachEntry* entries = CMAttachDetach(from);
        CMAttachInstall(to, entries);
        return;
    }
    h->address = to;
    // Within one file the holder is kept and just its key changes, so the list is marked to be
    // sorted again before the next search relies on its order.
    if (CMSortedList* list = IndexOf(to, &file)) list->unsorted = 1;
}

// On a replay RestoreAttach links the copy itself into the cell, so each copy is a full entry with
// its own memory. An error frees the current copy; those journalled before it stay with the step.
uint32_t CMAttachJournalCopies(CMCellAddr a)
{
    if (!CMUndoJournalling()) return 0;
    Holder* h = Find(a);
    for (CMAttachEntry* e = h ? h->first : nullptr; e; e = e->next) {
        auto* copy = static_cast<CMAttachEntry*>(CMHeapAlloc(CMDataHeap(), EntryBytes(e)));
        if (!copy) return kCMErrOutOfMemory;
        std::memcpy(copy, e, EntryBytes(e));
        copy->previous = copy->next = nullptr;
        uint32_t rc = Journal(a, e->kind, copy);
        if (!rc && (rc = CMFreeUndoable(copy, CMDataHeap(), uint16_t(EntryBytes(copy))))) CMUndoDropLast();
        if (rc) {
            CMHeapFree(CMDataHeap(), copy, EntryBytes(copy));
            return rc;
        }
    }
    return 0;
}

// Each holder is looked up once by its old address, so swaps and chains come out right: with A to
// B and B to A, a holder moved to B is not moved back. The holder stays in its file's list, so
// both addresses of a pair have to lie in the same file.
void CMAttachCellsMoved(const CMAttachMove* moves, uint32_t count)
{
    if (!count) return;
    std::vector<CMAttachMove> sorted(moves, moves + count);
    // Sorted by source address for the binary search made for each holder.
    std::sort(sorted.begin(), sorted.end(),
              [](const CMAttachMove& x, const CMAttachMove& y) { return x.from < y.from; });
    CMStoreState& s = CMStore();
    for (uint32_t f = 0; f < s.fileCapacity; ++f) {
        CMSortedList& list = s.files[f].attachments;
        bool moved = false;
        for (uint32_t i = 0; i < list.count; ++i) {
            auto* h = static_cast<Holder*>(list.items[i]);
            auto at = std::lower_bound(sorted.begin(), sorted.end(), h->address,
                                       [](const CMAttachMove& m, CMCellAddr a) { return m.from < a; });
            if (at == sorted.end() || at->from != h->address) continue;
            h->address = at->to;
            moved = true;
        }
        if (moved) list.unsorted = 1;
    }
}

// The lists are not marked unsorted, so the shift has to keep the holders in order. Moving sheets
// from 5 on by -2 requires that sheets 3 and 4 have no holders left, or two holders could end up
// with one address.
void CMAttachSheetsShift(uint32_t index, int32_t delta)
{
    CMStoreState& s = CMStore();
    for (uint32_t f = 0; f < s.fileCapacity; ++f) {
        CMSortedList& list = s.files[f].attachments;
        for (uint32_t i = 0; i < list.count; ++i) {
            auto* h = static_cast<Holder*>(list.items[i]);
            uint32_t sheet = CMAddrSheet(h->address);
            if (sheet >= index)
                h->address = CMAddrMake(CMAddrColumn(h->address), CMAddrRow(h->address),
                                        uint32_t(int32_t(sheet) + delta));
        }
    }
}

uint32_t CMAttachSheetsRemove(uint32_t first, uint32_t count)
{
    for (uint32_t sheet = first; sheet < first + count; ++sheet) {
        uint16_t file;
        CMSortedList* list = IndexOf(CMAddrMake(0, 0, sheet), &file);
        if (!list) continue;
        // The addresses are collected first, because removing entries releases holders and so
        // changes the list being read.
        std::vector<CMCellAddr> cells;
        for (uint32_t i = 0; i < list->count; ++i) {
            auto* h = static_cast<Holder*>(list->items[i]);
            if (CMAddrSheet(h->address) == sheet) cells.push_back(h->address);
        }
        for (CMCellAddr a : cells)
            if (uint32_t rc = CMAttachRemoveAll(a)) return rc;
    }
    return 0;
}

void CMRegisterAttachReplays() { CMUndoRegister(kOpAttach, RestoreAttach); }
