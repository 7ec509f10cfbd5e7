// Starting programs and running a blocking service on a worker thread while the
// user-interface thread keeps taking its messages.
#include "framework/windows/tkwplatform.h"

#include "platform/win32/w32shim.h"

#include <string>

namespace {

// What the worker needs; it outlives the caller's wait when the message loop ends first, so
// the worker frees it.
struct WorkerCall {
    TKWorkerService service;
    uint32_t a;
    uint32_t b;
    DWORD caller;
};

DWORD Worker(LPVOID param)
{
    auto* call = static_cast<WorkerCall*>(param);
    uint32_t result = call->service(call->a, call->b);
    PostThreadMessageA(call->caller, kTKWorkerDone, GetCurrentThreadId(), LPARAM(result));
    delete call;
    return 0;
}

}  // namespace

uint32_t TKStartProgram(const char* commandLine, uint16_t show)
{
    if (!commandLine) return 0;
    std::string line = commandLine;
    STARTUPINFOA startup{};
    startup.cb = 68;
    startup.dwFlags = STARTF_USESHOWWINDOW;  // else the show mode is not read
    startup.wShowWindow = show;
    PROCESS_INFORMATION info{};
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr,
                       nullptr, &startup, &info)) {
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
        return 32;
    }
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_BAD_FORMAT ? error
                                                                                                       : 0;
}

uint32_t TKCallOnWorker(TKWorkerService service, uint32_t a, uint32_t b)
{
    auto* call = new WorkerCall{service, a, b, GetCurrentThreadId()};
    DWORD worker = 0;
    HANDLE thread = CreateThread(nullptr, 0, Worker, call, 0, &worker);
    if (!thread) {
        delete call;
        return 0xFFFFFFFF;
    }
    uint32_t result = 0xFFFFFFFF;
    for (;;) {
        MSG m;
        if (PeekMessageA(&m, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE)) {  // left for the loop that ends
            CloseHandle(thread);
            return 0xFFFFFFFF;
        }
        if (PeekMessageA(&m, 0, kTKWorkerDone, kTKWorkerDone, PM_REMOVE)) {
            if (!m.hwnd && m.wParam == worker) {
                result = uint32_t(m.lParam);
                break;
            }
            DispatchMessageA(&m);
            continue;
        }
        // Painting goes on meanwhile, so the windows do not freeze while the service blocks.
        if (PeekMessageA(&m, 0, WM_PAINT, WM_PAINT, PM_REMOVE)) {
            DispatchMessageA(&m);
            continue;
        }
        WaitMessage();
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return result;
}
