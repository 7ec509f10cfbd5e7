// The hidden server window and the dispatch of the requests it receives.
#include "shell/vrdserver.h"

#include "shell/vrdappl.h"
#include "shell/vrdtasks.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tktool.h"

#include "platform/locks/lockmgr.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32window.h"

namespace {

constexpr const char* kServerClass = "VRDServerWindow";
constexpr uint32_t kRequestToolMask = ~0x3FFFFu;

HWND gServer = 0;

// Only the codes of the application's requests reach a tool from outside.
int Dispatch(uint32_t code, uintptr_t requester, uintptr_t data, uintptr_t size)
{
    if (code < kVRDReqPing || code > kVRDReqTemplateNamed) return 0;
    return TKRequestDispatch(code, requester, data, size);
}

// Every message is looked at as a request first; WM_TIMER only wakes the thread.
LRESULT ServerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == LockRequestMessage() && IsRequest(wParam, Dispatch)) return 0;
    if (message == VRDQuitRequestMessage()) {
        if (VRDcAppl* app = VRDGetApp()) VRDRequestQuit(app);
        return 0;
    }
    if (message == WM_TIMER) return 0;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

UINT VRDQuitRequestMessage()
{
    static UINT message = RegisterWindowMessageA("VRD Quit Request");
    return message;
}

HWND TKGetServerWindow()
{
    if (gServer) return gServer;
    WNDCLASSA wc{};
    wc.lpfnWndProc = ServerProc;
    wc.lpszClassName = kServerClass;
    RegisterClassA(&wc);
    gServer = CreateWindowExA(0, kServerClass, "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, 0, 0, 0, nullptr);
    if (gServer)
        if (TKcScheduler* s = TKGetScheduler()) TKSchedulerSetServerWindow(s, gServer);
    return gServer;
}

void VRDDestroyServerWindow()
{
    if (TKcScheduler* s = TKGetScheduler()) TKSchedulerSetServerWindow(s, 0);
    if (gServer) DestroyWindow(gServer);
    gServer = 0;
    UnregisterClassA(kServerClass, 0);
}

int TKRequestDispatch(uint32_t code, uintptr_t requester, uintptr_t data, uintptr_t size)
{
    TKcAppl* app = TKGetApp();
    if (!app || !app->toolRegistry) return 0;
    TKcTool* tool = nullptr;
    TKQuietSection quiet;
    if (TKCatch([&] { tool = TKToolFromId(app->toolRegistry, code & kRequestToolMask); }) || !tool) return 0;
    return int(tool->HandleRequest(code, requester, reinterpret_cast<const void*>(data), uint32_t(size)));
}
