// The edit control: the classes "EDIT" and "KVEDITD40" (the edit library's field, the
// same control with the extra messages below). Single or multi-line text with a caret
// and a selection, typed and clicked, with clipboard, undo, limits, read-only and
// password forms. It tells its parent through WM_COMMAND (notification in the high
// word of wParam, the control in lParam). Text travels in the system code page through
// the standard messages and as two-byte characters through the extra messages; the
// control keeps two-byte characters.
#pragma once

#include "platform/win32/w32types.h"

// Styles.
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;

// Messages.
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_GETRECT = 0x00B2;
inline constexpr UINT EM_SETRECT = 0x00B3;
inline constexpr UINT EM_SCROLL = 0x00B5;
inline constexpr UINT EM_LINESCROLL = 0x00B6;
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_GETLINECOUNT = 0x00BA;
inline constexpr UINT EM_LINEINDEX = 0x00BB;
inline constexpr UINT EM_LINELENGTH = 0x00C1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_GETLINE = 0x00C4;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_SETLIMITTEXT = 0x00C5;
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_UNDO = 0x00C7;
inline constexpr UINT EM_LINEFROMCHAR = 0x00C9;
inline constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
inline constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
inline constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
inline constexpr UINT EM_POSFROMCHAR = 0x00D6;
inline constexpr UINT EM_CHARFROMPOS = 0x00D7;

// The edit library's extra messages ("KVEDITD40"; "EDIT" answers them too). Texts are
// zero-terminated two-byte characters; positions count two-byte characters.
inline constexpr UINT KVEM_POSFROMCHAR =
    2239;  // wParam position -> MAKELONG(x, y) of its cell, -1 past the end
inline constexpr UINT KVEM_SETBKMODE =
    2245;  // wParam non-zero: the window background; 0: the colour in lParam
inline constexpr UINT KVEM_SETBKCOLOR = 2407;  // lParam COLORREF of the background
inline constexpr UINT KVEM_SETTEXTCOLOR = 2408;  // lParam COLORREF of the text
inline constexpr UINT KVEM_CLEARTEXT = 2460;  // empties the text
inline constexpr UINT KVEM_SETTEXT = 2478;  // lParam the new text
inline constexpr UINT KVEM_GETTEXT =
    2479;  // wParam room (terminator counted), lParam buffer -> characters copied
inline constexpr UINT KVEM_REPLACESEL = 2481;  // lParam the text put in place of the selection
inline constexpr UINT KVEM_APPENDTEXT = 2482;  // lParam the text added at the end
inline constexpr UINT KVEM_GETPENDING =
    2501;  // wParam room, lParam buffer: the text being put in (during 2540)
inline constexpr UINT KVEM_GETSELTEXT = 2502;  // wParam room, lParam buffer -> characters copied
inline constexpr UINT KVEM_GETLINEWINDOW = 2491;  // lParam KVEDITLINEWINDOW to fill
inline constexpr UINT KVEM_SETLINEWINDOW = 2492;  // lParam KVEDITLINEWINDOW: scroll line `first` to the top
inline constexpr UINT KVEM_SETALIGN = 2493;  // wParam 0 left, 1 right, 2 centred
inline constexpr UINT KVEM_SETFOLLOW =
    2511;  // wParam -1: keep the last line in view; else that line at the top

// The line window of a multi-line field: the first and last line shown (from 1) and the
// number of lines of the text.
struct KVEDITLINEWINDOW {
    INT first;
    INT last;
    INT limit;
};

// Notifications (WM_COMMAND high word).
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_ERRSPACE = 0x0500;
inline constexpr WORD EN_MAXTEXT = 0x0501;
inline constexpr WORD EN_HSCROLL = 0x0601;
inline constexpr WORD EN_VSCROLL = 0x0602;
// The edit library's own: text is about to go in (typed or pasted); KVEM_GETPENDING reads it.
inline constexpr WORD KVEN_INSERTING = 2540;

// EM_SCROLL codes are the scroll bar's SB_LINEUP .. SB_PAGEDOWN.
// EM_LIMITTEXT 0 sets the largest limit.
inline constexpr UINT W32_EDIT_MAX_LIMIT = 0x7FFFFFFE;
inline constexpr UINT W32_EDIT_DEFAULT_LIMIT = 32767;
