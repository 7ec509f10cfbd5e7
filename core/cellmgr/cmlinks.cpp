// The link table: links found or made by file name, swept when unused, bound to the loaded
// document of their name or unbound, their file facts (stamp, header) refreshed, and the
// journal of all of it.
#include "core/cellmgr/cmlinks_internal.h"
#include "core/cellmgr/cmnames_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmwatch.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"
#include "platform/win32/w32path.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// The table grows eight slots at a time, and only after Sweep has found no unused link to free.
constexpr uint32_t kGrowth = 8;
constexpr int32_t kOpRemoved = 18;
constexpr int32_t kOpCleared = 19;
constexpr int32_t kOpEntry = 20;
constexpr int32_t kOpMade = 30;
constexpr int32_t kOpFileRemoved = 37;
// Bounds the stack buffer in JournalEntry. The copy there is not checked against it, so it has to
// stay at least as large as CMLinkEntrySize gives for the longest name.
constexpr uint32_t kEntryMax = 548;

// An array of g_slots pointers in which a null marks a free slot. The slot number is what a link
// id stands for, so an entry must keep its slot while anything refers to the link.
CMLinkEntry** g_table;
uint32_t g_slots;
const CMLinkReader* g_reader;

// Drops the top bit of the id: a link whose bits are 0x8003 lives in slot 3. CMLinkIdOf goes the
// other way.
uint32_t IndexOf(int16_t link) { return uint16_t(link) & 0x7FFF; }

// The heap wants the block's size back, and that is worked out from the name, so a name must not
// change length after the entry is made.
void FreeEntry(CMLinkEntry* e) { CMHeapFree(CMDataHeap(), e, CMLinkEntrySize(e->name)); }

// Operation 20: a link entry's bytes as they were.
uint32_t JournalEntry(uint32_t slot)
{
    // With no journal running this answers 0, as success does, and callers go on to change the
    // entry.
    if (!CMUndoJournalling()) return 0;
    const CMLinkEntry* e = g_table[slot];
    uint32_t size = CMLinkEntrySize(e->name);
    // The record is the slot number followed by the entry's bytes, the layout RestoreEntry reads.
    uint8_t buffer[sizeof(uint32_t) + kEntryMax];
    std::memcpy(buffer, &slot, sizeof slot);
    std::memcpy(buffer + sizeof slot, e, size);
    return CMSaveUndoBytes(kOpEntry, buffer, sizeof slot + size);
}

// A file without sheets counts as not in use, and so does -1, the number an unbound link carries.
bool FileInUse(int32_t file) { return file >= 0 && CMFileSheetCount(uint32_t(file)) > 0; }

// The full DOS form of a path, or the path itself when it has none.
void FullPath(const char* path, char* out)
{
    // GetFullPathNameA answers 0 on failure and the room it needs when the buffer is too small, so
    // both cases fall back to the path as given, cut to the room if need be.
    DWORD n = GetFullPathNameA(path, kCMLinkPathRoom, out, nullptr);
    if (n == 0 || n >= kCMLinkPathRoom) std::snprintf(out, kCMLinkPathRoom, "%s", path);
}

bool SamePath(const char* a, const char* b)
{
    // Case is ignored and a slash equals a backslash, so "c:/data/a" matches "C:\DATA\A".
    for (; *a && *b; ++a, ++b) {
        char x = *a == '/' ? '\\' : char(std::toupper(static_cast<unsigned char>(*a)));
        char y = *b == '/' ? '\\' : char(std::toupper(static_cast<unsigned char>(*b)));
        if (x != y) return false;
    }
    // The loop ends when either string does. They are equal only if both ended together: "AB"
    // against "ABC" leaves a null against 'C'.
    return *a == *b;
}

// The loaded file that holds the link's file as an open document, or -1.
int32_t OpenFileNumber(const char* name)
{
    const CMStoreHooks* h = CMStoreGetHooks();
    if (!h || !h->fileName) return -1;
    char wanted[kCMLinkPathRoom], full[kCMLinkPathRoom], doc[kCMLinkPathRoom];
    FullPath(name, wanted);
    for (uint32_t f = 0; f < CMStore().fileCapacity; ++f) {
        // Files without sheets, and those for which the hook gives no name, are passed over. Of
        // several that match, the lowest number wins.
        if (!FileInUse(int32_t(f)) || h->fileName(uint16_t(f), doc, sizeof doc) <= 0) continue;
        FullPath(doc, full);
        if (SamePath(full, wanted)) return int32_t(f);
    }
    return -1;
}

// The link's file facts as the file system gives them: size and local date and time.
uint32_t ReadStamp(const char* path, uint8_t stamp[16])
{
    std::string linuxPath;
    struct stat st;
    // A path that cannot be translated and a file that is not there give the same error, and the
    // stamp is left untouched.
    if (!W32DosToLinux(path, linuxPath) || stat(linuxPath.c_str(), &st) != 0) return kCMLinkErrNotFound;
    std::memset(stamp, 0, 16);
    uint32_t size = uint32_t(st.st_size);
    std::memcpy(stamp, &size, sizeof size);
    std::tm t{};
    localtime_r(&st.st_mtime, &t);
    // The stamp is four bytes of size and then six 16-bit words, 16 bytes in all. The C library
    // counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 are stored as 2024 and
    // 1.
    const uint16_t words[6] = {uint16_t(t.tm_year + 1900), uint16_t(t.tm_mon + 1), uint16_t(t.tm_mday),
                               uint16_t(t.tm_hour),        uint16_t(t.tm_min),     uint16_t(t.tm_sec)};
    std::memcpy(stamp + 4, words, sizeof words);
    return 0;
}

void SetStatus(CMLinkEntry* e, uint32_t status)
{
    // A new status counts as a change of the file, so the next CMLinkState clears the link's cache
    // even if the stamp stayed the same.
    if (e->status != status) e->state |= kCMLinkStampChanged;
    e->status = status;
}

// Removes a link, its entry freed with the step when journalling (operation 18).
uint32_t Remove(uint32_t slot, bool journal)
{
    CMLinkEntry* e = g_table[slot];
    if (!e) return 0;
    CMCacheFree(CMLinkCacheOf(CMLinkIdOf(slot)));
    if (journal && CMUndoJournalling()) {
        // The pointer itself is journalled, not a copy of the entry. RestoreRemoved puts that same
        // pointer back, which is why the entry goes through CMFreeUndoable here and not through
        // FreeEntry.
        struct {
            uint32_t slot;
            CMLinkEntry* entry;
        } u{slot, e};
        uint32_t rc = CMSaveUndoBytes(kOpRemoved, &u, sizeof u);
        // If the undoable free fails, the record just saved is dropped and the slot keeps its
        // entry, so no record is left for a removal that did not happen.
        if (!rc && (rc = CMFreeUndoable(e, CMDataHeap(), uint16_t(CMLinkEntrySize(e->name)))))
            CMUndoDropLast();
        if (rc) return rc;
    } else {
        FreeEntry(e);
    }
    g_table[slot] = nullptr;
    return 0;
}

// Unused links go to make a slot free: the last slot freed, or -1.
int32_t Sweep()
{
    // One mark for each slot. References and names both set marks, and a link that neither uses is
    // removed.
    std::vector<uint8_t> marks(g_slots, 0);
    CMRefWalkAll(
        [](CMRefHandle, const CMRefRecord* r, void* user) -> int32_t {
            auto& marks = *static_cast<std::vector<uint8_t>*>(user);
            if (CMIsLinkId(r->fileId) && IndexOf(r->fileId) < marks.size()) marks[IndexOf(r->fileId)] = 1;
            return 0;
        },
        0, &marks);
    // A name can belong to a link that no reference uses, so the names have to be walked too
    // before anything is removed.
    CMNameIndexWalk(
        gCMNames.index,
        [](void* data, void* user) -> int32_t {
            auto& marks = *static_cast<std::vector<uint8_t>*>(user);
            int16_t file = CMNameFile(static_cast<CMNameEntry*>(data));
            if (CMIsLinkId(file) && IndexOf(file) < marks.size()) marks[IndexOf(file)] = 1;
            return 0;
        },
        &marks);
    int32_t freed = -1;
    // If slots 2 and 5 are freed the answer is 5, and slot 2 stays empty for a later link. A slot
    // whose removal fails keeps its link and is not reported.
    for (uint32_t i = 0; i < g_slots; ++i)
        if (g_table[i] && !marks[i] && Remove(i, true) == 0) freed = int32_t(i);
    return freed;
}

uint32_t Grow()
{
    // Slot numbers have to fit in a link id. Growth is refused as a whole when eight more would
    // pass the limit.
    if (g_slots + kGrowth > kCMLinkIndexMax + 1) return kCMErrOutOfMemory;
    // The added slots are not cleared here, so this counts on CMHeapAlloc giving zeroed memory.
    // Growth itself is not journalled: undoing the step leaves the extra slots in place, empty.
    auto* table =
        static_cast<CMLinkEntry**>(CMHeapAlloc(CMDataHeap(), (g_slots + kGrowth) * sizeof(CMLinkEntry*)));
    if (!table) return kCMErrOutOfMemory;
    if (g_slots) std::memcpy(table, g_table, g_slots * sizeof(CMLinkEntry*));
    if (g_table) CMHeapFree(CMDataHeap(), g_table, g_slots * sizeof(CMLinkEntry*));
    g_table = table;
    g_slots += kGrowth;
    return 0;
}

// Operation 18: a removed link back in its slot.
void RestoreRemoved(const void* data, uint32_t)
{
    struct {
        uint32_t slot;
        CMLinkEntry* entry;
    } u;
    std::memcpy(&u, data, sizeof u);
    if (u.slot >= g_slots) return;
    // Whatever link has taken the slot since is freed first, unless it is the very entry coming
    // back.
    if (g_table[u.slot] && g_table[u.slot] != u.entry) FreeEntry(g_table[u.slot]);
    g_table[u.slot] = u.entry;
}

// Operation 19: the table of links before a store reset.
void RestoreCleared(const void* data, uint32_t)
{
    struct {
        uint32_t slots;
        CMLinkEntry** table;
    } u;
    std::memcpy(&u, data, sizeof u);
    // The present table and its entries are freed before the saved one takes over. CMLinkClearAll
    // emptied the saved table's slots before recording it, so the entries come back through their
    // own operation 18 records, which need this table in place first.
    for (uint32_t i = 0; i < g_slots; ++i)
        if (g_table[i]) FreeEntry(g_table[i]);
    if (g_table) CMHeapFree(CMDataHeap(), g_table, g_slots * sizeof(CMLinkEntry*));
    g_table = u.table;
    g_slots = u.slots;
}

// Operation 20: a link entry's bytes back.
void RestoreEntry(const void* data, uint32_t)
{
    uint32_t slot;
    std::memcpy(&slot, data, sizeof slot);
    if (slot >= g_slots || !g_table[slot]) return;
    const auto* bytes = static_cast<const uint8_t*>(data) + sizeof slot;
    // The size comes from the entry now in the slot, so the slot must hold the same link as when
    // the bytes were saved.
    std::memcpy(g_table[slot], bytes, CMLinkEntrySize(g_table[slot]->name));
}

// Operation 30: a link made in the step goes again.
void RestoreMade(const void* data, uint32_t)
{
    uint32_t slot;
    std::memcpy(&slot, data, sizeof slot);
    // Removed without journalling, so the entry is freed outright and the undo adds no record of
    // its own.
    if (slot < g_slots) Remove(slot, false);
}

// Operation 37: a removed file is back; the links bound to it are bound again.
void RestoreFileLinks(const void* data, uint32_t)
{
    int16_t file;
    std::memcpy(&file, data, sizeof file);
    // Flags 3 bind each link to this file number directly, without a search by name, and repoint
    // its references.
    CMLinksRebindFile(file, 3);
}

}  // namespace

// Only the pointer is kept, so the reader has to outlive its use here. With none set,
// CMLinkRefreshHeader ends in kCMRefErrUnusable.
void CMLinkSetReader(const CMLinkReader* reader) { g_reader = reader; }
const CMLinkReader* CMLinkGetReader() { return g_reader; }

CMLinkEntry* CMLinkAt(int16_t link)
{
    // Null comes back for an id that is not a link's, for one past the table and for an empty
    // slot, so callers need just one test.
    if (!CMIsLinkId(link)) return nullptr;
    uint32_t index = IndexOf(link);
    return index < g_slots ? g_table[index] : nullptr;
}

uint32_t CMLinkFindOrAdd(const char* name, int16_t* out)
{
    *out = 0;
    char copy[kCMLinkNameRoom];
    // The checked copy, not the caller's string, is what gets compared and stored. The comparison
    // below is byte for byte.
    if (CMFileNameCheck(copy, sizeof copy, name)) return kCMRefErrFileName;
    // A name with wild cards names no one file: refused before anything is made.
    if (std::strpbrk(copy, "*?")) return kCMLinkErrNotFound;
    int32_t empty = -1;
    for (uint32_t i = 0; i < g_slots; ++i) {
        if (!g_table[i]) {
            // The first empty slot is remembered but the search goes on, because the name may sit
            // in a later slot and must not be entered twice.
            if (empty < 0) empty = int32_t(i);
            continue;
        }
        if (std::strcmp(g_table[i]->name, copy) == 0) {
            *out = CMLinkIdOf(i);
            return 0;
        }
    }
    // A free slot is used first, then one won by sweeping, and only then does the table grow.
    // After growth the old g_slots is the first new slot.
    if (empty < 0) empty = Sweep();
    if (empty < 0) {
        empty = int32_t(g_slots);
        if (uint32_t rc = Grow()) return rc;
    }
    uint32_t slot = uint32_t(empty);
    // Recorded before the entry exists, so a failed save leaves nothing to take back. If the
    // allocation then fails, the record is dropped again.
    if (uint32_t rc = CMSaveUndoBytes(kOpMade, &slot, sizeof slot)) return rc;
    auto* e = static_cast<CMLinkEntry*>(CMHeapAlloc(CMDataHeap(), CMLinkEntrySize(copy)));
    if (!e) {
        if (CMUndoJournalling()) CMUndoDropLast();
        return kCMErrOutOfMemory;
    }
    // Only the fields whose start value is not zero are set. The state is or-ed into further down,
    // so the rest of the entry has to come zeroed from the heap.
    e->loadedFile = -1;
    e->lastRow = 8191;
    std::strcpy(e->name, copy);
    g_table[slot] = e;
    int32_t loaded = OpenFileNumber(copy);
    // A document that is already open is bound at once. Otherwise the header is marked due,
    // without which CMLinkRefreshHeader would do nothing.
    if (loaded >= 0)
        e->loadedFile = int16_t(loaded);
    else
        e->state |= kCMLinkHeaderDue;
    *out = CMLinkIdOf(slot);
    return 0;
}

uint32_t CMLinkOfFile(int16_t file, int16_t* out)
{
    const CMStoreHooks* h = CMStoreGetHooks();
    char name[kCMLinkNameRoom];
    // On this return *out is not written, unlike in CMLinkFindOrAdd, which zeroes it first.
    if (!h || !h->fileName || h->fileName(uint16_t(file), name, sizeof name) <= 0) return kCMRefErrFileName;
    return CMLinkFindOrAdd(name, out);
}

uint32_t CMLinkIsLoaded(int16_t link) { return CMLinkFileId(link) >= 0 ? 1 : 0; }

int32_t CMLinkFileId(int16_t link)
{
    const CMLinkEntry* e = CMLinkAt(link);
    // The stored number alone does not make a link loaded: once the file has no sheets the answer
    // is -1, even though loadedFile still holds the number.
    return e && FileInUse(e->loadedFile) ? e->loadedFile : -1;
}

uint32_t CMLinkName(char* out, int16_t link)
{
    const CMLinkEntry* e = CMLinkAt(link);
    if (!e) {
        out[0] = '\0';
        return 0;
    }
    size_t length = std::strlen(e->name);
    std::memcpy(out, e->name, length + 1);
    // The count includes the closing null: a two-letter name gives 3, and 0 means there is no such
    // link. The buffer's size is not passed, so it must have room for the longest name.
    return uint32_t(length + 1);
}

uint32_t CMLinkPath(int16_t link, char* out)
{
    out[0] = '\0';
    const CMLinkEntry* e = CMLinkAt(link);
    if (!e) return kCMRefErrUnusable;
    const CMStoreHooks* h = CMStoreGetHooks();
    // A loaded link takes the path from its open document. If the hook has none to give, the
    // link's own name is used as for an unloaded link.
    if (CMLinkIsLoaded(link) && h && h->fileName &&
        h->fileName(uint16_t(e->loadedFile), out, kCMLinkPathRoom) > 0)
        return 0;
    if (std::strpbrk(e->name, "*?")) return kCMLinkErrNotFound;
    DWORD n = GetFullPathNameA(e->name, kCMLinkPathRoom, out, nullptr);
    if (n == 0 || n >= kCMLinkPathRoom) {
        out[0] = '\0';
        return kCMRefErrFileName;
    }
    return 0;
}

uint32_t CMLinkStatus(int16_t link)
{
    const CMLinkEntry* e = CMLinkAt(link);
    // A missing link gives 0, the same as a link without an error.
    return e ? e->status : 0;
}

int32_t CMLinkForEach(int32_t (*callback)(int16_t link, void* user), void* user, int32_t file)
{
    for (uint32_t i = 0; i < g_slots; ++i) {
        // A file of -1 stands for every link, so it cannot be used to pick out the unbound ones.
        if (!g_table[i] || (file != -1 && g_table[i]->loadedFile != file)) continue;
        if (int32_t answer = callback(CMLinkIdOf(i), user)) return answer;
    }
    return 0;
}

// Gives the first sheet as the result and the last through the pointer. A loaded link is answered
// from its file. An unloaded one runs from 0 to the sheet its header last gave, so a lastSheet of
// 5 gives 0 and 5, or 0 and 0 while the link has an error status. The header is not refreshed
// here.
int32_t CMFileExtent(int16_t file, uint32_t* last)
{
    *last = 0;
    if (CMIsLinkId(file)) {
        int32_t loaded = CMLinkFileId(file);
        if (loaded >= 0)
            file = int16_t(loaded);
        else if (const CMLinkEntry* e = CMLinkAt(file)) {
            *last = e->status ? 0 : e->lastSheet;
            return 0;
        } else {
            return -1;
        }
    }
    if (!FileInUse(file)) return -1;
    *last = uint32_t(CMFileLastSheet(uint32_t(file)));
    return CMFileFirstSheet(uint32_t(file));
}

int32_t CMFileOrLinkFirstSheet(int16_t file)
{
    uint32_t last;
    return CMFileExtent(file, &last);
}

uint32_t CMLinkCheckStamp(int16_t link)
{
    CMLinkEntry* e = CMLinkAt(link);
    if (!e) return kCMRefErrUnusable;
    char path[kCMLinkPathRoom];
    uint32_t rc = CMLinkPath(link, path);
    uint8_t stamp[16] = {};
    if (!rc) rc = ReadStamp(path, stamp);
    if (!rc && std::memcmp(stamp, e->stamp, 12) != 0) {
        std::memcpy(e->stamp, stamp, sizeof stamp);
        e->state |= kCMLinkStampChanged;
    }
    // The status is set on failure as well. A file that has gone keeps its old stamp in the entry,
    // but the change of status still marks the link as changed.
    SetStatus(e, rc);
    return rc;
}

uint32_t CMLinkReadablePath(int16_t link, char* path)
{
    if (uint32_t rc = CMLinkPath(link, path)) return rc;
    std::string linuxPath;
    struct stat st;
    // A directory passes stat, so the regular file test is needed to refuse it.
    if (!W32DosToLinux(path, linuxPath) || stat(linuxPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return kCMRefErrUnusable;
    return 0;
}

uint32_t CMLinkRefreshHeader(int16_t link)
{
    CMLinkEntry* e = CMLinkAt(link);
    // Work is done only for an unloaded link whose header is due. Any other link answers with the
    // status it already has.
    if (!e || !(e->state & kCMLinkHeaderDue) || CMLinkIsLoaded(link)) return e ? e->status : 0;
    if (uint32_t rc = JournalEntry(IndexOf(link))) return rc;
    e->lastSheet = 0;
    // The stamp is taken when the file system has it; the reader opens the file whatever.
    CMLinkCheckStamp(link);
    char path[kCMLinkPathRoom];
    uint32_t type = 0, lastSheet = 0;
    uint32_t rc = CMLinkReadablePath(link, path);
    if (!rc)
        rc = g_reader && g_reader->readHeader ? g_reader->readHeader(path, &type, &lastSheet)
                                              : kCMRefErrUnusable;
    if (!rc) {
        // Type 4099 with last sheet 2 gives lastSheet 2 and lastRow 8191. Type 1029 leaves
        // lastSheet at the 0 set above, and 4101 raises lastRow to 65535. A type outside these
        // ranges, such as 4097, ends in kCMLinkErrNoCells.
        if (type == 4096 || (type >= 4098 && type <= 4100)) {
            e->lastSheet = uint16_t(lastSheet);
            e->lastRow = 8191;
        } else if (type >= 1028 && type <= 1030) {
            e->lastRow = 8191;
        } else if (type == 4101) {
            e->lastSheet = uint16_t(lastSheet);
            e->lastRow = 65535;
        } else {
            rc = kCMLinkErrNoCells;
        }
    }
    SetStatus(e, rc);
    // Cleared on failure too, so a file that cannot be read is not opened again on every call.
    // CMLinkBind and CMLinkRefreshUnloaded set the bit again.
    e->state &= uint16_t(~kCMLinkHeaderDue);
    return rc;
}

uint16_t CMLinkState(int16_t link)
{
    CMLinkEntry* e = CMLinkAt(link);
    if (!e) return 0;
    // Asking for the state does work: a stamp check that is due is made now, and it may set the
    // changed bit tested next.
    if (e->state & kCMLinkStampDue) {
        CMLinkCheckStamp(link);
        e->state &= uint16_t(~kCMLinkStampDue);
    }
    // One change is handled once: the cache is cleared, and the changed bit is traded for three
    // bits that tell the later stages what to redo.
    if (e->state & kCMLinkStampChanged) {
        CMLinkCacheClear(link);
        e->state = uint16_t((e->state | kCMLinkExtentsGrew | kCMLinkReread | kCMLinkSheetsGrew) &
                            ~kCMLinkStampChanged);
    }
    return e->state;
}

// References and names of a link made to follow its binding.
uint32_t CMLinkRepoint(int16_t link, uint32_t mode)
{
    // The names are collected first, so that the index is not being walked while its entries are
    // changed. The references below are collected for the same reason.
    struct Names {
        std::vector<CMNameEntry*> entries;
    } names;
    CMNameIndexWalkFile(
        gCMNames.index, link,
        [](void* data, void* user) -> int32_t {
            static_cast<Names*>(user)->entries.push_back(static_cast<CMNameEntry*>(data));
            return 0;
        },
        &names);
    int32_t loaded = CMLinkFileId(link);
    // Mode 0 means the link now has a loaded file, 1 that it lost its file, and 2 that its binding
    // stays. Only the last two need a cache.
    int32_t cache = mode ? CMCacheFind(link, true) : -1;
    for (CMNameEntry* e : names.entries) {
        uint8_t kind = CMNameKind(e);
        // On binding, a deleted or external name takes its definition from the name of the same
        // text in the loaded file. When there is none, or it is deleted itself, the name stays as
        // it is.
        if (mode == 0 && (kind == kCMRefDeleted || kind == kCMRefExternalName)) {
            const CMNameEntry* from = CMNameFind(CMNameText(e), int16_t(loaded));
            if (from && CMNameKind(from) != kCMRefDeleted && CMNameRedefineFrom(e, from) == kCMErrOutOfMemory)
                return kCMErrOutOfMemory;
        } else if (mode && kind == kCMRefGenerated) {
            CMNameSetKinds(e, kCMRefGeneratedCached, kCMRefGeneratedCached);
            uint16_t bits = 0;
            if (cache >= 0 && CMCacheAddRange(CMNameDef(e), cache, &bits) == kCMErrOutOfMemory)
                return kCMErrOutOfMemory;
            CMLinkAt(link)->state |= bits;
        } else if (mode && kind == kCMRefDeleted) {
            // Without a loaded file a deleted name becomes an external one, a kind that mode 0
            // looks up again on a later binding.
            CMNameSetKinds(e, kCMRefExternalName, kCMRefDeleted);
        }
    }
    if (mode && CMLinkReadCache(link) == kCMErrOutOfMemory) return kCMErrOutOfMemory;
    struct Refs {
        int16_t link;
        std::vector<CMRefHandle> handles;
        std::vector<CMRefRecord> records;
    } refs{link, {}, {}};
    CMRefWalkAll(
        [](CMRefHandle h, const CMRefRecord* r, void* user) -> int32_t {
            auto* refs = static_cast<Refs*>(user);
            if (r->fileId != refs->link) return 0;
            refs->handles.push_back(h);
            refs->records.push_back(*r);
            return 0;
        },
        0, &refs);
    for (size_t i = 0; i < refs.handles.size(); ++i) {
        CMRefRecord r = refs.records[i];
        // The low four bits hold the kind. Cell references add their range to the cache, and the
        // bits that come back are gathered in the link's state.
        if (mode && (r.kind & 0x0F) == kCMRefCell && cache >= 0) {
            uint16_t bits = 0;
            if (CMCacheAddRange(&r, cache, &bits) == kCMErrOutOfMemory) return kCMErrOutOfMemory;
            CMLinkAt(link)->state |= bits;
        }
        // Told for each reference to the link, whatever the mode or kind.
        CMRefChangedRelink(refs.handles[i]);
    }
    return mode == 0 ? CMLinkInlineUses(link) : 0;
}

uint32_t CMLinkBind(int16_t link, int32_t file, uint32_t keep, uint32_t repoint)
{
    CMLinkEntry* e = CMLinkAt(link);
    if (!e) return kCMRefErrUnusable;
    // Saved before the first change, so the record holds the old binding, state and status.
    if (uint32_t rc = JournalEntry(IndexOf(link))) return rc;
    if (!keep) e->loadedFile = int16_t(file);
    if (repoint) CMLinkDropCache(link);
    // Keep wins over the file number: CMLinkBind(link, -1, 1, 1) is mode 2 and leaves loadedFile
    // alone, while the same call with keep 0 is mode 1 and unbinds the link.
    uint32_t mode = keep ? 2 : file == -1 ? 1 : 0;
    if (mode == 1) e->state |= kCMLinkHeaderDue;
    if (mode == 0) {
        // Once bound, the link is answered from the open document, so due bits and errors left
        // from the file on disk no longer apply.
        e->state = 0;
        e->status = 0;
    }
    if (!repoint) return 0;
    uint32_t rc = CMLinkRepoint(link, mode);
    // Running out of memory is the only failure passed on.
    return rc == kCMErrOutOfMemory ? rc : 0;
}

uint32_t CMLinkRebindAll()
{
    for (uint32_t i = 0; i < g_slots; ++i) {
        if (!g_table[i]) continue;
        int32_t found = OpenFileNumber(g_table[i]->name);
        // Compared through CMLinkFileId, so a link whose file has no sheets counts as unbound and
        // is left alone if the search finds nothing either.
        if (found == CMLinkFileId(CMLinkIdOf(i))) continue;
        if (uint32_t rc = CMLinkBind(CMLinkIdOf(i), found, 0, 1)) return rc;
    }
    return 0;
}

uint32_t CMLinksRebindFile(int32_t file, uint32_t flags)
{
    for (uint32_t i = 0; i < g_slots; ++i) {
        if (!g_table[i] || g_table[i]->loadedFile != file) continue;
        int32_t target = file;
        // Flag 2 keeps the given file as target, and flag 1 repoints references and names. Without
        // flag 2 the name is searched again, and a link that still leads to the same file is
        // skipped.
        if (!(flags & 2)) {
            target = OpenFileNumber(g_table[i]->name);
            if (target == file) continue;
        }
        if (uint32_t rc = CMLinkBind(CMLinkIdOf(i), target, 0, flags & 1)) return rc;
    }
    return 0;
}

uint32_t CMLinkRefreshAll()
{
    for (uint32_t i = 0; i < g_slots; ++i)
        if (g_table[i] && !CMLinkIsLoaded(CMLinkIdOf(i)))
            if (uint32_t rc = CMLinkReadCache(CMLinkIdOf(i))) return rc;
    return 0;
}

uint32_t CMLinkRefreshUnloaded()
{
    for (uint32_t i = 0; i < g_slots; ++i) {
        int16_t link = CMLinkIdOf(i);
        if (!g_table[i] || CMLinkIsLoaded(link)) continue;
        // Keep is set: the binding stays, while the cache is dropped and the references are
        // repointed.
        if (uint32_t rc = CMLinkBind(link, -1, 1, 1)) return rc;
        char path[kCMLinkPathRoom];
        if (CMLinkPath(link, path) == 0) {
            // Mode 2 does not mark the header due, so it is done here, or the refresh would return
            // at once. Its result is not used, as the error stays in the link's status.
            g_table[i]->state |= kCMLinkHeaderDue;
            CMLinkRefreshHeader(link);
        }
    }
    return CMWatchersNotifyRange(nullptr);
}

uint32_t CMLinkClearAll()
{
    if (!CMUndoJournalling()) {
        CMLinksTerm();
        return 0;
    }
    // Each link gets its own removal record before the table is recorded. Empty slots pass through
    // Remove as successes.
    for (uint32_t i = 0; i < g_slots; ++i)
        if (uint32_t rc = Remove(i, true)) return rc;
    struct {
        uint32_t slots;
        CMLinkEntry** table;
    } u{g_slots, g_table};
    if (uint32_t rc = CMSaveUndoBytes(kOpCleared, &u, sizeof u)) return rc;
    // If this fails the table stays in use with all its slots empty, and only the record of the
    // table is dropped.
    if (g_table && CMFreeUndoable(g_table, CMDataHeap(), uint16_t(g_slots * sizeof(CMLinkEntry*)))) {
        CMUndoDropLast();
        return kCMErrOutOfMemory;
    }
    g_table = nullptr;
    g_slots = 0;
    return 0;
}

uint32_t CMLinkFileRemoved(int16_t file)
{
    // Recorded before the links are rebound. RestoreFileLinks finds its links by loadedFile, so
    // the entry records made by the rebinding have to be undone before this one.
    if (uint32_t rc = CMSaveUndoBytes(kOpFileRemoved, &file, sizeof file)) return rc;
    return CMLinksRebindFile(file, 1);
}

void CMRegisterLinkReplays()
{
    // The table is forgotten, not freed, so this belongs at start-up or after CMLinksTerm.
    g_table = nullptr;
    g_slots = 0;
    CMUndoRegister(kOpRemoved, RestoreRemoved);
    CMUndoRegister(kOpCleared, RestoreCleared);
    CMUndoRegister(kOpEntry, RestoreEntry);
    CMUndoRegister(kOpMade, RestoreMade);
    CMUndoRegister(kOpFileRemoved, RestoreFileLinks);
    CMRegisterCacheReplays();
}

void CMLinksTerm()
{
    // Frees everything at once and journals none of it, so the links cannot be brought back by an
    // undo.
    CMCachesTerm();
    for (uint32_t i = 0; i < g_slots; ++i)
        if (g_table[i]) FreeEntry(g_table[i]);
    if (g_table) CMHeapFree(CMDataHeap(), g_table, g_slots * sizeof(CMLinkEntry*));
    g_table = nullptr;
    g_slots = 0;
}
