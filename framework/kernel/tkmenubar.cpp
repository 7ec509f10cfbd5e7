// Menu bars: construction over a parent (and a second source), the class-range table,
// decoding and composing command ids, private copies of borrowed popups, window ids,
// shortcut keys, walks over related bars, the reset of script changes, destruction.
#include "framework/kernel/tkmenubar.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktool.h"

#include <algorithm>

namespace {

constexpr uint32_t kRootWindowIds = 706;
// Marks an entry never used; 0 marks one given up by TKMenuSetWindowId. Lookups and
// TKMenuMapWindowId treat both as free.
constexpr uint32_t kFreeWindowId = 0xFFFFFFFF;

// Number of the latest walk. It is never handed out as 0, which asks TKMenuBarWalk for a new
// number and is also the visitMark of a bar not yet visited.
uint32_t gWalkNumber = 0;
TKcMenuBar* gAppBar = nullptr;

// Spreads the tool index of a command id into a tool id: index 3 gives 0x010C0000.
uint32_t ToolIdOfIndex(uint32_t index) { return 0x01000000u | (index * 0x40000u); }

void Join(std::vector<TKcMenuBar*>& list, TKcMenuBar* bar) { list.push_back(bar); }
void Leave(std::vector<TKcMenuBar*>& list, TKcMenuBar* bar)
{
    list.erase(std::remove(list.begin(), list.end(), bar), list.end());
}

// The answer points into bar->ranges and is void once a range is inserted there.
const TKcMenuBar::Range* RangeOf(const TKcMenuBar* bar, uint32_t toolId)
{
    for (const TKcMenuBar::Range& r : bar->ranges)
        if (r.toolId == toolId) return &r;
    return nullptr;
}

TKcMenuPopup* NewPopup() { return new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuPopup(kTKAllocUnmanaged); }

void Hold(TKcMenuPopup* popup) { popup->AddRef(0); }

// The popup of the second source that carries the same number, or null.
TKcMenuPopup* SecondOf(const TKcMenuBar* bar, const TKcMenuPopup* popup)
{
    // Popups are matched by number because the same popup can stand at different indexes in two
    // bars. The identical popup is passed over, as merging it with itself would add nothing.
    if (!bar->second) return nullptr;
    for (TKcMenuPopup* p : bar->second->popups)
        if (p && p != popup && p->number == popup->number) return p;
    return nullptr;
}

// Installs copy in place of old in the bars made from bar that still borrow it; one with a
// second source gets a popup merged from the copy and its second source's instead.
void BringAlong(TKcMenuBar* bar, uint32_t index, TKcMenuPopup* old, TKcMenuPopup* copy)
{
    for (size_t n = bar->dependants.size(); n-- > 0;) {
        TKcMenuBar* d = bar->dependants[n];
        // A dependant that has changed the popup holds its own, with the shared bit clear, and
        // keeps it.
        if (index >= d->popups.size() || d->popups[index] != old || !d->sharedPopups.Get(index)) continue;
        TKcMenuPopup* merge = SecondOf(d, old);
        TKcMenuPopup* taken = merge ? new (kTKAllocUnmanaged, kTKGeneralPool)
                                          TKcMenuPopup(copy, merge, kTKAllocUnmanaged)
                                    : copy;
        Hold(taken);
        d->popups[index] = taken;
        old->Release(0);
        // A plain copy stays borrowed, so the dependant still copies it before a change; a merged
        // popup was made for this dependant alone and is its own.
        d->sharedPopups.Set(index, merge == nullptr);
        BringAlong(d, index, old, taken);
    }
}

void VisitFrom(TKcMenuBar* bar, TKMenuBarVisit visit, uintptr_t data, bool upward, uint32_t walk)
{
    if (!bar || bar->visitMark == walk) return;
    // Marked before the visit, so a bar reached both through a parent and through a second source
    // is visited once.
    bar->visitMark = walk;
    visit(bar, data);
    if (upward) {
        VisitFrom(bar->parent, visit, data, upward, walk);
        VisitFrom(bar->second, visit, data, upward, walk);
        return;
    }
    // Iterates over a copy, so a visit that changes the dependants list does not disturb the loop.
    std::vector<TKcMenuBar*> dependants = bar->dependants;
    for (TKcMenuBar* d : dependants) VisitFrom(d, visit, data, upward, walk);
}

void ResetBar(TKcMenuBar* bar, uintptr_t data)
{
    auto mode = uint16_t(data);
    for (uint32_t p = 0; p < bar->popups.size(); ++p) {
        // A borrowed popup is left to the bar that owns it, so its items are not reset again for
        // each borrower.
        if (bar->sharedPopups.Get(p)) continue;
        TKcMenuPopup* popup = bar->popups[p];
        for (uint32_t s = 0; s < popup->Positions(); ++s) {
            TKcItem* item = popup->At(s);
            if (!item || popup->redirects[s] || item->CastTo(kTKcCustomItemId)) continue;
            // Runs from the last entry, as a removal moves the later ones down, and reads
            // item->entries afresh each time, because TKItemTableRemove may first replace the
            // table with the item's own copy.
            if (item->entries)
                for (uint32_t e = item->entries->count; e-- > 0;)
                    if (item->entries->entries[e].flags & kTKEntryOwn) TKItemTableRemove(item, e, mode);
            TKItemSetFlags(item, kTKItemDisabledByScript | kTKItemHiddenByScript, false, mode);
        }
    }
}

}  // namespace

void TKBitSet::Set(uint32_t bit, bool on)
{
    if (bit >= bits.size()) {
        // Bits past the end already read 0, so clearing one needs no growth.
        if (!on) return;
        bits.resize(bit + 1, false);
    }
    bits[bit] = on;
}

void TKBitSet::Insert(uint32_t at, uint32_t count)
{
    if (at >= bits.size()) return;
    bits.insert(bits.begin() + at, count, false);
}

void TKBitSet::Remove(uint32_t at, uint32_t count)
{
    if (at >= bits.size()) return;
    // The sum is taken in size_t so that a large count cannot wrap, then cut to the end of the
    // set.
    bits.erase(bits.begin() + at, bits.begin() + std::min<size_t>(bits.size(), size_t(at) + count));
}

TKcMenuBar::TKcMenuBar(TKcMenuBar* from, uint32_t slots, uint32_t toolId, uint16_t mode) : parent(from)
{
    classTag = "MBar";
    if (parent) {
        parent->AddRef(0);
        Join(parent->dependants, this);
        // The tables are copied, so indexes match the parent's at this moment; popups the parent
        // gains later do not appear here. Each popup gets a use of its own and starts as borrowed.
        popups = parent->popups;
        ranges = parent->ranges;
        for (size_t i = 0; i < popups.size(); ++i) {
            Hold(popups[i]);
            sharedPopups.Set(uint32_t(i), true);
        }
    } else {
        windowIds.assign(kRootWindowIds, kFreeWindowId);
        // Holds index 0 for the plain ids, so the tool's range starts at index 1.
        popups.push_back(nullptr);  // popup 0, made last
    }
    if (slots > 0 && toolId != kTKMenuAnyTool) {
        // A command id has four bits for the position, hence 16 slots to a popup: 20 slots take 2
        // popups.
        uint32_t count = (slots + 15) / 16;
        Range r{toolId, 0, uint32_t(popups.size()), count};
        for (uint32_t i = 0; i < count; ++i) {
            popups.push_back(NewPopup());
            Hold(popups.back());
        }
        // The popups were made in a row, so their numbers run on from this one; decoding and
        // composing ids rely on that.
        r.firstNumber = popups[r.firstIndex]->number;
        ranges.push_back(r);
    }
    if (!parent) {
        popups[0] = NewPopup();
        Hold(popups[0]);
    }
    TKConstructed(this, mode);
}

TKcMenuBar::TKcMenuBar(TKcMenuBar* from, TKcMenuBar* merged, uint16_t mode)
    : TKcMenuBar(from, 0, kTKMenuAnyTool, mode | kTKModeBase)
{
    second = merged;
    second->AddRef(0);
    Join(second->dependants, this);
    for (const Range& r : second->ranges) {
        const Range* own = RangeOf(this, r.toolId);
        if (!own) {
            // Keeps the ranges ordered by first number, which TKMenuDecode needs: a range starting
            // at 5 goes between those starting at 1 and 9.
            auto at = ranges.begin();
            for (auto i = ranges.begin(); i != ranges.end(); ++i)
                if (i->firstNumber <= r.firstNumber) at = i + 1;
            uint32_t index = uint32_t(popups.size());
            ranges.insert(at, Range{r.toolId, r.firstNumber, index, r.count});
            // Borrowed popups go at the end of the table, so the indexes of the existing ranges
            // stay valid.
            for (uint32_t k = 0; k < r.count && r.firstIndex + k < second->popups.size(); ++k) {
                popups.push_back(second->popups[r.firstIndex + k]);
                Hold(popups.back());
                sharedPopups.Set(index + k, true);
            }
            continue;
        }
        for (uint32_t k = 0; k < r.count && k < own->count; ++k) {
            uint32_t mine = own->firstIndex + k;
            if (mine >= popups.size() || r.firstIndex + k >= second->popups.size()) continue;
            TKcMenuPopup* theirs = second->popups[r.firstIndex + k];
            // Both sources hold the same popup, so it stays borrowed and nothing is merged.
            if (popups[mine] == theirs) continue;
            auto* merge =
                new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuPopup(popups[mine], theirs, kTKAllocUnmanaged);
            // The merged popup is built from the old one, which may be released only afterwards.
            // It is this bar's own, so the shared bit is cleared.
            Hold(merge);
            popups[mine]->Release(0);
            popups[mine] = merge;
            sharedPopups.Set(mine, false);
        }
    }
    TKConstructed(this, mode);
}

TKcMenuBar::~TKcMenuBar()
{
    for (size_t i = popups.size(); i-- > 0;)
        if (popups[i]) popups[i]->Release(0);
    popups.clear();
    for (TKcItem* item : builtItems) item->Release(0);
    if (parent) {
        // Done before the release, which may be the parent's last and delete it together with its
        // list.
        Leave(parent->dependants, this);
        parent->Release(0);
    }
    if (second) {
        Leave(second->dependants, this);
        second->Release(0);
    }
    if (resource306) TKFreeResourceData(resource306, 0);
    // TKMenuBarDestroy deletes a bar whatever its use count, so the application's bar can end here
    // too.
    if (gAppBar == this) gAppBar = nullptr;
}

void* TKcMenuBar::CastTo(TKClassId id)
{
    if (id == kTKcRefCountObjId || id == 0) return static_cast<TKcObject*>(this);
    return nullptr;
}

void TKcMenuBar::LastRelease(uint16_t) { delete this; }

void TKMenuBarDestroy(TKcMenuBar* bar)
{
    if (!bar) return;
    // Dependants point to this bar as parent or second source. The check comes before anything is
    // taken apart, so a refused bar is unchanged.
    if (!bar->dependants.empty()) TKThrow(kTKErrNotSupported);
    delete bar;
}

TKcMenuBar* TKAppMenuBar() { return gAppBar; }

void TKSetAppMenuBar(TKcMenuBar* bar)
{
    if (gAppBar == bar) return;
    if (bar) bar->AddRef(0);
    TKcMenuBar* old = gAppBar;
    // Replaced before the old bar is released: if that deletes it, its destructor finds another
    // bar here and leaves the new one in place.
    gAppBar = bar;
    if (old) old->Release(0);
}

bool TKMenuDecode(const TKcMenuBar* bar, uint32_t id, uint32_t* popup, uint32_t* position, bool raise)
{
    // Id 5 is position 4 of popup 0. Id 0 names nothing: the answer is false and the position
    // wraps to 0xFFFFFFFF, so it must not be used.
    if (!(id & 0x8000)) {
        *popup = 0;
        *position = (id & 0x7FFF) - 1;
        return (id & 0x7FFF) != 0;
    }
    // Id 0x00038025 splits into tool index 3, popup 2 and position 5. If that tool's range starts
    // at index 7, the popup index is 9. The index is not compared with the bar's popup count;
    // TKMenuPrivatePopup answers null for one past the end.
    uint32_t toolId = ToolIdOfIndex(id >> 16);
    uint32_t number = (id >> 4) & 0x7FF;
    *position = id & 0xF;
    if (toolId == kTKBareToolId) {
        // Popup numbers: the last range whose first number is not above it; a bar without
        // numbered ranges counts its popups by index.
        *popup = number;
        // Searched from the end, as the ranges ascend by first number. With ranges at number 4
        // (index 1) and number 9 (index 3), number 10 gives index 4.
        for (size_t r = bar->ranges.size(); r-- > 0;) {
            const TKcMenuBar::Range& range = bar->ranges[r];
            if (range.firstNumber > number) continue;
            *popup = number - range.firstNumber + range.firstIndex;
            break;
        }
        return true;
    }
    if (const TKcMenuBar::Range* r = RangeOf(bar, toolId)) {
        *popup = r->firstIndex + number;
        return true;
    }
    if (raise) {
        TKReportError(kTKErrNoMenuRange, nullptr, nullptr, nullptr, 0, 0);
        TKThrow(kTKErrNoMenuRange);
    }
    return false;
}

uint32_t TKMenuDecodeId(const TKcMenuBar* bar, uint32_t id, uint32_t* popup, uint32_t* position)
{
    TKMenuDecode(bar, id, popup, position, true);
    return (id & 0x8000) ? 1 : 0;
}

uint32_t TKMenuComposeId(const TKcMenuBar* bar, uint32_t popup, uint32_t position)
{
    if (popup == 0) return position + 1;
    uint32_t number = popup;
    uint32_t best = 0;
    bool found = false;
    // Takes the range that starts nearest below the popup's index. With index 3 holding number 9,
    // popup 4 at position 2 becomes 0x80A2: number 10, tool index 0, which TKMenuDecode resolves
    // by popup number.
    for (const TKcMenuBar::Range& r : bar->ranges) {
        if (r.firstIndex > popup || (found && r.firstIndex < best)) continue;
        best = r.firstIndex;
        number = popup - r.firstIndex + r.firstNumber;
        found = true;
    }
    return 0x8000u | ((number & 0x7FF) << 4) | (position & 0xF);
}

TKcMenuPopup* TKMenuPrivatePopup(TKcMenuBar* bar, uint32_t popup)
{
    if (popup >= bar->popups.size()) return nullptr;
    TKcMenuPopup* old = bar->popups[popup];
    // The bar's own popup can be changed as it stands.
    if (!bar->sharedPopups.Get(popup)) return old;
    // Borrowed from the parent: a copy of it, or, when the second source has the same popup
    // too, a popup merged from both.
    TKcMenuPopup* merge =
        bar->parent && old == (popup < bar->parent->popups.size() ? bar->parent->popups[popup] : nullptr)
            ? SecondOf(bar, old)
            : nullptr;
    auto* copy = merge ? new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuPopup(old, merge, kTKAllocUnmanaged)
                       : new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuPopup(old, kTKAllocUnmanaged);
    Hold(copy);
    bar->popups[popup] = copy;
    bar->sharedPopups.Set(popup, false);
    // Bars that still borrow the old popup get the new one too, otherwise they would stop
    // following this bar's changes.
    BringAlong(bar, popup, old, copy);
    // Released last: BringAlong compares against the old popup and reads its number after the
    // dependants have given up their uses.
    old->Release(0);
    return copy;
}

void TKMenuMapWindowId(TKcMenuBar* bar, uint32_t commandId, uint32_t windowId)
{
    // Ids below 1216 stand for themselves and have no table entry.
    if (windowId < kTKMenuFirstWindowId) return;
    uint32_t at = windowId - kTKMenuFirstWindowId;
    // Looks through the bar, its ancestors and the second source of each; an equal mapping there
    // is enough, since TKMenuCommandOfWindowId searches the same bars.
    for (TKcMenuBar* b = bar; b; b = b->parent)
        for (TKcMenuBar* s : {b, b->second})
            if (s && at < s->windowIds.size() && s->windowIds[at] == commandId) return;
    if (at >= bar->windowIds.size()) bar->windowIds.resize(at + 1, kFreeWindowId);
    uint32_t& entry = bar->windowIds[at];
    // The first command keeps the entry; TKMenuSetWindowId, by contrast, overwrites it.
    if (entry != kFreeWindowId && entry != 0) return;
    entry = commandId;
}

void TKMenuSetWindowId(TKcMenuBar* bar, uint32_t commandId, uint32_t windowId, bool first)
{
    // TKMenuFindItem answers an item that may be changed, so a borrowed popup or shared item is
    // copied before its window id is set.
    TKcItem* item = TKMenuFindItem(bar, commandId);
    if (!item) return;
    uint32_t& slot = item->windowIds[first ? 0 : 1];
    // Gives up the entry of the old window id, in this bar's table only; otherwise that id would
    // still lead to the command.
    if (slot >= kTKMenuFirstWindowId && slot - kTKMenuFirstWindowId < bar->windowIds.size())
        bar->windowIds[slot - kTKMenuFirstWindowId] = 0;
    slot = windowId;
    if (windowId < kTKMenuFirstWindowId) return;
    uint32_t at = windowId - kTKMenuFirstWindowId;
    if (at >= bar->windowIds.size()) bar->windowIds.resize(at + 1, kFreeWindowId);
    bar->windowIds[at] = commandId;
}

uint32_t TKMenuCommandOfWindowId(TKcMenuBar* bar, uint32_t windowId)
{
    if (windowId < kTKMenuFirstWindowId) return windowId;
    uint32_t at = windowId - kTKMenuFirstWindowId;
    // The nearest bar wins: its own table, then its second source's, then the same for each
    // ancestor. Window id 1300 is looked up at entry 84.
    for (TKcMenuBar* b = bar; b; b = b->parent)
        for (TKcMenuBar* s : {b, b->second})
            if (s && at < s->windowIds.size() && s->windowIds[at] != kFreeWindowId && s->windowIds[at] != 0)
                return s->windowIds[at];
    return windowId;
}

uint32_t TKMenuShortcutCommand(TKcMenuBar* bar, uint32_t keyCode)
{
    if (!bar) return 0xFFFFFFFF;
    auto found = bar->shortcuts.find(keyCode);
    if (found != bar->shortcuts.end()) return found->second;
    // The parent's whole branch, its second source included, is searched before this bar's second
    // source.
    uint32_t id = TKMenuShortcutCommand(bar->parent, keyCode);
    return id != 0xFFFFFFFF ? id : TKMenuShortcutCommand(bar->second, keyCode);
}

void TKMenuBarWalk(TKcMenuBar* bar, TKMenuBarVisit visit, uintptr_t data, bool upward, uint32_t walk)
{
    if (walk == 0) {
        // Skips 0 when the counter wraps. A caller that passes the same nonzero number to several
        // walks has each bar visited once over all of them.
        if (++gWalkNumber == 0) ++gWalkNumber;
        walk = gWalkNumber;
    }
    VisitFrom(bar, visit, data, upward, walk);
}

void TKMenuBarResetItems(TKcMenuBar* bar, uint16_t undoMode)
{
    // The undo mode travels as the walk's data word, and ResetBar narrows it back to 16 bits.
    TKMenuBarWalk(bar, ResetBar, undoMode, false, 0);
}

void TKReapplyMenuDisabled(TKcMenuBar* bar, bool upward)
{
    auto disable = [](TKcMenuBar* b, uintptr_t) {
        for (uint32_t id : b->templateDisabled) TKDisableId(id);
    };
    // Without upward only this bar is handled; a walk would go down into its dependants. The walk
    // accepts a null bar, the direct call does not, hence the check.
    if (upward)
        TKMenuBarWalk(bar, disable, 0, true, 0);
    else if (bar)
        disable(bar, 0);
}
