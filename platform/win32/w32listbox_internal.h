// The list box's state, the pieces the combo box shares with it, and its painting.
#pragma once

#include "platform/win32/w32control_internal.h"
#include "platform/win32/w32listbox.h"

#include <string>
#include <vector>

struct W32ListItem {
    std::string text;  // in the system code page
    uintptr_t data = 0;
    bool selected = false;
    INT height = 0;  // owner-drawn items of variable height
};

struct W32ListBoxState : W32ControlState {
    HWND hwnd = 0;
    HWND combo = 0;  // the combo box whose list this is, or 0
    std::vector<W32ListItem> items;
    INT current = -1;  // the selected item of a single-selection list
    INT caret = 0;  // the item with the focus rectangle
    INT anchor = 0;  // where a range selection starts
    INT top = 0;  // the first item shown
    INT itemHeight = 0;
    HFONT font = 0;
    bool focused = false;
    bool tracking = false;  // the left button is down in the list
    bool redraw = true;  // WM_SETREDRAW
    bool scrolls = false;  // made with WS_VSCROLL: the bar comes and goes with the need

    DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
    bool Multiple() const { return (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool HasStrings() const
    {
        return !(Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (Style() & LBS_HASSTRINGS);
    }
    INT Count() const { return static_cast<INT>(items.size()); }
};

// The item's rectangle in client coordinates (empty above the first item shown).
RECT W32ListItemRect(const W32ListBoxState& l, INT index);
// The item under a client point, or -1.
INT W32ListItemAt(const W32ListBoxState& l, POINT p);
// Makes the item the selected one of a single-selection list (-1: none) and shows it.
void W32ListSelect(W32ListBoxState& l, INT index);
// Scrolls so that an item can be seen.
void W32ListShow(W32ListBoxState& l, INT index);
// The first item from `start` on (wrapping) whose text begins with (or is) `text`.
INT W32ListFind(const W32ListBoxState& l, INT start, const std::string& text, bool exact);
INT W32ListVisibleItems(const W32ListBoxState& l);

// Paints the list, or has its parent draw owner-drawn items (w32listboxpaint.cpp).
void W32ListBoxPaint(W32ListBoxState& l);
