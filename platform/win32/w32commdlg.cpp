// The open, save and print dialogs, answered from the queue when headless.
#include "platform/win32/w32commdlg.h"

#include "platform/win32/w32class.h"
#include "platform/win32/w32file.h"
#include "platform/win32/w32global.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32msgbox_internal.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32print_internal.h"
#include "platform/win32/w32window.h"

#include <strings.h>
#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace {

constexpr char kDialogClass[] = "VynCommonDialog";

struct Dialogs {
    std::mutex mutex;
    std::deque<W32DialogAnswer> answers;
    std::vector<W32DialogCall> calls;
};

Dialogs& State()
{
    static Dialogs dialogs;
    return dialogs;
}

thread_local DWORD extendedError = 0;
// The hook of the dialog window being run on this thread; dialogs do not nest here.
thread_local LPOFNHOOKPROC currentHook = nullptr;

const char* KindName(W32DialogKind kind)
{
    switch (kind) {
    case W32DialogKind::Open:
        return "open";
    case W32DialogKind::Save:
        return "save";
    default:
        return "print";
    }
}

std::vector<std::string> DrainDialogs()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    std::vector<std::string> lines;
    for (auto& a : State().answers)
        lines.push_back(std::string(KindName(a.kind)) + " dialog answer never asked for");
    State().answers.clear();
    return lines;
}

// The next answer for a dialog of this kind; none (recorded as unexpected) when the queue
// is empty or its next answer is for another kind.
std::optional<W32DialogAnswer> NextAnswer(W32DialogKind kind, const std::string& what)
{
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        auto& q = State().answers;
        if (!q.empty() && q.front().kind == kind) {
            W32DialogAnswer a = std::move(q.front());
            q.pop_front();
            return a;
        }
    }
    W32ReportUnexpectedPrompt(std::string(KindName(kind)) + " dialog \"" + what + "\"");
    return std::nullopt;
}

void Record(W32DialogCall call)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().calls.push_back(std::move(call));
}

LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (currentHook) {
        if (UINT_PTR answer = currentHook(hwnd, message, wParam, lParam); answer || message == WM_INITDIALOG)
            return static_cast<LRESULT>(answer);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterPromptsOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        W32RegisterPromptDrain(DrainDialogs);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DialogProc;
        wc.lpszClassName = kDialogClass;
        RegisterClassA(&wc);
    });
}

// The hidden dialog window that carries the hook's messages, for as long as it lives.
class DialogWindow {
public:
    DialogWindow(LPOFNHOOKPROC hook, HWND owner, const std::string& title, LPARAM initParam)
    {
        if (!hook) return;
        currentHook = hook;
        hwnd_ = CreateWindowExA(0, kDialogClass, title.c_str(), WS_POPUP, 0, 0, 0, 0, owner, 0, 0, nullptr);
        if (hwnd_) SendMessageA(hwnd_, WM_INITDIALOG, 0, initParam);
    }
    ~DialogWindow()
    {
        if (hwnd_) DestroyWindow(hwnd_);
        currentHook = nullptr;
    }
    bool Failed(LPOFNHOOKPROC hook) const { return hook && !hwnd_; }
    // What the hook answers to a registered message; 0 without a hook.
    LRESULT Send(const char* name, LPARAM lParam) const
    {
        return hwnd_ ? SendMessageA(hwnd_, RegisterWindowMessageA(name), 0, lParam) : 0;
    }
    // The hook hears the OK button pressed, before the names are checked.
    void PressOk() const
    {
        if (hwnd_) SendMessageA(hwnd_, WM_COMMAND, IDOK, 0);
    }

private:
    HWND hwnd_ = 0;
};

std::vector<std::string> SplitFilter(LPCSTR filter)
{
    std::vector<std::string> parts;
    for (const char* p = filter; p && *p; p += std::strlen(p) + 1) parts.emplace_back(p);
    return parts;
}

std::string Text(LPCSTR s) { return s ? s : ""; }

// The full DOS name of an answer's file: with the default extension when it has none.
bool ResolveName(const std::string& file, const OPENFILENAMEA* r, std::string& full)
{
    std::string name = file;
    bool hasFolder = name.find_first_of("\\/:") != std::string::npos;
    if (!hasFolder && r->lpstrInitialDir && *r->lpstrInitialDir) {
        name = std::string(r->lpstrInitialDir) +
               (std::string(r->lpstrInitialDir).back() == '\\' ? "" : "\\") + name;
    }
    size_t base = name.find_last_of("\\/:");
    base = base == std::string::npos ? 0 : base + 1;
    if (r->lpstrDefExt && *r->lpstrDefExt && name.find('.', base) == std::string::npos)
        name += std::string(".") + r->lpstrDefExt;
    return W32FullDosPath(name.c_str(), full);
}

bool Exists(const std::string& dos, bool folder)
{
    DWORD attributes = GetFileAttributesA(dos.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

bool InShareViolation(const std::string& dos)
{
    HANDLE h = CreateFileA(dos.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, 0);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// Fills the caller's buffers with the chosen names; false with FNERR_BUFFERTOOSMALL.
bool FillNames(OPENFILENAMEA* r, const std::vector<std::string>& names)
{
    std::string out;
    size_t offset = 0;
    const std::string& first = names.front();
    size_t slash = first.rfind('\\');
    std::string folder = first.substr(0, slash == 2 ? 3 : slash), title = first.substr(slash + 1);
    if (names.size() == 1) {
        out = first;
        offset = slash + 1;
    } else {
        const char separator = (r->Flags & OFN_EXPLORER) ? '\0' : ' ';
        out = folder;
        offset = out.size() + 1;
        for (auto& n : names) out += separator + n.substr(n.rfind('\\') + 1);
        if (separator == '\0') out += '\0';
    }
    if (!r->lpstrFile || r->nMaxFile <= out.size()) {
        if (r->lpstrFile && r->nMaxFile >= 2) {
            WORD needed = static_cast<WORD>(std::min<size_t>(out.size() + 1, 0xFFFF));
            std::memcpy(r->lpstrFile, &needed, 2);
        }
        extendedError = FNERR_BUFFERTOOSMALL;
        return false;
    }
    std::memcpy(r->lpstrFile, out.data(), out.size());
    r->lpstrFile[out.size()] = '\0';
    r->nFileOffset = static_cast<WORD>(offset);
    size_t dot = names.size() == 1 ? first.find('.', offset) : std::string::npos;
    r->nFileExtension =
        static_cast<WORD>(dot == std::string::npos ? (names.size() == 1 ? out.size() : 0) : dot + 1);
    if (r->lpstrFileTitle && r->nMaxFileTitle > 0) {
        size_t n = std::min<size_t>(title.size(), r->nMaxFileTitle - 1);
        std::memcpy(r->lpstrFileTitle, title.data(), n);
        r->lpstrFileTitle[n] = '\0';
    }
    if (r->lpstrDefExt && *r->lpstrDefExt && names.size() == 1 &&
        strcasecmp(first.c_str() + r->nFileExtension, r->lpstrDefExt) != 0)
        r->Flags |= OFN_EXTENSIONDIFFERENT;
    else
        r->Flags &= ~OFN_EXTENSIONDIFFERENT;
    return true;
}

// Whether the answer's names are taken: they must exist as the flags ask, pass the share
// check and the hook's check.
bool Accepts(OPENFILENAMEA* r, const DialogWindow& window, bool save, const std::vector<std::string>& names)
{
    for (auto& full : names) {
        std::string folder = full.substr(0, full.rfind('\\') == 2 ? 3 : full.rfind('\\'));
        if (!(r->Flags & OFN_NOVALIDATE)) {
            if ((r->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !Exists(folder, true)) return false;
            if ((r->Flags & OFN_FILEMUSTEXIST) && !Exists(full, false)) return false;
        }
        if (!save && !(r->Flags & OFN_SHAREAWARE) && InShareViolation(full)) {
            LRESULT answer = window.Send(SHAREVISTRINGA, reinterpret_cast<LPARAM>(full.c_str()));
            if (answer != static_cast<LRESULT>(OFN_SHAREFALLTHROUGH)) {
                if (answer == static_cast<LRESULT>(OFN_SHAREWARN))
                    MessageBoxA(0, (full + "\nThis file is in use.").c_str(), r->lpstrTitle,
                                MB_OK | MB_ICONEXCLAMATION);
                return false;
            }
        }
    }
    return true;
}

BOOL RunFileDialog(OPENFILENAMEA* r, bool save)
{
    RegisterPromptsOnce();
    extendedError = 0;
    const W32DialogKind kind = save ? W32DialogKind::Save : W32DialogKind::Open;
    if (!r || (r->lStructSize != sizeof(OPENFILENAMEA) && r->lStructSize != W32_OPENFILENAME_SIZE_32)) {
        extendedError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if ((r->Flags & OFN_ENABLEHOOK) && !r->lpfnHook) {
        extendedError = CDERR_NOHOOK;
        return FALSE;
    }
    W32DialogCall call{kind,
                       r->hwndOwner,
                       r->Flags,
                       SplitFilter(r->lpstrFilter),
                       r->nFilterIndex,
                       Text(r->lpstrInitialDir),
                       r->lpstrFile ? std::string(r->lpstrFile) : std::string(),
                       Text(r->lpstrTitle),
                       Text(r->lpstrDefExt),
                       reinterpret_cast<uintptr_t>(r->lpTemplateName),
                       FALSE,
                       {}};
    LPOFNHOOKPROC hook = (r->Flags & OFN_ENABLEHOOK) ? r->lpfnHook : nullptr;
    BOOL result = FALSE;
    {
        DialogWindow window(hook, r->hwndOwner, call.title, reinterpret_cast<LPARAM>(r));
        if (window.Failed(hook)) {
            extendedError = CDERR_INITIALIZATION;
        } else {
            for (;;) {
                std::optional<W32DialogAnswer> answer = NextAnswer(kind, call.title);
                if (!answer) break;
                if (answer->pressHelp) window.Send(HELPMSGSTRINGA, reinterpret_cast<LPARAM>(r));
                if (answer->error) {
                    extendedError = answer->error;
                    break;
                }
                if (answer->files.empty()) break;  // Cancel
                if (answer->files.size() > 1 && !(r->Flags & OFN_ALLOWMULTISELECT)) continue;
                window.PressOk();
                std::vector<std::string> names;
                bool named = true;
                for (auto& f : answer->files) {
                    std::string full;
                    named = named && ResolveName(f, r, full);
                    names.push_back(full);
                }
                if (!named || !Accepts(r, window, save, names)) continue;  // the dialog stays open
                if (!FillNames(r, names)) break;
                if (window.Send(FILEOKSTRINGA, reinterpret_cast<LPARAM>(r)) != 0) continue;
                if (!(r->Flags & OFN_NOCHANGEDIR)) {
                    std::string folder = names.front().substr(0, r->nFileOffset > 3 ? r->nFileOffset - 1 : 3);
                    SetCurrentDirectoryA(folder.c_str());
                }
                result = TRUE;
                break;
            }
        }
    }
    call.result = result;
    Record(std::move(call));
    return result;
}

// A device-names block for a printer: its driver, name and port.
HGLOBAL MakeDevNames(const W32PrinterInfo& printer)
{
    const std::string texts[] = {printer.driver, printer.name, printer.port};
    size_t size = sizeof(DEVNAMES);
    for (auto& t : texts) size += t.size() + 1;
    if (size > 0xFFFF) return 0;
    HGLOBAL block = GlobalAlloc(GHND, size);
    auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
    if (!names) return 0;
    WORD* offsets[] = {&names->wDriverOffset, &names->wDeviceOffset, &names->wOutputOffset};
    size_t at = sizeof(DEVNAMES);
    for (int i = 0; i < 3; ++i) {
        *offsets[i] = static_cast<WORD>(at);
        std::memcpy(reinterpret_cast<char*>(names) + at, texts[i].c_str(), texts[i].size() + 1);
        at += texts[i].size() + 1;
    }
    names->wDefault = printer.isDefault ? 1 : 0;
    GlobalUnlock(block);
    return block;
}

std::string PrinterOf(HGLOBAL devNames)
{
    auto* names = static_cast<const DEVNAMES*>(GlobalLock(devNames));
    if (!names) return {};
    size_t size = GlobalSize(devNames);
    std::string printer;
    if (names->wDeviceOffset < size) {
        const char* text = reinterpret_cast<const char*>(names) + names->wDeviceOffset;
        printer.assign(text, strnlen(text, size - names->wDeviceOffset));
    }
    GlobalUnlock(devNames);
    return printer;
}

std::string PrinterOfMode(HGLOBAL devMode)
{
    auto* dm = static_cast<const DEVMODEA*>(GlobalLock(devMode));
    if (!dm) return {};
    std::string printer;
    if (GlobalSize(devMode) >= sizeof(DEVMODEA) &&
        GlobalSize(devMode) >= size_t{dm->dmSize} + dm->dmDriverExtra)
        printer = W32ModePrinterName(*dm);
    GlobalUnlock(devMode);
    return printer;
}

// The printer an answer chooses: its own, else the one the caller gave, else the default.
std::string ChosenPrinter(const W32DialogAnswer& answer, const PRINTDLGA* r)
{
    if (!answer.printer.empty()) return answer.printer;
    std::string given = PrinterOf(r->hDevNames);
    if (given.empty()) given = PrinterOfMode(r->hDevMode);
    if (!given.empty()) return given;
    std::string device = W32DefaultPrinterDevice();
    return device.substr(0, device.find(','));
}

// The device mode of the printer with the caller's choices that it takes, in the
// caller's block when there is one; 0 when memory runs out.
HGLOBAL MakeDevMode(const std::string& printer, HGLOBAL given, WORD copies)
{
    LONG size = DocumentPropertiesA(0, 0, printer.c_str(), nullptr, nullptr, 0);
    if (size <= 0) return 0;
    W32ModeBlock input;
    if (auto* old = static_cast<const DEVMODEA*>(GlobalLock(given))) {
        if (GlobalSize(given) >= sizeof(DEVMODEA) && W32ModePrinterName(*old) == printer)
            input.assign(reinterpret_cast<const BYTE*>(old),
                         reinterpret_cast<const BYTE*>(old) + sizeof(DEVMODEA));
        GlobalUnlock(given);
    }
    HGLOBAL mode =
        given ? GlobalReAlloc(given, static_cast<size_t>(size), GMEM_MOVEABLE) : GlobalAlloc(GHND, size);
    auto* dm = static_cast<DEVMODEA*>(GlobalLock(mode));
    if (!dm) return 0;
    DocumentPropertiesA(0, 0, printer.c_str(), dm, input.empty() ? nullptr : &W32Mode(input),
                        DM_OUT_BUFFER | (input.empty() ? 0 : DM_IN_BUFFER));
    dm->dmCopies = static_cast<short>(copies);
    GlobalUnlock(mode);
    return mode;
}

std::vector<std::string> PrinterNames()
{
    std::vector<std::string> names;
    for (const W32PrinterInfo& p : W32ListPrinters()) names.push_back(p.name);
    return names;
}

}  // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* request) { return RunFileDialog(request, false); }

BOOL GetSaveFileNameA(OPENFILENAMEA* request) { return RunFileDialog(request, true); }

BOOL PrintDlgA(PRINTDLGA* r)
{
    RegisterPromptsOnce();
    extendedError = 0;
    if (!r || (r->lStructSize != sizeof(PRINTDLGA) && r->lStructSize != W32_PRINTDLG_SIZE_32)) {
        extendedError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    const bool setup = (r->Flags & PD_PRINTSETUP) != 0;
    const DWORD hookFlag = setup ? PD_ENABLESETUPHOOK : PD_ENABLEPRINTHOOK;
    LPPRINTHOOKPROC hook = (r->Flags & hookFlag) ? (setup ? r->lpfnSetupHook : r->lpfnPrintHook) : nullptr;
    if ((r->Flags & hookFlag) && !hook) {
        extendedError = CDERR_NOHOOK;
        return FALSE;
    }
    LPCSTR templateName = setup ? r->lpSetupTemplateName : r->lpPrintTemplateName;
    W32DialogCall call{W32DialogKind::Print,
                       r->hwndOwner,
                       r->Flags,
                       {},
                       0,
                       {},
                       {},
                       {},
                       {},
                       reinterpret_cast<uintptr_t>(templateName),
                       FALSE,
                       PrinterNames()};
    BOOL result = FALSE;
    {
        DialogWindow window(hook, r->hwndOwner, setup ? "Print Setup" : "Print", reinterpret_cast<LPARAM>(r));
        std::optional<W32DialogAnswer> answer;
        if (window.Failed(hook))
            extendedError = CDERR_INITIALIZATION;
        else
            answer = NextAnswer(W32DialogKind::Print, setup ? "Print Setup" : "Print");
        if (answer && answer->pressHelp) window.Send(HELPMSGSTRINGA, reinterpret_cast<LPARAM>(r));
        if (answer && answer->error) extendedError = answer->error;
        W32PrinterInfo printer;
        if (answer && !answer->error && answer->accept &&
            !W32FindPrinter(ChosenPrinter(*answer, r), &printer))
            extendedError = PDERR_PRINTERNOTFOUND;
        else if (answer && !answer->error && answer->accept) {
            HGLOBAL mode = MakeDevMode(printer.name, r->hDevMode, answer->copies);
            HGLOBAL names = mode ? MakeDevNames(printer) : 0;
            if (!mode || !names) {
                if (mode && mode != r->hDevMode) GlobalFree(mode);
                extendedError = CDERR_MEMALLOCFAILURE;
            } else {
                if (r->hDevNames) GlobalFree(r->hDevNames);
                r->hDevMode = mode;
                r->hDevNames = names;
                if (!(r->Flags & PD_USEDEVMODECOPIES)) r->nCopies = answer->copies;
                const DWORD choices = PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE | PD_COLLATE;
                r->Flags = (r->Flags & ~choices) | (answer->choiceFlags & choices);
                if (answer->choiceFlags & PD_PAGENUMS) {
                    r->nFromPage = answer->fromPage;
                    r->nToPage = answer->toPage;
                }
                if (r->Flags & PD_RETURNDC) {
                    auto* dm = static_cast<const DEVMODEA*>(GlobalLock(mode));
                    r->hDC =
                        CreateDCA(printer.driver.c_str(), printer.name.c_str(), printer.port.c_str(), dm);
                    GlobalUnlock(mode);
                }
                result = TRUE;
            }
        }
    }
    call.result = result;
    Record(std::move(call));
    return result;
}

DWORD CommDlgExtendedError() { return extendedError; }

void W32QueueDialogAnswer(W32DialogAnswer answer)
{
    RegisterPromptsOnce();
    std::lock_guard<std::mutex> lock(State().mutex);
    State().answers.push_back(std::move(answer));
}

std::vector<W32DialogCall> W32TakeDialogCalls()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return std::exchange(State().calls, {});
}
