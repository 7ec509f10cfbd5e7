// Menu items of frames: the item of a frame's bar, shown entries and positions, and the
// insertion of entries with undo.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwtop.h"

#include <cstring>

namespace {

bool Shown(TKcMenuBar* bar, const TKMenuEntry& e)
{
    // Separators have no item, so their own flag decides. For other entries the bar's item
    // decides, and an id without an item in this bar counts as not shown.
    if (e.flags & kTKEntrySeparator) return !(e.flags & kTKEntrySuppressed);
    TKcItem* item = TKMenuGetItem(bar, e.id);
    return item && !(item->itemFlags & kTKItemNotShown);
}

// The undo record of an insertion: the saved count and entries take the entry out again, and
// the native menu, which no longer matches, is built anew.
struct InsertRecord {
    uint16_t position;
    TKcItem* item;
};

void RemoveInserted(void* payload)
{
    auto* r = static_cast<InsertRecord*>(payload);
    TKItemSetNativeMenu(r->item, 0);
}

}  // namespace

TKcItem* TKFrameFindMenuItem(TKcObject* frame, uint32_t id)
{
    TKcMenuPart* part = TKMenuPartOf(frame);
    return part && part->bar ? TKMenuFindItem(part->bar, id) : nullptr;
}

uint32_t TKMenuCountShown(TKcMenuBar* bar, uint32_t popupId)
{
    TKcItem* item = TKMenuGetItem(bar, popupId);
    if (!item || !item->entries) return 0;
    uint32_t n = 0;
    for (uint32_t i = 0; i < item->entries->count; ++i)
        if (Shown(bar, item->entries->entries[i])) ++n;
    return n;
}

TKMenuEntry* TKMenuItemByVisibleIndex(TKcMenuBar* bar, uint32_t popupId, int32_t n, uint32_t* index)
{
    *index = 0;
    TKcItem* item = TKMenuGetItem(bar, popupId);
    if (!item || !item->entries) return nullptr;
    // Counting starts at -1 so that the first shown entry is number 0. With one hidden entry
    // followed by two shown ones, n = 1 answers the third entry and sets index to 2. On a miss
    // index is 0 as well, so only the null result tells it apart.
    int32_t count = -1;
    for (uint32_t i = 0; i < item->entries->count; ++i) {
        if (!Shown(bar, item->entries->entries[i])) continue;
        if (++count == n) {
            *index = i;
            return &item->entries->entries[i];
        }
    }
    return nullptr;
}

uint32_t TKMenuPosToIndex(TKcMenuBar* bar, uint32_t popupId, int32_t p, bool strict)
{
    int64_t n = TKMenuCountShown(bar, popupId);
    TKcItem* item = TKMenuGetItem(bar, popupId);
    uint32_t c = item && item->entries ? item->entries->count : 0;
    // A strict position names an existing shown entry, so 0 and a popup that shows nothing are
    // refused. Otherwise the position is a place to insert at, and out-of-range values are pulled
    // in.
    if (strict && (p == 0 || n == 0)) TKThrow(kTKErrMenuPosition);
    int64_t r;
    if (p > n)
        r = n - 1;
    else if (p >= 0)
        r = int64_t(p) - 1;
    else if (-int64_t(p) > n)
        r = strict ? 0 : -1;
    else
        r = n + p;
    // An insertion goes one further, behind the entry found so far. With three shown entries,
    // strict 2 gives 1 and strict -1 gives 2, while an insertion at 2 gives 2 and one at -1 gives
    // 3, the end.
    if (!strict) ++r;
    // Past the last shown entry the full count is answered, not the shown one, so that a new entry
    // also follows hidden entries at the end.
    if (r >= n || r < 0) return r < 0 ? 0 : c;
    uint32_t index = 0;
    TKMenuItemByVisibleIndex(bar, popupId, int32_t(r), &index);
    return index;
}

// The pointer leads into the array that TKMenuInsertEntry replaces, so it must not be used after
// an insertion. The caller checks n and that the item has a table.
TKMenuEntry* TKItemEntryAt(TKcItem* item, uint32_t n) { return &item->entries->entries[n]; }

TKMenuEntryTable* TKMenuInsertEntry(TKcItem* item, int32_t id, uint32_t position, bool own, uint16_t undoMode)
{
    TKMenuEntryTable* t = TKItemOwnTable(item);
    // The count has 16 bits; one more entry would wrap it to 0.
    if (t->count == 0xFFFF) TKThrow(kTKErrMenuPosition);
    if (position > t->count) position = t->count;
    auto* entries = static_cast<TKMenuEntry*>(
        TKMemAlloc(kTKGeneralPool, uint32_t((t->count + 1) * sizeof(TKMenuEntry)), 0, 0));
    uint32_t* stamps = nullptr;
    if (t->stamps) {
        // The table is still unchanged here, so when this allocation fails only the first one has
        // to be given back.
        TKCaught caught = TKCatch([&] {
            stamps = static_cast<uint32_t*>(TKMemAlloc(kTKGeneralPool, uint32_t((t->count + 1) * 4), 0, 0));
        });
        if (caught) {
            TKMemFree(entries);
            TKThrow(caught.code);
        }
    }
    if (t->count) {
        std::memcpy(entries, t->entries, position * sizeof(TKMenuEntry));
        std::memcpy(entries + position + 1, t->entries + position,
                    (t->count - position) * sizeof(TKMenuEntry));
    }
    TKMenuEntry& e = entries[position];
    // A negative id asks for a separator, which is stored with id 0. Ids above 0x7FFFFFFF
    // therefore cannot be inserted as items.
    e = TKMenuEntry{
        id < 0 ? 0u : uint32_t(id), uint8_t((id < 0 ? kTKEntrySeparator : 0) | (own ? kTKEntryOwn : 0)), {}};
    if (stamps) {
        std::memcpy(stamps, t->stamps, position * 4);
        stamps[position] = 0;
        std::memcpy(stamps + position + 1, t->stamps + position, (t->count - position) * 4);
    }
    // Count and array pointer are saved before they change. The old array is released through the
    // undo layer instead of directly, because the saved pointer still refers to it.
    TKUndoSaveShort(&t->count, undoMode);
    TKUndoSaveWord(&t->entries, undoMode);
    TKUndoFree(t->entries, undoMode);
    t->entries = entries;
    t->count = uint16_t(t->count + 1);
    TKMemFree(t->stamps);
    t->stamps = stamps;
    t->present.Insert(position, 1);
    if (id >= 0) TKActivateCustomItem(uint32_t(id), undoMode);
    if (undoMode == kTKUndoMode) {
        if (auto* r = static_cast<InsertRecord*>(
                TKUndoAlloc(RemoveInserted, nullptr, sizeof(InsertRecord), true))) {
            *r = {uint16_t(position), item};
            TKUndoCommit();
        }
    }
    return t;
}

bool TKMenuShowsId(TKcMenuPart* part, uint32_t id, bool skipHidden)
{
    if (!part || !part->bar) return false;
    TKcItem* top = TKMenuGetItem(part->bar, part->TopMenuId());
    if (!top || !top->entries) return false;
    for (uint32_t i = top->entries->count; i-- > 0;) {
        const TKMenuEntry& e = top->entries->entries[i];
        if ((e.flags & kTKEntrySeparator) || e.id != id) continue;
        if (!skipHidden) return true;
        TKcItem* item = TKMenuGetItem(part->bar, id);
        return item && !(item->itemFlags & kTKItemNotShown);
    }
    return false;
}

TKcMenuPart* TKMenuPartOf(TKcObject* object)
{
    TKFrameLink* link = TKFrameLinkOf(TKGetTopLevelWindow(object));
    return link ? link->MenuPart() : nullptr;
}
