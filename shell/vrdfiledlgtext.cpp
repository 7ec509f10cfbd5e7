// The file dialog's texts and name help: a file's date and time in the international format,
// "..\" typed to step to the parent folder, a typed hidden file made visible, a typed name
// completed from the file list; and the common-dialog base with its 100 ms timer that lets
// the scheduler run while a modal dialog is up.
#include "shell/vrdfiledialog.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrdfilecommand.h"
#include "shell/vrdintl.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkwait.h"

#include "platform/codepage/cplibrary.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32file.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32timer.h"
#include "platform/win32/w32window.h"

#include <strings.h>
#include <cstdio>
#include <cstring>

namespace {

constexpr TKCodePage kInterfaceCodePage = 1;
constexpr TKCodePage kPlatformCodePage = 2;
constexpr uint32_t kConvertFlags = 0x42;
constexpr UINT kTimerPeriod = 100;
constexpr uint16_t kSchedNoSwitch = 0x40;

// The most recently constructed common dialog, or null once that one is destroyed;
// VRDCurrentCommonDialog hands it out without ownership.
VRDcCommonDialog* currentCommon = nullptr;
// Set while TimerProc is inside its wait, so that a tick dispatched during that wait returns at
// once instead of nesting another one.
bool timerRunning = false;

// Lets the scheduler run other work while a modal state runs; answers the modal bit.
void TimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    TKcAppl* app = TKGetApp();
    const bool modal = app && app->frameMgr && (app->frameMgr->state & kTKFrameModal);
    // Ticks do nothing outside a modal state or when the scheduler's flags forbid a switch.
    if (!modal || timerRunning || !app->scheduler || (app->scheduler->flags & kSchedNoSwitch)) return;
    TKcTask* task = app->scheduler->current;
    // A task already marked as waiting must not be put into a second wait from here.
    if (!task || (task->state & kTKTaskWaiting)) return;
    timerRunning = true;
    TKCatch([&] { TKTaskWaitFor(task, nullptr, 0); });
    timerRunning = false;
}

// Clears the hidden attribute of an existing hidden file and leaves its other attributes as they
// were. On true, dialog->pending owns the name and the previous pending name is destroyed; on
// false, the caller still owns it.
bool KeepUnhidden(VRDFileDialog* dialog, VRDFileName* name)
{
    VRDFileInfo info{};
    if (!name || name->GetFileInfo(&info) != 0 || !(info.attributes & FILE_ATTRIBUTE_HIDDEN)) return false;
    if (!SetFileAttributesA(name->GetPath(), info.attributes & ~FILE_ATTRIBUTE_HIDDEN)) return false;
    VRDFileNameDtor(dialog->pending, 1);
    dialog->pending = name;
    return true;
}

}  // namespace

// The output buffer must hold kVRDDialogText bytes. With order 256, separators "/" and ":", no
// century and time format 256, 5 March 2024 at 14:07 becomes "03/05/24 02:07" followed by the
// afternoon text.
void VRDFormatDateTimeWith(const VRDIntlSettings& s, const VRDFileClock* time, const VRDFileDate* date,
                           char* output)
{
    char year[16], text[256];
    std::snprintf(year, sizeof year, "%d", date->year);
    // Without the century the first two digits are skipped, 2024 giving "24"; a year of one or two
    // digits is kept whole.
    const char* y = s.century || std::strlen(year) < 3 ? year : year + 2;
    if (s.dateOrder == 256)
        std::snprintf(text, sizeof text, "%02d%s%02d%s%s", date->month, s.dateSeparator, date->day,
                      s.dateSeparator, y);
    else if (s.dateOrder == 257)
        std::snprintf(text, sizeof text, "%02d%s%02d%s%s", date->day, s.dateSeparator, date->month,
                      s.dateSeparator, y);
    else
        std::snprintf(text, sizeof text, "%s%s%02d%s%02d", y, s.dateSeparator, date->month, s.dateSeparator,
                      date->day);
    int hour = time->hour;
    // Chosen before the hour is folded to the 12-hour clock, since 14 becomes 2 below and would
    // then count as morning.
    const char* suffix = hour < 12 ? s.morning : s.afternoon;
    if (s.timeFormat == 256) {
        // Hours 13 to 23 become 1 to 11, midnight becomes 12, and noon stays 12.
        if (hour >= 13) hour -= 12;
        if (hour == 0) hour = 12;
    }
    const size_t used = std::strlen(text);
    std::snprintf(text + used, sizeof text - used, " %02d%s%02d %s", hour, s.timeSeparator, time->minute,
                  suffix);
    // Passed in as the room in output; a failed conversion leaves an empty string.
    uint32_t size = kVRDDialogText;
    if (TKCharConvert(text, -1, kInterfaceCodePage, output, &size, kConvertFlags, kPlatformCodePage,
                      nullptr) != 0)
        output[0] = 0;
}

void VRDFormatFileDateTime(const VRDFileClock* time, const VRDFileDate* date, char* output)
{
    VRDIntlSettings settings;
    VRDReadIntlSettings(&settings);
    VRDFormatDateTimeWith(settings, time, date, output);
}

// Answers 1 when the name field now holds the parent folder, 0 when the text is left alone.
uint32_t VRDDialogGoToParent(VRDFileDialog* dialog)
{
    char typed[kVRDDialogText] = {}, folder[kVRDDialogText] = {};
    VRDGetDlgText(dialog, kVRDItemFileName, typed, sizeof typed);
    if (std::strncmp(typed, "..\\", 3) != 0) return 0;
    VRDGetDlgText(dialog, kVRDItemDirectory, folder, sizeof folder);
    const size_t n = std::strlen(folder);
    if (n < 2) return 0;
    // The last backslash before the final character: a trailing one does not count.
    char* cut = nullptr;
    // "C:\A\B\" is cut to "C:\A\"; "C:\" has no earlier backslash, so a root answers 0.
    for (char* p = folder; p < folder + n - 1; ++p)
        if (*p == '\\') cut = p;
    if (!cut) return 0;
    // Cutting after the backslash keeps it, so the result still reads as a folder.
    cut[1] = 0;
    VRDSetDlgText(dialog, kVRDItemFileName, folder);
    return 1;
}

// Answers 1 when a hidden file was made visible and its name kept in dialog->pending.
uint32_t VRDDialogUnhideTyped(VRDFileDialog* dialog)
{
    // With entries selected in a multiple-selection list, the typed text is not tried as a single
    // hidden file.
    if (dialog->Multiple() && dialog->window &&
        SendDlgItemMessageA(dialog->window, kVRDItemFileList, LB_GETSELCOUNT, 0, 0) > 0)
        return 0;
    char typed[kVRDDialogText] = {}, folder[kVRDDialogText] = {};
    VRDGetDlgText(dialog, kVRDItemFileName, typed, sizeof typed);
    if (!*typed) return 0;
    VRDFileName* name = nullptr;
    TKCatch([&] {
        // The text is tried on its own first, then inside the dialog's current directory.
        name = VRDNewFileNameWith(typed, 0xC007);
        if (!name->Exists()) {
            VRDFileNameDtor(name, 1);
            // Cleared before the next construction, so that if it throws, name does not still
            // point to the destroyed object.
            name = nullptr;
            VRDGetDlgText(dialog, kVRDItemDirectory, folder, sizeof folder);
            name = VRDNewFileNameIn(folder, typed, kVRDParseAll);
        }
    });
    if (KeepUnhidden(dialog, name)) return 1;
    VRDFileNameDtor(name, 1);
    return 0;
}

// Completes a name typed without extension from the first list entry whose part before its first
// dot equals it, ignoring case: "budget" becomes "Budget.vyn". Answers 1 only when the field was
// changed.
uint32_t VRDDialogCompleteName(VRDFileDialog* dialog)
{
    char typed[kVRDDialogText] = {};
    VRDGetDlgText(dialog, kVRDItemFileName, typed, sizeof typed);
    // Text with a dot, colon or backslash already carries an extension or path and is not
    // completed.
    if (!*typed || std::strpbrk(typed, ".:\\")) return 0;
    HWND list = dialog->window ? GetDlgItem(dialog->window, kVRDItemFileList) : 0;
    const LRESULT count = list ? SendMessageA(list, LB_GETCOUNT, 0, 0) : 0;
    const size_t n = std::strlen(typed);
    for (LRESULT i = 0; i < count; ++i) {
        char entry[kVRDDialogText] = {};
        // LB_GETTEXT takes no buffer size, so an entry that would not fit with its terminator is
        // skipped beforehand.
        if (SendMessageA(list, LB_GETTEXTLEN, WPARAM(i), 0) >= LRESULT(sizeof entry)) continue;
        SendMessageA(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(entry));
        const int order = strcasecmp(entry, typed);
        if (order == 0) return 0;
        // Skipping these loses no candidate: a name followed by a dot compares greater than the
        // name alone.
        if (order < 0) continue;
        const char* dot = std::strchr(entry, '.');
        if (dot && size_t(dot - entry) == n && strncasecmp(entry, typed, n) == 0) {
            VRDSetDlgText(dialog, kVRDItemFileName, entry);
            return 1;
        }
    }
    return 0;
}

VRDcCommonDialog::VRDcCommonDialog()
{
    currentCommon = this;
    // A timer without a window gets its id from SetTimer, and KillTimer needs that id; its ticks
    // reach TimerProc through whichever message loop runs on this thread, the modal dialog's
    // included.
    timer = SetTimer(0, 0, kTimerPeriod, TimerProc);
}

VRDcCommonDialog::~VRDcCommonDialog()
{
    StopTimer();
    // A dialog constructed later may have taken the pointer over, and it must then stay.
    if (currentCommon == this) currentCommon = nullptr;
}

void VRDcCommonDialog::StopTimer()
{
    if (timer) KillTimer(0, timer);
    // Zeroing the id lets StopTimer be called early and again from the destructor.
    timer = 0;
}

VRDcCommonDialog* VRDCurrentCommonDialog() { return currentCommon; }

void* VRDcCommonDialog::operator new(std::size_t size)
{
    // The block comes zero-filled from the objects pool, so operator delete must return it through
    // TKMemFree.
    void* block = TKMemAlloc(kTKObjectsPool, size, kTKMemZeroFill, 0);
    if (!block) TKThrow(kTKErrOutOfMemory);
    return block;
}

void VRDcCommonDialog::operator delete(void* block) { TKMemFree(block); }
