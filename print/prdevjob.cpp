// The print job's bracket on the printer device: the spooler's results, the abort dialog and
// the abort procedure that lets it answer while the job spools.
#include "print/prdevjob.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwfocus.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32print.h"
#include "platform/win32/w32window.h"
#include "print/prdevice.h"
#include "print/prerror.h"
#include "resources/printstringids.h"

#include <cstring>
#include <string>

namespace {

constexpr size_t kTitleBytes = 31;  // of a job's name, as the spooler shows it

// The process's one print job.
struct JobState {
    bool aborted = false;
    bool toFile = false;
    HWND dialog = 0;
    HWND disabled = 0;  // the window under the dialog
};
JobState gJob;

// The first bytes of a name, cut before a character that would not fit whole.
std::string Cut(const std::string& name)
{
    if (name.size() <= kTitleBytes) return name;
    size_t end = kTitleBytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

std::string DocumentName(const char* title)
{
    const std::string cut = Cut(title ? title : "");
    char text[512] = {};
    uint16_t length = sizeof text;
    TKFormatResMessage(kStrPrintDocumentName, text, &length, cut.c_str(), nullptr, nullptr, 0);
    // A module without the message names the job by its document.
    return Cut(std::strncmp(text, "0x", 2) == 0 ? cut : std::string(text));
}

void Report(uint32_t code) { TKReportError(code, nullptr, nullptr, nullptr, 0, kTKReportReturn); }

// A spooler failure that nobody has shown yet (its not-reported bit still set) is reported;
// the user's and the application's own stops and a general failure are not.
bool Tested(INT result)
{
    if (result > 0) return true;
    if (result < 0 && (result & SP_NOTREPORTED)) {
        if (result == SP_OUTOFMEMORY)
            Report(kPRErrSpoolMemory);
        else if (result == SP_OUTOFDISK)
            Report(kPRErrSpoolDisk);
        else if (result < SP_USERABORT)
            Report(kPRErrPrinter);
    }
    return false;
}

std::string PrinterName()
{
    TKValue value;
    TKValueInitRecord(&value);
    std::string name;
    if (TKcAppl* app = TKGetApp()) {
        if (!TKCatch([&] { TKInvokeById(app, 0, kPRPropCurrentPrinter, &value, 0); }) &&
            !(value.flags & kTKValEmpty) && TKValueText(&value))
            name = TKValueText(&value);
    }
    TKValueClear(&value);
    return name;
}

INT_PTR AbortDialogProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        TKSetFocusIfActive(GetDlgItem(dialog, IDCANCEL));
        const std::string text = gJob.toFile ? PRLoadText(kStrPrintToFile) : PrinterName();
        SetDlgItemTextA(dialog, kPRAbortDialogText, text.c_str());
        return 1;
    }
    if (message == WM_COMMAND) {
        gJob.aborted = true;
        return 1;
    }
    return 0;
}

// Called while the job spools: only the abort dialog's messages are let through.
BOOL AbortProc(HDC, INT)
{
    MSG msg;
    while (!gJob.aborted && gJob.dialog && PeekMessageA(&msg, gJob.dialog, 0, 0, PM_REMOVE))
        if (!IsDialogMessageA(gJob.dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    return TRUE;
}

void CloseDialog()
{
    if (gJob.disabled) EnableWindow(gJob.disabled, TRUE);
    if (gJob.dialog) DestroyWindow(gJob.dialog);
    gJob.disabled = gJob.dialog = 0;
    gJob.toFile = false;
}

}  // namespace

uint32_t PRDeviceStartDoc(HDC dc, const char* output, const char* title)
{
    const std::string name = DocumentName(title);
    // Every job starts unstopped: a stop belongs to the job it was given in.
    gJob.aborted = false;
    gJob.toFile = output && PRLoadText(kStrPrintFileOutput) == output;
    if (HWND active = GetActiveWindow()) {
        gJob.dialog = CreateDialogParamA(HINSTANCE(TKGetToolResModule(kPRToolId)),
                                         MAKEINTRESOURCEA(kPRAbortDialog), active, AbortDialogProc, 0);
        gJob.disabled = active;
        EnableWindow(active, FALSE);
        if (gJob.dialog && SetAbortProc(dc, AbortProc) <= 0) {
            CloseDialog();
            return 0;
        }
    }
    DOCINFOA info{sizeof(DOCINFOA), name.c_str(), output, nullptr, 0};
    if (StartDocA(dc, &info) == SP_ERROR) {
        PRDeviceEndDoc(dc);
        return 0;
    }
    return 1;
}

uint32_t PRDeviceStartPage(HDC dc) { return Tested(StartPage(dc)) ? 1 : 0; }

uint32_t PRDeviceEndPage(HDC dc) { return Tested(EndPage(dc)) ? 1 : 0; }

bool PRDeviceAborted() { return gJob.aborted; }

uint32_t PRDeviceEndDoc(HDC dc)
{
    const INT result = gJob.aborted ? AbortDoc(dc) : EndDoc(dc);
    CloseDialog();
    return result > 0 ? 1 : 0;
}
