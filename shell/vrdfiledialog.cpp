// The file dialog window: the platform's request built from the dialog kind, the dialog run
// with the active document window disabled, and the hook that prepares the template's items,
// colours them and checks the chosen names before the platform takes them.
#include "shell/vrdfiledialog.h"

#include "shell/base/vrdappmode.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrdcommdlg.h"
#include "shell/vrdfilecommand.h"

#include "framework/kernel/tkappsvc.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tktext.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwtop.h"

#include "platform/codepage/cplibrary.h"
#include "platform/win32/w32button.h"
#include "platform/win32/w32combobox.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32profile.h"
#include "platform/win32/w32text.h"
#include "platform/win32/w32window.h"

#include <cstdio>
#include <cstring>

namespace {

// Texts reach this code in the interface code page, while the common dialog is called through its
// ANSI entry points, so ToPlatform converts those the request points to.
constexpr TKCodePage kInterfaceCodePage = 1;
constexpr TKCodePage kPlatformCodePage = 2;
constexpr uint32_t kConvertFlags = 0x42;
// OFN_EXPLORER is left out, so the platform runs the old-style dialog: the hook gets the dialog
// window's own messages, and the OK check arrives as the registered FILEOKSTRINGA message. The
// hook and template flags make lpfnHook and lpTemplateName count.
constexpr DWORD kBaseFlags =
    OFN_NOCHANGEDIR | OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_PATHMUSTEXIST;
constexpr UINT kSetTextColor = 2408;
constexpr UINT kSetBackground = 2245;
constexpr uint32_t kCombineLabel = 308;
constexpr uint16_t kBitmapId = 1603;
constexpr uint32_t kModeDialog = 3;

// The dialog whose window is up. The hook and OkButtonProc get no pointer to it from the platform
// and find it here; VRDFileDialogShow sets it and puts the former one back, so a nested dialog
// returns control to the outer one.
VRDFileDialog* current = nullptr;

// The text converted to the platform's code page into the buffer (cut to it).
void ToPlatform(const char* text, char* out, uint32_t size)
{
    // The size must be at least 1, as the last byte is forced to zero. A failed conversion falls
    // back to the unconverted bytes, and a null text gives "". The text must not overlap the
    // buffer.
    uint32_t n = size;
    if (!text ||
        TKCharConvert(text, -1, kInterfaceCodePage, out, &n, kConvertFlags, kPlatformCodePage, nullptr) != 0)
        std::snprintf(out, size, "%s", text ? text : "");
    out[size - 1] = 0;
}

void ConvertInPlace(char (&buffer)[kVRDDialogText])
{
    // ToPlatform reads one buffer while it writes the other, so the source has to be a separate
    // copy.
    char copy[kVRDDialogText];
    std::memcpy(copy, buffer, sizeof copy);
    copy[sizeof copy - 1] = 0;
    ToPlatform(copy, buffer, sizeof buffer);
}

// The international settings' country.
uint32_t Country() { return uint32_t(GetProfileIntA("intl", "iCountry", 1)); }

// Stands in for the OK button's window procedure. When the button is enabled or disabled by
// something other than this dialog's own code, the type-dependent state is worked out again; busy
// keeps the dialog's own changes from coming back here.
LRESULT OkButtonProc(HWND window, UINT message, WPARAM first, LPARAM second)
{
    VRDFileDialog* dialog = current;
    if (!dialog || !dialog->savedOkProc) return DefWindowProcA(window, message, first, second);
    if (message == WM_ENABLE && !dialog->busy) VRDFileDialogTypeChanged(dialog);
    return CallWindowProcA(dialog->savedOkProc, window, message, first, second);
}

// Runs once per window, on WM_INITDIALOG. DestroyDialog undoes the mode, the button procedure and
// the drawing objects, so whatever is acquired here needs its counterpart there.
void InitDialog(VRDFileDialog* dialog, HWND window)
{
    const VRDFileDialogKind* kind = dialog->kind;
    TKAppSetMode(kModeDialog, true);
    // Stored before anything else, because the helpers called below are handed only the dialog
    // object.
    dialog->window = window;
    if (HWND ok = GetDlgItem(window, IDOK)) {
        // The former procedure is kept for two uses: OkButtonProc forwards to it, and
        // DestroyDialog puts it back. The label is read now, before kind 20 replaces it.
        dialog->savedOkProc = W32ProcFromLong(SetWindowLongA(ok, GWL_WNDPROC, W32ProcToLong(OkButtonProc)));
        GetWindowTextA(ok, dialog->okText, sizeof dialog->okText);
    }
    if (kind->options & 0x02) SendDlgItemMessageA(window, kVRDItemDescription, EM_LIMITTEXT, 256, 0);
    if (VRDcAppl* app = VRDGetApp())
        dialog->bitmap =
            LoadBitmapA(HINSTANCE(uintptr_t(app->tool->resourceModule)), MAKEINTRESOURCEA(kBitmapId));
    SendDlgItemMessageA(window, kVRDItemDescription, kSetTextColor, GetSysColor(COLOR_WINDOWTEXT), 0);
    // In an open dialog the description gets the button-face colour, the same one Colour answers
    // for it.
    if (kind->save)
        SendDlgItemMessageA(window, kVRDItemDescription, kSetBackground, 1, 0);
    else
        SendDlgItemMessageA(window, kVRDItemDescription, kSetBackground, 0, GetSysColor(COLOR_BTNFACE));
    const uint32_t country = Country();
    // By their telephone codes these are South Korea, China and Taiwan; there the description
    // takes the face and character set of the international settings.
    if (country == 82 || country == 86 || country == 886) {
        char face[LF_FACESIZE] = {};
        GetProfileStringA("intl", "sFontFace", "", face, sizeof face);
        LOGFONTA font{};
        // 9 points at 96 dots per inch, with 36 added to round: 9 * 96 + 36 = 900, and -900 / 72
        // truncates to -12. The negative sign asks for character height rather than cell height.
        font.lfHeight = -(9 * 96 + 36) / 72;
        font.lfCharSet = BYTE(GetProfileIntA("intl", "iCharSet", DEFAULT_CHARSET));
        std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", face);
        dialog->font = CreateFontIndirectA(&font);
        if (dialog->font)
            SendDlgItemMessageA(window, kVRDItemDescription, WM_SETFONT, WPARAM(dialog->font), 0);
    }
    VRDFillTypeList(dialog);
    VRDFileDialogInitOptions(dialog);
    // Colour hands these brushes to the platform, which does not free them, so they have to last
    // as long as the window.
    dialog->faceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    dialog->windowBrush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    SendDlgItemMessageA(window, kVRDItemFileName, EM_SETSEL, 0, -1);
    // Kind 20 exists only to combine: the box is checked and locked. CheckDlgButton sends no click
    // notification, so the state is set by hand to match.
    if (kind->kind == 20) {
        CheckDlgButton(window, kVRDItemCombine, BST_CHECKED);
        EnableWindow(GetDlgItem(window, kVRDItemCombine), FALSE);
        dialog->state = kVRDStateCombine;
        char label[260] = {};
        VRDDialogText(kCombineLabel, label, sizeof label);
        VRDSetDlgText(dialog, IDOK, label);
        EnableWindow(GetDlgItem(window, IDOK), TRUE);
    } else if (kind->kind == 21) {
        // Kind 21 locks the second option in the same way, and opens the range and picture items
        // that go with it.
        CheckDlgButton(window, kVRDItemSecondOption, BST_CHECKED);
        EnableWindow(GetDlgItem(window, kVRDItemSecondOption), FALSE);
        EnableWindow(GetDlgItem(window, kVRDItemRange), TRUE);
        EnableWindow(GetDlgItem(window, kVRDItemPicture), TRUE);
        dialog->state = kVRDStateSecond;
    }
}

// The dialog object outlives its window, so handles are zeroed once deleted and a later call finds
// nothing to delete twice.
void DestroyDialog(VRDFileDialog* dialog)
{
    if (dialog->bitmap) DeleteObject(dialog->bitmap);
    if (dialog->picture) DeleteObject(dialog->picture);
    dialog->bitmap = dialog->picture = 0;
    // WM_DESTROY reaches the dialog before its child windows are destroyed, so the button still
    // exists and can get its procedure back.
    if (HWND ok = GetDlgItem(dialog->window, IDOK); ok && dialog->savedOkProc)
        SetWindowLongA(ok, GWL_WNDPROC, W32ProcToLong(dialog->savedOkProc));
    dialog->savedOkProc = nullptr;
    TKAppSetMode(kModeDialog, false);
    for (HGDIOBJ* o :
         {reinterpret_cast<HGDIOBJ*>(&dialog->faceBrush), reinterpret_cast<HGDIOBJ*>(&dialog->windowBrush),
          reinterpret_cast<HGDIOBJ*>(&dialog->font)})
        if (*o) {
            DeleteObject(*o);
            *o = 0;
        }
}

// Item 4109 shows the dialog's bitmap framed in a picture 5 pixels larger, made on the first
// whole draw.
UINT_PTR DrawPicture(VRDFileDialog* dialog, const DRAWITEMSTRUCT* item)
{
    // Built once and kept; later draws only copy it. A draw that is not a whole one, or a missing
    // bitmap, returns 0 and leaves the building to a later draw. A bitmap of 100 by 40 gives a
    // picture of 105 by 45.
    if (!dialog->picture) {
        BITMAP size{};
        if (item->itemAction != ODA_DRAWENTIRE || !dialog->bitmap ||
            !GetObjectA(dialog->bitmap, sizeof size, &size))
            return 0;
        dialog->pictureSize[0] = size.bmWidth + 5;
        dialog->pictureSize[1] = size.bmHeight + 5;
        // The handle moves from one field to the other before the call, which works on it in
        // place. With bitmap zeroed, DestroyDialog does not delete the same handle through both
        // fields.
        dialog->picture = dialog->bitmap;
        dialog->bitmap = 0;
        VRDMakeButtonBitmap(item->hDC, dialog->pictureSize[0], dialog->pictureSize[1], &dialog->picture);
    }
    return VRDBlitBitmap(item->hDC, dialog->pictureSize[0], dialog->pictureSize[1], dialog->picture);
}

// Answers the WM_CTLCOLOR messages: sets the colours in the device context and returns the brush
// for the background.
UINT_PTR Colour(VRDFileDialog* dialog, UINT message, HDC dc, HWND control)
{
    const bool editOrList = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    // Edit fields and lists get the window colour, except the description of an open dialog, which
    // looks like part of the dialog face.
    if (editOrList && !(GetDlgCtrlID(control) == kVRDItemDescription && !dialog->kind->save)) {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return UINT_PTR(dialog->windowBrush);
    }
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return UINT_PTR(dialog->faceBrush);
}

// A nonzero answer keeps the platform's dialog open. An error raised by the check is stopped here
// instead of unwinding through the platform's code, and counts as a refusal: the name is selected
// again for retyping.
UINT_PTR FileNameOk(VRDFileDialog* dialog, LPARAM second)
{
    uint32_t open = 1;
    const TKCaught caught =
        TKCatch([&] { open = VRDFileDialogConfirm(dialog, reinterpret_cast<OPENFILENAMEA*>(second)); });
    if (caught) {
        HWND name = GetDlgItem(dialog->window, kVRDItemFileName);
        SetFocus(name);
        SendMessageA(name, EM_SETSEL, 0, -1);
        return 1;
    }
    return open;
}

}  // namespace

VRDFileDialog* VRDCurrentFileDialog() { return current; }

// A null title or filter takes the kind's own. The caller frees the returned block; its text
// pointers lead into the dialog object, which must therefore outlive the request.
OPENFILENAMEA* VRDFileDialogBuild(VRDFileDialog* dialog, const char* title, const char* filter)
{
    const VRDFileDialogKind* kind = dialog->kind;
    auto* request =
        static_cast<OPENFILENAMEA*>(TKMemAlloc(kTKGeneralPool, sizeof(OPENFILENAMEA), kTKMemZeroFill, 0));
    dialog->messages[0] = RegisterWindowMessageA(SHAREVISTRINGA);
    dialog->messages[1] = RegisterWindowMessageA(FILEOKSTRINGA);
    dialog->messages[2] = RegisterWindowMessageA(HELPMSGSTRINGA);
    ToPlatform(filter ? filter : kind->filter, dialog->filter, sizeof dialog->filter);
    const size_t length = std::strlen(dialog->filter);
    bool backslash = false;
    const char* firstPattern = nullptr;
    if (length) {
        // The filter names its own separator by ending with it. "Text|*.txt|" becomes "Text",
        // "*.txt" and an empty string: the last separator and the text's own terminator form the
        // double zero the platform needs at the end of the list.
        const char separator = dialog->filter[length - 1];
        for (char* p = dialog->filter; *p;) {
            const char* next = p;
            // Steps by whole characters, since the second byte of a double-byte character can have
            // the value of a backslash or of the separator.
            const uint32_t n = TKStrAdvanceChar(&next, kPlatformCodePage);
            if (n <= 1) {
                if (*p == '\\') backslash = true;
                if (*p == separator) {
                    *p = 0;
                    if (!firstPattern) firstPattern = p + 1;
                }
            }
            // An advance of 0 still moves one byte, so the loop ends.
            p += n ? n : 1;
        }
    }
    ConvertInPlace(dialog->file);
    ConvertInPlace(dialog->fileTitle);
    ConvertInPlace(dialog->initialDir);
    // Done after the conversions above, because the pattern comes from the filter and is already
    // in the platform's code page. With the caller's filter the name field starts as, say,
    // "*.txt".
    if (filter && firstPattern) std::snprintf(dialog->file, sizeof dialog->file, "%s", firstPattern);
    bool useDirectory = false;
    // The initial directory is used only when no pattern holds a backslash and the folder can be
    // reached. A text that fails to parse leaves folder null, and the platform then chooses the
    // directory.
    if (!backslash && *dialog->initialDir) {
        VRDFileName* folder = nullptr;
        TKCatch([&] { folder = VRDNewFileNameWith(dialog->initialDir, kVRDParseAll); });
        useDirectory = folder && folder->IsAccessible();
        VRDFileNameDtor(folder, 1);
    }
    request->lStructSize = W32_OPENFILENAME_SIZE_32;
    // Only kind 0 shows the read-only box, and only open dialogs insist on an existing file.
    request->Flags = kBaseFlags | (dialog->Multiple() ? OFN_ALLOWMULTISELECT : 0) |
                     (kind->kind ? OFN_HIDEREADONLY : 0) | (kind->save ? 0 : OFN_FILEMUSTEXIST);
    VRDcAppl* app = VRDGetApp();
    request->hwndOwner = app && app->mainFrame ? app->mainFrame->nativeWindow : 0;
    // These kinds belong to the active view's window where it is one; otherwise the main frame
    // stays the owner.
    if ((kind->options3 & 0x01) && dialog->activeView)
        if (TKcWindow* w = TKCastTo<TKcWindow>(dialog->activeView, kTKcWindowId))
            request->hwndOwner = w->nativeWindow;
    request->hInstance = HINSTANCE(uintptr_t(app && app->tool ? app->tool->resourceModule : 0));
    request->lpstrFilter = dialog->filter;
    request->nFilterIndex = dialog->typeIndex;
    request->lpstrFile = dialog->file;
    request->nMaxFile = kVRDDialogText;
    request->lpstrFileTitle = dialog->fileTitle;
    request->nMaxFileTitle = kVRDDialogText;
    request->lpstrInitialDir = useDirectory ? dialog->initialDir : nullptr;
    char text[kVRDDialogText] = {};
    if (!title) VRDDialogText(kind->titleId, text, sizeof text);
    ToPlatform(title ? title : text, dialog->title, sizeof dialog->title);
    request->lpstrTitle = dialog->title;
    const char* extension = VRDFormatExtension(dialog->format);
    ToPlatform(extension ? extension : "", dialog->defaultExtension, sizeof dialog->defaultExtension);
    // A null extension tells the platform to append none to a typed name.
    request->lpstrDefExt = *dialog->defaultExtension ? dialog->defaultExtension : nullptr;
    request->lpfnHook = VRDFileDialogHook;
    request->lpTemplateName = MAKEINTRESOURCEA(kind->templateId);
    dialog->request = request;
    return request;
}

// Disables the active document window, runs the platform's dialog and returns whether a choice was
// made. The request lives only for this call.
uint32_t VRDFileDialogShow(VRDFileDialog* dialog, bool open)
{
    TKcWindow* child = TKGetActiveChild();
    if (child) child->Enable(0);
    OPENFILENAMEA* request = VRDFileDialogBuild(dialog, nullptr, nullptr);
    VRDFileDialog* previous = current;
    current = dialog;
    BOOL chosen = FALSE;
    // Errors are held until the current dialog, the document window and the request have been put
    // right, then thrown on below.
    const TKCaught caught = TKCatch([&] {
        // A directory in the file text starts the dialog there.
        char* file = dialog->file;
        char* slash = std::strrchr(file, '\\');
        const bool drive = file[0] && file[1] == ':';
        if (slash || drive) {
            char* split = slash ? slash + 1 : file + 2;
            const size_t n = size_t(split - file);
            // "C:\docs\a.txt" splits into "C:\docs\" and "a.txt", and "C:a.txt" into "C:" and
            // "a.txt". This overrides the directory chosen while building the request.
            std::snprintf(dialog->initialDir, sizeof dialog->initialDir, "%.*s", int(n), file);
            // Source and target overlap, hence memmove; the added 1 carries the terminator along.
            std::memmove(file, split, std::strlen(split) + 1);
            request->lpstrInitialDir = dialog->initialDir;
        }
        chosen = open ? GetOpenFileNameA(request) : GetSaveFileNameA(request);
    });
    current = previous;
    if (child) child->Enable(1);
    TKMemFree(request);
    dialog->request = nullptr;
    if (caught) TKThrow(caught.code);
    const uint8_t s = dialog->state;
    // Some states count as a choice even when the platform reports none: 4 and 5 in an open
    // dialog, 7 and 8 in a save dialog.
    return chosen || (open && (s == 4 || s == 5)) || (!open && (s == 7 || s == 8));
}

uint32_t VRDFileDialogRun(VRDFileDialog* dialog)
{
    const bool open = !dialog->kind->save;
    if (!VRDFileDialogShow(dialog, open)) {
        // The platform reports cancelling and failing alike as FALSE; only this code tells them
        // apart, and it must be read before another common dialog runs. 0 means cancelled and
        // gives 100, while 0x3002 lies in the file-dialog range and gives 200.
        const DWORD error = CommDlgExtendedError();
        const bool failed =
            (error >= 1 && error <= 12) || (error >= 0x3000 && error <= 0x3003) || error == 0xFFFF;
        return failed ? 200 : 100;
    }
    // The directory is remembered only after a plain open or save; a choice made in the combine or
    // second-option state leaves it alone.
    if (dialog->state == (open ? kVRDStateOpen : kVRDStateSave) && (dialog->kind->options2 & 0x40))
        VRDStoreChosenDirectory(dialog);
    return 0;
}

// Answering 0 leaves a message to the platform's own handling, which is also what happens when no
// dialog is current.
UINT_PTR VRDFileDialogHook(HWND window, UINT message, WPARAM first, LPARAM second)
{
    VRDFileDialog* dialog = current;
    if (!dialog) return 0;
    // The number of this message is registered at run time, so it cannot be a case label. The test
    // for zero guards against a failed registration.
    if (dialog->messages[1] && message == dialog->messages[1]) return FileNameOk(dialog, second);
    UINT_PTR answer = 0;
    // Errors stop here, short of the platform's code. The answer then stays as it was: if
    // InitDialog raises, WM_INITDIALOG is answered with 0.
    TKCatch([&] {
        switch (message) {
        case WM_INITDIALOG:
            InitDialog(dialog, window);
            answer = 1;
            break;
        case WM_DESTROY:
            DestroyDialog(dialog);
            break;
        case WM_COMMAND:
            VRDFileDialogCommand(dialog, first, second);
            break;
        case WM_DRAWITEM:
            if (first == WPARAM(kVRDItemPicture))
                answer = DrawPicture(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(second));
            break;
        case WM_HELP:
            if (VRDcAppl* app = VRDGetApp()) TKCallHelp(app, window, nullptr, 1, dialog->kind->helpId);
            break;
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            answer = Colour(dialog, message, HDC(first), HWND(second));
            break;
        default:
            break;
        }
    });
    return answer;
}
