// Menus of the frames: the menu part of a frame with its menu bar, the items addressed by
// command id (looked up, replaced with private copies of shared popups, inserted and hidden
// with undo), the refresh of every frame's menus, popup menus at the mouse, the objects through
// which scripts change menus (the menu proxy and the script-made item), the item operations for
// texts, flags and kind records, and the incremental building of native menus from items.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkvalue.h"
#include "platform/win32/w32types.h"

#include <cstdint>

class TKcWindow;
class TKcFrameState;

// Kinds answered by the proxy's "get kind".
enum : uint32_t { kTKMenuKindItem = 256, kTKMenuKindSeparator = 257, kTKMenuKindSubMenu = 258 };

// The menu part of a frame: its menu bar, the id of its top menu, the native top menu last
// installed, and a lock (building is deferred while it is set, and remembered as pending).
class TKcMenuPart {
public:
    explicit TKcMenuPart(TKcWindow* frame);
    virtual ~TKcMenuPart();  // releases the bar
    TKcMenuPart(const TKcMenuPart&) = delete;
    TKcMenuPart& operator=(const TKcMenuPart&) = delete;

    virtual uint32_t TopMenuId();  // 6
    // 87: gives the frame's native window the item's native menu; second is the item 0x804D
    // installed with it (the MDI window's window menu).
    virtual void InstallTop(TKcItem* item, TKcItem* second);
    virtual void SetCurrentItem(TKcItem* item);  // the item the frame treats as current
    void SetBar(TKcMenuBar* bar);  // counted

    TKcWindow* frame;
    TKcMenuBar* bar = nullptr;
    uint32_t topId = 0;
    HMENU installed = 0;
    uint32_t lock = 0;
    uint32_t pending = 0;
    uint8_t errorByte = 0;  // bit 0: a build or refresh failed
    TKcItem* currentItem = nullptr;  // not counted
};

// The menu part of a window's top-level frame, or null.
TKcMenuPart* TKMenuPartOf(TKcObject* object);

// --- Lookup and storage (the kernel's menu bars hold the items by id) ---
TKcItem* TKFrameFindMenuItem(TKcObject* frame, uint32_t id);  // null without bar or item
// Shown entries of the popup's item: separators not suppressed, items that resolve and show.
uint32_t TKMenuCountShown(TKcMenuBar* bar, uint32_t popupId);
// The entry where the count of shown entries (from -1) reaches n, and its index; else null, 0.
TKMenuEntry* TKMenuItemByVisibleIndex(TKcMenuBar* bar, uint32_t popupId, int32_t n, uint32_t* index);
// Position (1 the first shown entry, -1 the last) to entry index; strict for existing
// entries (kTKErrMenuPosition for 0 or an empty popup), else an insertion place.
uint32_t TKMenuPosToIndex(TKcMenuBar* bar, uint32_t popupId, int32_t position, bool strict);
TKMenuEntry* TKItemEntryAt(TKcItem* item, uint32_t n);
// Inserts an entry (id -1: a separator) at the position, clamped; own marks it a script's.
TKMenuEntryTable* TKMenuInsertEntry(TKcItem* item, int32_t id, uint32_t position, bool own,
                                    uint16_t undoMode);
// Whether the top popup of the menu part has an entry with the id (scanned from the last),
// false when skipHidden is set and that entry's item does not show.
bool TKMenuShowsId(TKcMenuPart* part, uint32_t id, bool skipHidden);

// --- Item operations (flags, string ids and the hidden state are the kernel's) ---
// The item's text (owned, or its string) into the buffer, cut to size; answers its length.
uint32_t TKItemGetText(TKcItem* item, char* buffer, uint32_t size);
uint32_t TKItemGetHelpText(TKcItem* item, char* buffer, uint32_t size);
void TKItemSetText(TKcItem* item, const char* text, uint16_t undoMode);  // owned; a new stamp
void TKItemSetHelpText(TKcItem* item, const char* text, uint16_t undoMode);
// Applies the changes the bits select to the item of the id in the object's frame bar.
enum : uint32_t {
    kTKCmdText = 0x1,
    kTKCmdHelp = 0x2,
    kTKCmdValue = 0x4,
    kTKCmdValue2 = 0x8,
    kTKCmdKind = 0x10,
    kTKCmdEnable = 0x20,
    kTKCmdDisable = 0x40,
    kTKCmdCheck = 0x80,
    kTKCmdUncheck = 0x100,
    kTKCmdData = 0x200,
};
TKcItem* TKCmdItemUpdate(TKcObject* object, uint32_t id, uint32_t changes, const char* text, const char* help,
                         uint32_t value, uint32_t value2, uint32_t kind, uint32_t kindValue, uint8_t argCount,
                         const uint32_t* args, uint32_t data);
// Sets (on) or clears the checked flag of the item of the id in the object's frame bar;
// nothing without one.
void TKCmdItemSetFlag(TKcObject* object, uint32_t id, bool on);
// Sets the text of the item of the id in the object's frame bar (its own copy, a new stamp so
// that the native menus take it); nothing without one.
void TKCmdItemSetText(TKcObject* object, uint32_t id, const char* text);
// The native id of a command: the low 16 bits for an id without a tool part, else its popup
// and position packed as the bar's own id of them (TKMenuComposeId), which the bar's lookups
// take back.
uint16_t TKMenuNativeId(TKcMenuBar* bar, uint32_t id);
// Runs the item of a command id (or of the window-system item id that stands for one) from a
// menu or an accelerator (TKMenuItemExecute). False when the id names no item with something
// to run.
bool TKMenuPartRunCommand(TKcMenuPart* part, uint32_t id);
// The item of an accelerator code, run when it shows, is enabled and takes the states.
bool TKMenuPartRunKey(TKcMenuPart* part, uint32_t code, uint32_t states);
// TKAppFindShortcut: the command the active frame's menus run for a shortcut code (a
// character, 0x1000000 added with Ctrl), or 0xFFFFFFFF when they run none.
uint32_t TKAppFindShortcut(uint32_t code);

// --- Native menus ---
// Builds (incrementally) the native menu of the item of the id; true when it changed.
bool TKMenuBuildPopup(TKcMenuPart* part, uint32_t id, bool recursive);
// Builds the top menu of the active frame's part and installs it when something changed.
void TKMenuBarRefresh(TKcMenuPart* part, bool force, bool recursive);
void TKMenuInstallTop(TKcMenuPart* part, TKcItem* item, TKcItem* second);

// --- Frame menu operations (on the frame's bar; answer the popup's item or null) ---
TKcItem* TKFrameMenuRemoveId(TKcObject* frame, uint32_t popupId, uint32_t id);
TKcItem* TKFrameMenuRemoveAt(TKcObject* frame, uint32_t popupId, uint32_t index);
TKcItem* TKFrameMenuInsertSeparator(TKcObject* frame, uint32_t popupId, uint32_t index);
TKcItem* TKFrameMenuInsert(TKcObject* frame, uint32_t popupId, uint32_t id, uint32_t index);
void TKFrameMenuClear(TKcObject* frame, uint32_t id);
uint32_t TKFrameMenuAppendItem(TKcObject* frame);  // a new item in the command table; its id
uint32_t TKFrameMenuCount(TKcObject* frame, uint32_t id);
void TKFrameMenuRedirect(TKcObject* frame, uint32_t target, uint32_t id);

// --- Refresh ---
void TKRefreshAllMenuBars();
class TKcMenuItemProxy;
TKcMenuItemProxy* TKMenuBatchBegin(TKcMenuItemProxy* proxy, uint32_t flag);
void TKMenuBatchEnd(TKcMenuItemProxy* proxy);
// Schedules one "RefreshMBar" task when the active frame shows the id; the frame's bars hear
// of the item.
void TKMenuRefreshFor(uint32_t ignored, uint32_t id, TKcItem* item);
bool TKMenuRefreshPending();
// The current menu id of the application: changes of its items rebuild every frame's menus.
uint32_t TKAppCurrentMenuId();
void TKAppSetCurrentMenuId(uint32_t id);
uint32_t TKAppCurrentCustomItem();
void TKSetCurrentCustomItem(uint32_t id, uint16_t undoMode);
// Shows or hides item 0x80C6 of the view's frame by the view's display settings.
void TKUpdateToggleMenuItem(TKcObject* view, uint16_t undoMode);

// --- Menu help ---
// The command of the item whose native submenu is the handle: the part's top item for its own
// menu, else searched down from it (entries from the last, separators skipped); 0 for none.
uint32_t TKMenuFindSubmenuOwner(TKcMenuPart* part, HMENU submenu);
uint32_t TKMenuSubmenuOwnerIn(TKcMenuPart* part, TKcItem* item, HMENU submenu);
// The help text of an item: its own text, else the string of its help id; null for none.
const char* TKMenuItemHelpText(TKcItem* item);
// The help of a system-menu entry (string 0x6600 for the system menu itself); null for an
// unknown command.
const char* TKSystemMenuHelpText(bool popup, uint32_t command);

// --- Popup menus ---
void TKShowPopupMenu(uint32_t ignored, uint32_t popupId, uint32_t leftButton);
class TKMenuPopupSource {  // an object that names a popup menu (0x7FFFFFFF: none)
public:
    virtual uint32_t PopupMenuId() = 0;

protected:
    ~TKMenuPopupSource() = default;
};
void TKShowPopupMenuOf(TKMenuPopupSource* object);
void TKShowPopupMenuWithBar(TKcMenuPart* part, uint32_t popupId, TKcObject* otherFrame, bool flag);
void TKMenuSetCurrent80F5(TKcMenuPart* part);

// --- Script menu objects ---
// A menu item that a script made: it runs a procedure of a script container, or a macro.
class TKcCustomItem : public TKcItem {
public:
    explicit TKcCustomItem(uint16_t zone);  // TKCustomItemCtor
    ~TKcCustomItem() override;  // the names and the container go
    void* CastTo(TKClassId id) override;  // itself for 0x01FE3A00, then the counted classes
    uint32_t HasAction() override;  // 15: a procedure or macro name is set
    void Run(TKcMenuBar* bar, uintptr_t argument) override;  // 16
    TKcItem* Clone() override;
    void CountUse(uint16_t undoMode) override;  // 13: one more use, counted back by undo

    TKPtrCell container;
    char* procedure = nullptr;
    char* macro = nullptr;
};

// The proxy through which a script changes one popup menu (its menu id) in every frame.
class TKcMenuItemProxy : public TKcNRoot {
public:
    TKcMenuItemProxy(TKcObject* creator, uint32_t menuId, uint32_t positionMode,
                     uint16_t zone);  // TKMenuProxyCtor
    ~TKcMenuItemProxy() override;
    void* CastTo(TKClassId id) override;
    uint32_t GetOleClassTag() override;  // 0x29130010, + 1 in position mode 0

    // The menu interface (0x01004C00), operations 5 to 20; positions 1.. from the start, -1.. from the end.
    TKcItem* InsertItem(int32_t position, const char* text, const char* help, TKcObject* container,
                        const char* procedure);  // 5
    void InsertSeparator(int32_t position);  // 6 (position mode 0 only)
    TKcItem* ReplaceItem(int32_t position, const char* text, const char* help, TKcObject* container,
                         const char* procedure);  // 7
    void Delete(int32_t position);  // 8
    TKcMenuItemProxy* SubMenu(int32_t position);  // 9: a new proxy; the caller owns it
    void InsertMenu(int32_t position, TKcMenuItemProxy* other);  // 10
    void ReplaceWithMenu(int32_t position, TKcMenuItemProxy* other);  // 11
    void SetEnabled(int32_t position, bool on);  // 12, 13
    void SetChecked(int32_t position, bool on);  // 14, 15
    uint32_t GetText(int32_t position, char* buffer, uint32_t size);  // 16: its length, 0 for a separator
    uint32_t GetKind(int32_t position);  // 17
    // 18: kind 32 sets the property from value, any other kind reads it into value.
    void Property(uint32_t id, uint32_t kind, TKValue* value);
    TKcItem* InsertMacroItem(int32_t position, const char* text, const char* help, const char* macro);  // 19
    bool IsCustom(int32_t position);  // 20

    TKcObject* creator;
    uint32_t menuId;
    uint32_t positionMode;
};
