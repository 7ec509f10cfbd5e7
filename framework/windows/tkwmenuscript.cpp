// Menus that scripts change: the script-made item that runs a container's procedure, and the
// menu proxy whose operations insert, replace, delete, enable, check and read the entries of
// one popup in every frame's bar, each change undoable and followed by the menus' rebuild.
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwtop.h"

#include "framework/ids/ids.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The kind with which Property writes; any other kind reads.
constexpr uint32_t kSetKind = 32;

// A missing text stays null instead of becoming an empty string. The copies made here belong to
// the item that stores them, and its destructor frees them.
char* Copy(const char* text) { return text ? TKStrDupIn(kTKGeneralPool, 0, 0, text) : nullptr; }
bool Set(const char* text) { return text && *text; }

// The bars of every frame, each once.
std::vector<TKcMenuBar*> FrameBars()
{
    std::vector<TKcMenuBar*> bars;
    TKWindowTreeForEach(
        [](TKcWindow* w, uintptr_t argument) -> uint32_t {
            auto* list = reinterpret_cast<std::vector<TKcMenuBar*>*>(argument);
            TKFrameLink* link = TKFrameLinkOf(w);
            TKcMenuPart* part = link ? link->MenuPart() : nullptr;
            // Frames can show the same bar. Listing it twice would apply a change to it twice.
            if (part && part->bar && std::find(list->begin(), list->end(), part->bar) == list->end())
                list->push_back(part->bar);
            return 0;
        },
        reinterpret_cast<uintptr_t>(&bars));
    return bars;
}

// The bar positions are counted in: the active frame's, else the application's.
TKcMenuBar* WorkingBar()
{
    // Positions are checked and counted in this one bar even though a change may then go to the
    // bars of all frames. Without any bar no position has a meaning, hence the error.
    TKcMenuPart* part = TKMenuPartOf(TKGetActiveFrame());
    TKcMenuBar* bar = part && part->bar ? part->bar : TKAppMenuBar();
    if (!bar) TKThrow(kTKErrMenuPosition);
    return bar;
}

TKcCustomItem* AsCustom(TKcItem* item) { return TKCastTo<TKcCustomItem>(item, kTKcCustomItemId); }

// A batch of menu changes: the menus are rebuilt after it, and again when it is undone.
class Batch {
public:
    // The batch lasts as long as the object's scope, so an early return ends it too. It keeps a
    // plain pointer, and the proxy must outlive it; copying is barred because a copy would end the
    // same batch twice.
    explicit Batch(TKcMenuItemProxy* proxy) : proxy_(proxy) { TKMenuBatchBegin(proxy, 1); }
    ~Batch() { TKMenuBatchEnd(proxy_); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    TKcMenuItemProxy* proxy_;
};

}  // namespace

TKcCustomItem::TKcCustomItem(uint16_t zone) : TKcItem(zone | kTKModeBase)
{
    classTag = "CItm";
    TKConstructed(this, zone);
}

TKcCustomItem::~TKcCustomItem()
{
    TKMemFree(procedure);
    TKMemFree(macro);
    TKPtrHolderDtor(&container, 0);
}

void* TKcCustomItem::CastTo(TKClassId id)
{
    // The pointer is converted to the base before it turns into void*, since the address of a base
    // can differ from that of the whole object. The receiver must cast it back to exactly this
    // type.
    if (id == kTKcCustomItemId) return static_cast<TKcObject*>(this);
    return TKcItem::CastTo(id);
}

uint32_t TKcCustomItem::HasAction() { return Set(procedure) || Set(macro) ? 1 : 0; }

void TKcCustomItem::Run(TKcMenuBar*, uintptr_t)
{
    if (Set(macro)) {
        // A macro is a named range of a document: finding and running it needs the cell
        // engine's reference holder and the worksheet's range class.
        TKThrow(kTKErrNotSupported);
    }
    // The procedure runs in its container, so a procedure name alone is not enough.
    if (!container.object) TKThrow(kTKErrMenuNothingToRun);
    // The size of the list, the three values set below and the count given to TKExecuteCommand
    // have to agree.
    TKArgList args(3);
    args.SetText(0, procedure ? procedure : "");
    TKValueSet(&args[1], 0, kTKValBool);
    TKValueSet(&args[2], 0, kTKValBool);
    TKExecuteCommand(container.object, nullptr, kTKCmdRunScript, args.Records(), 3, 0, 0);
}

TKcItem* TKcCustomItem::Clone()
{
    auto* copy = new (kTKAllocUnmanaged, kTKGeneralPool) TKcCustomItem(kTKAllocUnmanaged);
    // The ownership flags are left out of the plain copy: with them the new item would claim
    // strings that still belong to this one. Owned texts are duplicated through the setters below,
    // others are taken over as they are.
    copy->itemFlags = (itemFlags & ~(kTKItemTextOwned | kTKItemHelpOwned | kTKItemKindOwned)) | kTKItemMade;
    if (itemFlags & kTKItemTextOwned)
        TKItemSetText(copy, reinterpret_cast<const char*>(text), 0);
    else
        copy->text = text;
    if (itemFlags & kTKItemHelpOwned)
        TKItemSetHelpText(copy, reinterpret_cast<const char*>(help), 0);
    else
        copy->help = help;
    copy->stamp = stamp;
    copy->iconId = iconId;
    copy->value = value;
    copy->value2 = value2;
    copy->acceptance = acceptance;
    copy->data = data;
    if (entries) {
        // The copy needs a table of its own before its value can be set. This also holds when the
        // source table is empty, so that a popup without entries stays a popup.
        TKItemOwnTable(copy);
        TKMenuEntryTable* t = copy->entries;
        t->value = entries->value;
        for (uint32_t i = 0; i < entries->count; ++i) {
            const TKMenuEntry& e = entries->entries[i];
            // Index i equals the number of entries copied so far, so each call appends and the
            // order is kept. A separator goes in as -1, and undo mode 0 leaves no undo record for
            // building the copy.
            TKMenuInsertEntry(copy, (e.flags & kTKEntrySeparator) ? -1 : int32_t(e.id), i,
                              e.flags & kTKEntryOwn, 0);
        }
    }
    copy->procedure = Copy(procedure);
    copy->macro = Copy(macro);
    // The container is shared, not cloned: both items run their procedure in the same object.
    if (container.object) TKPtrAssign(&copy->container, container.object);
    return copy;
}

void TKcCustomItem::CountUse(uint16_t undoMode) { AddRef(undoMode); }

TKcMenuItemProxy::TKcMenuItemProxy(TKcObject* made, uint32_t id, uint32_t mode, uint16_t zone)
    : TKcNRoot(nullptr), creator(made), menuId(id), positionMode(mode)
{
    classTag = "MPrx";
    // Paired with the deactivation in the destructor. Only the undo zone is passed on as an undo
    // mode; for other zones the activation is not recorded.
    TKActivateCustomItem(menuId, zone == kTKUndoMode ? zone : 0);
    TKConstructed(this, zone);
}

TKcMenuItemProxy::~TKcMenuItemProxy() { TKDeactivateCustomItem(menuId, 0); }

void* TKcMenuItemProxy::CastTo(TKClassId id)
{
    if (id == kTKcMenuItemProxyId) return static_cast<TKcObject*>(this);
    // Unlike the branch above, this one hands out the address of the proxy itself, so the id asked
    // for determines which type the void* may be cast back to.
    if (id == kTKIfaceMenu) return static_cast<TKcMenuItemProxy*>(this);
    return TKcNRoot::CastTo(id);
}

uint32_t TKcMenuItemProxy::GetOleClassTag() { return positionMode == 0 ? 0x29130011 : 0x29130010; }

namespace {

// The entry index of a position: mode 0 counts every entry of the popup, another mode the
// shown ones.
uint32_t IndexOf(TKcMenuBar* bar, const TKcMenuItemProxy* proxy, int32_t p, bool strict)
{
    if (proxy->positionMode) return TKMenuPosToIndex(bar, proxy->menuId, p, strict);
    TKcItem* item = TKMenuGetItem(bar, proxy->menuId);
    int64_t n = item && item->entries ? item->entries->count : 0;
    if (strict && (p == 0 || n == 0)) TKThrow(kTKErrMenuPosition);
    // For a popup of five entries, strict 2 gives index 1, -1 gives 4, 9 gives 4 and -9 gives 0.
    // For an insertion the step below turns 2 into index 2, behind the second entry, 0 into 0, and
    // -1 or 9 into 5, the end.
    int64_t r = p > n ? n - 1 : p >= 0 ? int64_t(p) - 1 : -int64_t(p) > n ? (strict ? 0 : -1) : n + p;
    if (!strict) ++r;
    return uint32_t(std::clamp<int64_t>(r, 0, n));
}

// The entry at an existing position of the proxy's popup, for changing; separator entries
// answer no item.
TKMenuEntry* EntryAt(TKcMenuBar* bar, TKcMenuItemProxy* proxy, int32_t position, TKcItem** popup,
                     uint32_t* index)
{
    *index = IndexOf(bar, proxy, position, true);
    *popup = TKMenuFindItem(bar, proxy->menuId);
    // The index was computed on the item TKMenuGetItem answers, while the popup to change comes
    // from TKMenuFindItem, so it is checked against that popup's own table before use.
    if (!*popup || !(*popup)->entries || *index >= (*popup)->entries->count) TKThrow(kTKErrMenuPosition);
    return TKItemEntryAt(*popup, *index);
}

// One insertion as it is carried to all bars. Placement 0 counts the position anew in each bar; 1
// puts the entry before the one with itemId and 2 behind it, and then position is not used. For a
// separator newId is ignored.
struct Insertion {
    uint32_t menuId;
    uint32_t newId;
    uint32_t itemId;
    int32_t position;
    bool separator;
    uint32_t placement;
};

void InsertEverywhere(TKcMenuItemProxy* proxy, const Insertion& r)
{
    std::vector<TKcItem*> changed;
    for (TKcMenuBar* bar : FrameBars()) {
        if (!TKMenuHasItem(bar, r.menuId)) continue;
        TKcItem* popup = TKMenuFindItem(bar, r.menuId);
        // Different bars can lead to the same popup item. It is changed once only, or it would get
        // the entry twice.
        if (!popup || std::find(changed.begin(), changed.end(), popup) != changed.end()) continue;
        changed.push_back(popup);
        int64_t index = -1;
        if (r.placement) {
            for (uint32_t i = 0; popup->entries && i < popup->entries->count; ++i)
                if (popup->entries->entries[i].id == r.itemId &&
                    !(popup->entries->entries[i].flags & kTKEntrySeparator)) {
                    index = i + (r.placement == 2 ? 1 : 0);
                    break;
                }
        } else {
            index = IndexOf(bar, proxy, r.position, false);
        }
        // Reached when the entry to insert next to is not in this bar's popup; such a bar is left
        // without the new entry.
        if (index < 0) continue;
        // TKMenuInsertEntry activates the id of the new entry; the id of the popup is activated
        // here, also under undo.
        TKActivateCustomItem(r.menuId, kTKUndoMode);
        TKMenuInsertEntry(popup, r.separator ? -1 : int32_t(r.newId), uint32_t(index), true, kTKUndoMode);
    }
}

TKcItem* MakeAndInsert(TKcMenuItemProxy* proxy, int32_t position, const char* text, const char* help,
                       TKcObject* container, const char* procedure, const char* macro, bool separator)
{
    TKcMenuBar* bar = WorkingBar();
    TKcCustomItem* item = nullptr;
    Insertion r{proxy->menuId, 0, 0, position, separator, 0};
    if (!separator) {
        // Checked before the item is made, so that a wrong container leaves nothing to clean up.
        if (container && !container->CastTo(kTKcCONTAINERId)) TKThrow(kTKErrNotContainer);
        item = new (kTKAllocUnmanaged, kTKGeneralPool) TKcCustomItem(kTKAllocUnmanaged);
        // Holds the item while it is filled in. The Release after the catch runs on success and on
        // failure alike, and only then is a caught error thrown on.
        item->AddRef(0);
        TKCaught caught = TKCatch([&] {
            TKItemSetText(item, text, 0);
            TKItemSetHelpText(item, help, 0);
            if (container) TKPtrAssign(&item->container, static_cast<TKcSafeObj*>(container));
            item->procedure = Copy(procedure);
            item->macro = Copy(macro);
            // The id comes from adding the item to the working bar. The entries made later in
            // every frame's popup refer to the item by this id.
            r.newId = TKMenuSetItem(bar, item, kTKMenuAppend);
        });
        item->Release(0);
        if (caught) TKThrow(caught.code);
    }
    // Shown entries can differ from bar to bar, so a shown position is turned into a neighbour:
    // the first item from there on that the application's bar also knows. If index 3 is a
    // separator and index 4 such an item, the new entry goes before index 4. Without a neighbour
    // each bar counts the position itself.
    if (proxy->positionMode) {
        uint32_t n = TKMenuPosToIndex(bar, proxy->menuId, position, false);
        TKcItem* popup = TKMenuGetItem(bar, proxy->menuId);
        for (uint32_t i = n; popup && popup->entries && i < popup->entries->count; ++i) {
            const TKMenuEntry& e = popup->entries->entries[i];
            if (!(e.flags & kTKEntrySeparator) && TKAppMenuBar() && TKMenuHasItem(TKAppMenuBar(), e.id)) {
                r.itemId = e.id;
                r.placement = 1;
                break;
            }
        }
    }
    InsertEverywhere(proxy, r);
    return item;
}

// Sets or clears item flags of the id in every frame's bar.
void FlagEverywhere(uint32_t id, uint32_t bits, bool on)
{
    std::vector<TKcItem*> changed;
    for (TKcMenuBar* bar : FrameBars()) {
        TKcItem* item = TKMenuFindItem(bar, id);
        if (!item || std::find(changed.begin(), changed.end(), item) != changed.end()) continue;
        changed.push_back(item);
        // The list above also keeps a shared item from getting a second undo record for the same
        // change.
        TKItemSetFlags(item, bits, on, kTKUndoMode);
    }
}

void DeleteAt(TKcMenuItemProxy* proxy, int32_t position)
{
    TKcMenuBar* bar = WorkingBar();
    TKcItem* popup = nullptr;
    uint32_t index = 0;
    TKMenuEntry* e = EntryAt(bar, proxy, position, &popup, &index);
    if (e->flags & kTKEntrySeparator) {
        // A separator has no item that could be hidden, so it is taken out of the table, and only
        // from a script-made popup. In other popups it stays.
        if (AsCustom(popup)) TKItemTableRemove(popup, index, kTKUndoMode);
        return;
    }
    // The entry itself stays in the table and its item is flagged instead, so positions that count
    // every entry do not shift. The flag belongs to the id and thus affects every popup that lists
    // it.
    FlagEverywhere(e->id, kTKItemHiddenByScript, true);
}

}  // namespace

TKcItem* TKcMenuItemProxy::InsertItem(int32_t position, const char* text, const char* help,
                                      TKcObject* container, const char* procedure)
{
    Batch batch(this);
    return MakeAndInsert(this, position, text, help, container, procedure, nullptr, false);
}

void TKcMenuItemProxy::InsertSeparator(int32_t position)
{
    // With positions counted by shown entries the call does nothing.
    if (positionMode) return;
    Batch batch(this);
    MakeAndInsert(this, position, nullptr, nullptr, nullptr, nullptr, nullptr, true);
}

TKcItem* TKcMenuItemProxy::ReplaceItem(int32_t position, const char* text, const char* help,
                                       TKcObject* container, const char* procedure)
{
    Batch batch(this);
    DeleteAt(this, position);
    // Insertion places an entry behind the given position, so one less hits the replaced entry's
    // place. Replacing item 3 where every entry counts flags index 2, then inserts at position 2,
    // which is index 2; the flagged entry moves on to index 3.
    return MakeAndInsert(this, position - 1, text, help, container, procedure, nullptr, false);
}

void TKcMenuItemProxy::Delete(int32_t position)
{
    Batch batch(this);
    DeleteAt(this, position);
}

TKcMenuItemProxy* TKcMenuItemProxy::SubMenu(int32_t position)
{
    TKcMenuBar* bar = WorkingBar();
    TKcItem* popup = nullptr;
    uint32_t index = 0;
    TKMenuEntry* e = EntryAt(bar, this, position, &popup, &index);
    TKcItem* item = (e->flags & kTKEntrySeparator) ? nullptr : TKMenuGetItem(bar, e->id);
    // A script-made item is accepted even without entries, so that a script can fill it through
    // the new proxy. The proxy counts every entry, whatever this one's mode is.
    if (!item || (!item->entries && !AsCustom(item))) TKThrow(kTKErrNoSubMenu);
    return new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuItemProxy(creator, e->id, 0, kTKAllocUnmanaged);
}

void TKcMenuItemProxy::InsertMenu(int32_t position, TKcMenuItemProxy* other)
{
    Batch batch(this);
    // No item is made: the entry carries the other proxy's id, so both places lead to the same
    // popup.
    InsertEverywhere(this, {menuId, other->menuId, 0, position, false, 0});
}

void TKcMenuItemProxy::ReplaceWithMenu(int32_t position, TKcMenuItemProxy* other)
{
    Batch batch(this);
    DeleteAt(this, position);
    InsertEverywhere(this, {menuId, other->menuId, 0, position - 1, false, 0});
}

void TKcMenuItemProxy::SetEnabled(int32_t position, bool on)
{
    Batch batch(this);
    TKcItem* popup = nullptr;
    uint32_t index = 0;
    TKMenuEntry* e = EntryAt(WorkingBar(), this, position, &popup, &index);
    // The flag means disabled, hence the negation. Separators are passed over without an error.
    if (!(e->flags & kTKEntrySeparator)) FlagEverywhere(e->id, kTKItemDisabledByScript, !on);
}

void TKcMenuItemProxy::SetChecked(int32_t position, bool on)
{
    Batch batch(this);
    TKcMenuBar* bar = WorkingBar();
    TKcItem* popup = nullptr;
    uint32_t index = 0;
    TKMenuEntry* e = EntryAt(bar, this, position, &popup, &index);
    TKcItem* item = (e->flags & kTKEntrySeparator) ? nullptr : TKMenuFindItem(bar, e->id);
    // Only script-made items can be checked. A separator has no item and ends here too.
    if (!AsCustom(item)) TKThrow(kTKErrMenuCheckNotCustom);
    TKItemSetFlags(item, kTKItemChecked, on, kTKUndoMode);
}

uint32_t TKcMenuItemProxy::GetText(int32_t position, char* buffer, uint32_t size)
{
    // Emptied before the lookup, so that the buffer holds a valid string even when the position is
    // refused. With size 0 it is not touched.
    if (size) buffer[0] = 0;
    TKcMenuBar* bar = WorkingBar();
    TKcItem* popup = nullptr;
    uint32_t index = 0;
    TKMenuEntry* e = EntryAt(bar, this, position, &popup, &index);
    TKcItem* item = (e->flags & kTKEntrySeparator) ? nullptr : TKMenuGetItem(bar, e->id);
    return item ? TKItemGetText(item, buffer, size) : 0;
}

uint32_t TKcMenuItemProxy::GetKind(int32_t position)
{
    TKcMenuBar* bar = WorkingBar();
    TKcItem* popup = nullptr;
    uint32_t index = 0;
    TKMenuEntry* e = EntryAt(bar, this, position, &popup, &index);
    if (e->flags & kTKEntrySeparator) return kTKMenuKindSeparator;
    TKcItem* item = TKMenuGetItem(bar, e->id);
    // The table decides, not the class: a script-made item counts as a plain item until it gets a
    // table, although SubMenu already accepts it.
    return item && item->entries ? kTKMenuKindSubMenu : kTKMenuKindItem;
}

void TKcMenuItemProxy::Property(uint32_t id, uint32_t kind, TKValue* value)
{
    bool set = kind == kSetKind;
    if (id == kTKPropName && set) TKThrow(kTKErrReadOnly);
    if (id != kTKPropMenuValue && id != kTKPropMenuText && id != kTKPropMenuHelp) {
        TKObjectCommonProperty(this, value, id, set ? 0 : 16);
        return;
    }
    TKcMenuBar* bar = WorkingBar();
    // The properties concern the popup itself, not one of its entries. TKMenuFindItem is taken for
    // an item that will be changed, TKMenuGetItem for one that is only read.
    TKcItem* item = set ? TKMenuFindItem(bar, menuId) : TKMenuGetItem(bar, menuId);
    if (!item) return;
    TKcCustomItem* custom = AsCustom(item);
    char text[514] = {};
    switch (id) {
    case kTKPropMenuValue:
        if (set) {
            if (!custom) TKThrow(kTKErrMenuValueNotCustom);
            // The value lives in the entry table, so writing it gives an item without entries a
            // table. Reading makes none and answers 0 instead.
            TKMenuEntryTable* t = TKItemOwnTable(item);
            TKUndoSaveWord(&t->value, kTKUndoMode);
            t->value = uint32_t(TKValueLong(value));
        } else {
            TKValueClear(value);
            TKValueSet(value, item->entries ? item->entries->value : 0, kTKValLong);
        }
        break;
    case kTKPropMenuText:
    case kTKPropMenuHelp:
        if (set) {
            // Refused before the batch begins, so that a failed write does not set off a rebuild
            // of the menus.
            if (!custom) TKThrow(kTKErrMenuTextNotCustom);
            Batch batch(this);
            if (id == kTKPropMenuText)
                TKItemSetText(item, TKValueText(value), kTKUndoMode);
            else
                TKItemSetHelpText(item, TKValueText(value), kTKUndoMode);
        } else {
            if (id == kTKPropMenuText)
                TKItemGetText(item, text, sizeof text);
            else
                TKItemGetHelpText(item, text, sizeof text);
            TKValueClear(value);
            TKValueSetString(value, text, 0);
        }
        break;
    default:
        break;
    }
}

TKcItem* TKcMenuItemProxy::InsertMacroItem(int32_t position, const char* text, const char* help,
                                           const char* macro)
{
    Batch batch(this);
    return MakeAndInsert(this, position, text, help, nullptr, nullptr, macro, false);
}

bool TKcMenuItemProxy::IsCustom(int32_t position)
{
    TKcMenuBar* bar = WorkingBar();
    TKcItem* popup = nullptr;
    uint32_t index = 0;
    TKMenuEntry* e = EntryAt(bar, this, position, &popup, &index);
    return !(e->flags & kTKEntrySeparator) && AsCustom(TKMenuGetItem(bar, e->id));
}
