// Menu bars: the popups of a frame's menus with their items by position, the class-range
// table that maps each tool's popups into the bar, popups shared with the template bar until
// they are changed, redirected positions, the shortcut keys, and the items with their entry
// tables (an item that opens a popup lists its members by command id). Command ids: bit 15
// clear: popup 0, position id - 1; bit 15 set: the tool index in bits 16-31, the popup number
// in bits 4-14, the position in bits 0-3 (tool index 0 numbers the bar's popups directly).
// Building native menus from items is the window layer's.
#pragma once

#include "framework/kernel/tkobject.h"
#include "platform/win32/w32types.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class TKcMenuBar;

// A set of bits that grows as bits are set; bits beyond it read 0.
struct TKBitSet {
    bool Get(uint32_t bit) const { return bit < bits.size() && bits[bit]; }
    void Set(uint32_t bit, bool on);
    void Insert(uint32_t at, uint32_t count);  // bits from at move up by count, the new ones clear
    void Remove(uint32_t at, uint32_t count);  // bits after the range move down
    std::vector<bool> bits;
};

// Item flags.
enum : uint32_t {
    kTKItemDisabled = 0x10000,  // grayed: not run, its shortcut does nothing
    kTKItemDisabledByScript = 0x20000,
    kTKItemChecked = 0x40000,
    kTKItemHidden = 0x80000,  // left out of the native menu; not a position that counts
    kTKItemHiddenByScript = 0x100000,
    kTKItemTextOwned = 0x200000,  // else the text is a string id
    kTKItemHelpOwned = 0x400000,
    kTKItemNativeNew = 0x800000,  // the native menu must get every entry again
    kTKItemNativeBorrowed = 0x2000000,  // the native menu is not the item's: never built or destroyed
    kTKItemTableOwned = 0x4000000,
    kTKItemMade = 0x8000000,
    kTKItemKindOwned = 0x10000000,
};
inline constexpr uint32_t kTKItemUnavailable = kTKItemDisabled | kTKItemDisabledByScript;
inline constexpr uint32_t kTKItemNotShown = kTKItemHidden | kTKItemHiddenByScript;

// Entry flags.
enum : uint8_t {
    kTKEntrySeparator = 0x01,
    kTKEntrySuppressed = 0x02,  // a separator the menu builder left out
    kTKEntryOwn = 0x04,  // inserted by a script
};
struct TKMenuEntry {
    uint32_t id;
    uint8_t flags;
    uint8_t reserved[3];
};
static_assert(sizeof(TKMenuEntry) == 8);

// The entry table of an item that opens a popup: its native menu, the stamp of each entry's
// item when its native entry was made, the entries and which positions stand in the native menu.
struct TKMenuEntryTable {
    HMENU native = 0;
    uint32_t* stamps = nullptr;  // general pool, one word per entry; null until the first build
    uint16_t count = 0;
    TKMenuEntry* entries = nullptr;  // general pool
    TKBitSet present;
    uint32_t value = 0;  // the value word of a script-made item (property 0x1004C00)
};

class TKcItem : public TKcRefCountObj {
public:
    explicit TKcItem(uint16_t mode);  // TKItemCtor: flags 0x8000000
    ~TKcItem() override;  // the owned texts, the kind record, the prepared form, the table
    void* CastTo(TKClassId id) override;  // itself for kTKcItemId, the counted class and 0
    void LastRelease(uint16_t mode) override;  // the last use deletes it (undoably in undo mode)
    virtual uint32_t HasAction();  // 0 here
    virtual void Run(TKcMenuBar* bar, uintptr_t argument);  // nothing here
    virtual TKcItem* Clone();  // a copy owned by its popup: flags, texts, values, entry table

    uint32_t itemFlags = kTKItemMade;
    uintptr_t help = 0;  // a string id, or an owned text (kTKItemHelpOwned)
    uintptr_t text = 0;  // a string id, or an owned text (kTKItemTextOwned)
    uint32_t iconId = 0;
    uint32_t value = 0;
    uint32_t value2 = 0;
    uint8_t* kind = nullptr;  // the kind record
    uint32_t stamp = 0;  // renewed when the text changes
    uint32_t acceptance = 0x70000000;  // the states in which the item's command may run
    TKcObject* prepared = nullptr;  // the prepared form of the kind record
    uint32_t data = 0;
    TKMenuEntryTable* entries = nullptr;  // made on demand
};

// A popup: items by position (null where empty), the positions redirected to another id, and
// the positions whose items are still shared (cloned before a change).
class TKcMenuPopup : public TKcRefCountObj {
public:
    explicit TKcMenuPopup(uint16_t mode);
    TKcMenuPopup(const TKcMenuPopup& source, uint16_t mode);  // the source's items, all shared
    ~TKcMenuPopup() override;  // releases its items
    void LastRelease(uint16_t mode) override;

    uint32_t Positions() const { return uint32_t(items.size()); }
    TKcItem* At(uint32_t position) const { return position < items.size() ? items[position] : nullptr; }
    void Store(uint32_t position, TKcItem* item);  // a counted store; the popup grows as needed

    std::vector<TKcItem*> items;
    std::vector<uint32_t> redirects;  // by position, the id to follow; 0 for none
    TKBitSet shared;
};

class TKcMenuBar : public TKcRefCountObj {
public:
    // A bar with its own popup 0; a template bar lends its popups until they change.
    TKcMenuBar(TKcMenuBar* templateBar, uint16_t mode);
    ~TKcMenuBar() override;
    void LastRelease(uint16_t mode) override;

    struct Range {
        uint32_t toolId;
        uint32_t firstIndex;  // of the tool's first popup in the bar
        uint32_t count;
    };
    // Adds count popups for a tool (new, or the template's when it has the tool's range).
    void AddRange(uint32_t toolId, uint32_t count);

    std::vector<TKcMenuPopup*> popups;
    TKBitSet sharedPopups;  // the popup is still the template bar's own
    std::vector<Range> ranges;
    TKcMenuBar* templateBar;
    std::vector<TKcMenuBar*> derived;  // the bars made from this one
    std::unordered_map<uint32_t, uint32_t> shortcuts;  // accelerator code -> command id
};

// The popup index and position an id names; false for an id of a tool without a range in
// the bar, for which raise asks kTKErrNoMenuRange to be raised.
bool TKMenuDecode(const TKcMenuBar* bar, uint32_t id, uint32_t* popup, uint32_t* position, bool raise);
// The popup of a decoded index that may be changed: a shared one is copied first, and the
// copy is installed in this bar and in the bars made from it that still share it.
TKcMenuPopup* TKMenuPrivatePopup(TKcMenuBar* bar, uint32_t popup);
// The id of a position of a popup of the bar (popup 0: position + 1).
uint32_t TKMenuComposeId(const TKcMenuBar* bar, uint32_t popup, uint32_t position);
// Redirects the id's position to the target id, and clears the id's position.
void TKMenuRedirect(TKcMenuBar* bar, uint32_t target, uint32_t id);
void TKMenuClearId(TKcMenuBar* bar, uint32_t id);

// Entry tables: removal by index or by command id (undoable in mode 0x2000); a table not
// yet the item's own is copied first.
TKMenuEntryTable* TKItemOwnTable(TKcItem* item);
void TKItemTableRemove(TKcItem* item, uint32_t index, uint16_t undoMode);
void TKItemTableRemoveId(TKcItem* item, uint32_t id, uint16_t undoMode);
// Stores the native menu of the item's table (its old one destroyed unless borrowed).
void TKItemSetNativeMenu(TKcItem* item, HMENU handle);
// Removes a native menu's entries from the last (so that the popups they open live on) and
// destroys it; the next build of every menu is then a full one.
void TKNativeMenuDestroy(HMENU menu);
bool TKNativeRebuildPending();  // the flag TKNativeMenuDestroy sets
void TKNativeRebuildDone();
// The process-wide change stamp: each call answers a new, larger value.
uint32_t TKNextChangeStamp();
