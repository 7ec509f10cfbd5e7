// Help files and contexts: the file and window of a context id, the search for a help file,
// and the calls into the help library.
#include "shell/vrdhelp.h"

#include "shell/vrdappl.h"

#include "framework/kernel/tkappsvc.h"
#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwcontrol.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwplatform.h"
#include "framework/windows/tkwplatformtext.h"
#include "framework/windows/tkwtop.h"
#include "framework/windows/tkwview.h"

#include "platform/win32/w32registry.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using RegisterOwningFileFn = uintptr_t (*)(const char* ownerFile, HWND window);
// Indexes into the application's helpEntries, where the looked-up addresses are kept.
enum { kWinHelpEntry = 0, kRegisterOwningEntry = 1 };

// Kinds 0 to 14 use the ids 1792 to 1806 in order. The owner file, kind 15, needs an id of its own
// because 1807 is already the main window's suffix.
constexpr uint32_t kFirstFileName = 1792;
constexpr uint32_t kOwnerFileName = 1818;
constexpr uint32_t kForceFileData = 0x0322;  // the data of the help library's force command
// 12031 is 0x2EFF, the end of the last group of 256 ids that the two context tables below know.
constexpr uint32_t kHighestTabledContext = 12031;
constexpr const char* kHelpKey = "SOFTWARE\\Microsoft\\Windows\\Help";

HWND Handle(TKcWindow* window) { return window ? window->nativeWindow : 0; }

// The help library's entry, looked up in the loaded library when the application has none yet.
FARPROC Entry(VRDcAppl* app, int which, const char* name)
{
    // A reference into the application, so a found address is stored for later calls. A failed
    // lookup stays null and is tried again next time.
    FARPROC& entry = app->helpEntries[which];
    if (!entry && app->helpModule)
        entry = reinterpret_cast<FARPROC>(
            TKGetToolEntry(TKAppToolRegistry(), uint32_t(uintptr_t(app->helpModule)), name));
    return entry;
}

// The help library is loaded quietly: its absence is told as kVRDErrNoHelp where help is shown.
bool LoadHelpLibrary(VRDcAppl* app)
{
    // True only for the call that did the loading. False means either already loaded or failed, so
    // callers must look at the entries to know whether help is available.
    if (app->helpModule) return false;
    uint32_t module = 0;
    {
        TKQuietSection quiet;
        module = TKLoadComponentLibrary(app, kVRDHelpComponent, 1);
    }
    app->helpModule = HMODULE(module);
    return module != 0;
}

std::string LoadedText(uint32_t id)
{
    char text[kVRDHelpTextBytes] = {};
    VRDShellText(id, text, sizeof text);
    return text;
}

// A string of the application tool converted to the platform's code page.
void ConvertedString(uint32_t id, char* text)
{
    TKStrConvertForPlatform(text, LoadedText(id).c_str(), kVRDHelpTextBytes);
}

// The search gives 0 when nothing matches; only a real search handle is closed.
bool Found(const std::string& path)
{
    char name[kTKPathBuffer] = {};
    HANDLE search = TKFindFirstFile(path.c_str(), 0, name);
    if (search) TKFindClose(search);
    return search != 0;
}

// Adds the separator only when it is lacking: "C:\H" and "C:\H\" give the same path.
std::string InFolder(std::string folder, const char* name)
{
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder + name;
}

// A return of 0 means success here; on failure the folder is empty.
std::string CurrentFolder()
{
    char folder[kTKPathBuffer] = {};
    return TKGetCurrentDirectory(folder) == 0 ? folder : "";
}

// Shows the help library's command over the window; without the library it reports that help
// is missing.
void Show(TKcWindow* window, const char* file, uint32_t command, uintptr_t data)
{
    VRDcAppl* app = VRDGetApp();
    if (!app) return;
    char main[kVRDHelpTextBytes] = {};
    VRDHelpFileName(kVRDHelpMain, main);
    char owner[kVRDHelpTextBytes] = {};
    VRDHelpFileName(kVRDHelpOwner, owner);
    // Must come before the check below: this call loads the library and fills helpEntries, so
    // checking first would report missing help on the first use.
    TKHelpRegisterOwningFile(app, owner, main);
    if (!app->helpEntries[kWinHelpEntry]) {
        TKReportError(kVRDErrNoHelp, main, nullptr, nullptr, 0, kTKReportReturn);
        return;
    }
    TKCallHelp(app, Handle(window), file && *file ? file : main, command, data);
}

// The hook carries no application, so it is fetched at each call, and nothing happens when there
// is none.
void ShowHelpHook(uint32_t context, HWND)
{
    if (VRDcAppl* app = VRDGetApp()) VRDAppHelpContext(app, context);
}

void MoveForHelpHook(RECT* rect)
{
    if (VRDcAppl* app = VRDGetApp()) TKHelpMoveDialog(app, rect);
}

}  // namespace

uint32_t VRDFormatResText(uint32_t id, char* text, uint32_t size, bool convert)
{
    // With no room, not even a terminating zero is written.
    if (!size) return 0;
    VRDcAppl* app = VRDGetApp();
    // Formatting goes through this fixed buffer, so a larger size from the caller doesn't allow a
    // longer message.
    char formatted[kVRDHelpTextBytes] = {};
    uint16_t length = sizeof formatted;
    TKFormatResMessage(id, formatted, &length, app ? app->language : "", nullptr, nullptr, 0);
    if (convert)
        TKStrConvertForPlatform(text, formatted, size);
    else
        std::snprintf(text, size, "%s", formatted);
    // Measured after conversion and cutting, so it is the length of what the caller really holds.
    return uint32_t(std::strlen(text));
}

void VRDHelpFileName(uint32_t kind, char* text)
{
    // Set first, so a kind above 15 leaves an empty text.
    text[0] = '\0';
    if (kind < kVRDHelpOwner)
        VRDFormatResText(kFirstFileName + kind, text, kVRDHelpTextBytes, true);
    else if (kind == kVRDHelpOwner)
        VRDFormatResText(kOwnerFileName, text, kVRDHelpTextBytes, true);
}

uint32_t VRDHelpKindForContext(uint32_t id, char* text)
{
    uint32_t kind = kVRDHelpMain;
    // The high byte of the id picks the group: 0x0812 falls in 0x0800 and gives kind 1. The limit
    // is needed because the mask drops higher bits; without it 0x10200 would pass for 0x0200. Ids
    // outside the table use the main file.
    if (id <= kHighestTabledContext) {
        switch (id & 0xFF00) {
        case 0x0200:
            kind = 2;
            break;
        case 0x0800:
        case 0x0C00:
            kind = 1;
            break;
        case 0x1400:
        case 0x2200:
        case 0x2400:
        case 0x2600:
        case 0x2800:
        case 0x2A00:
        case 0x2C00:
        case 0x2E00:
            kind = 3;
            break;
        default:
            break;
        }
    }
    VRDHelpFileName(kind, text);
    return kind;
}

// Grouped like the file kinds but with a table of its own, so the two can differ: the default
// context 8197 is 0x2005, which keeps the main file yet uses the default window. A new group of
// ids has to be considered in both tables.
uint32_t VRDHelpWindowForContext(uint32_t id, char* text)
{
    uint32_t window = kVRDHelpWindowMain;
    if (id <= kHighestTabledContext) {
        switch (id & 0xFF00) {
        case 0x0200:
        case 0x0800:
        case 0x0C00:
        case 0x2000:
        case 0x2E00:
            window = kVRDHelpDefaultWindow;
            break;
        case 0x1800:
            window = kVRDHelpWindowProcedure;
            break;
        case 0x2200:
            window = kVRDHelpWindowDialog;
            break;
        case 0x2400:
        case 0x2600:
        case 0x2800:
        case 0x2A00:
        case 0x2C00:
            window = kVRDHelpWindowReference;
            break;
        default:
            break;
        }
    }
    ConvertedString(window, text);
    return window;
}

bool VRDHelpFileExists(uint32_t kind)
{
    char name[kVRDHelpTextBytes] = {};
    VRDHelpFileName(kind, name);
    HKEY key = 0;
    // The program's folder is searched only when this key can't be opened; with the key present,
    // the search ends at the current folder.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kHelpKey, 0, KEY_READ, &key) != 0) {
        if (Found(InFolder(CurrentFolder(), name))) return true;
        char program[kTKPathBuffer] = {};
        TKGetProgramDir(program);
        return Found(std::string(program) + name);
    }
    char folder[kTKPathBuffer] = {};
    // One byte is held back because registry strings may be stored without a terminating zero; the
    // zeroed buffer then supplies it.
    DWORD size = sizeof folder - 1, type = 0;
    // The value is named after the help file and its data is the folder. Other value types are
    // ignored.
    bool named = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(folder), &size) == 0 &&
                 type == REG_SZ;
    RegCloseKey(key);
    if (named && Found(InFolder(folder, name))) return true;
    return Found(InFolder(CurrentFolder(), name));
}

uintptr_t TKHelpRegisterOwningFile(VRDcAppl* app, const char* helpFile, const char* ownerFile)
{
    const HWND window = Handle(TKGetActiveChild());
    const std::string force = LoadedText(kForceFileData);
    // Must precede both lookups, since Entry finds nothing while no module is loaded.
    const bool first = LoadHelpLibrary(app);
    if (Entry(app, kWinHelpEntry, "WinHelpX")) {
        // The refresh is sent only when the library was already loaded before this call; the force
        // command follows in both cases.
        if (!first) TKCallHelp(app, window, helpFile, kVRDHelpRefresh, 0);
        // The command gets the address of the local string, which therefore has to live until the
        // call returns.
        TKCallHelp(app, window, helpFile, kVRDHelpForceFile, uintptr_t(force.c_str()));
    }
    auto registerOwning =
        reinterpret_cast<RegisterOwningFileFn>(Entry(app, kRegisterOwningEntry, "RegisterOwningFile"));
    // The two entries are independent: the library may offer the first and lack this one, which
    // gives 0 without a report.
    return registerOwning ? registerOwning(ownerFile, window) : 0;
}

void VRDHelpShowContext(TKcWindow* window, uint32_t id, const char* file)
{
    Show(window, file, kVRDHelpShowContext, id);
}

void VRDHelpShowContents(TKcWindow* window) { Show(window, nullptr, kVRDHelpContents, 0); }

// Doesn't go through Show, so closing registers no owning file and reports no missing help.
void VRDHelpQuit(TKcWindow* window)
{
    VRDcAppl* app = VRDGetApp();
    if (!app) return;
    char main[kVRDHelpTextBytes] = {};
    VRDHelpFileName(kVRDHelpMain, main);
    TKCallHelp(app, Handle(window), main, kVRDHelpClose, 0);
}

uint32_t VRDHelpFocusContext()
{
    TKcWindow* focus = TKGetFocus();
    // The changing-focus value must be ruled out before the casts, because dynamic_cast reads the
    // object behind the pointer.
    if (!focus || focus == kTKFocusChanging) return 0;
    // The window kinds that answer the help-context trait, each with its own part.
    if (auto* view = dynamic_cast<TKcView*>(focus)) return view->commandPart.CommandState();
    if (auto* control = dynamic_cast<TKcControlWindow*>(focus)) return uint32_t(control->status.Status());
    return 0;
}

void VRDAppHelpContext(VRDcAppl*, uint32_t id)
{
    if (!id) id = kVRDHelpDefaultContext;
    char file[kVRDHelpTextBytes] = {};
    VRDHelpKindForContext(id, file);
    char window[kVRDHelpTextBytes] = {};
    VRDHelpWindowForContext(id, window);
    // File name and window suffix go to the library as one text. Each part may fill its own buffer
    // of 778 bytes, so the sum is cut to 777 characters and a zero.
    std::string shown = std::string(file) + window;
    if (shown.size() >= kVRDHelpTextBytes) shown.resize(kVRDHelpTextBytes - 1);
    VRDHelpShowContext(TKGetActiveChild(), id, shown.c_str());
}

// Unlike VRDAppHelpContext, this passes id 0 on unchanged and leaves the choice of file to the
// caller.
void VRDHelpContextInFile(VRDcAppl*, uint32_t id, const char* file)
{
    std::string shown = file ? file : "";
    // A ">" marks a text that already names its window, and such a text keeps it.
    if (shown.find('>') == std::string::npos) {
        char window[kVRDHelpTextBytes] = {};
        ConvertedString(kVRDHelpDefaultWindow, window);
        shown += window;
    }
    if (shown.size() >= kVRDHelpTextBytes) shown.resize(kVRDHelpTextBytes - 1);
    VRDHelpShowContext(TKGetActiveChild(), id, shown.c_str());
}

// Without a window layer nothing is attached, and help is still reachable through the direct
// calls.
void VRDHelpAttach(VRDcAppl*)
{
    if (TKWindowApp* layer = TKGetWindowApp()) {
        layer->showHelp = ShowHelpHook;
        layer->moveForHelp = MoveForHelpHook;
    }
}

void VRDHelpDetach(VRDcAppl* app)
{
    // Cleared only while it is still this hook, so one set later by other code stays in place.
    if (TKWindowApp* layer = TKGetWindowApp(); layer && layer->showHelp == ShowHelpHook)
        layer->showHelp = nullptr;
    if (app->helpModule) VKMFreeComponentLibrary(app, uint32_t(uintptr_t(app->helpModule)));
    app->helpModule = 0;
    // The addresses point into the library just freed. With module and entries both cleared, the
    // next help call loads the library and looks them up afresh.
    for (FARPROC& entry : app->helpEntries) entry = nullptr;
}
