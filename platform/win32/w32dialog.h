// Dialog boxes: windows of the class "#32770" made from a dialog template (a module's
// RT_DIALOG resource or one in memory), with their controls, a dialog procedure, the
// modal loop, keyboard navigation (Tab, arrows in groups, Enter, Escape, mnemonics) and
// the item helpers. Dialog units: a quarter of the dialog font's average character width
// across, an eighth of its height down.
#pragma once

#include "platform/win32/w32message.h"
#include "platform/win32/w32types.h"
#include "platform/win32/w32window.h"

#include <functional>

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr char W32_DIALOG_CLASS[] = "#32770";

// The dialog's window extra bytes: the answer of a message, the dialog procedure (as a
// procedure number, W32ProcToLong) and a word of the dialog's own.
inline constexpr INT DLGWINDOWEXTRA = 30;
inline constexpr INT DWL_MSGRESULT = 0;
inline constexpr INT DWL_DLGPROC = 4;
inline constexpr INT DWL_USER = 8;

// Dialog styles.
inline constexpr DWORD DS_ABSALIGN = 0x0001;
inline constexpr DWORD DS_SYSMODAL = 0x0002;
inline constexpr DWORD DS_3DLOOK = 0x0004;
inline constexpr DWORD DS_FIXEDSYS = 0x0008;
inline constexpr DWORD DS_NOFAILCREATE = 0x0010;
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_NOIDLEMSG = 0x0100;
inline constexpr DWORD DS_SETFOREGROUND = 0x0200;
inline constexpr DWORD DS_CONTROL = 0x0400;
inline constexpr DWORD DS_CENTER = 0x0800;
inline constexpr DWORD DS_CENTERMOUSE = 0x1000;
inline constexpr DWORD DS_CONTEXTHELP = 0x2000;

// Styles of the dialog's controls that navigation reads.
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;

// Messages (and WM_NEXTDLGCTL: wParam the control, or with lParam 0 TRUE for the previous
// tab stop and FALSE for the next).
inline constexpr UINT DM_GETDEFID = 0x0400;
inline constexpr UINT DM_SETDEFID = 0x0401;
inline constexpr UINT DM_REPOSITION = 0x0402;
inline constexpr WORD DC_HASDEFID = 0x534B;  // high word of DM_GETDEFID's answer

// WM_GETDLGCODE answers.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// Templates: a DLGTEMPLATE, then the menu, the class and the title (each a 0x0000 word
// for none, 0xFFFF and an ordinal, or a zero-terminated two-byte string), with DS_SETFONT
// the point size and the face name; then cdit items from 4-byte boundaries, each a
// DLGITEMTEMPLATE, its class (0xFFFF and 0x0080 button, 0x0081 edit, 0x0082 static,
// 0x0083 list box, 0x0084 scroll bar, 0x0085 combo box, or a name), its title (string,
// or 0xFFFF and a resource ordinal) and a creation-data word with that many bytes
// after it (passed to WM_CREATE). Coordinates are in dialog units.
#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
static_assert(sizeof(DLGTEMPLATE) == 18 && sizeof(DLGITEMTEMPLATE) == 18);

// Makes a modeless dialog from a module's template (RT_DIALOG) or one in memory: creates
// its window and controls, sends WM_SETFONT to each control when the template names a
// font, then WM_INITDIALOG (wParam the control to get the focus, lParam `init`); an answer
// of TRUE gives the focus to that control. Shown when the template has WS_VISIBLE.
// 0 on failure (last error ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_BAD_FORMAT for a template
// that does not hold together, or the window's own).
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM init);
HWND CreateDialogIndirectParamA(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM init);
// The same made modal: the owner (the top-level window of parent) is disabled, the dialog
// shown, and its own loop runs the thread's messages through IsDialogMessageA until
// EndDialog; answers EndDialog's result, or -1 when the dialog could not be made.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM init);
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM init);
// Ends a modal dialog with a result (its loop returns it and destroys the window).
BOOL EndDialog(HWND dialog, INT_PTR result);
// Marks a dialog as a message box of the application's own making: headless, when its
// modal loop waits for input it takes the next queued message-box answer
// (W32QueueMessageBoxAnswer, whose expected text must occur in text) and presses the control
// that controls[answer] names (answers IDOK 1 to IDNO 7; 0: the box cannot give it); the
// box is recorded as a message box call. FALSE for a window that is no dialog.
BOOL W32SetDialogMessageBox(HWND dialog, LPCSTR text, LPCSTR caption, const INT controls[8]);

// The dialog class's procedure: runs the dialog procedure first (a non-zero answer, with
// DWL_MSGRESULT for the result, is final), then the dialog defaults: focus kept and given
// back, DM_GETDEFID/DM_SETDEFID, WM_NEXTDLGCTL, Escape and closing as IDCANCEL.
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Handles a message that belongs to the dialog's keyboard interface (Tab and Shift+Tab
// through WS_TABSTOP controls, arrows within a WS_GROUP, Enter for the default button,
// Escape for IDCANCEL, Alt+letter and bare letters for mnemonics), as the focus control's
// WM_GETDLGCODE allows; any other message of the dialog or its controls is translated
// and dispatched. FALSE for messages of other windows.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg);

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL SetDlgItemTextA(HWND dialog, INT id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, INT id, LPSTR buffer, INT size);
BOOL SetDlgItemInt(HWND dialog, INT id, UINT value, BOOL isSigned);
// The item's text as a number (blanks around it allowed); *translated FALSE and 0 when it
// is not one or does not fit.
UINT GetDlgItemInt(HWND dialog, INT id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, INT id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, INT id);
// Checks one radio button of first..last and unchecks the others.
BOOL CheckRadioButton(HWND dialog, INT first, INT last, INT check);
LRESULT SendDlgItemMessageA(HWND dialog, INT id, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog units to pixels with the dialog's font.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The system font's dialog base units: MAKELONG(average width, height).
LONG GetDialogBaseUnits();

// Test API.
// An action run once a modal loop (a modal dialog's or a menu's) of the thread has no
// message left, with that loop's window (the dialog, or the menu's owner); actions run
// in the order queued, one each time the loop is idle.
void W32QueueModalAction(std::function<void(HWND window)> action);
// Runs the next queued modal action with the window: false when none is queued. For modal
// loops of higher layers that take their messages themselves.
bool W32RunQueuedModalAction(HWND window);
// Presses a control of the open modal dialog: BM_CLICK to the item with the id.
void W32QueueDialogPress(INT id);
// Says whether a user can give input (the SDL2 display sets it). Without one, a modal loop
// that is idle with no action queued is an unexpected prompt (W32TakeUnexpectedPrompts):
// a dialog ends with IDCANCEL, a menu closes without a choice.
void W32SetInteractiveInput(bool interactive);
// Whether a user can give input; without one nothing will come once the queue is empty.
bool W32InteractiveInput();
