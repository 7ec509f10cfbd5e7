// Named styles: entries with their names and style ids, lookups by name and id, the user's
// deletion, copies and the equality of two entries, the use counts that the cells keep, and
// the name check of the range commands.
#include "sheet/model/shnamedstyle.h"

#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkundo.h"
#include "resources/sheetstringids.h"
#include "sheet/model/sherror.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr TKCodePage kUiCodePage = 1;

// sign starts at 1, so a comparison that leaves it untouched counts as a difference.
bool SameName(const char* a, const char* b)
{
    int sign = 1;
    TKStrCompareByChar(a, -1, b, -1, &sign, 0, kUiCodePage);
    return sign == 0;
}

// A use held by an undo record: undoing the change gives back both uses it took, the
// record leaving the log gives back its own.
struct UseBody {
    uint32_t index;
};

// Both releases pass false, so no new record is written while one is being undone. A count of 3
// that Use raised to 5 is back at 3 after the two calls.
void UndoUse(void* owner, void* body)
{
    auto* table = static_cast<SHNamedStyleTable*>(owner);
    uint32_t index = static_cast<UseBody*>(body)->index;
    table->Release(index, false);
    table->Release(index, false);
}

void ReleaseUse(void* owner, void* body)
{
    static_cast<SHNamedStyleTable*>(owner)->Release(static_cast<UseBody*>(body)->index, false);
}

// restore is null for a release: the count was never lowered, so undoing has nothing to put back.
// The index is filled in before the record is committed.
void LogUse(SHNamedStyleTable* table, uint32_t index, SHUndoOwnerFn restore)
{
    auto* b =
        static_cast<UseBody*>(SHUndoReserveFor(table->token, table, restore, ReleaseUse, sizeof(UseBody)));
    b->index = index;
    TKUndoCommit();
}

}  // namespace

SHNamedStyle::SHNamedStyle(uint16_t mode) { TKConstructed(this, mode); }

SHNamedStyle::~SHNamedStyle()
{
    // An entry whose subscribed is 0 goes without touching the manager; Merge clears the field to
    // get this for an entry it discards.
    if (subscribed) WSMUnsubscribe(subscribed, styleId, 1);
}

// Null becomes the empty name, which makes the entry anonymous. text must not point into
// entry->name, because the field is cleared before the copy.
void SHListEntrySetName(SHNamedStyle* entry, const char* text, bool undo)
{
    constexpr size_t kMost = kSHStyleNameBytes - 1;
    if (!text) text = "";
    size_t length = std::strlen(text);
    if (length > kMost) length = TKStrCharStart(text + kMost, text, kUiCodePage);  // cut at a character
    // Every byte that changes is logged: the old name may be the longer one.
    size_t changed = std::max(length, std::strlen(entry->name)) + 1;
    // The old bytes are saved before they are overwritten. Going from a 7-byte name to a 3-byte
    // one saves 8 bytes, the terminator included.
    if (undo && !TKUndoIsSuspended()) TKUndoSaveBlock(entry->name, changed, true);
    std::memset(entry->name, 0, sizeof entry->name);
    if (length) std::memcpy(entry->name, text, length);
}

SHNamedStyle* SHNamedStyleSetFormat(SHNamedStyle* entry, uint32_t code)
{
    entry->formatCode = code & ~kSHFormatNamedStyle;
    return entry;
}

// a may be null, for an entry that belongs to no table, and its manager is then given as 0; b must
// be a table.
bool SHNamedStylesEqual(const SHNamedStyleTable* a, const SHNamedStyle* entryA, const SHNamedStyleTable* b,
                        const SHNamedStyle* entryB, WSMID* mapped)
{
    if (!WSMNamedStylesIdentical(a ? a->manager : 0, entryA->styleId, b->manager, entryB->styleId, mapped))
        return false;
    return entryA->formatCode == entryB->formatCode &&
           std::memcmp(entryA->border, entryB->border, sizeof entryA->border) == 0;
}

// The limit counts characters, not bytes: 64 characters of three bytes each take 192 bytes, just
// what the name field holds before its terminator.
uint32_t SHNamedStyleNameCheck(const char* text)
{
    if (!text || !*text) return kSHErrStyleName;
    TKCharCountRecord count{text, -1, 0, kUiCodePage};
    TKStrCharCount(&count);
    return count.count >= 1 && count.count <= kSHStyleNameMaxChars ? 0u : uint32_t(kSHErrStyleName);
}

// The template entry never gets a slot, so the destructor deletes it separately from the entries.
SHNamedStyleTable::SHNamedStyleTable(WSMHANDLE manager, uint16_t mode) : manager(manager)
{
    classTag = "NSty";
    templateEntry = New();
    TKConstructed(this, mode);
}

SHNamedStyleTable::~SHNamedStyleTable() { delete templateEntry; }

SHNamedStyle* SHNamedStyleTable::New() { return new (kTKAllocTracked, kTKGeneralPool) SHNamedStyle(0); }

// The default style's name is read from the resources and tried first, since that style has no
// slot. The string is released only after the comparison.
int32_t SHNamedStyleTable::FindByName(const char* name) const
{
    uint16_t length = 0;
    const char* standard = TKLoadString(kStrDefaultStyleName, &length);
    bool isDefault = standard && SameName(name, standard);
    if (standard) TKResourceRelease(standard);
    if (isDefault) return 0;
    for (uint32_t i = 1; i < highWater; ++i) {
        SHNamedStyle* e = Entry(i);
        if (e && SameName(e->name, name)) return int32_t(i);
    }
    return -1;
}

int32_t SHNamedStyleTable::FindById(WSMID id) const
{
    if (id == 0) return 0;
    for (uint32_t i = 1; i < highWater; ++i) {
        SHNamedStyle* e = Entry(i);
        if (e && e->styleId == id) return int32_t(i);
    }
    return -1;
}

// An entry still in use stays in its slot without a name, so the cells' indexes remain valid;
// DropIfUnused deletes it once the last use is released.
void SHNamedStyleTable::Unname(uint32_t index, bool undo)
{
    SHNamedStyle* e = Entry(index);
    if (!e) return;
    SHListEntrySetName(e, nullptr, undo);
    if (e->useCount == 0) Remove(index, undo);
}

SHNamedStyle* SHNamedStyleTable::Clone(const SHNamedStyle* entry)
{
    SHNamedStyle* copy = New();
    SHListEntrySetName(copy, entry->name, true);
    copy->styleId = entry->styleId;
    SHNamedStyleSetFormat(copy, entry->formatCode);
    std::memcpy(copy->border, entry->border, sizeof copy->border);
    // In remap mode subscribed stays 0, so the copy's destructor gives back no subscription that
    // was never taken.
    if (!remapMode) {
        WSMSubscribe(manager, copy->styleId, 1);
        copy->subscribed = manager;
    }
    return copy;
}

// True only when the entry was marked and the manager's mark was asked for as well; false
// therefore does not always mean an empty slot.
bool SHNamedStyleTable::MarkEntry(uint32_t index, bool withManager)
{
    if (!Mark(index)) return false;
    if (!withManager) return false;
    WSMMark(manager, Entry(index)->styleId, 1);
    return true;
}

void SHNamedStyleTable::Use(uint32_t index, bool undo)
{
    SHNamedStyle* e = Entry(index);
    if (!e) return;
    ++e->useCount;
    if (undo && !TKUndoIsSuspended()) {
        // The second use belongs to the undo record. It keeps an anonymous entry alive after the
        // cell lets go, for as long as the change can be undone.
        ++e->useCount;
        LogUse(this, index, UndoUse);
    }
}

void SHNamedStyleTable::Release(uint32_t index, bool undo)
{
    SHNamedStyle* e = Entry(index);
    if (!e) return;
    if (undo && !TKUndoIsSuspended()) {
        // The count stays as it is: the cell's use passes to the record, and ReleaseUse takes it
        // off later.
        LogUse(this, index, nullptr);
        return;
    }
    if (e->useCount) --e->useCount;
    DropIfUnused(index);
}

// The slot is cleared directly and not through Remove, because this also runs from the undo
// callbacks. highWater stays, so the other indexes do not move.
void SHNamedStyleTable::DropIfUnused(uint32_t index)
{
    SHNamedStyle* e = Entry(index);
    if (!e || e->useCount || e->name[0]) return;
    items[index] = nullptr;
    --live;
    delete e;
}
