// What the application adds to the Win32 layer's common dialogs: the owner pop-up that stands
// in for the document window while a dialog is up, bitmap push buttons, a cancel told apart
// from a failure, the dialog items' custom values and converted texts, the combo and list
// choices the file dialogs read, and whether a directory exists.
#pragma once

#include "platform/win32/w32button.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32types.h"

#include <cstdint>

// The state of one dialog the application extends: the windows it works with and the bitmap
// of its push button.
struct VRDcDlgExtender {
    HWND control = 0;  // the control taken over
    HWND popup = 0;  // the owner pop-up while the dialog is up
    HWND companion = 0;  // shown, hidden and redrawn with the control
    HWND dialog = 0;
    int32_t controlId = 0;
    HBITMAP glyph = 0;  // the button's picture, until the button bitmap is made from it
    HBITMAP button = 0;  // owned
    int32_t buttonWidth = 0;
    int32_t buttonHeight = 0;
};

inline constexpr uint32_t kVRDDialogCancelled = 100;
inline constexpr uint32_t kVRDDialogFailed = 200;

// Disables the active document window and makes the invisible owner pop-up under parent.
HWND VRDDlgPopupCreate(VRDcDlgExtender* extender, HWND parent);
void VRDDlgPopupDestroy(VRDcDlgExtender* extender);  // enables the document window again
void VRDDlgShowControl(VRDcDlgExtender* extender, uint32_t flag);  // the companion window
void VRDDlgRedraw(VRDcDlgExtender* extender);  // the companion window, erased and updated
// Draws the push button of a draw-item record, making its bitmap from the glyph on the first
// whole draw; 1 when it drew.
uint32_t VRDDlgDrawBitmapButton(VRDcDlgExtender* extender, const DRAWITEMSTRUCT* item, HWND buttonWindow);
// The glyph at (3, 3) in a frame with a shadow line, in a new bitmap of the size; the glyph is
// deleted and the new bitmap takes its place. A failure leaves the glyph.
void VRDMakeButtonBitmap(HDC dc, int32_t width, int32_t height, HBITMAP* bitmap);
uint32_t VRDBlitBitmap(HDC dc, int32_t width, int32_t height, HBITMAP bitmap);  // 0 without a memory DC

DWORD VRDCommDlgError();
// 200 when the last common dialog failed, 100 when the user cancelled it.
uint32_t VRDCommDlgResult();
BOOL VRDPrintDlg(PRINTDLGA* request);
BOOL VRDSaveFileDlg(OPENFILENAMEA* request);
BOOL VRDShowWindow(HWND window, int32_t show);

// The custom value of a dialog item (messages 0xA208 and 0xA205).
LRESULT VRDDlgItemSet(HWND dialog, int32_t id, uint32_t value);
uint32_t VRDDlgItemGet(HWND dialog, int32_t id);
// Sets an item's text, converted to the platform's code page (at most 259 bytes); 0 for null.
BOOL VRDDlgSetItemText(HWND dialog, int32_t id, const char* text, uint32_t force);
// Selects in combo box 262 the entry that the choice of combo box 300 names by its item data.
void VRDDlgCopyComboChoice(HWND dialog);
// The folder text of control 270 and the names selected in list 266, each closed by a zero
// and a final zero after them (general pool, the caller's); null when nothing can be read.
char* VRDDlgMultiSelection(HWND dialog);
// Whether the directory exists (hard-error pop-ups off while it is asked).
bool VRDDirectoryExists(const char* directory);
