// Window hooks: setting, removing and running their chains.
#include "platform/win32/w32hook.h"

#include "platform/win32/w32handles.h"
#include "platform/win32/w32queue.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Hook {
    HHOOK handle = 0;
    INT kind = 0;
    HOOKPROC proc = nullptr;
    DWORD threadId = 0;
    bool removed = false;
};

std::mutex chainMutex;
std::vector<std::shared_ptr<Hook>> chain;  // newest first
W32HandleTable<Hook>& Table()
{
    static W32HandleTable<Hook> table(0x00400000, 1);
    return table;
}

bool AppliesHere(const Hook& h, INT kind, DWORD thread)
{
    return !h.removed && h.kind == kind && (h.threadId == 0 || h.threadId == thread);
}

// The first live hook of the kind for this thread after `after` (0: from the start).
std::shared_ptr<Hook> NextHook(INT kind, HHOOK after)
{
    DWORD thread = GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(chainMutex);
    auto it = chain.begin();
    if (after != 0) {
        it = std::find_if(chain.begin(), chain.end(), [after](auto& h) { return h->handle == after; });
        if (it == chain.end()) return nullptr;
        ++it;
    }
    for (; it != chain.end(); ++it) {
        if (AppliesHere(**it, kind, thread)) return *it;
    }
    return nullptr;
}

// The hooks running on this thread, innermost last: CallNextHookEx goes on from the
// innermost, whatever handle it is given.
thread_local std::vector<std::shared_ptr<Hook>> running;

LRESULT Invoke(const std::shared_ptr<Hook>& h, INT code, WPARAM wParam, LPARAM lParam)
{
    running.push_back(h);
    LRESULT r = h->proc(code, wParam, lParam);
    running.pop_back();
    return r;
}

LRESULT RunChain(INT kind, INT code, WPARAM wParam, LPARAM lParam)
{
    auto first = NextHook(kind, 0);
    return first ? Invoke(first, code, wParam, lParam) : 0;
}

// Caller holds chainMutex: drops removed hooks that no running chain stands on.
void DropRemovedLocked()
{
    std::erase_if(chain, [](auto& h) { return h->removed && h.use_count() == 1; });
}

// The keyboard hook sees keystrokes only: a character message's code is no key (a "p" is F1's code).
bool IsKeystroke(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

}  // namespace

HHOOK SetWindowsHookExA(INT kind, HOOKPROC proc, HINSTANCE, DWORD threadId)
{
    if (kind != WH_KEYBOARD && kind != WH_GETMESSAGE && kind != WH_CALLWNDPROC) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return 0;
    }
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto hook = std::make_shared<Hook>();
    hook->kind = kind;
    hook->proc = proc;
    hook->threadId = threadId;
    hook->handle = Table().Add(hook);
    std::lock_guard<std::mutex> lock(chainMutex);
    DropRemovedLocked();
    chain.insert(chain.begin(), hook);
    return hook->handle;
}

BOOL UnhookWindowsHookEx(HHOOK handle)
{
    auto hook = Table().Get(handle);
    if (!hook) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    Table().Remove(handle);
    std::lock_guard<std::mutex> lock(chainMutex);
    // Kept in the chain, marked, until no walk can stand on it: a running chain may
    // still pass on through it.
    hook->removed = true;
    hook.reset();
    DropRemovedLocked();
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, INT code, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<Hook> self = running.empty() ? nullptr : running.back();
    if (!self) {
        std::lock_guard<std::mutex> lock(chainMutex);
        for (auto& h : chain) {
            if (h->handle == hook) self = h;
        }
    }
    if (!self) return 0;
    auto next = NextHook(self->kind, self->handle);
    return next ? Invoke(next, code, wParam, lParam) : 0;
}

bool W32HooksOnTaken(MSG* msg, bool removed)
{
    RunChain(WH_GETMESSAGE, HC_ACTION, removed ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(msg));
    if (!IsKeystroke(msg->message)) return false;
    LRESULT eaten = RunChain(WH_KEYBOARD, removed ? HC_ACTION : HC_NOREMOVE, msg->wParam, msg->lParam);
    return removed && eaten != 0;
}

void W32HooksOnSend(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWPSTRUCT cwp{lParam, wParam, message, hwnd};
    RunChain(WH_CALLWNDPROC, HC_ACTION, 1, reinterpret_cast<LPARAM>(&cwp));
}
