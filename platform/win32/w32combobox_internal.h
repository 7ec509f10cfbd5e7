// The combo box's state, what its list tells it, and its painting.
#pragma once

#include "platform/win32/w32combobox.h"
#include "platform/win32/w32control_internal.h"

struct W32ComboBoxState : W32ControlState {
    HWND hwnd = 0;
    HWND edit = 0;  // the edit field (simple and drop-down kinds)
    HWND list = 0;  // the list: a child (simple) or a popup window
    WNDPROC editProc = nullptr;  // the field's own procedure, under the combo box's
    bool dropped = false;
    bool dropPress = false;  // the list dropped on a press that has not been released yet
    INT fieldHeight = 0;
    INT listHeight = 0;
    INT droppedWidth = 0;
    INT selectionOnDrop = -1;
    INT fieldSelection = -1;  // the item the field shows and the parent heard last
    bool extendedUi = false;
    bool focused = false;  // the box or its field has the focus
    bool settingField = false;  // the box puts the selection into its field: no edit notices
    HFONT font = 0;

    DWORD Kind() const { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & 0x3; }
};

enum class W32ComboListChange { Selected, Chosen, Cancelled, DoubleClicked };

// What the user did in a combo box's list.
void W32ComboListEvent(HWND combo, W32ComboListChange change, INT index);
// Whether the combo box's list is dropped down (the list then follows the pointer).
bool W32ComboDroppedList(HWND combo);
// The drop button's and the field's rectangles in the box's client coordinates.
RECT W32ComboButtonRect(const W32ComboBoxState& c);
RECT W32ComboFieldRect(const W32ComboBoxState& c);

// Paints the selection field and the drop button (w32comboboxpaint.cpp).
void W32ComboBoxPaint(W32ComboBoxState& c);
