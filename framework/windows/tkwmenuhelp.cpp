// Menu help: while a menu is open the document window's status line shows the help of the
// highlighted item (or of the system-menu entry), its context help follows the item, and the
// status mode shows menu help; when the menu closes the mode shown before comes back and the
// status text is cleared.
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwqclient.h"
#include "platform/win32/w32menu.h"

#include <iterator>

namespace {

constexpr uint8_t kModeMenuHelp = 3;
constexpr uint32_t kSystemMenuText = 0x6600;
constexpr uint32_t kRestoreCommand = 0xF120;
constexpr uint16_t kMenuClosed = 0xFFFF;

struct SystemHelp {
    uint16_t command;
    uint32_t text;
};
constexpr SystemHelp kSystemHelp[] = {
    {0xF120, 0x6601},  // restore
    {0xF010, 0x6602},  // move
    {0xF000, 0x6603},  // size
    {0xF020, 0x6604},  // minimise
    {0xF030, 0x6605},  // maximise
    {0xF060, 0x6606},  // close
    {0xF130, 0x6607},  // task list
    {0x8009, 0x6608}, {0x802A, 0x6609},
};

HMENU NativeOf(TKcItem* item) { return item && item->entries ? item->entries->native : 0; }

void ShowText(TKcAppView* view, const char* text)
{
    if (text)
        TKAppViewSetStatusText(view, 0, text);
    else
        TKAppViewClearStatusText(view);
}

}  // namespace

uint32_t TKMenuSubmenuOwnerIn(TKcMenuPart* part, TKcItem* item, HMENU submenu)
{
    if (!item || !item->entries) return 0;
    for (uint32_t i = item->entries->count; i-- > 0;) {
        const TKMenuEntry& e = item->entries->entries[i];
        if (e.flags & kTKEntrySeparator) continue;
        TKcItem* sub = TKMenuGetItem(part->bar, e.id);
        if (!sub || sub == item) continue;
        if (NativeOf(sub) == submenu) return e.id;
        if (uint32_t found = TKMenuSubmenuOwnerIn(part, sub, submenu)) return found;
    }
    return 0;
}

uint32_t TKMenuFindSubmenuOwner(TKcMenuPart* part, HMENU submenu)
{
    if (!part || !part->bar) return 0;
    uint32_t own = part->TopMenuId();
    TKcItem* top = TKMenuGetItem(part->bar, own);
    if (NativeOf(top) == submenu) return own;
    return TKMenuSubmenuOwnerIn(part, top, submenu);
}

const char* TKMenuItemHelpText(TKcItem* item)
{
    if (!item) return nullptr;
    if (item->itemFlags & kTKItemHelpOwned) return reinterpret_cast<const char*>(item->help);
    return item->help ? TKLoadString(uint32_t(item->help), nullptr) : nullptr;
}

const char* TKSystemMenuHelpText(bool popup, uint32_t command)
{
    if (popup) return TKLoadString(kSystemMenuText, nullptr);
    for (const SystemHelp& h : kSystemHelp)
        if (h.command == command) return TKLoadString(h.text, nullptr);
    return nullptr;
}

void TKcAppView::MenuSelect(TKMessageRecord* record)
{
    TKQuietSection quiet;
    TKCatch([&] {
        auto position = uint16_t(record->wParam & 0xFFFF);
        auto flags = uint16_t((record->wParam >> 16) & 0xFFFF);
        auto menu = HMENU(record->lParam);
        if (flags == kMenuClosed && !menu) {
            if (menuHelpMode != kTKModeNone) {
                TKFrameStatesSetMode(kModeMenuHelp, false);
                TKFrameStatesSetMode(menuHelpMode, true);
                menuHelpMode = kTKModeNone;
            }
            TKAppViewClearStatusText(this);
            return;
        }
        if (menuHelpMode == kTKModeNone) {
            menuHelpMode = uint8_t(TKStateShownMode(TKFrameStateOf(this)));
            TKFrameStatesSetMode(kModeMenuHelp, true);
        }
        if ((flags & MF_SYSMENU) || (!(flags & MF_POPUP) && position == kRestoreCommand)) {
            helpContext = 0;
            ShowText(this, TKSystemMenuHelpText(flags & MF_POPUP, position));
            return;
        }
        TKcMenuPart* part = TKMenuPartOf(this);
        if (!part || !part->bar || (flags & MF_SEPARATOR)) return;
        uint32_t command = position;
        if (flags & MF_POPUP) {
            command = 0;
            if (uint32_t owner = TKMenuFindSubmenuOwner(part, menu)) {
                uint32_t index = 0;
                TKMenuEntry* entry = TKMenuItemByVisibleIndex(part->bar, owner, position, &index);
                command = entry ? uint32_t(entry->id) : 0;
            }
        }
        TKcItem* item = command ? TKMenuGetItem(part->bar, command) : nullptr;
        if (item) {
            helpContext = item->value;
            // The property panel follows the command the user is at as well.
            TKQandelClientFollow(TKFrameStateOf(this), item->commandId ? item->commandId : command);
        }
        ShowText(this, item ? TKMenuItemHelpText(item) : nullptr);
    });
}
