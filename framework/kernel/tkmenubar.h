// Menu bars: the popups of a frame's menus with their items by position, the class-range
// table that maps each tool's popups into the bar, popups shared with the parent bar until
// they are changed, redirected positions, the window system's item ids, the shortcut keys,
// and the items with their entry tables (an item that opens a popup lists its members by
// command id) and their action templates. A bar is built from the menu resources of a tool
// (types 305 and 306); an item template is a short byte code that sets an item up when the
// bar is built and, kept as the item's action, sends its command when the item is chosen.
//
// Command ids: bit 15 clear: popup 0, position id - 1; bit 15 set: the tool index in bits
// 16-31, the popup number in bits 4-14, the position in bits 0-3. Tool index 0 names the
// framework's tool, whose popup field is a popup number: popups are numbered once, when made
// without a source, so that one id means one popup in every bar that holds it. Building
// native menus from items is the window layer's.
#pragma once

#include "framework/kernel/tkobject.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkvalue.h"
#include "platform/win32/w32types.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class TKcMenuBar;
class TKcMenuPopup;
class TKcTool;
struct TKToolEntry;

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
    kTKItemMade = 0x8000000,  // a copy its popup owns; cleared on the items of resource 305
    kTKItemKindOwned = 0x10000000,  // the action template is the item's own block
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
    uint32_t value = 0;  // template opcode 'p'; the value word of a script-made item (0x1004C00)
};

// The command record of an item whose action calls a command ('F') or delivers one to the
// focus window ('P'): the command id and its arguments as typed values.
class TKcCmdRecord : public TKcBasicObject {
public:
    TKcCmdRecord(uint32_t commandId, uint32_t count, uint16_t mode);
    ~TKcCmdRecord() override;  // the argument values
    uint32_t id;
    uint32_t count;
    TKValue* args;  // general pool, count records
};

// Template bytes.
enum : uint8_t { kTKTemplateEnd = 0x96, kTKShortcutTable = 0x97 };

class TKcItem : public TKcRefCountObj {
public:
    explicit TKcItem(uint16_t mode);  // TKMenuItemCtor: flags 0x8000000
    // The owned texts, the native menu, the entry table,
    // an owned action template and the command record.
    ~TKcItem() override;
    void* CastTo(TKClassId id) override;  // itself for kTKcItemId, the counted class and 0
    void LastRelease(uint16_t mode) override;  // the last use deletes it (undoably in undo mode)
    virtual uint32_t HasAction();  // TKMenuItemHasAction: an action template is set
    virtual void Run(TKcMenuBar* bar, uintptr_t argument);  // TKMenuItemRun
    // TKMenuItemCopy: a copy owned by its popup: flags, texts, values, the action template
    // and the entry table.
    virtual TKcItem* Clone();
    virtual void CountUse(uint16_t undoMode);  // one more use of a script-made item; nothing here

    uint32_t itemFlags = kTKItemMade;
    uintptr_t help = 0;  // a string id, or an owned text (kTKItemHelpOwned)
    uintptr_t text = 0;  // a string id, or an owned text (kTKItemTextOwned)
    uint32_t iconId = 0;
    uint32_t value = 0;  // template opcode 'k'
    uint32_t value2 = 0;
    uint8_t* kind = nullptr;  // the action template: in resource 306, or owned (kTKItemKindOwned)
    uint32_t stamp = 0;  // renewed when the text changes
    uint32_t acceptance = 0x70000000;  // the states in which its command may run ('t' adds to it)
    TKcCmdRecord* prepared = nullptr;  // the command record made from the action template
    uint32_t data = 0;
    TKMenuEntryTable* entries = nullptr;  // made on demand
    uint32_t windowIds[2] = {};  // the window system's item ids ('i', 'j'), from 1216
    uint32_t codePage = 0;  // of the owned texts
    uint16_t shortValue = 0;  // 'q'
    uint32_t commandId = 0;  // 'r': the id it is enabled and disabled under (0: its own)
    uint32_t shortcut = 0;  // 'l', 'v': its key code
};

// A popup: items by position (null where empty), the positions redirected to another id,
// and the positions whose items are its source's (shared: cloned before a change). A popup
// made from a source shows the source's changes until it changes a position itself.
class TKcMenuPopup : public TKcRefCountObj {
public:
    explicit TKcMenuPopup(uint16_t mode);  // numbered from the process-wide counter
    TKcMenuPopup(TKcMenuPopup* source, uint16_t mode);  // the source's items, all shared, its number
    // Merged: each position the first source's, unless it shows what its own source shows,
    // then the second source's.
    TKcMenuPopup(TKcMenuPopup* source, TKcMenuPopup* second, uint16_t mode);
    ~TKcMenuPopup() override;  // leaves its sources' dependants, releases its items
    void LastRelease(uint16_t mode) override;

    uint32_t Positions() const { return uint32_t(items.size()); }
    TKcItem* At(uint32_t position) const { return position < items.size() ? items[position] : nullptr; }
    // Stores the item (counted; the popup grows as needed) as shared or as its own, clearing a
    // redirect, and passes the change on to the dependants that still share the position.
    void Store(uint32_t position, TKcItem* item, bool shared = false);

    uint32_t number;
    std::vector<TKcItem*> items;
    std::vector<uint32_t> redirects;  // by position, the id to follow; 0 for none
    TKBitSet shared;
    TKcMenuPopup* source = nullptr;  // counted
    TKcMenuPopup* second = nullptr;  // counted; the second source of a merged popup
    std::vector<TKcMenuPopup*> dependants;  // the popups made from this one
};

class TKcMenuBar : public TKcSafeObj {
public:
    // TKMenuBarCtor: with a parent, the parent's popups borrowed and its ranges copied;
    // without, popup 0 for the plain ids and a window-id table of 706 free entries. slots > 0
    // (and a tool id other than 0xFFFF) adds ceil(slots / 16) popups as the tool's range.
    TKcMenuBar(TKcMenuBar* parent, uint32_t slots, uint32_t toolId, uint16_t mode);
    // TKMenuBarMergedCtor: a bar over the parent that also holds the second source's popups.
    TKcMenuBar(TKcMenuBar* parent, TKcMenuBar* second, uint16_t mode);
    ~TKcMenuBar() override;  // see TKMenuBarDestroy
    void* CastTo(TKClassId id) override;  // the counted class and 0
    void LastRelease(uint16_t mode) override;

    struct Range {
        uint32_t toolId;
        uint32_t firstNumber;  // the number of the tool's first popup
        uint32_t firstIndex;  // its index in the bar
        uint32_t count;
    };

    std::vector<TKcMenuPopup*> popups;  // counted
    TKBitSet sharedPopups;  // the popup is still the parent's own (borrowed)
    std::vector<uint32_t> windowIds;  // (window id - 1216) -> command id; -1 free
    std::vector<TKcMenuBar*> dependants;  // the bars made from this one (or merged with it)
    std::vector<uint32_t> templateDisabled;  // commands the item templates switched off
    uint32_t resource306 = 0;  // the loaded template data, kept while the bar lives
    const uint8_t* templateData = nullptr;
    uint32_t templateSize = 0;
    std::vector<Range> ranges;
    std::vector<TKcItem*> builtItems;  // the items of resource 305 (counted)
    std::unordered_map<uint32_t, uint32_t> shortcuts;  // key code -> command id
    TKcMenuBar* parent = nullptr;  // counted
    TKcMenuBar* second = nullptr;  // counted
    uint32_t visitMark = 0;
};

inline constexpr uint32_t kTKMenuFirstWindowId = 1216;
inline constexpr uint32_t kTKMenuAnyTool = 0xFFFF;  // TKMenuBarCtor: no range of its own

// Destroys a bar that no other bar depends on; while one does, kTKErrNotSupported is raised
// and the bar stays whole.
void TKMenuBarDestroy(TKcMenuBar* bar);
// TKMenuBarFromResources: the bar of a tool from resources 305 and 306 (id: the tool's group
// number + 1) of the module, under the parent; null without resource 305.
TKcMenuBar* TKMenuBarFromResources(TKcMenuBar* parent, uint32_t toolId, uint32_t module);
// Gives a loaded tool its menu bar under the framework's tool's: from its resources when
// its entry has kTKToolHasMenuResource, else an empty one.
void TKToolAttachMenuBar(TKcTool* tool, const TKToolEntry* entry);
// A tool whose items sit in the framework's popups, as it starts: its bar from its resources
// (kept by the tool), and its items handed to the application's bar, so that every frame's bar,
// made from it, shows them. Nothing without an application's bar or with a bar already.
void TKToolShareMenus(TKcTool* tool);
// The application's bar, which the bars of frames and tools are made from (null: none yet).
TKcMenuBar* TKAppMenuBar();
void TKSetAppMenuBar(TKcMenuBar* bar);  // counted

// --- Command ids ---
// The popup index and position an id names; false for an id of a tool without a range in
// the bar, for which raise asks kTKErrNoMenuRange to be reported and raised.
bool TKMenuDecode(const TKcMenuBar* bar, uint32_t id, uint32_t* popup, uint32_t* position, bool raise);
// 1 for an id with bit 15, else 0; the out words as TKMenuDecode gives them (raising).
uint32_t TKMenuDecodeId(const TKcMenuBar* bar, uint32_t id, uint32_t* popup, uint32_t* position);
// The id of a position of a popup of the bar (popup 0: position + 1; else by its number).
uint32_t TKMenuComposeId(const TKcMenuBar* bar, uint32_t popup, uint32_t position);

// --- Items by id ---
bool TKMenuHasItem(TKcMenuBar* bar, uint32_t id);
TKcItem* TKMenuGetItem(TKcMenuBar* bar, uint32_t id);  // redirects followed; nothing copied
// For changing: a borrowed popup is made private first, a shared item cloned (the clone
// reaches the dependants that shared the old one).
TKcItem* TKMenuFindItem(TKcMenuBar* bar, uint32_t id);
// Stores the item at the id (kTKMenuAppend: the first empty place of the command table, the
// answer that place + 1); answers the id.
inline constexpr uint32_t kTKMenuAppend = 0x7FFF;
uint32_t TKMenuSetItem(TKcMenuBar* bar, TKcItem* item, uint32_t id);
// The popup of a decoded index that may be changed: a borrowed one is replaced by a copy,
// which the bars made from this one that still borrow it get as well.
TKcMenuPopup* TKMenuPrivatePopup(TKcMenuBar* bar, uint32_t popup);
// Redirects the id's position to the target id, and clears the id's position.
void TKMenuRedirect(TKcMenuBar* bar, uint32_t target, uint32_t id);
void TKMenuClearId(TKcMenuBar* bar, uint32_t id);
// Clears the id's position in the popup the bar holds, borrowed or not (no private copy).
void TKMenuRemoveItemAt(TKcMenuBar* bar, uint32_t id);
// An own position of the id gives way to the source popup's item again, in the dependants too.
void TKCmdStateRefresh(TKcMenuBar* bar, uint32_t id);

// --- Window ids and shortcuts ---
// Records window id -> command id, unless the bar or its parents already map it so or the
// entry holds a command already; the table grows as needed.
void TKMenuMapWindowId(TKcMenuBar* bar, uint32_t commandId, uint32_t windowId);
// Gives the item of the id its first (first set) or second window id; the old id's entry is freed.
void TKMenuSetWindowId(TKcMenuBar* bar, uint32_t commandId, uint32_t windowId, bool first);
// The command id a window-system item id stands for: mapped ones through the tables of the
// bar and its parents, every other id as it is.
uint32_t TKMenuCommandOfWindowId(TKcMenuBar* bar, uint32_t windowId);
// The command of a key code: the bar's shortcut table, then its parents', then its second
// sources'; -1 (0xFFFFFFFF) when none has it.
uint32_t TKMenuShortcutCommand(TKcMenuBar* bar, uint32_t keyCode);

// --- Walks ---
using TKMenuBarVisit = void (*)(TKcMenuBar* bar, uintptr_t data);
// Visits related bars once per walk (0: a new walk number): upward the parent and the second
// source, else the dependants.
void TKMenuBarWalk(TKcMenuBar* bar, TKMenuBarVisit visit, uintptr_t data, bool upward, uint32_t walk);
// In the bar and its dependants: every own item that is not script-made loses the entries a
// script inserted and the states that scripts set (0x20000, 0x100000).
void TKMenuBarResetItems(TKcMenuBar* bar, uint16_t undoMode);
// Disables again every command that the bar's item templates switched off; with upward, also
// those of every bar reached upward from it (its parents and second sources).
void TKReapplyMenuDisabled(TKcMenuBar* bar, bool upward);

// --- Item templates ---
// Runs a template on the item (execute: effects; else only its length is measured); base is
// the template data (null: the bar's resource 306). updateIds asks 'h' to enable and disable
// the command too. Answers the bytes consumed, the end byte included; *cursor moves past them.
uint32_t TKRunItemTemplate(TKcMenuBar* bar, const uint8_t** cursor, TKcItem* item, const uint8_t* base,
                           uint32_t currentId, uintptr_t argument, bool updateIds, bool execute);
// Runs the item: nothing (but taken) while it is unavailable or hidden; else the "Execute
// item" task runs it later, or it runs at once when no task can be made.
void TKMenuItemExecute(TKcItem* item, TKcMenuBar* bar, uintptr_t argument);
// The focus window's delivery of a command ('P'), registered by the window layer.
void TKSetMenuFocusCommand(void (*deliver)(uint32_t commandId));

// --- Item operations ---
void TKItemSetFlags(TKcItem* item, uint32_t bits, bool on, uint16_t undoMode);  // logs the flags
// Clears (shown) or sets kTKItemHidden; true when that changed the flags.
bool TKItemEnable(TKcItem* item, bool shown, uint16_t undoMode);
void TKItemSetTextRes(TKcItem* item, uint32_t id, uint16_t undoMode);  // a string id; a new stamp
void TKItemSetHelpRes(TKcItem* item, uint32_t id, uint16_t undoMode);
// The item's command record (made from an 'F' or 'P' action on first use), or null.
TKcCmdRecord* TKMenuItemCommand(TKcItem* item);
// Argument n (from 1) of the command record, or null; the copy as type 2, flags cleared.
TKValue* TKMenuItemArgument(TKcItem* item, uint32_t n);
void TKMenuItemGetArgument(TKcItem* item, uint32_t n, TKValue* value);
// New actions: 'P' id (7 bytes), 'F' id with n integers (n * 4 + 7), 'O' with a 16-bit value
// (6 bytes; answers the end byte). The command record is dropped.
void TKMenuSetActionCommand(TKcItem* item, uint32_t commandId);
void TKMenuSetActionCall(TKcItem* item, uint32_t commandId, uint8_t count, const uint32_t* values);
uint8_t* TKMenuSetActionCallApp(TKcItem* item, uint16_t value);
// One more (one less) use of the script-made item of the id in the application's bar; in
// undo mode the use is counted back when the step is undone.
void TKActivateCustomItem(uint32_t id, uint16_t undoMode);
void TKDeactivateCustomItem(uint32_t id, uint16_t undoMode);

// Entry tables: removal by index or by command id (undoable in mode 0x2000); a table not
// yet the item's own is copied first.
TKMenuEntryTable* TKItemOwnTable(TKcItem* item);
void TKItemTableRemove(TKcItem* item, uint32_t index, uint16_t undoMode);
void TKItemTableRemoveCommand(TKcItem* item, uint32_t id, uint16_t undoMode);
// Stores the native menu of the item's table (its old one destroyed unless borrowed).
void TKItemSetNativeMenu(TKcItem* item, HMENU handle);
void TKMenuItemShareHandle(TKcItem* item, HMENU handle);  // the same, marked borrowed
// Removes a native menu's entries from the last (so that the popups they open live on) and
// destroys it; the next build of every menu is then a full one.
void TKNativeMenuDestroy(HMENU menu);
bool TKNativeRebuildPending();  // the flag TKNativeMenuDestroy sets
void TKNativeRebuildDone();
// The process-wide change stamp: each call answers a new, larger value.
uint32_t TKNextChangeStamp();
