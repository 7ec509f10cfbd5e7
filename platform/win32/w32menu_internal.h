// Menus inside the layer: their records, finding items, the layout of bars and popups,
// and the loop that tracks an open menu.
#pragma once

#include "platform/win32/w32gdi.h"
#include "platform/win32/w32menu.h"
#include "platform/win32/w32window_internal.h"

#include <memory>
#include <string>
#include <vector>

struct W32MenuItem {
    UINT flags = 0;  // MF_ type and state bits
    UINT_PTR id = 0;  // the command id (0 for a separator)
    HMENU popup = 0;  // the menu the item opens (MF_POPUP)
    std::string text;  // in the system code page, with its "&" and "\t"
};

struct W32Menu {
    bool bar = false;
    std::vector<W32MenuItem> items;
    INT hilite = -1;  // the highlighted item while the menu is open
    DWORD helpId = 0;  // the context help id of the menu
};

// The menu of a handle, or null (ERROR_INVALID_MENU_HANDLE).
std::shared_ptr<W32Menu> W32MenuGet(HMENU menu);

// The item a position or command addresses (flags MF_BYPOSITION or MF_BYCOMMAND; by
// command the popups are searched too): its menu and index; false when there is none.
bool W32MenuFind(HMENU menu, UINT position, UINT flags, HMENU* owner, size_t* index);

// A menu from a template of at most `size` bytes; 0 with ERROR_BAD_FORMAT when it runs past
// them or does not hold together.
HMENU W32LoadMenuTemplate(const BYTE* bytes, size_t size);

// The mnemonic of an item text: the character after a single "&", lower-cased, or 0.
int W32MenuMnemonic(const std::string& text);
// The label and the shortcut part (after "\t") of an item text, without the "&" marks.
std::string W32MenuLabel(const std::string& text);
std::string W32MenuShortcut(const std::string& text);
bool W32MenuSelectable(const W32MenuItem& item);

// Layout of the items. A menu bar's items across a bar rectangle (in window coordinates of its window).
std::vector<RECT> W32MenuBarLayout(const W32Menu& menu, RECT bar);
// A popup's items from (0, 0), and the size of its window.
std::vector<RECT> W32MenuPopupLayout(const W32Menu& menu, INT* width, INT* height);

// Follows an open menu until an item is chosen or the menu closes. For a menu bar the
// owner is its window and `start` the item to open first (-1: only highlight the first);
// a character or a pointer may start it instead.
struct W32MenuStart {
    HWND owner = 0;
    HMENU popup = 0;  // TrackPopupMenu: the popup shown at `at`
    bool bar = false;  // the owner's menu bar
    bool system = false;  // the owner's system menu alone
    POINT at{0, 0};  // a popup's place, or the pointer that opened the bar
    bool byMouse = false;
    char key = 0;  // the character that opened the bar
    UINT flags = 0;  // TPM_*
    RECT exclude{0, 0, 0, 0};
};
// Answers the chosen command (0 for none); posts it unless TPM_RETURNCMD.
UINT_PTR W32MenuTrack(const W32MenuStart& start);

// Grays the system menu's items that the window's state and styles do not allow.
void W32SystemMenuStates(HWND hwnd, HMENU menu);

// The window procedure of the open popups ("#32768") and their painting.
void W32MenuPaintWindow(HWND hwnd);
// Paints a window's menu bar into its non-client area (dc: a DC of the whole window).
void W32MenuPaintBar(HWND hwnd, HDC dc);
// The menu that an open popup window shows.
HMENU W32MenuOfWindow(HWND hwnd);
