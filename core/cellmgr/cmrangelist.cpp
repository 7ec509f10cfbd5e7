// The store's lists of names by range: list 0 the range names of loaded files and of links
// bound to them, list 1 the names read from linked files, so that the decompiler finds the name
// of a range by binary search; single-cell names are kept in front.
#include "core/cellmgr/cmnames_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmlinks.h"

#include <initializer_list>
#include <utility>

namespace {

// Set by each Find, even one that finds nothing, and by CMRangeNameForEach, which reads it back
// when its list argument is negative. CMRangeNameWalk leaves it alone.
int g_lastList = kCMRangeNameList;

const CMRefRecord& RangeOf(const void* item) { return *CMNameDef(static_cast<const CMNameEntry*>(item)); }

bool Single(const CMRefRecord& r) { return r.first == r.last; }

int CompareRanges(const CMRefRecord& a, const CMRefRecord& b)
{
    if (Single(a) != Single(b)) return Single(a) ? -1 : 1;
    if (a.first != b.first) return a.first < b.first ? -1 : 1;
    if (a.last != b.last) return a.last < b.last ? -1 : 1;
    if (a.fileId != b.fileId) return a.fileId > b.fileId ? -1 : 1;  // higher file ids first
    return 0;
}

// Names of the same range and file are ordered by their name keys. SearchCompare leaves that step
// out, because a search knows only the range.
int SortCompare(const void* a, const void* b)
{
    int c = CompareRanges(RangeOf(a), RangeOf(b));
    if (c) return c;
    return CMNameKeyCompare(CMNameRecordOf(const_cast<void*>(a))->key,
                            CMNameRecordOf(const_cast<void*>(b))->key);
}

int SearchCompare(const void* item, const void* key)
{
    return CompareRanges(RangeOf(item), *static_cast<const CMRefRecord*>(key));
}

uint8_t KindOf(const void* item) { return CMNameDefKind(static_cast<const CMNameEntry*>(item)); }
bool SingleItem(const void* item) { return Single(RangeOf(item)); }

// Reserve and insert both choose the list here, so the room is made in the list that the entry
// then enters.
int ListOf(const CMNameEntry* e)
{
    return CMNameKind(e) == kCMRefExternalName ? kCMLinkNameList : kCMRangeNameList;
}

// The searched list stays selected as the current one after the call, unlike in CMRangeListForget.
const char* Find(int list, const CMRefRecord& key)
{
    g_lastList = list;
    CMSortedListSelect(CMSortedListAt(list));
    int32_t at = CMSortedListSearch(&key, Single(key));
    CMSortedList* l = CMSortedListCurrent();
    return at >= 0 ? CMNameText(static_cast<const CMNameEntry*>(l->items[at])) : nullptr;
}

// True when the masked bits are all clear or all set: with mask 0x07, bits 0x00, 0x07 and 0x47
// pass, while 0x03 fails.
bool Uniform(uint8_t bits, uint8_t mask) { return (bits & mask) == 0 || (bits & mask) == mask; }

// The key of a range of global sheets, or of a link's own sheets: ordered, with the file whose
// names are searched.
CMRefRecord KeyOf(const CMRefRecord& r, int16_t fileId)
{
    // Ordering the corners works in place, so it is done on a copy and the caller's record keeps
    // its own order.
    CMRefRecord key = r;
    CMRangeOrder(&key);
    key.fileId = fileId;
    return key;
}

}  // namespace

void CMRangeListsInit()
{
    for (int list : {kCMRangeNameList, kCMLinkNameList})
        CMSortedListInit(CMSortedListAt(list), SortCompare, SearchCompare, KindOf, SingleItem, true,
                         kCMRefDeleted);
    g_lastList = kCMRangeNameList;
}

void CMRangeListsFree()
{
    for (int list : {kCMRangeNameList, kCMLinkNameList}) CMSortedListFreeItems(CMSortedListAt(list));
}

uint32_t CMRangeListReserve(const CMNameEntry* e) { return CMSortedListReserve(ListOf(e)); }

void CMRangeListInsert(CMNameEntry* e, bool sorted) { CMSortedListInsert(e, ListOf(e), sorted); }

void CMRangeListForget(const CMNameEntry* e)
{
    // Removal acts on the selected list, so the caller's selection is saved here and put back at
    // the end. Both lists are tried, whatever the entry's present kind.
    CMSortedList* current = CMSortedListCurrent();
    for (int list : {kCMRangeNameList, kCMLinkNameList}) {
        CMSortedListSelect(CMSortedListAt(list));
        CMSortedListRemove(e);
    }
    CMSortedListSelect(current);
}

void CMRangeListRestore(CMNameEntry* e)
{
    if (CMNameKind(e) != kCMRefLocalName || CMNameDefKind(e) == kCMRefDeleted) return;
    // Taking the entry out first keeps it from standing in the list twice.
    CMRangeListForget(e);
    if (!CMRangeListReserve(e)) CMRangeListInsert(e, false);
}

void CMRangeListsChanged()
{
    for (int list : {kCMRangeNameList, kCMLinkNameList}) {
        CMSortedList* l = CMSortedListAt(list);
        // Only flags are set here; no entry is moved or dropped by this call.
        l->unsorted = 1;
        l->needsCompaction = 1;
    }
}

const char* CMRangeNameLookup(const CMRefRecord* range, int list)
{
    if (list != kCMRangeNameList && list != kCMLinkNameList) return nullptr;
    return Find(list, KeyOf(*range, range->fileId));
}

const char* CMRefFindName(const CMRefRecord* record, uint32_t flag)
{
    uint8_t kind = record->kind & 0x0F;
    // A name record is answered before the flag test, so mixed flags don't matter for it.
    if (kind == kCMRefName) return CMRefGetName(record);
    if (kind != kCMRefCell && kind != kCMRefPlainRange) return nullptr;
    // Without 0x80 in flag, the six low flag bits must agree: 0x00 and 0x3F go on to the search,
    // 0x15 gives null.
    if (!(flag & 0x80) && !Uniform(record->flags, 0x3F)) return nullptr;
    if (CMIsLinkId(record->fileId)) {
        // A range of an external file is named only when it was written as one.
        if (!(record->flags & kCMRefTwoCorners)) return nullptr;
        return Find(CMLinkIsLoaded(record->fileId) ? kCMRangeNameList : kCMLinkNameList,
                    KeyOf(*record, record->fileId));
    }
    // A negative file id that is not a link's is replaced by the file of the first corner's sheet.
    int16_t file =
        record->fileId >= 0 ? record->fileId : int16_t(CMSheetFileIndex(CMAddrSheet(record->first)));
    return Find(kCMRangeNameList, KeyOf(*record, file));
}

const char* CMRefFindNameAlways(const CMRefRecord* record) { return CMRefFindName(record, 0x80); }

const char* CMCellFindName(CMCellAddr address, uint8_t flags, uint32_t flag)
{
    // Any nonzero flag skips this test, whereas CMRefFindName looks at bit 0x80 alone.
    if (!flag && !Uniform(flags, 0x07)) return nullptr;
    int32_t file = CMSheetFileIndex(CMAddrSheet(address));
    // Equal corners make this a single-cell key that needs no ordering. A sheet with a negative
    // file index is searched under file 0.
    const CMRefRecord key{kCMRefPlainRange, 0xFF, int16_t(file < 0 ? 0 : file), address, address};
    return Find(kCMRangeNameList, key);
}

const char* CMCellFindNameAny(CMCellAddr address, uint8_t flags) { return CMCellFindName(address, flags, 1); }

int32_t CMRangeNameForEach(CMRangeNameFn callback, void* user, int list)
{
    if (list < 0) list = g_lastList;
    if (list != kCMRangeNameList && list != kCMLinkNameList) return 0;
    g_lastList = list;
    struct Walk {
        CMRangeNameFn callback;
        void* user;
    } w{callback, user};
    return CMSortedListWalk(
        [](void* item, void* argument) -> int32_t {
            auto* w = static_cast<Walk*>(argument);
            auto* e = static_cast<CMNameEntry*>(item);
            return w->callback(CMNameDef(e), CMNameText(e), w->user);
        },
        &w, list);
}

void CMRangeNameWalk(CMNameWalkFn callback, void* user)
{
    // The range names of list 0 in the list's order: ranges of one cell first, then by corners.
    std::pair<CMNameWalkFn, void*> w{callback, user};
    CMSortedListWalk(
        [](void* item, void* argument) -> int32_t {
            auto* w = static_cast<std::pair<CMNameWalkFn, void*>*>(argument);
            auto* e = static_cast<CMNameEntry*>(item);
            // Entries of other kinds return 0, just as when the callback returns false.
            if (CMNameKind(e) != kCMRefLocalName) return 0;
            return w->first(CMNameText(e), CMNameFile(e), e->record, w->second) ? 1 : 0;
        },
        &w, kCMRangeNameList);
}
