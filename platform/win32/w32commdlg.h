// The common dialogs of the Win32 layer: open, save and print. Where a user can give input
// (W32SetInteractiveInput) the open and save dialogs are shown: the folder (in DOS form), its
// subfolders and the files of the chosen type, the file name (items 270, 264, 266, 258), the
// types (262), Read only (269) unless OFN_HIDEREADONLY, Help (267) with OFN_SHOWHELP, OK and
// Cancel. Enter or a double click on a folder opens it, ".." goes up, a typed folder or path
// is followed, a typed pattern ("*.wk3") lists its files, a double click on a file or OK
// takes the named files, telling why a missing one is refused; nFilterIndex and
// OFN_READONLY come back as chosen. Headless (and where a queued answer waits), a dialog is
// not shown: it takes the next queued answer that tests supply (see the test API below).
// Either way the dialog behaves to its caller and its hook alike: the hook gets
// WM_INITDIALOG, "commdlg_help" when Help is pressed, "commdlg_ShareViolation" and
// "commdlg_FileNameOK" for a chosen name, and WM_DESTROY; the shown dialog passes it every
// message of its window first (a non-zero answer is final). A headless dialog without a
// fitting answer is recorded as unexpected (W32TakeUnexpectedPrompts) and ends as cancelled.
#pragma once

#include "platform/win32/w32print.h"
#include "platform/win32/w32types.h"

#include <string>
#include <vector>

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using LPPRINTHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;  // pairs of description and pattern, each ended by 0, then 0
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;  // 1-based
    LPSTR lpstrFile;  // in: the initial name; out: the chosen name(s)
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;  // out: the name without its folder
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;  // out: where the name starts in lpstrFile
    WORD nFileExtension;  // out: where the extension starts (the terminator without one)
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_SHOWHELP = 0x00000010;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
inline constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
inline constexpr DWORD OFN_NOVALIDATE = 0x00000100;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_SHAREAWARE = 0x00004000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
// Answers of a hook to "commdlg_ShareViolation".
inline constexpr UINT_PTR OFN_SHAREWARN = 0;
inline constexpr UINT_PTR OFN_SHARENOWARN = 1;
inline constexpr UINT_PTR OFN_SHAREFALLTHROUGH = 2;

// Driver, device and output names as offsets into the block that holds them.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};

struct PRINTDLGA {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;  // DEVMODEA; made by the dialog when 0
    HGLOBAL hDevNames;  // DEVNAMES; replaced by the dialog (the old block is freed)
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPPRINTHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};

inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_SELECTION = 0x00000001;
inline constexpr DWORD PD_PAGENUMS = 0x00000002;
inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;
inline constexpr DWORD PD_COLLATE = 0x00000010;
inline constexpr DWORD PD_PRINTTOFILE = 0x00000020;
inline constexpr DWORD PD_PRINTSETUP = 0x00000040;
inline constexpr DWORD PD_RETURNDC = 0x00000100;
inline constexpr DWORD PD_SHOWHELP = 0x00000800;
inline constexpr DWORD PD_ENABLEPRINTHOOK = 0x00001000;
inline constexpr DWORD PD_ENABLESETUPHOOK = 0x00002000;
inline constexpr DWORD PD_ENABLEPRINTTEMPLATE = 0x00004000;
inline constexpr DWORD PD_ENABLESETUPTEMPLATE = 0x00008000;
inline constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
inline constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
inline constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

// Extended errors (CommDlgExtendedError); 0 after a cancel or a success.
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;
inline constexpr DWORD CDERR_NOTEMPLATE = 0x0003;
inline constexpr DWORD CDERR_MEMALLOCFAILURE = 0x0009;
inline constexpr DWORD CDERR_MEMLOCKFAILURE = 0x000A;
inline constexpr DWORD CDERR_NOHOOK = 0x000B;
inline constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
inline constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
inline constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B;
inline constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// The names under which the dialogs register their messages to hooks.
inline constexpr char SHAREVISTRINGA[] = "commdlg_ShareViolation";
inline constexpr char FILEOKSTRINGA[] = "commdlg_FileNameOK";
inline constexpr char HELPMSGSTRINGA[] = "commdlg_help";

// The records the callers pass are ours; their size on the original platform is
// accepted as well: 76 and 66 bytes.
inline constexpr DWORD W32_OPENFILENAME_SIZE_32 = 76;
inline constexpr DWORD W32_PRINTDLG_SIZE_32 = 66;

// Lets the user choose a file to open / a name to save under. TRUE with lpstrFile (and
// lpstrFileTitle, nFileOffset, nFileExtension) filled; FALSE when cancelled or failed
// (then CommDlgExtendedError tells which, FNERR_BUFFERTOOSMALL leaving the size needed in
// the first two bytes of lpstrFile). The current directory moves to the chosen folder
// unless OFN_NOCHANGEDIR is given.
BOOL GetOpenFileNameA(OPENFILENAMEA* request);
BOOL GetSaveFileNameA(OPENFILENAMEA* request);

// Lets the user choose the printer (one of EnumPrintersA's), pages and copies. TRUE with
// hDevMode (the printer's device mode with the caller's choices it takes, dmCopies set),
// hDevNames (driver, printer, port), nCopies, the pages and the PD_ choice flags filled;
// with PD_RETURNDC, hDC is a new DC of the printer.
BOOL PrintDlgA(PRINTDLGA* request);

// The failure of the calling thread's last common dialog, or 0.
DWORD CommDlgExtendedError();

// Test API.
enum class W32DialogKind { Open, Save, Print };

// What the user does in the next dialog of a kind. Files: the names chosen (DOS paths,
// or names in the dialog's initial folder); none means Cancel. A name the dialog refuses
// (missing where it must exist, refused by the hook) keeps it open for the next answer.
struct W32DialogAnswer {
    W32DialogKind kind = W32DialogKind::Open;
    std::vector<std::string> files;
    bool pressHelp = false;  // Help is pressed first
    DWORD error = 0;  // the dialog fails with this extended error instead
    // Print dialog: OK or Cancel, and what is set in it.
    bool accept = false;
    WORD copies = 1;
    WORD fromPage = 0;
    WORD toPage = 0;
    DWORD choiceFlags = 0;  // PD_SELECTION, PD_PAGENUMS, PD_PRINTTOFILE, PD_COLLATE
    std::string printer;  // the printer chosen; empty: the one given, else the default one
};
void W32QueueDialogAnswer(W32DialogAnswer answer);

// One dialog as it was asked for.
struct W32DialogCall {
    W32DialogKind kind;
    HWND owner;
    DWORD flags;
    std::vector<std::string> filter;  // description, pattern, description, pattern...
    DWORD filterIndex;
    std::string initialDir;
    std::string initialFile;
    std::string title;
    std::string defaultExtension;
    uintptr_t templateId;  // the template name or id given
    BOOL result;
    std::vector<std::string> printers;  // the printers a print dialog listed
};
// Every dialog since the last call, oldest first (and forgets them).
std::vector<W32DialogCall> W32TakeDialogCalls();
