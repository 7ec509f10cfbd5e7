// Range names of the files: each name owns a kind-5 record that points to a counted plain range.
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmref_internal.h"
#include "core/system/cmerror.h"

#include "framework/kernel/tkmemory.h"

#include <cctype>
#include <cstring>

namespace {

// Keeps the names of ranges in one unsorted array and ties each to two reference records: a kind-5
// record whose first word is the handle of a plain range. CMNameDefine builds both records, stores
// the entry and then enters the range in the range-name index. Formulas hold the kind-5 handle, so
// redefining or deleting a name acts on the range record behind it and reaches them all. Lookups
// by text, handle or record are linear scans.
struct NameEntry {
    char* text;
    int16_t fileId;
    CMRefHandle record;  // kind 5; the table holds one use of it
};

NameEntry* g_names;
uint32_t g_count, g_room;

// b need not end at length, but a must: "TAX" cut out of a formula does not match a stored
// "TAXES". A shorter a fails at its NUL, before anything past it is read.
bool SameText(const char* a, const char* b, uint32_t length)
{
    for (uint32_t i = 0; i < length; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return a[length] == '\0';
}

NameEntry* Find(const char* text, uint32_t length, int16_t fileId)
{
    for (uint32_t i = 0; i < g_count; ++i)
        if (g_names[i].fileId == fileId && SameText(g_names[i].text, text, length)) return &g_names[i];
    return nullptr;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

}  // namespace

uint32_t CMNameDefine(const char* name, const CMRefRecord* range, int16_t fileId, CMRefHandle* out)
{
    CMRefRecord target = *range;
    target.kind = kCMRefPlainRange;
    if (NameEntry* old = Find(name, uint32_t(std::strlen(name)), fileId)) {
        // Rewriting the range in place keeps the handle, so formulas using the name see the new
        // range.
        CMRefRecord* r = CMRefEdit(CMRefGet(old->record)->first);
        *r = target;
        *out = old->record;
        return CMRangeNameIndexPut(old->record, old->text, &target, fileId);
    }
    // Room is made before any record exists, so the append further down cannot fail and this exit
    // has nothing to undo.
    if (g_count == g_room) {
        uint32_t room = g_room ? g_room * 2 : 16;
        auto* grown =
            static_cast<NameEntry*>(TKMemRealloc(g_names, room * sizeof(NameEntry), 0, kTKCleanupNone));
        if (!grown) return kCMErrOutOfMemory;
        g_names = grown;
        g_room = room;
    }
    CMRefHandle rangeHandle = CMRefNewCounted(&target);
    if (!rangeHandle) return kCMErrOutOfMemory;
    // first carries a handle here, not a cell address, so code that wants the corners must go
    // through CMRefGet.
    CMRefRecord nameRecord{kCMRefName, uint8_t(range->flags | kCMRefInOrder), fileId, rangeHandle, 0};
    CMRefHandle handle = CMRefNewCounted(&nameRecord);
    char* text = TKStrDupIn(kTKGeneralPool, 0, kTKCleanupNone, name);
    if (!handle || !text) {
        TKMemFree(text);
        CMRefFreeRecord(handle);
        CMRefFreeRecord(rangeHandle);
        return kCMErrOutOfMemory;
    }
    g_names[g_count++] = NameEntry{text, fileId, handle};
    *out = handle;
    return CMRangeNameIndexPut(handle, text, &target, fileId);
}

CMRefHandle CMNameLookup(const char* text, uint32_t length, int16_t fileId)
{
    NameEntry* e = Find(text, length, fileId);
    return e ? e->record : 0;
}

const char* CMRefNameText(CMRefHandle handle)
{
    for (uint32_t i = 0; i < g_count; ++i)
        if (g_names[i].record == handle) return g_names[i].text;
    return nullptr;
}

// Compares record addresses, not contents: a copy of a name's record finds nothing.
const char* CMNameTextOfRecord(const CMRefRecord* record)
{
    for (uint32_t i = 0; i < g_count; ++i)
        if (CMRefGet(g_names[i].record) == record) return g_names[i].text;
    return nullptr;
}

uint32_t CMNameParse(const char** cursor, int16_t fileId, CMRefHandle* out)
{
    const char* p = *cursor;
    while (IsNameChar(*p)) ++p;
    // The cursor and *out change only on success. From "TAX.RATE+1" the run taken is "TAX.RATE",
    // and the cursor is left on the plus sign.
    if (p == *cursor) return kCMRefErrUnusable;
    CMRefHandle h = CMNameLookup(*cursor, uint32_t(p - *cursor), fileId);
    if (!h) return kCMRefErrUnusable;
    *cursor = p;
    *out = h;
    return 0;
}

uint32_t CMNameDelete(CMRefHandle handle)
{
    for (uint32_t i = 0; i < g_count; ++i) {
        if (g_names[i].record != handle) continue;
        // Formulas that still hold the name now meet a deleted reference.
        if (CMRefRecord* target = CMRefEdit(CMRefGet(handle)->first)) target->kind = kCMRefDeleted;
        // The index entry borrows the text, so it is dropped before the text is freed.
        CMRangeNameIndexDrop(handle);
        TKMemFree(g_names[i].text);
        // The last entry fills the gap, so the array does not keep the order of definition.
        g_names[i] = g_names[--g_count];
        // Comes last because dropping this use may free the record, whose first word was needed
        // above.
        CMRefUse(handle, 0);
        return 0;
    }
    return kCMRefErrUnusable;
}

void CMNameForgetRecord(CMRefHandle handle)
{
    // The name's target range goes with its last use.
    if (const CMRefRecord* r = CMRefGet(handle)) CMRefFreeRecord(r->first);
}

void CMNameDeleteAll()
{
    uint32_t count = g_count;
    // Emptied first, so that lookups made while the uses are dropped find no names; the loop runs
    // on the saved count.
    g_count = 0;
    CMRangeNameIndexClear();
    for (uint32_t i = 0; i < count; ++i) {
        TKMemFree(g_names[i].text);
        CMRefUse(g_names[i].record, 0);
    }
    TKMemFree(g_names);
    g_names = nullptr;
    g_room = 0;
}

// The callback must not define or delete names, since either can move the entries being walked.
void CMRangeNameWalk(CMNameWalkFn callback, void* user)
{
    for (uint32_t i = 0; i < g_count; ++i)
        if (callback(g_names[i].text, g_names[i].fileId, g_names[i].record, user)) return;
}
