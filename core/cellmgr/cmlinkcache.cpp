// Caches of files that are not loaded: the cells that references to a link need, read from the
// file by the registered reader into private sheets that stand in for the store's, the names
// and sheet names the reader meets, and the release of the cache table.
#include "core/cellmgr/cmlinks_internal.h"
#include "core/cellmgr/cmnames_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kGrowth = 4;
constexpr int32_t kOpTable = 31;
constexpr int32_t kDeferTable = -17;

// The table is indexed by cache number and g_count includes its free slots, which have owner -1. A
// link's cache has the link id as owner, a private cache its own index. CMCacheFind may move the
// table when it grows, so a CMLinkCache pointer must be fetched again after anything that can make
// a cache; cache numbers stay valid.
CMLinkCache* g_caches;
uint32_t g_count;
int16_t g_reading;  // the link whose file the reader reads, 0 when none

// Only the address and size are journalled, so the step owns the table itself and not a copy.
struct TableUndo {
    CMLinkCache* caches;
    uint32_t count;
};

// A first row of 0xFFFF marks an extent that holds nothing, which is why DropCells can empty one
// by filling it with 0xFF bytes.
bool Empty(const uint16_t extent[4]) { return extent[0] == 0xFFFF; }

// Widens an extent {first row, first column, last row, last column}; true when it grew.
bool Widen(uint16_t extent[4], uint16_t r1, uint16_t c1, uint16_t r2, uint16_t c2)
{
    // An empty extent takes the range as it is; comparing with its 0xFFFF corners would keep the
    // wrong last row and column.
    if (Empty(extent)) {
        extent[0] = r1, extent[1] = c1, extent[2] = r2, extent[3] = c2;
        return true;
    }
    bool grew = false;
    auto lower = [&](uint16_t& a, uint16_t b) { a > b ? (a = b, grew = true) : 0; };
    auto higher = [&](uint16_t& a, uint16_t b) { a < b ? (a = b, grew = true) : 0; };
    // {2, 1, 5, 3} widened by rows 4-9 and columns 0-2 becomes {2, 0, 9, 3} and answers true; a
    // range already inside changes nothing and answers false.
    lower(extent[0], r1), lower(extent[1], c1), higher(extent[2], r2), higher(extent[3], c2);
    return grew;
}

// In a cache's sheet entries, second is the extent that references need and changed is the extent
// already read from the file. CMCacheRefresh compares the two here to leave out sheets that need
// no reading.
bool Covers(const uint16_t read[4], const uint16_t needed[4])
{
    if (Empty(needed)) return true;
    return !Empty(read) && read[0] <= needed[0] && read[1] <= needed[1] && read[2] >= needed[2] &&
           read[3] >= needed[3];
}

void FreeSheets(CMLinkCache& c)
{
    for (int32_t s = 0; s <= c.lastSheet; ++s)
        if (c.sheets[s].name) CMPoolFreeString(CMDataHeap(), c.sheets[s].name);
    // The block size is worked out from lastSheet, so lastSheet must always match the allocated
    // array. Column tables are not freed here, since they go with the values pool.
    if (c.sheets) CMHeapFree(CMDataHeap(), c.sheets, uint32_t((c.lastSheet + 1) * sizeof(CMSheetEntry)));
    c.sheets = nullptr;
    c.lastSheet = -1;
}

// The cells go (the pool with every column table in it); the sheet entries stay.
void DropCells(CMLinkCache& c)
{
    // The column pointers lead into the destroyed pool and must be cleared with it. Setting
    // changed to empty records that nothing is read any more, while second is kept so that the
    // next read knows what is needed.
    if (c.values) TKPoolDestroy(c.values);
    c.values = CMPoolCreate(0, "CELLSHEETHEAP");
    for (int32_t s = 0; s <= c.lastSheet; ++s) {
        c.sheets[s].columns = nullptr;
        std::memset(c.sheets[s].changed, 0xFF, sizeof c.sheets[s].changed);
    }
}

void Release(CMLinkCache* caches, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        // A free slot owns neither sheets nor a pool.
        if (caches[i].owner == -1) continue;
        FreeSheets(caches[i]);
        if (caches[i].values) TKPoolDestroy(caches[i].values);
    }
    if (caches) CMHeapFree(CMDataHeap(), caches, count * sizeof(CMLinkCache));
}

// Makes room for sheets 0 to lastSheet and never shrinks. The entries are copied bitwise, so the
// name strings pass to the new array and only the old block is freed. When memory runs out the
// cache is unchanged.
bool GrowSheets(CMLinkCache& c, uint32_t lastSheet)
{
    if (int32_t(lastSheet) <= c.lastSheet) return true;
    auto* sheets =
        static_cast<CMSheetEntry*>(CMHeapAlloc(CMDataHeap(), (lastSheet + 1) * sizeof(CMSheetEntry)));
    if (!sheets) return false;
    uint32_t old = uint32_t(c.lastSheet + 1);
    if (old) std::memcpy(sheets, c.sheets, old * sizeof(CMSheetEntry));
    for (uint32_t s = old; s <= lastSheet; ++s) CMSheetExtentsEmpty(&sheets[s]);
    if (c.sheets) CMHeapFree(CMDataHeap(), c.sheets, old * sizeof(CMSheetEntry));
    c.sheets = sheets;
    c.lastSheet = int16_t(lastSheet);
    return true;
}

// Reads the link's file into its cache: everything, or only the wanted range.
uint32_t ReadInto(int16_t link, int32_t cache, const CMRefRecord* wanted)
{
    char path[kCMLinkPathRoom];
    if (uint32_t rc = CMLinkReadablePath(link, path)) return rc;
    const CMLinkReader* reader = CMLinkGetReader();
    if (!reader || !reader->readCells) return kCMRefErrUnusable;
    // A whole read has room for every sheet the file's header gave.
    const CMLinkEntry* e = CMLinkAt(link);
    // The sheets grow before CMCacheEnter, because that hands over the array's address and count
    // as they are at that moment.
    if (!wanted && e && !GrowSheets(*CMCacheAt(cache), e->lastSheet)) return kCMErrOutOfMemory;
    if (uint32_t rc = CMCacheEnter(cache)) return rc;
    int16_t outer = g_reading;
    g_reading = link;
    // From here the reader's cell calls work on the cache's sheets. A failed read also passes
    // through the lines below, so the store's own sheets and the former g_reading always come
    // back.
    uint32_t rc = reader->readCells(path, link, wanted);
    g_reading = outer;
    CMCacheLeave();
    return rc;
}

// After a whole read, what was needed counts as read, so Covers is true for each of these sheets.
// Sheets that nothing refers to stay marked as unread.
void MarkRead(CMLinkCache& c)
{
    for (int32_t s = 0; s <= c.lastSheet; ++s)
        if (!Empty(c.sheets[s].second))
            std::memcpy(c.sheets[s].changed, c.sheets[s].second, sizeof c.sheets[s].changed);
}

// Undo puts the old table back by its address; no cell has to be read again.
void RestoreTable(const void* data, uint32_t)
{
    TableUndo u;
    std::memcpy(&u, data, sizeof u);
    g_caches = u.caches;
    g_count = u.count;
}

// Runs when the step can no longer be undone, the moment at which nothing can bring the kept table
// back.
void ReleaseTableLater(const void* data)
{
    TableUndo u;
    std::memcpy(&u, data, sizeof u);
    Release(u.caches, u.count);
}

}  // namespace

CMLinkCache* CMCacheAt(int32_t cache)
{
    // Negative numbers, numbers past the table and free slots all give null, so callers may pass
    // on the -1 of a failed search.
    return cache >= 0 && uint32_t(cache) < g_count && g_caches[cache].owner != -1 ? &g_caches[cache]
                                                                                  : nullptr;
}

// Owner -1 asks for a new private cache and so never matches an existing slot. With make false
// nothing is created and -1 means none was found.
int32_t CMCacheFind(int32_t owner, bool make)
{
    int32_t free = -1;
    for (uint32_t i = 0; i < g_count; ++i) {
        if (g_caches[i].owner == owner && owner != -1) return int32_t(i);
        if (g_caches[i].owner == -1 && free < 0) free = int32_t(i);
    }
    if (!make) return -1;
    if (free < 0) {
        auto* grown =
            static_cast<CMLinkCache*>(CMPoolReallocZero(CMDataHeap(), g_caches, g_count * sizeof(CMLinkCache),
                                                        (g_count + kGrowth) * sizeof(CMLinkCache)));
        if (!grown) return -1;
        g_caches = grown;
        // The added slots are zeroed, and owner 0 would not read as free, so each is marked -1.
        // With 4 slots all taken, the table grows to 8 and slot 4 is handed out.
        for (uint32_t i = g_count; i < g_count + kGrowth; ++i) g_caches[i].owner = -1;
        free = int32_t(g_count);
        g_count += kGrowth;
    }
    CMLinkCache& c = g_caches[free];
    c = CMLinkCache{};
    c.values = CMPoolCreate(0, "CELLSHEETHEAP");
    if (!c.values) {
        c.owner = -1;
        return -1;
    }
    // A private cache is its own owner; a link's new cache is read before it is used.
    c.owner = owner == -1 ? free : owner;
    c.lastSheet = -1;
    // These bits make the next CMCacheRefresh read the whole file, as a new cache has no cells
    // yet.
    if (CMLinkEntry* e = CMIsLinkId(int16_t(owner)) ? CMLinkAt(int16_t(owner)) : nullptr)
        e->state |= kCMLinkReread | kCMLinkSheetsGrew;
    return free;
}

void CMCacheFree(int32_t cache)
{
    CMLinkCache* c = CMCacheAt(cache);
    if (!c) return;
    FreeSheets(*c);
    if (c->values) TKPoolDestroy(c->values);
    *c = CMLinkCache{};
    // The slot is kept for reuse and the table does not shrink, so the numbers of the other caches
    // stay valid.
    c->owner = -1;
}

// Only records what is needed; the reading is left to CMCacheRefresh. The bits tell the caller
// what grew, and for a link they are also added to its state.
uint32_t CMCacheAddRange(const CMRefRecord* range, int32_t cache, uint16_t* bits)
{
    *bits = 0;
    CMLinkCache* c = CMCacheAt(cache);
    if (!c) return kCMErrOutOfMemory;
    // Ordering is done on a copy, so the caller's range keeps its corners.
    CMRefRecord r = *range;
    if (!(r.flags & kCMRefInOrder)) CMRangeOrder(&r);
    uint32_t last = CMAddrSheet(r.last);
    bool link = CMIsLinkId(int16_t(c->owner));
    if (int32_t(last) > c->lastSheet) {
        if (!GrowSheets(*c, last)) return kCMErrOutOfMemory;
        // A new sheet number leads to a whole read of the file, whereas a wider extent on known
        // sheets leads only to reading the sheets concerned.
        if (link) *bits |= kCMLinkSheetsGrew;
    }
    for (uint32_t s = CMAddrSheet(r.first); s <= last; ++s)
        if (Widen(c->sheets[s].second, uint16_t(CMAddrRow(r.first)), uint16_t(CMAddrColumn(r.first)),
                  uint16_t(CMAddrRow(r.last)), uint16_t(CMAddrColumn(r.last))))
            *bits |= kCMLinkExtentsGrew;
    if (link)
        if (CMLinkEntry* e = CMLinkAt(int16_t(c->owner))) e->state |= *bits;
    return 0;
}

// Puts the cache's sheets in place of the store's, so that the ordinary cell functions work on
// them. It does not nest: a second call is refused while an alternate table is in force. Each
// successful call needs its CMCacheLeave.
uint32_t CMCacheEnter(int32_t cache)
{
    CMLinkCache* c = CMCacheAt(cache);
    if (!c || CMStore().alt) return kCMRefErrUnusable;
    CMAltSheetTableBegin(c->sheets, uint32_t(c->lastSheet + 1), c->values);
    return 0;
}

void CMCacheLeave() { CMAltSheetTableEnd(); }

void* CMCacheCellAt(int32_t cache, CMCellAddr a, uint8_t* type)
{
    *type = 0;
    if (CMCacheEnter(cache)) return nullptr;
    uint8_t kind;
    // Both the record and the type byte are fetched before CMCacheLeave, because afterwards the
    // same address means a cell of the store's own sheets.
    void* record = CMCellLookup(a, &kind);
    *type = CMCellTypeByte(a);
    CMCacheLeave();
    return record;
}

int32_t CMLinkCacheOf(int16_t link) { return CMCacheFind(link, false); }

uint32_t CMLinkCacheAddRange(const CMRefRecord* range)
{
    int32_t cache = CMCacheFind(range->fileId, true);
    uint16_t bits;
    return cache < 0 ? uint32_t(kCMErrOutOfMemory) : CMCacheAddRange(range, cache, &bits);
}

// The needed extents survive, and the state bits make the next refresh fetch the whole file again.
uint32_t CMLinkCacheClear(int16_t link)
{
    if (CMLinkCache* c = CMCacheAt(CMLinkCacheOf(link))) DropCells(*c);
    if (CMLinkEntry* e = CMLinkAt(link)) e->state |= kCMLinkReread | kCMLinkSheetsGrew;
    return 0;
}

// Turns formula references that go through a name of the link into direct references to the range
// behind that name. The handles are collected first and rewritten afterwards, so that the walk
// does not run over records that are being changed.
uint32_t CMLinkInlineUses(int16_t link)
{
    struct Uses {
        int16_t link;
        std::vector<CMRefHandle> handles;
    } uses{link, {}};
    CMRefWalkAll(
        [](CMRefHandle h, const CMRefRecord* r, void* user) -> int32_t {
            auto* u = static_cast<Uses*>(user);
            if ((r->kind & 0x0F) == kCMRefName && r->fileId == u->link) u->handles.push_back(h);
            return 0;
        },
        0, &uses);
    int32_t loaded = CMLinkFileId(link);
    for (CMRefHandle h : uses.handles) {
        // Each record is fetched anew by its handle, as the rewrites before it may have changed
        // the records.
        const CMRefRecord* r = CMRefGet(h);
        CMRefRecord range;
        // Uses outside formulas, and names whose definition gives no range, keep their reference
        // to the name.
        if (!r || CMRefRoleOf(h) != kCMRefRoleFormula || CMRefEntryRangeRaw(CMRefGet(r->first), &range, 0))
            continue;
        if (range.fileId == -1 && loaded >= 0) CMRangeMakeFileRelative(&range, int16_t(loaded));
        CMRefRecord inline_{kCMRefCell, r->flags, link, range.first, range.last};
        // An error ends the loop with the earlier uses already rewritten; those changes are in the
        // undo journal.
        if (uint32_t rc = CMRefRewriteUndoable(h, &inline_)) return rc;
        CMRefChangedRelink(h);
    }
    return 0;
}

uint32_t CMLinkReadCache(int16_t link)
{
    CMLinkEntry* e = CMLinkAt(link);
    if (!e || CMLinkIsLoaded(link)) return 0;
    CMLinkRefreshHeader(link);
    uint16_t state = CMLinkState(link);
    // With neither bit set, the result of the last read is returned without touching the file, so
    // a failed read is not repeated until something sets a bit again.
    if (!(state & (kCMLinkReread | kCMLinkSheetsGrew))) return e->status;
    int32_t cache = CMCacheFind(link, true);
    if (cache < 0) return kCMErrOutOfMemory;
    DropCells(*CMCacheAt(cache));
    uint32_t rc = ReadInto(link, cache, nullptr);
    // Running out of memory says nothing about the file, so the state bits stay set and the next
    // call tries again.
    if (rc == kCMErrOutOfMemory) return rc;
    uint16_t clear = kCMLinkReread | kCMLinkSheetsGrew | kCMLinkExtentsGrew;
    // Any other result settles the request, failure included, but the names stay wanted until a
    // read succeeds.
    if (!rc) {
        clear |= kCMLinkNamesWanted;
        MarkRead(*CMCacheAt(cache));
    }
    e->state &= uint16_t(~clear);
    if (e->status != rc) e->state |= kCMLinkStampChanged;
    e->status = rc;
    if (!rc) CMLinkInlineUses(link);
    return rc;
}

// Chooses the cheapest way to bring a link's cache up to date: a whole read when sheets were added
// or a reread is due, single sheets when only extents grew, otherwise the last status. Private
// caches and loaded links need no reading and give 0.
uint32_t CMCacheRefresh(int32_t cache)
{
    CMLinkCache* c = CMCacheAt(cache);
    if (!c || !CMIsLinkId(int16_t(c->owner))) return 0;
    int16_t link = int16_t(c->owner);
    CMLinkEntry* e = CMLinkAt(link);
    if (!e || CMLinkIsLoaded(link)) return 0;
    uint16_t state = CMLinkState(link);
    if (state & (kCMLinkReread | kCMLinkSheetsGrew)) return CMLinkReadCache(link);
    if (!(state & kCMLinkExtentsGrew)) return e->status;
    uint32_t rc = 0;
    for (int32_t s = 0; s <= c->lastSheet && !rc; ++s) {
        CMSheetEntry& sheet = c->sheets[s];
        // A sheet is read again over its whole needed extent, not just the added part: with rows
        // 0-9 read and rows 0-19 needed, all 20 rows are asked for.
        if (Covers(sheet.changed, sheet.second)) continue;
        CMRefRecord wanted;
        // Extents are kept row first while CMAddrMake takes the column first, hence indexes 1, 0
        // and 3, 2.
        CMRefMakeRange(&wanted, CMAddrMake(sheet.second[1], sheet.second[0], uint32_t(s)),
                       CMAddrMake(sheet.second[3], sheet.second[2], uint32_t(s)));
        rc = ReadInto(link, cache, &wanted);
        // The reader may make another cache and so move the table; the old pointer, and the sheet
        // reference taken through it, must not be used after the read.
        c = CMCacheAt(cache);
        if (!rc) std::memcpy(c->sheets[s].changed, c->sheets[s].second, sizeof c->sheets[s].changed);
    }
    // The grown bit stays set for a later attempt; sheets already finished are marked as read and
    // will be passed over then.
    if (rc == kCMErrOutOfMemory) return rc;
    e->state &= uint16_t(~kCMLinkExtentsGrew);
    e->status = rc;
    return rc;
}

// Tells the caller where the values of a reference are: cache -1 means the store's own sheets. For
// a link the cache number is set before the refresh, so it is valid even when the read returns an
// error.
uint32_t CMRefCacheRange(const CMRefRecord* reference, int32_t* cache, CMRefRecord* range)
{
    *cache = -1;
    if (uint32_t rc = CMRefResolve(reference, range, 1)) return rc;
    if (CMIsLinkId(range->fileId)) {
        int16_t link = range->fileId;
        int32_t c = CMCacheFind(link, true);
        if (c < 0) return kCMErrOutOfMemory;
        uint16_t bits;
        if (uint32_t rc = CMCacheAddRange(range, c, &bits)) return rc;
        *cache = c;
        return CMCacheRefresh(c);
    }
    // A generated name of a local file keeps its values in a cache of its own.
    const CMRefRecord* r = CMRefDeref(reference);
    // The record's last field holds the cache number plus one, so that 0 can mean no cache: cache
    // 0 is stored as 1.
    if (r && (r->kind & 0x0F) == kCMRefGeneratedCached && r->fileId >= 0 && r->last)
        *cache = int32_t(r->last) - 1;
    return 0;
}

uint32_t CMNameMakeValueRange(CMRefHandle* out, const CMRefRecord* range, int16_t file)
{
    *out = 0;
    // A name on a link gets no cache of its own here, because the link's cache serves it.
    if (CMIsLinkId(file)) {
        CMNameEntry* e = CMNameMakeGenerated(kCMRefGeneratedCached, file, range);
        if (!e) return kCMErrOutOfMemory;
        *out = e->record;
        return 0;
    }
    int32_t cache = CMCacheFind(-1, true);
    if (cache < 0) return kCMErrOutOfMemory;
    CMRefRecord r = *range;
    r.fileId = file;
    uint16_t bits;
    // The range goes into the cache before the name is made, so a failure of either step leaves
    // just the cache to free.
    CMNameEntry* e =
        CMCacheAddRange(&r, cache, &bits) ? nullptr : CMNameMakeGenerated(kCMRefGenerated, file, &r);
    if (!e) {
        CMCacheFree(cache);
        return kCMErrOutOfMemory;
    }
    CMNameSetKinds(e, kCMRefGeneratedCached, kCMRefGeneratedCached);
    // Stored plus one, the form in which CMRefCacheRange reads it back.
    CMRefEdit(e->record)->last = uint32_t(cache + 1);
    *out = e->record;
    return 0;
}

void CMLinkDropCache(int16_t link)
{
    // A link without a cache gives -1, which CMCacheFree ignores; its names are still dealt with
    // below.
    CMCacheFree(CMLinkCacheOf(link));
    std::vector<CMNameEntry*> names;
    CMNameIndexWalkFile(
        gCMNames.index, link,
        [](void* data, void* user) -> int32_t {
            static_cast<std::vector<CMNameEntry*>*>(user)->push_back(static_cast<CMNameEntry*>(data));
            return 0;
        },
        &names);
    // The names are gathered before any is changed, since releasing one while walking the index
    // could disturb the walk.
    for (CMNameEntry* e : names) {
        uint8_t kind = CMNameKind(e);
        if (kind == kCMRefGeneratedCached) {
            // With the cache gone, a generated name cannot count as cached any more; it stays in
            // use under the plain kind.
            CMNameSetKinds(e, kCMRefGenerated, kCMRefGenerated);
            CMNameUsesChanged(e);
        } else if (kind == kCMRefLocalName || kind == kCMRefExternalName || kind == kCMRefAnalysisName) {
            CMNameRelease(e, kCMRefDeleted, kCMReleaseUndoable);
        }
    }
}

uint32_t CMLinkDefineName(int16_t link, const char* text, const CMRefRecord* range)
{
    CMLinkEntry* link_ = CMLinkAt(link);
    if (!link_) return kCMRefErrUnusable;
    CMRefRecord r = *range;
    CMRangeOrder(&r);
    r.fileId = link;
    r.flags = 0xFF;
    CMNameEntry* e = CMNameFind(text, link);
    // A name that nobody has is taken in only while the link wants names; otherwise it is passed
    // over without an error.
    if (!e && !(link_->state & kCMLinkNamesWanted)) return 0;
    if (e && CMNameDefKind(e) == kCMRefExternalName) {
        const CMRefRecord* def = CMNameDef(e);
        if (def->first == r.first && def->last == r.last) return 0;
        // The old range is copied out first, because def points at the definition that the next
        // call overwrites, and the uses are found by their old range.
        CMRefRecord old = *def;
        CMNameDefSetRange(e, &r);
        CMRangeListsChanged();
        return CMNameRepointUses(e, &old, link);
    }
    if (!(e = CMNameMakeRangeEntry(kCMRefExternalName, text, &r))) return kCMErrOutOfMemory;
    // The entry goes into the range lists only when room could be reserved; without room the name
    // is still defined and its uses are told.
    if (!CMRangeListReserve(e)) CMRangeListInsert(e, false);
    CMNameUsesChanged(e);
    return 0;
}

uint32_t CMLinkSetSheetName(int16_t link, uint32_t sheet, const char* text)
{
    int32_t cache = CMCacheFind(link, true);
    CMLinkCache* c = CMCacheAt(cache);
    if (!c || sheet > 255 || !GrowSheets(*c, sheet)) return kCMErrOutOfMemory;
    // The copy is made before the old name is freed, so running out of memory keeps the old name.
    // A null text clears the name.
    char* copy = text ? CMPoolDupString(CMDataHeap(), text) : nullptr;
    if (text && !copy) return kCMErrOutOfMemory;
    if (c->sheets[sheet].name) CMPoolFreeString(CMDataHeap(), c->sheets[sheet].name);
    c->sheets[sheet].name = copy;
    return 0;
}

int16_t CMLinkBeingRead() { return g_reading; }

// The string stays the cache's and lasts until the sheet is renamed or the cache is freed.
const char* CMLinkSheetName(int16_t link, uint32_t sheet)
{
    const CMLinkCache* c = CMCacheAt(CMLinkCacheOf(link));
    return c && int32_t(sheet) <= c->lastSheet ? c->sheets[sheet].name : nullptr;
}

void CMCacheTableRelease()
{
    if (!g_count) return;
    TableUndo u{g_caches, g_count};
    if (CMUndoJournalling()) {
        // While journalling, the table is handed to the undo step instead of being freed. If
        // either entry cannot be written, the table stays in force, and a step already saved is
        // dropped so that it does not refer to a table still in use.
        if (CMSaveUndoBytes(kOpTable, &u, sizeof u)) return;
        if (CMDeferOp(&u, kDeferTable, sizeof u)) {
            CMUndoDropLast();
            return;
        }
    } else {
        Release(g_caches, g_count);
    }
    // The next CMCacheFind that makes a cache starts a new table from nothing.
    g_caches = nullptr;
    g_count = 0;
}

void CMRegisterCacheReplays()
{
    // The table is forgotten without being freed, so this belongs before the first cache is made.
    g_caches = nullptr;
    g_count = 0;
    CMUndoRegister(kOpTable, RestoreTable);
    CMDeferRegister(kDeferTable, ReleaseTableLater);
}

void CMCachesTerm()
{
    Release(g_caches, g_count);
    g_caches = nullptr;
    g_count = 0;
}
