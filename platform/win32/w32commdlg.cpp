// The open, save and print dialogs, answered from the queue when headless.
#include "platform/win32/w32commdlg.h"

#include "platform/win32/w32class.h"
#include "platform/win32/w32commdlg_internal.h"
#include "platform/win32/w32file.h"
#include "platform/win32/w32global.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32modal_internal.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32msgbox_internal.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32print_internal.h"
#include "platform/win32/w32window.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// Runs the file and print dialogs against a process-wide queue of prepared answers and keeps a log
// of the calls, both guarded by one mutex. A file request goes to the shown dialog when input is
// interactive and no fitting answer waits; otherwise it loops over queued answers, while a print
// request takes a single one. A hook is served by a hidden window whose procedure finds it in a
// thread-local pointer, and the extended error is kept per thread too. Requests that fail the size
// or hook checks return before anything is logged.
constexpr char kDialogClass[] = "VynCommonDialog";

struct Dialogs {
    std::mutex mutex;
    std::deque<W32DialogAnswer> answers;
    std::vector<W32DialogCall> calls;
};

// The function-local static is built on first use, so the queue can be filled even during the
// start-up of other static objects.
Dialogs& State()
{
    static Dialogs dialogs;
    return dialogs;
}

// Each dialog clears this at its start, so a plain cancel reads as 0 and not as the failure of an
// earlier dialog.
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

// Turns each answer left in the queue into one line of text and empties the queue, so leftovers do
// not reach a later dialog. The log of calls is left alone.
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
        // The lock ends with this block, so the mutex is not held while the unexpected prompt is
        // reported. A front answer of another kind stays queued: with a print answer first, an
        // open dialog gets none and the print answer still waits.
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

// Whether a queued answer waits for a dialog of this kind: tests of a real window answer
// the dialogs they open that way.
bool AnswerWaits(W32DialogKind kind)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return !State().answers.empty() && State().answers.front().kind == kind;
}

void Record(W32DialogCall call)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().calls.push_back(std::move(call));
}

LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The hook sees each message first and a non-zero answer is final. For WM_INITDIALOG even 0 is
    // returned as it is, so the default procedure does not handle that message once a hook is set.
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
        // Set before the window is created, because messages sent during CreateWindowExA already
        // pass through DialogProc.
        currentHook = hook;
        hwnd_ = CreateWindowExA(0, kDialogClass, title.c_str(), WS_POPUP, 0, 0, 0, 0, owner, 0, 0, nullptr);
        if (hwnd_) SendMessageA(hwnd_, WM_INITDIALOG, 0, initParam);
    }
    ~DialogWindow()
    {
        // The window goes first and the pointer is cleared after it, so that the hook still
        // receives WM_DESTROY.
        if (hwnd_) DestroyWindow(hwnd_);
        currentHook = nullptr;
    }
    // Tells a window that could not be created from one that was not needed: without a hook there
    // is no window, and that is no failure.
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

// Walks strings that each end in 0 until it meets an empty one: "Text\0*.txt\0\0" gives "Text" and
// "*.txt". A null filter gives an empty list.
std::vector<std::string> SplitFilter(LPCSTR filter)
{
    std::vector<std::string> parts;
    for (const char* p = filter; p && *p; p += std::strlen(p) + 1) parts.emplace_back(p);
    return parts;
}

std::string Text(LPCSTR s) { return s ? s : ""; }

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
    // Copied before the dialog runs, since a successful run overwrites lpstrFile and the log has
    // to show the request as it came in.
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
    if (W32InteractiveInput() && !AnswerWaits(kind)) {
        result = W32ShowFileDialog(r, save, hook);
    } else {
        DialogWindow window(hook, r->hwndOwner, call.title, reinterpret_cast<LPARAM>(r));
        if (window.Failed(hook)) {
            extendedError = CDERR_INITIALIZATION;
        } else {
            // Each pass uses up one answer. "continue" means the dialog stays open and the next
            // answer is tried; "break" closes it. If refusals exhaust the queue, NextAnswer
            // reports an unexpected prompt and the result stays FALSE.
            for (;;) {
                std::optional<W32DialogAnswer> answer = NextAnswer(kind, call.title);
                if (!answer) break;
                if (answer->pressHelp) window.Send(HELPMSGSTRINGA, reinterpret_cast<LPARAM>(r));
                if (answer->error) {
                    extendedError = answer->error;
                    break;
                }
                if (answer->files.empty()) break;  // Cancel
                // Several names without OFN_ALLOWMULTISELECT are refused before OK is pressed, so
                // the hook hears nothing of this answer except a possible Help.
                if (answer->files.size() > 1 && !(r->Flags & OFN_ALLOWMULTISELECT)) continue;
                window.PressOk();
                std::vector<std::string> names;
                bool named = true;
                for (auto& f : answer->files) {
                    std::string full;
                    // After the first name that fails to resolve, the && skips the rest and empty
                    // strings are stored for them; the list is then dropped as a whole because
                    // named is false.
                    named = named && W32ResolveFileName(f, Text(r->lpstrInitialDir), r, full);
                    names.push_back(full);
                }
                auto ask = [&window](const char* name, LPARAM lParam) { return window.Send(name, lParam); };
                if (!named || !W32AcceptsFileNames(r, ask, save, names, nullptr))
                    continue;  // the dialog stays open
                // The request is filled before the hook is asked, so the hook can read the chosen
                // names in it. A non-zero answer to FILEOKSTRINGA keeps the dialog open, and the
                // folder is entered only after the hook has agreed.
                if (!W32FillFileNames(r, names)) break;
                if (window.Send(FILEOKSTRINGA, reinterpret_cast<LPARAM>(r)) != 0) continue;
                W32EnterChosenFolder(r);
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
    // The offsets are WORDs, so a block larger than 0xFFFF bytes could not be addressed and is
    // refused.
    if (size > 0xFFFF) return 0;
    HGLOBAL block = GlobalAlloc(GHND, size);
    auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
    if (!names) return 0;
    WORD* offsets[] = {&names->wDriverOffset, &names->wDeviceOffset, &names->wOutputOffset};
    // The texts follow the 8-byte header, each with its terminator. For driver "winspool", name
    // "Laser" and port "LPT1:" the offsets are 8, 17 and 23 and the block needs 29 bytes.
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
    // The block comes from the caller, so the offset must lie inside it and strnlen stops at its
    // end even when the terminator is missing. An offset outside gives an empty name.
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
    // The order counts: the block must hold a whole DEVMODEA before dmSize and dmDriverExtra are
    // read, and only then is it compared with the size those two claim.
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
    // The default device is a comma-separated string that starts with the printer's name:
    // "Laser,winspool,LPT1:" gives "Laser". Without a comma the whole string is taken.
    std::string device = W32DefaultPrinterDevice();
    return device.substr(0, device.find(','));
}

// The device mode of the printer with the caller's choices that it takes, in the
// caller's block when there is one; 0 when memory runs out.
HGLOBAL MakeDevMode(const std::string& printer, HGLOBAL given, WORD copies)
{
    // With mode 0 DocumentPropertiesA fills nothing and returns the size in bytes that the
    // printer's device mode needs.
    LONG size = DocumentPropertiesA(0, 0, printer.c_str(), nullptr, nullptr, 0);
    if (size <= 0) return 0;
    // The caller's settings are copied out before the block is resized and written over. They are
    // used only when they name this same printer; for another one the printer's own defaults
    // apply.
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
    // Set after DocumentPropertiesA, which writes the whole structure and would otherwise replace
    // the count.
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

// Writes the calling thread's error. RunFileDialog clears it on entry, so a value meant for the
// caller has to be set while the dialog runs.
void W32SetCommDlgError(DWORD error) { extendedError = error; }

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
    // This one flag selects the hook flag, the hook, the template and the title together, so a
    // setup request never uses the print hook.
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
        // Filled by W32FindPrinter inside the condition below; the branch that builds the blocks
        // relies on that call having succeeded.
        W32PrinterInfo printer;
        if (answer && !answer->error && answer->accept &&
            !W32FindPrinter(ChosenPrinter(*answer, r), &printer))
            extendedError = PDERR_PRINTERNOTFOUND;
        else if (answer && !answer->error && answer->accept) {
            HGLOBAL mode = MakeDevMode(printer.name, r->hDevMode, answer->copies);
            HGLOBAL names = mode ? MakeDevNames(printer) : 0;
            if (!mode || !names) {
                // A mode block that is still the caller's own stays with the caller, though its
                // content has been rewritten by now; only a newly allocated one is freed.
                if (mode && mode != r->hDevMode) GlobalFree(mode);
                extendedError = CDERR_MEMALLOCFAILURE;
            } else {
                // The old names block is freed only now: ChosenPrinter may have read the printer
                // from it, and on a failure above the caller keeps it.
                if (r->hDevNames) GlobalFree(r->hDevNames);
                r->hDevMode = mode;
                r->hDevNames = names;
                // With PD_USEDEVMODECOPIES the count is handed back in dmCopies alone and nCopies
                // keeps its value.
                if (!(r->Flags & PD_USEDEVMODECOPIES)) r->nCopies = answer->copies;
                const DWORD choices = PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE | PD_COLLATE;
                // Only the four choice bits are replaced. Flags of PD_RETURNDC | PD_COLLATE
                // (0x110) with an answer of PD_PAGENUMS (0x002) become 0x102.
                r->Flags = (r->Flags & ~choices) | (answer->choiceFlags & choices);
                if (answer->choiceFlags & PD_PAGENUMS) {
                    r->nFromPage = answer->fromPage;
                    r->nToPage = answer->toPage;
                }
                if (r->Flags & PD_RETURNDC) {
                    // The block stays locked until CreateDCA has returned, because dm points into
                    // it.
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
    // Done here as well as in the dialogs, so that the drain is registered and can report this
    // answer even if no dialog is ever opened.
    RegisterPromptsOnce();
    std::lock_guard<std::mutex> lock(State().mutex);
    State().answers.push_back(std::move(answer));
}

std::vector<W32DialogCall> W32TakeDialogCalls()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    // Hands over the log and leaves an empty one in a single step under the lock, so no call is
    // lost or returned twice.
    return std::exchange(State().calls, {});
}
