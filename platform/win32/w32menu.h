// Menus: menu bars of top-level windows, popup menus and the system menu. A menu is a
// list of items (text with an "&" mnemonic and a "\t" shortcut part, a separator, or a
// popup that opens another menu), each with an id and its grayed, disabled and checked
// state. Menus are tracked by mouse and keys in their own loop, which sends the owner
// WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_MENUCHAR and
// WM_EXITMENULOOP, and posts WM_COMMAND (WM_SYSCOMMAND for the system menu) for the item
// chosen. Handles are odd 32-bit values, never those of windows.
#pragma once

#include "platform/win32/w32types.h"
#include "platform/win32/w32window.h"

inline constexpr char W32_MENU_CLASS[] = "#32768";  // the windows that show open popups

// Item flags (InsertMenuA and the others), item states (GetMenuState) and templates.
inline constexpr UINT MF_INSERT = 0x0000;
inline constexpr UINT MF_CHANGE = 0x0080;
inline constexpr UINT MF_APPEND = 0x0100;
inline constexpr UINT MF_DELETE = 0x0200;
inline constexpr UINT MF_REMOVE = 0x1000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_END = 0x0080;  // the last item of a level in a menu template
inline constexpr UINT MF_DEFAULT = 0x1000;
inline constexpr UINT MF_SYSMENU = 0x2000;
inline constexpr UINT MF_HELP = 0x4000;
inline constexpr UINT MF_MOUSESELECT = 0x8000;

// TrackPopupMenu flags.
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;  // kept free of the popup
};

// System commands of the menu loop.
inline constexpr WPARAM SC_MOUSEMENU = 0xF090;
inline constexpr WPARAM SC_KEYMENU = 0xF100;
inline constexpr WPARAM SC_TASKLIST = 0xF130;

// WM_MENUCHAR answers (high word): discard the key, close the menu, choose item LOWORD.
inline constexpr WORD MNC_IGNORE = 0;
inline constexpr WORD MNC_CLOSE = 1;
inline constexpr WORD MNC_EXECUTE = 2;

inline constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
inline constexpr DWORD ERROR_MENU_ITEM_NOT_FOUND = 1456;

HMENU CreateMenu();  // an empty menu bar
HMENU CreatePopupMenu();  // an empty popup menu
// Destroys the menu and, with it, the popups its items open.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// The context help id of a menu (0: none).
BOOL SetMenuContextHelpId(HMENU menu, DWORD helpId);
DWORD GetMenuContextHelpId(HMENU menu);

// A menu from a module's RT_MENU template, or one in memory: a header of two words
// (version 0, offset of the items from after the header), then items: a flag word, the
// id word unless MF_POPUP, the zero-terminated two-byte text; a popup's items follow it
// up to the one marked MF_END. 0 with the last error for a missing or unsound template.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR menuName);
HMENU LoadMenuIndirectA(const void* menuTemplate);

// Items are addressed by command id (MF_BYCOMMAND, searched through the popups too) or
// by position (MF_BYPOSITION). newItem is the text (MF_STRING) or unused (MF_SEPARATOR);
// with MF_POPUP, id is the popup's handle.
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR newItem);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR newItem);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR newItem);
// Removes an item; a popup it opened lives on.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// Removes an item and destroys a popup it opened.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// MF_ENABLED, MF_GRAYED or MF_DISABLED; answers the previous state, -1 for no such item.
UINT EnableMenuItem(HMENU menu, UINT id, UINT enable);
// MF_CHECKED or MF_UNCHECKED; answers the previous state, -1 for no such item.
DWORD CheckMenuItem(HMENU menu, UINT id, UINT check);

INT GetMenuItemCount(HMENU menu);  // -1 for no menu
UINT GetMenuItemID(HMENU menu, INT position);  // -1 for a popup or no item, 0 a separator
// The item's flags (MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, MF_HILITE);
// a popup's has its item count in the high byte. -1 for no such item.
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
// The item's text cut to size - 1 bytes; answers the bytes copied (the length for a null buffer).
INT GetMenuStringA(HMENU menu, UINT id, LPSTR buffer, INT size, UINT flags);
HMENU GetSubMenu(HMENU menu, INT position);  // the popup an item opens, or 0

// The menu bar of a top-level window (WM_SIZE follows, as the client area changes).
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
// The window's system menu (Restore, Move, Size, Minimize, Maximize, Close), made on
// first use; revert TRUE puts the standard one back and answers 0.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// Shows a popup menu at a point on the screen and tracks it until an item is chosen or
// the menu is closed. The choice is posted to the owner as WM_COMMAND, or answered with
// TPM_RETURNCMD (0 for none); without it the answer is whether an item was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, INT x, INT y, INT reserved, HWND owner, const RECT* unused);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, INT x, INT y, HWND owner, const TPMPARAMS* params);
// Closes the menu that is being tracked.
BOOL EndMenu();

// Test API: the innermost menu of the thread's menu loop (the popup that opened last, or the
// bar), 0 outside one.
HMENU W32TrackedMenu();
