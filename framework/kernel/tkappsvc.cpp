// The application's small services.
#include "framework/kernel/tkappsvc.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkeventtask.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkperiodicpaint.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkviewiface.h"

#include "platform/win32/w32class.h"
#include "platform/win32/w32cursor.h"
#include "platform/win32/w32hook.h"
#include "platform/win32/w32process.h"
#include "platform/win32/w32prop.h"
#include "platform/win32/w32window.h"

#include <string>

namespace {

using WinHelpFn = uint32_t (*)(HWND window, const char* file, uint32_t command, uintptr_t data);
using MoveDialogFn = uint32_t (*)(RECT* rect);
constexpr int kMoveDialogEntry = 2;

constexpr UINT kShowNormal = 5;

HHOOK gPopupHook = 0;

LRESULT PopupCloser(INT code, WPARAM wParam, LPARAM lParam)
{
    auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code >= 0 && sent && sent->message == WM_SHOWWINDOW && sent->wParam) {
        DWORD style = static_cast<DWORD>(GetWindowLongA(sent->hwnd, GWL_STYLE));
        if (style & (WS_POPUP | WS_SYSMENU)) PostMessageA(sent->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    return CallNextHookEx(gPopupHook, code, wParam, lParam);
}

bool StartIn(const std::string& folder, const char* file, const char* arguments)
{
    if (folder.empty()) return false;
    std::string program = folder + file;
    std::string line = "\"" + program + "\"";
    if (arguments && *arguments) line += std::string(" ") + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = kShowNormal;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

}  // namespace

void TKRefreshCursor()
{
    POINT at{};
    GetCursorPos(&at);
    HWND window = WindowFromPoint(at);
    if (!window || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return;
    if (GetPropA(window, "TESK")) {
        SendMessageA(window, WM_SETCURSOR, window, HTCLIENT);
        return;
    }
    char name[65] = {};
    WNDCLASSA wc{};
    HCURSOR cursor = 0;
    if (GetClassNameA(window, name, sizeof name) > 0 && GetClassInfoA(GetModuleHandleA(nullptr), name, &wc))
        cursor = wc.hCursor;
    static HCURSOR arrow = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
    SetCursor(cursor ? cursor : arrow);
}

uint32_t TKCallHelp(TKcAppl* app, HWND window, const char* file, uint32_t command, uintptr_t data)
{
    auto entry = reinterpret_cast<WinHelpFn>(app->helpEntries[0]);
    return entry ? entry(window, file, command, data) : 0;
}

uint32_t TKHelpMoveDialog(TKcAppl* app, RECT* rect)
{
    if (!app || !app->helpModule) return 0;
    FARPROC& entry = app->helpEntries[kMoveDialogEntry];
    if (!entry)
        entry = reinterpret_cast<FARPROC>(
            TKGetToolEntry(TKAppToolRegistry(), uint32_t(uintptr_t(app->helpModule)), "MoveDlgForHelp"));
    return entry ? reinterpret_cast<MoveDialogFn>(entry)(rect) : 0;
}

uint32_t TKStartComponentProgram(TKcAppl*, uint16_t component, const char* arguments)
{
    const char* file = VKMGetComponentLibraryName(component);
    if (!file) return 0;
    std::string folders[kTKComponentFolderCount];
    TKComponentFolders(folders);
    for (const std::string& folder : folders)
        if (StartIn(folder, file, arguments)) return 1;
    return 0;
}

uint32_t TKKeyPending()
{
    MSG m;
    return PeekMessageA(&m, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) ? 1 : 0;
}

void TKSetPopupCloser(TKcAppl* app, uint32_t on)
{
    if ((app->popupHook != 0) == (on != 0)) return;
    if (on) {
        app->popupHook = gPopupHook = SetWindowsHookExA(WH_CALLWNDPROC, PopupCloser, 0, GetCurrentThreadId());
    } else {
        UnhookWindowsHookEx(app->popupHook);
        app->popupHook = gPopupHook = 0;
    }
}

void TKActivateWhenIdle(TKcTask* task)
{
    MSG m;
    if (!PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE)) TKTaskActivate(task);
}

uint32_t TKGetPumpSwitchA(TKcAppl* app) { return app->pumpSwitch[0]; }
void TKClearPumpSwitchA(TKcAppl* app) { app->pumpSwitch[0] = 0; }
uint32_t TKGetPumpSwitchB(TKcAppl* app) { return app->pumpSwitch[1]; }
void TKSetPumpSwitchC(TKcAppl* app) { app->pumpSwitch[2] = 1; }
void TKClearPumpSwitchC(TKcAppl* app) { app->pumpSwitch[2] = 0; }

void TKEventTaskEndWait(TKcEventTask* task)
{
    task->pumpFlags &= ~(kTKPumpNoMouse | kTKPumpWaitCursor);
    TKRefreshCursor();
}

void TKEventTaskResume(TKcEventTask* task)
{
    if ((task->pumpFlags & kTKPumpWaitCursor) && task->app->eventTask == task)
        TKSetPeriodicPaint(task->app, 0);
    task->pumpFlags &= ~kTKPumpNoKeyboard;
    TKEventTaskEndWait(task);
}

uint32_t TKIsTopEventTask()
{
    TKcAppl* app = TKGetApp();
    TKcScheduler* s = TKGetScheduler();
    return app && s && app->eventTask && static_cast<TKcTask*>(app->eventTask) == s->current ? 1 : 0;
}

uint32_t TKObjectActivateView(TKcObject* object)
{
    TKcViewIface* view = TKViewIfaceOf(object);
    return view ? view->Activate(object, 1, 1) : 0;
}

uint32_t TKFrameReplaceView(TKcObject* oldView, TKcObject* newView)
{
    TKcAppl* app = TKGetApp();
    return app && app->frameMgr ? TKFrameMgrReplace(app->frameMgr, oldView, newView, 1) : 0;
}
