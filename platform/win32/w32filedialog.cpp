// The open and save dialogs that a user answers on screen: a folder, its subfolders and the
// files that match the chosen type, the name field and the type list, with the same checks
// and results as the dialogs answered from the queue.
#include "platform/win32/w32commdlg_internal.h"

#include "platform/win32/w32button.h"
#include "platform/win32/w32combobox.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32dialogbuilder.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32file.h"
#include "platform/win32/w32filefind.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32static.h"

#include <fnmatch.h>
#include <strings.h>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The controls carry the ids that the callers' hooks address.
constexpr INT kName = 258;
constexpr INT kTypes = 262;
constexpr INT kFolders = 264;
constexpr INT kFiles = 266;
constexpr INT kHelp = 267;
constexpr INT kReadOnly = 269;
constexpr INT kFolder = 270;

// LBS_NOTIFY makes the lists report selection changes and double clicks, on which FileDialogProc
// depends. There is no sorting style, so the order in which Fill adds the items stands.
constexpr DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

struct Filter {
    std::string description;
    std::string patterns;  // separated by ';'
};

// The state of one dialog. It lives on the stack of W32ShowFileDialog while the modal loop runs,
// and the request stays the caller's structure, which Ok writes to directly.
struct FileDialog {
    OPENFILENAMEA* request;
    bool save;
    LPOFNHOOKPROC hook;
    std::vector<Filter> filters;
    std::string folder;  // DOS form, without a trailing backslash but for a drive's root
    std::string pattern;  // what the file list shows
    // Init turns an index outside the filters into 1, and Ok hands the current value back in
    // nFilterIndex.
    DWORD filterIndex;  // 1-based
    HWND window = 0;
    // Becomes TRUE only at the end of Ok, after the hook has accepted the names.
    BOOL result = FALSE;
};

// Reads pairs of null-terminated strings up to an empty one: "Text\0*.txt;*.log\0\0" gives one
// filter with the description "Text" and the patterns "*.txt;*.log". A null filter gives an empty
// list.
std::vector<Filter> FiltersOf(LPCSTR filter)
{
    std::vector<Filter> filters;
    for (const char* p = filter; p && *p;) {
        Filter f{p, ""};
        p += std::strlen(p) + 1;
        // A last description without patterns is dropped.
        if (!*p) break;
        f.patterns = p;
        p += std::strlen(p) + 1;
        filters.push_back(std::move(f));
    }
    return filters;
}

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool IsFolder(const std::string& dos)
{
    DWORD attributes = GetFileAttributesA(dos.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The root already ends in a backslash, so "C:\" and "a" give "C:\a", just as "C:\dir" and "a"
// give "C:\dir\a".
std::string Join(const std::string& folder, const std::string& name)
{
    return folder + (!folder.empty() && folder.back() == '\\' ? "" : "\\") + name;
}

// A name matches one of the patterns; "*.*" takes names without a dot too.
bool Matches(const std::string& name, const std::string& patterns)
{
    size_t from = 0;
    while (from <= patterns.size()) {
        size_t end = patterns.find(';', from);
        std::string p = patterns.substr(from, end == std::string::npos ? std::string::npos : end - from);
        // Blanks around a pattern are dropped, so "*.txt; *.log" works as two patterns. For a
        // blank piece the first erase removes everything and the second has nothing left to do.
        p.erase(0, p.find_first_not_of(' '));
        p.erase(p.find_last_not_of(' ') + 1);
        // An empty pattern matches nothing, so a stray ';' does not bring in every file.
        if (p == "*.*" || (!p.empty() && fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0)) return true;
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return false;
}

LRESULT Send(HWND dialog, INT id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendDlgItemMessageA(dialog, id, message, wParam, lParam);
}

// Returns the control's text without blanks at either end; the buffer limits it to 1023
// characters.
std::string ItemText(HWND dialog, INT id)
{
    char text[1024] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    std::string s = text;
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string ListText(HWND dialog, INT id, LRESULT index)
{
    LRESULT n = Send(dialog, id, LB_GETTEXTLEN, WPARAM(index));
    // A negative length is the list box's error answer, for instance for an index that is out of
    // range.
    if (n < 0) return {};
    // LB_GETTEXT writes a terminator too, hence the extra byte, which the resize below takes off
    // again.
    std::string text(size_t(n) + 1, '\0');
    Send(dialog, id, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Shows the folder, its subfolders and its files of the current pattern.
void Fill(FileDialog& d)
{
    HWND w = d.window;
    SetDlgItemTextA(w, kFolder, d.folder.c_str());
    Send(w, kFolders, LB_RESETCONTENT);
    Send(w, kFiles, LB_RESETCONTENT);
    std::vector<std::string> folders, files;
    // A root such as "C:\" is 3 characters long and has no parent to offer.
    if (d.folder.size() > 3) folders.push_back("..");
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(Join(d.folder, "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            // The search also returns "." and "..", and ".." is already in the list. Names that
            // begin with a dot are left out along with them.
            if (name.empty() || name[0] == '.') continue;
            // Folders are listed whatever the pattern is; it narrows only the files.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                folders.push_back(name);
            else if (Matches(name, d.pattern))
                files.push_back(name);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    auto byName = [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    };
    // Sorting starts after ".." when it is there, so the way up stays the first item.
    std::sort(folders.begin() + (folders.empty() || folders[0] != ".." ? 0 : 1), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    for (auto& f : folders) Send(w, kFolders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    for (auto& f : files) Send(w, kFiles, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
}

// Keeps the rule for the folder field: "C:\dir\" is stored as "C:\dir", but "C:\" stays whole. The
// root test in Fill counts on this form.
void EnterFolder(FileDialog& d, const std::string& full)
{
    d.folder = full.size() > 3 && full.back() == '\\' ? full.substr(0, full.size() - 1) : full;
    Fill(d);
}

// The folder a text names, relative to the shown one; empty when it names none.
std::string FolderNamed(const FileDialog& d, const std::string& text)
{
    std::string full;
    // A text with a colon or a leading backslash stands by itself; anything else, ".." included,
    // is joined to the shown folder.
    std::string path = text.find(':') != std::string::npos || (!text.empty() && text[0] == '\\')
                           ? text
                           : Join(d.folder, text);
    // A bare "D:" is taken as the root of that drive.
    if (text.size() == 2 && text[1] == ':') path = text + "\\";
    if (!W32FullDosPath(path.c_str(), full) || !IsFolder(full)) return {};
    return full;
}

// The names the field holds: several in double quotes, else the whole text as one.
std::vector<std::string> NamesIn(const std::string& text)
{
    // Without a leading quote the text is one name, so blanks inside it need no quoting.
    if (text.empty() || text[0] != '"') return {text};
    std::vector<std::string> names;
    // Each round starts at an opening quote: "a.txt" "b.txt", typed with the quotes, gives a.txt
    // and b.txt, and the blank between them is skipped.
    for (size_t at = 0; (at = text.find('"', at)) != std::string::npos;) {
        size_t end = text.find('"', at + 1);
        // A missing closing quote lets the last name run to the end of the text.
        if (end == std::string::npos) end = text.size();
        if (end > at + 1) names.push_back(text.substr(at + 1, end - at - 1));
        // Steps over the closing quote, which the next search would otherwise take for an opening
        // one.
        at = end + 1;
        if (at >= text.size()) break;
    }
    return names;
}

// The file list's selection into the name field.
void SelectionToField(FileDialog& d)
{
    HWND w = d.window;
    std::vector<std::string> chosen;
    if (d.request->Flags & OFN_ALLOWMULTISELECT) {
        LRESULT count = Send(w, kFiles, LB_GETSELCOUNT);
        // A negative count is an error answer and must not become a huge vector size.
        std::vector<INT> at(size_t(std::max<LRESULT>(count, 0)));
        if (count > 0) Send(w, kFiles, LB_GETSELITEMS, WPARAM(count), reinterpret_cast<LPARAM>(at.data()));
        for (INT i : at) chosen.push_back(ListText(w, kFiles, i));
    } else if (LRESULT i = Send(w, kFiles, LB_GETCURSEL); i >= 0) {
        chosen.push_back(ListText(w, kFiles, i));
    }
    // With nothing selected the field keeps what the user typed.
    if (chosen.empty()) return;
    std::string text = chosen.front();
    if (chosen.size() > 1) {
        text.clear();
        // Several names are written in the quoted form that NamesIn takes apart again; a single
        // name goes in without quotes.
        for (auto& c : chosen) text += (text.empty() ? "\"" : " \"") + c + "\"";
    }
    SetDlgItemTextA(w, kName, text.c_str());
}

void TellRefused(const FileDialog& d, const std::string& name, const std::string& why)
{
    std::string text = name + "\n" + why + "\nCheck the file name and try again.";
    const char* title = d.request->lpstrTitle ? d.request->lpstrTitle : (d.save ? "Save As" : "Open");
    MessageBoxA(d.window, text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
    // Back in the name field with all of its text selected, so that typing replaces the refused
    // name.
    SetFocus(GetDlgItem(d.window, kName));
    Send(d.window, kName, EM_SETSEL, 0, -1);
}

// Passes a registered message to the hook with wParam 0. Without a hook the answer is 0, which Ok
// takes as consent to the names and W32AcceptsFileNames as OFN_SHAREWARN.
LRESULT AskHook(const FileDialog& d, const char* message, LPARAM lParam)
{
    return d.hook ? LRESULT(d.hook(d.window, RegisterWindowMessageA(message), 0, lParam)) : 0;
}

// OK: a folder is entered, a pattern shown, or the named files taken when they pass.
void Ok(FileDialog& d)
{
    HWND w = d.window;
    // With the focus in the folder list, OK enters the selected folder and leaves the name field
    // alone. If nothing is selected there, the name field decides.
    if (GetFocus() == GetDlgItem(w, kFolders)) {
        LRESULT i = Send(w, kFolders, LB_GETCURSEL);
        if (i >= 0) {
            std::string full = FolderNamed(d, ListText(w, kFolders, i));
            if (!full.empty()) EnterFolder(d, full);
            return;
        }
    }
    const std::string text = ItemText(w, kName);
    if (text.empty()) return;
    // A wildcard text only changes what the list shows; the dialog stays open and filterIndex
    // keeps its value.
    if (HasWildcard(text)) {
        d.pattern = text;
        Fill(d);
        return;
    }
    std::vector<std::string> typed = NamesIn(text);
    if (typed.size() == 1) {
        // One name that turns out to be a folder is entered instead of returned, and the field is
        // cleared for the next name.
        if (std::string full = FolderNamed(d, typed.front()); !full.empty()) {
            SetDlgItemTextA(w, kName, "");
            EnterFolder(d, full);
            return;
        }
    }
    // Several names are ignored without a message unless the request allows a multiple selection.
    if (typed.empty() || (typed.size() > 1 && !(d.request->Flags & OFN_ALLOWMULTISELECT))) return;
    std::vector<std::string> names;
    // All names are resolved before any is checked or stored, so one invalid name leaves the
    // request as it was.
    for (auto& t : typed) {
        std::string full;
        if (!W32ResolveFileName(t, d.folder, d.request, full)) {
            TellRefused(d, t, "The file name is not valid.");
            return;
        }
        names.push_back(full);
    }
    std::string why;
    auto ask = [&d](const char* message, LPARAM lParam) { return AskHook(d, message, lParam); };
    if (!W32AcceptsFileNames(d.request, ask, d.save, names, &why)) {
        // An empty reason means a sharing refusal, for which any message has already been shown.
        if (!why.empty()) TellRefused(d, names.front(), why);
        return;
    }
    OPENFILENAMEA* r = d.request;
    // The buffer is too small and the error is already set. Asking the user again could not help,
    // so the dialog ends as failed.
    if (!W32FillFileNames(r, names)) {
        EndDialog(w, FALSE);
        return;
    }
    const bool readOnly = Send(w, kReadOnly, BM_GETCHECK) == BST_CHECKED;
    r->Flags = readOnly ? (r->Flags | OFN_READONLY) : (r->Flags & ~OFN_READONLY);
    r->nFilterIndex = d.filterIndex;
    // The hook sees the finished request, so the names, flags and filter index must be in place by
    // now. A nonzero answer keeps the dialog open, and the current folder is then still unchanged.
    if (AskHook(d, FILEOKSTRINGA, reinterpret_cast<LPARAM>(r)) != 0) return;
    W32EnterChosenFolder(r);
    d.result = TRUE;
    EndDialog(w, TRUE);
}

void TypeChosen(FileDialog& d)
{
    LRESULT i = Send(d.window, kTypes, CB_GETCURSEL);
    // A negative index means no selection; it is tested before the cast to an unsigned size.
    if (i < 0 || size_t(i) >= d.filters.size()) return;
    d.filterIndex = DWORD(i + 1);
    d.pattern = d.filters[size_t(i)].patterns;
    // A pattern in the name field follows the new type, while a plain file name that was typed is
    // kept.
    if (HasWildcard(ItemText(d.window, kName))) SetDlgItemTextA(d.window, kName, d.pattern.c_str());
    Fill(d);
}

void Init(FileDialog& d, HWND w)
{
    d.window = w;
    OPENFILENAMEA* r = d.request;
    SetWindowTextA(w, r->lpstrTitle && *r->lpstrTitle ? r->lpstrTitle : (d.save ? "Save As" : "Open"));
    for (auto& f : d.filters)
        Send(w, kTypes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
    // Without filters the index becomes 1 as well, so the pattern line below has to test for an
    // empty list before it indexes.
    if (d.filterIndex < 1 || d.filterIndex > d.filters.size()) d.filterIndex = 1;
    Send(w, kTypes, CB_SETCURSEL, WPARAM(d.filterIndex - 1));
    d.pattern = d.filters.empty() ? "*.*" : d.filters[d.filterIndex - 1].patterns;
    // The initial name: its folder, when it has one, is where the dialog starts.
    std::string name = r->lpstrFile ? r->lpstrFile : "";
    std::string start = r->lpstrInitialDir ? r->lpstrInitialDir : "";
    // Splits the initial name: "C:\docs\a.txt" leaves "a.txt" for the field and offers "C:\docs\"
    // as the starting folder.
    size_t cut = name.find_last_of("\\:");
    if (cut != std::string::npos) {
        if (start.empty() || !FolderNamed(d, name.substr(0, cut + 1)).empty())
            start = name.substr(0, cut + 1);
        name.erase(0, cut + 1);
    }
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof current, current);
    // Set before the starting folder is looked up, because FolderNamed joins a relative one to it.
    d.folder = current;
    std::string full = start.empty() ? std::string() : FolderNamed(d, start);
    // An initial name such as "*.log" overrides the filter's pattern. This has to happen before
    // EnterFolder, which fills the list by the pattern.
    if (HasWildcard(name)) d.pattern = name;
    SetDlgItemTextA(w, kName, name.c_str());
    EnterFolder(d, full.empty() ? std::string(current) : full);
    if (r->Flags & OFN_READONLY) Send(w, kReadOnly, BM_SETCHECK, BST_CHECKED);
}

// The dialog that this thread shows. Only WM_INITDIALOG carries the FileDialog pointer, so later
// messages find it here.
thread_local FileDialog* shown = nullptr;

INT_PTR FileDialogProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* d = reinterpret_cast<FileDialog*>(lParam);
        // Set before Init, since filling the controls can already send messages back to this
        // procedure.
        shown = d;
        Init(*d, w);
        // The hook runs once the controls are filled, so it can change them. It gets the request
        // as lParam in place of the FileDialog.
        if (d->hook) d->hook(w, WM_INITDIALOG, wParam, reinterpret_cast<LPARAM>(d->request));
        SetFocus(GetDlgItem(w, kName));
        Send(w, kName, EM_SETSEL, 0, -1);
        // FALSE tells the dialog manager to keep the focus that was just set.
        return FALSE;
    }
    FileDialog* d = shown;
    // Messages that come before WM_INITDIALOG, or that belong to another dialog's window, are left
    // to the default handling.
    if (!d || d->window != w) return FALSE;
    // The hook is the first dialog procedure: its answer stands (a colour message's brush).
    if (d->hook)
        if (UINT_PTR answer = d->hook(w, message, wParam, lParam)) return INT_PTR(answer);
    if (message != WM_COMMAND) return FALSE;
    const INT id = LOWORD(wParam);
    const WORD notice = HIWORD(wParam);
    switch (id) {
    case IDOK:
        Ok(*d);
        return TRUE;
    case IDCANCEL:
        EndDialog(w, FALSE);
        return TRUE;
    case kHelp:
        AskHook(*d, HELPMSGSTRINGA, reinterpret_cast<LPARAM>(d->request));
        return TRUE;
    case kTypes:
        if (notice == CBN_SELCHANGE) TypeChosen(*d);
        return TRUE;
    case kFolders:
        if (notice == LBN_DBLCLK) {
            // Ok decides by the focus whether a folder is meant, so the list must have it first.
            SetFocus(GetDlgItem(w, kFolders));
            Ok(*d);
        }
        return TRUE;
    case kFiles:
        if (notice == LBN_SELCHANGE) SelectionToField(*d);
        if (notice == LBN_DBLCLK) {
            SelectionToField(*d);
            // Sent as a command instead of calling Ok directly, so that the hook sees IDOK and may
            // answer it itself.
            SendMessageA(w, WM_COMMAND, IDOK, 0);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// The dialog's template: the folder on top, the name field over the files, the folders
// beside them, the types below, then the buttons.
W32DialogBuilder Template(const OPENFILENAMEA* r)
{
    const bool multiple = (r->Flags & OFN_ALLOWMULTISELECT) != 0;
    W32DialogBuilder b(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 280, 186, "", 8,
                       "Sans");
    b.Item(0x82, nullptr, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 6, 6, 268, 10, kFolder, "");
    // Each label stands directly before its control, because its mnemonic moves the focus to the
    // next control that can take it.
    b.Item(0x82, nullptr, SS_LEFT, 6, 20, 130, 9, 0xFFFF, "File &name:");
    b.Item(0x81, nullptr, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 30, 130, 12, kName, "");
    b.Item(0x83, nullptr, kList | (multiple ? LBS_EXTENDEDSEL : 0), 6, 46, 130, 92, kFiles, "");
    b.Item(0x82, nullptr, SS_LEFT, 144, 20, 130, 9, 0xFFFF, "&Folders:");
    b.Item(0x83, nullptr, kList, 144, 30, 130, 108, kFolders, "");
    b.Item(0x82, nullptr, SS_LEFT, 6, 142, 130, 9, 0xFFFF, "Files of &type:");
    // The height of 80 covers the dropped list as well, not only the closed box.
    b.Item(0x85, nullptr, CBS_DROPDOWNLIST | WS_TABSTOP, 6, 152, 130, 80, kTypes, "");
    if (!(r->Flags & OFN_HIDEREADONLY))
        b.Item(0x80, nullptr, BS_AUTOCHECKBOX | WS_TABSTOP, 144, 143, 130, 10, kReadOnly, "&Read only");
    b.Button(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 144, 166, IDOK, "OK");
    b.Button(BS_PUSHBUTTON | WS_TABSTOP, 198, 166, IDCANCEL, "Cancel");
    if (r->Flags & OFN_SHOWHELP) b.Button(BS_PUSHBUTTON | WS_TABSTOP, 6, 166, kHelp, "&Help");
    return b;
}

}  // namespace

BOOL W32ShowFileDialog(OPENFILENAMEA* r, bool save, LPOFNHOOKPROC hook)
{
    FileDialog d{r, save, hook, FiltersOf(r->lpstrFilter), {}, {}, r->nFilterIndex};
    // Cleared while the new dialog is being created, so that its first messages do not reach the
    // state of an outer one; the outer dialog is put back afterwards.
    FileDialog* outer = std::exchange(shown, nullptr);
    W32DialogBuilder t = Template(r);
    INT_PTR result =
        DialogBoxIndirectParamA(0, t.Template(), r->hwndOwner, FileDialogProc, reinterpret_cast<LPARAM>(&d));
    shown = outer;
    // -1 means that the dialog could not be shown at all, which callers must be able to tell from
    // a cancel.
    if (result == -1) W32SetCommDlgError(CDERR_DIALOGFAILURE);
    return result == TRUE && d.result;
}
