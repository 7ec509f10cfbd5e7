// The range-name index: for each table the entries of the names of ranges, sorted lazily so
// that the decompiler finds the name of a range by binary search, purged lazily of names
// that are gone.
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmref_internal.h"
#include "core/system/cmerror.h"

#include "core/cellmgr/cellmgr.h"

#include "framework/kernel/tkmemory.h"

#include <cctype>

namespace {

// Maps ranges back to the names given to them, through two arrays of entries searched by binary
// search. Adding, changing or dropping a name only edits an entry and sets a flag; the next lookup
// or walk calls Sort, which purges, sorts and recomputes the split before anything is read. Keys
// and stored ranges both pass through CMRangeNormalise, or are single cells, so equal areas
// compare equal. Entries borrow the text of their names, so a name must be dropped here before its
// text is freed.
struct Entry {
    CMRefRecord range;  // kind: the table's kind while the name lives
    CMRefHandle name;
    const char* text;
};

// After Sort, entries below split are single cells and those from split to count are larger
// ranges. While needsSort or purgePending is set, neither the order nor split can be relied on.
struct Table {
    Entry* entries;
    uint32_t count, room, split;
    bool needsSort, purgePending;
    uint8_t kind;
};
// Table 1 takes the names of external links (file ids below -2), table 0 the names of all other
// file ids.
Table g_tables[2] = {{nullptr, 0, 0, 0, false, false, kCMRefLocalName},
                     {nullptr, 0, 0, 0, false, false, kCMRefExternalName}};
// The table used last by Find or CMRangeNameForEach; a negative table number given to the latter
// means this one.
int g_lastTable = 0;

bool Single(const CMRefRecord& r) { return r.first == r.last; }

int NameOrder(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        int x = std::toupper(static_cast<unsigned char>(*a)),
            y = std::toupper(static_cast<unsigned char>(*b));
        if (x != y || !x) return x - y;  // a name that begins a longer one comes first
    }
}

// Orders by shape first, single cells before larger ranges, which is what makes the split
// possible. The packed corners are compared as plain numbers; any total order serves the binary
// search.
int SearchCompare(const CMRefRecord& a, const CMRefRecord& b)
{
    if (Single(a) != Single(b)) return Single(a) ? -1 : 1;
    if (a.first != b.first) return a.first < b.first ? -1 : 1;
    if (a.last != b.last) return a.last < b.last ? -1 : 1;
    if (a.fileId != b.fileId) return a.fileId > b.fileId ? -1 : 1;  // higher file ids first
    return 0;
}

int SortCompare(const Entry& a, const Entry& b)
{
    int c = SearchCompare(a.range, b.range);
    return c ? c : NameOrder(a.text, b.text);
}

void Purge(Table& t)
{
    if (!t.purgePending) return;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < t.count; ++i)
        if ((t.entries[i].range.kind & 0x0F) == t.kind) t.entries[kept++] = t.entries[i];
    t.count = kept;
    t.purgePending = false;
    // Closing the gaps keeps the order but moves the boundary of the single cells, so split has to
    // be computed again.
    t.needsSort = true;
}

void Sort(Table& t)
{
    // Must come before the comparisons: a dropped entry may point to text that CMNameDelete has
    // already freed, and SortCompare would read it.
    Purge(t);
    if (!t.needsSort) return;
    for (uint32_t gap = t.count / 2; gap > 0; gap /= 2)
        for (uint32_t i = gap; i < t.count; ++i)
            for (uint32_t j = i; j >= gap && SortCompare(t.entries[j - gap], t.entries[j]) > 0; j -= gap) {
                Entry e = t.entries[j];
                t.entries[j] = t.entries[j - gap];
                t.entries[j - gap] = e;
            }
    // Binary search for the first entry that is not a single cell. With two single cells among
    // five entries, mid 2 gives hi = 2, then mid 1 gives lo = 2, so split is 2.
    uint32_t lo = 0, hi = t.count;
    while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        if (Single(t.entries[mid].range))
            lo = mid + 1;
        else
            hi = mid;
    }
    t.split = lo;
    t.needsSort = false;
}

const char* Find(int table, const CMRefRecord& range)
{
    Table& t = g_tables[table];
    g_lastTable = table;
    Sort(t);
    uint32_t lo = Single(range) ? 0 : t.split, hi = Single(range) ? t.split : t.count;
    while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        int c = SearchCompare(t.entries[mid].range, range);
        if (c < 0) {
            lo = mid + 1;
        } else if (c > 0) {
            hi = mid;
        } else {
            while (mid > 0 && SearchCompare(t.entries[mid - 1].range, range) == 0) --mid;
            // Entries of equal range are sorted by text, so after stepping back to the first of
            // them the alphabetically first name is the answer.
            return t.entries[mid].text;
        }
    }
    return nullptr;
}

// Looks through both tables in storage order, so it works unsorted; dropped entries are passed
// over by their kind. The pointer holds only until the array grows or is sorted.
Entry* EntryOf(CMRefHandle name, Table** table)
{
    for (Table& t : g_tables)
        for (uint32_t i = 0; i < t.count; ++i)
            if (t.entries[i].name == name && (t.entries[i].range.kind & 0x0F) == t.kind) {
                *table = &t;
                return &t.entries[i];
            }
    return nullptr;
}

// True when the masked bits are all clear or all set: under 0x3F, 0x00 and 0x3F pass but 0x12 does
// not.
bool Uniform(uint8_t bits, uint8_t mask) { return (bits & mask) == 0 || (bits & mask) == mask; }

}  // namespace

uint32_t CMRangeNameIndexPut(CMRefHandle name, const char* text, const CMRefRecord* range, int16_t fileId)
{
    Table* table = nullptr;
    Entry* e = EntryOf(name, &table);
    Table& t = g_tables[fileId < -2 ? 1 : 0];
    if (!e) {
        if (t.count == t.room) {
            uint32_t room = t.room ? t.room * 2 : 16;
            auto* grown =
                static_cast<Entry*>(TKMemRealloc(t.entries, room * sizeof(Entry), 0, kTKCleanupNone));
            if (!grown) return kCMErrOutOfMemory;
            t.entries = grown;
            t.room = room;
        }
        e = &t.entries[t.count++];
        table = &t;
    }
    e->range = *range;
    CMRangeNormalise(&e->range);
    // The table's own kind marks the entry as live, whatever kind the caller's range had.
    e->range.kind = table->kind;
    e->range.fileId = fileId;
    e->name = name;
    e->text = text;
    table->needsSort = true;
    return 0;
}

void CMRangeNameIndexDrop(CMRefHandle name)
{
    Table* table = nullptr;
    if (Entry* e = EntryOf(name, &table)) {
        // Only marked here; the entry leaves the array at the next Sort.
        e->range.kind = kCMRefDeleted;
        table->purgePending = true;
    }
}

void CMRangeNameIndexClear()
{
    for (Table& t : g_tables) {
        TKMemFree(t.entries);
        t.entries = nullptr;
        t.count = t.room = t.split = 0;
        t.needsSort = t.purgePending = false;
    }
}

const char* CMRangeNameLookup(const CMRefRecord* range, int table)
{
    if (table < 0 || table > 1) return nullptr;
    CMRefRecord key = *range;
    CMRangeNormalise(&key);
    return Find(table, key);
}

const char* CMRefFindName(const CMRefRecord* record, uint32_t flag)
{
    uint8_t kind = record->kind & 0x0F;
    if (kind == kCMRefName) return CMNameTextOfRecord(record);
    if (kind != kCMRefCell && kind != kCMRefPlainRange) return nullptr;
    // A reference with mixed relative marks gets no name unless flag 0x80 waives the test.
    if (!(flag & 0x80) && !Uniform(record->flags, 0x3F)) return nullptr;
    CMRefRecord key = *record;
    if (key.fileId < -2) {
        // A range of an external file is named only when it was written as one.
        if (!(record->flags & kCMRefTwoCorners)) return nullptr;
        return CMRangeNameLookup(&key, CMLinkIsLoaded(key.fileId) ? 0 : 1);
    }
    return CMRangeNameLookup(&key, 0);
}

const char* CMRefFindNameAlways(const CMRefRecord* record) { return CMRefFindName(record, 0x80); }

const char* CMCellFindName(CMCellAddr address, uint8_t flags, uint32_t flag)
{
    if (!flag && !Uniform(flags, 0x07)) return nullptr;
    int32_t file = CMSheetFileIndex(CMAddrSheet(address));
    CMRefRecord key{kCMRefPlainRange, 0xFF, int16_t(file < 0 ? 0 : file), address, address};
    return Find(0, key);
}

const char* CMCellFindNameAny(CMCellAddr address, uint8_t flags) { return CMCellFindName(address, flags, 1); }

int32_t CMRangeNameForEach(CMRangeNameFn callback, void* user, int table)
{
    if (table < 0) table = g_lastTable;
    if (table > 1) return 0;
    Table& t = g_tables[table];
    g_lastTable = table;
    Sort(t);
    for (uint32_t i = 0; i < t.count; ++i) {
        int32_t answer = callback(&t.entries[i].range, t.entries[i].text, user);
        // An answer of 1 ends the walk as a success; any other nonzero answer ends it and is
        // passed on to the caller.
        if (answer == 1) return 0;
        if (answer) return answer;
    }
    return 0;
}

void CMRangeNameMarkPurge(uint32_t, int table)
{
    if (table >= 0 && table <= 1) g_tables[table].purgePending = true;
}

// Orders rows (bits 0 to 15), columns (24 to 31) and sheets (16 to 23) separately. Corners
// 0x03000009 and 0x01000002 become 0x01000002 and 0x03000009, and the result is 0x12 | 0x09 =
// 0x1B.
uint32_t CMRangeNormalise(CMRefRecord* range)
{
    struct Part {
        uint32_t shift, mask, bits;
    };
    constexpr Part kParts[] = {{0, 0xFFFF, 0x12}, {24, 0xFF, 0x09}, {16, 0xFF, 0x24}};
    uint32_t swapped = 0;
    for (const Part& p : kParts) {
        uint32_t a = (range->first >> p.shift) & p.mask, b = (range->last >> p.shift) & p.mask;
        if (a <= b) continue;
        range->first = (range->first & ~(p.mask << p.shift)) | b << p.shift;
        range->last = (range->last & ~(p.mask << p.shift)) | a << p.shift;
        swapped |= p.bits;
    }
    return swapped;
}

uint32_t CMNameCreateForRange(const char* text, CMCellAddr first, CMCellAddr last, uint32_t flags,
                              CMRefHandle* out)
{
    *out = 0;
    // Missing or empty text is no error: the result is 0 and *out stays 0, so callers must look at
    // the handle too.
    if (!text || !*text) return 0;
    CMRefRecord range;
    CMRefMakeRange(&range, first, last);
    CMRangeNormalise(&range);
    range.flags = uint8_t((flags & 0x40) ? range.flags : range.flags & ~kCMRefTwoCorners);
    int32_t file = CMSheetFileIndex(CMAddrSheet(range.first));
    return CMNameDefine(text, &range, int16_t(file < 0 ? 0 : file), out);
}
