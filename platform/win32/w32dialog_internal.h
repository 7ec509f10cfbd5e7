// Dialogs inside the layer: the state of a dialog window, the parsed form of a dialog
// template, and the pieces shared between creating, running and navigating dialogs.
#pragma once

#include "platform/win32/w32control_internal.h"
#include "platform/win32/w32dialog.h"

#include <string>
#include <vector>

struct W32DialogState : W32ControlState {
    HFONT font = 0;
    bool ownFont = false;  // made from the template's font; deleted with the dialog
    INT baseX = 0;  // the font's dialog base units: average character width and height
    INT baseY = 0;
    UINT defId = 1;  // IDOK until DM_SETDEFID
    HWND focus = 0;  // the control that had the focus when the dialog was left
    bool ended = false;
    INT_PTR result = 0;
    bool ownerDisabled = false;  // a modal dialog disabled its owner
    // A dialog that stands for a message box (W32SetDialogMessageBox): its text and caption,
    // and the control that each answer IDOK (1) to IDNO (7) presses (index 0 unused).
    bool messageBox = false;
    std::string boxText;
    std::string boxCaption;
    INT boxControls[8] = {};
};

// A name in a template: none, an ordinal, or a text.
struct W32TemplateName {
    bool present = false;
    WORD ordinal = 0;  // when text is empty
    std::string text;  // in the system code page
};

struct W32DialogItem {
    DLGITEMTEMPLATE header{};
    W32TemplateName className;
    W32TemplateName title;
    std::vector<BYTE> data;  // the creation data with its size word in front
};

struct W32DialogTemplate {
    DLGTEMPLATE header{};
    W32TemplateName menu;
    W32TemplateName className;
    std::string title;
    WORD pointSize = 0;
    std::string face;
    std::vector<W32DialogItem> items;
};

// Reads a template of at most `size` bytes; false (nothing filled) when it runs past them
// or holds a name without its end.
bool W32ParseDialogTemplate(const BYTE* bytes, size_t size, W32DialogTemplate* out);

std::shared_ptr<W32DialogState> W32DialogStateOf(HWND dialog);
// Gives a control of the dialog the focus as the keyboard does: an edit's text is
// selected whole, and a push button receiving it shows as the default.
void W32DialogFocus(HWND dialog, HWND control);
// The direct child of the dialog that holds a window (itself when it is one), or 0.
HWND W32DialogChildOf(HWND dialog, HWND hwnd);

// The font a dialog template names (DS_SETFONT), or 0 to keep the system font.
HFONT W32DialogMakeFont(WORD pointSize, const std::string& face);
void W32DialogDeleteFont(HFONT font);
