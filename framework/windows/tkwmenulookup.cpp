// Menu items by command id: lookup with redirects, private copies before a change, storing,
// shown entries and positions, and the insertion of entries with undo.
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

// Redirects are followed this deep at most: a cycle of redirects resolves to nothing.
constexpr int kRedirectDepth = 16;

TKcMenuPopup* PopupOf(TKcMenuBar* bar, uint32_t id, uint32_t* position)
{
    uint32_t popup = 0;
    if (!bar || !TKMenuDecode(bar, id, &popup, position, false)) return nullptr;
    if (popup >= bar->popups.size()) return nullptr;
    TKcMenuPopup* p = bar->popups[popup];
    return *position < p->Positions() ? p : nullptr;
}

TKcItem* Get(TKcMenuBar* bar, uint32_t id, int depth)
{
    uint32_t position = 0;
    TKcMenuPopup* p = PopupOf(bar, id, &position);
    if (!p) return nullptr;
    if (uint32_t target = p->redirects[position])
        return depth < kRedirectDepth ? Get(bar, target, depth + 1) : nullptr;
    return p->At(position);
}

uint32_t Resolve(TKcMenuBar* bar, uint32_t id)
{
    for (int depth = 0; depth < kRedirectDepth; ++depth) {
        uint32_t position = 0;
        TKcMenuPopup* p = PopupOf(bar, id, &position);
        if (!p || !p->redirects[position]) return id;
        id = p->redirects[position];
    }
    return 0;
}

bool Shown(TKcMenuBar* bar, const TKMenuEntry& e)
{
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

bool TKMenuHasItem(TKcMenuBar* bar, uint32_t id)
{
    uint32_t position = 0;
    return PopupOf(bar, id, &position) != nullptr;
}

TKcItem* TKMenuGetItem(TKcMenuBar* bar, uint32_t id) { return Get(bar, id, 0); }

TKcItem* TKMenuFindItem(TKcMenuBar* bar, uint32_t id)
{
    id = Resolve(bar, id);
    uint32_t popup = 0, position = 0;
    if (!id || !bar || !TKMenuDecode(bar, id, &popup, &position, false) || popup >= bar->popups.size())
        return nullptr;
    TKcMenuPopup* p = TKMenuPrivatePopup(bar, popup);
    TKcItem* item = p ? p->At(position) : nullptr;
    if (!item || !p->shared.Get(position)) return item;
    TKcItem* copy = item->Clone();
    p->Store(position, copy);
    return copy;
}

uint32_t TKMenuSetItem(TKcMenuBar* bar, TKcItem* item, uint32_t id)
{
    if (id == kTKMenuAppend) {
        TKcMenuPopup* table = TKMenuPrivatePopup(bar, 0);
        uint32_t at = 0;
        while (at < table->Positions() && (table->At(at) || table->redirects[at])) ++at;
        if (at >= 0x7FFE) TKThrow(kTKErrMenuPosition);
        table->Store(at, item);
        return at + 1;
    }
    uint32_t popup = 0, position = 0;
    TKMenuDecode(bar, id, &popup, &position, true);
    if (popup >= bar->popups.size()) TKThrow(kTKErrNoMenuRange);
    TKcMenuPopup* p = TKMenuPrivatePopup(bar, popup);
    p->Store(position, item);
    p->shared.Set(position, true);
    return id;
}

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
    if (!strict) ++r;
    if (r >= n || r < 0) return r < 0 ? 0 : c;
    uint32_t index = 0;
    TKMenuItemByVisibleIndex(bar, popupId, int32_t(r), &index);
    return index;
}

TKMenuEntry* TKItemEntryAt(TKcItem* item, uint32_t n) { return &item->entries->entries[n]; }

TKMenuEntryTable* TKMenuInsertEntry(TKcItem* item, int32_t id, uint32_t position, bool own, uint16_t undoMode)
{
    TKMenuEntryTable* t = TKItemOwnTable(item);
    if (t->count == 0xFFFF) TKThrow(kTKErrMenuPosition);
    if (position > t->count) position = t->count;
    auto* entries = static_cast<TKMenuEntry*>(
        TKMemAlloc(kTKGeneralPool, uint32_t((t->count + 1) * sizeof(TKMenuEntry)), 0, 0));
    uint32_t* stamps = nullptr;
    if (t->stamps) {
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
    e = TKMenuEntry{
        id < 0 ? 0u : uint32_t(id), uint8_t((id < 0 ? kTKEntrySeparator : 0) | (own ? kTKEntryOwn : 0)), {}};
    if (stamps) {
        std::memcpy(stamps, t->stamps, position * 4);
        stamps[position] = 0;
        std::memcpy(stamps + position + 1, t->stamps + position, (t->count - position) * 4);
    }
    TKUndoSaveShort(&t->count, undoMode);
    TKUndoSaveWord(&t->entries, undoMode);
    TKUndoFree(t->entries, undoMode);
    t->entries = entries;
    t->count = uint16_t(t->count + 1);
    TKMemFree(t->stamps);
    t->stamps = stamps;
    t->present.Insert(position, 1);
    if (id >= 0) TKCustomItemUse(uint32_t(id), undoMode);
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

TKcMenuBar* TKAppMenuBar()
{
    TKWindowApp* app = TKGetWindowApp();
    return app ? app->menuBar : nullptr;
}

void TKSetAppMenuBar(TKcMenuBar* bar)
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app || app->menuBar == bar) return;
    if (bar) bar->AddRef(0);
    if (app->menuBar) app->menuBar->Release(0);
    app->menuBar = bar;
}
