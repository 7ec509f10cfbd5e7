// The clipboard: opening, data by format, owners and the viewer chain.
#include "platform/win32/w32clipboard.h"

#include "platform/win32/w32global.h"
#include "platform/win32/w32message.h"

#include <map>
#include <mutex>
#include <vector>

namespace {

// The state all clipboard calls share, guarded by the mutex. The mutex is not recursive, so
// messages are sent and handles released only after it is unlocked; a window that calls back into
// the clipboard would otherwise deadlock.
struct Clipboard {
    std::mutex mutex;
    bool open = false;
    DWORD openThread = 0;
    HWND opener = 0;
    HWND owner = 0;
    HWND viewer = 0;
    bool changed = false;
    std::map<UINT, HANDLE> data;
    void (*release)(HANDLE) = [](HANDLE h) { GlobalFree(h); };  // data are global memory
};

Clipboard& Board()
{
    static Clipboard board;
    return board;
}

// Caller holds the lock: true when the calling thread has the clipboard open.
bool OpenHere(Clipboard& c) { return c.open && c.openThread == GetCurrentThreadId(); }

// Moves the handles out of the map under the caller's lock, for LetGo to release once the lock is
// gone.
void Release(Clipboard& c, std::vector<HANDLE>& out)
{
    for (auto& [format, h] : c.data) out.push_back(h);
    c.data.clear();
}

void LetGo(void (*release)(HANDLE), const std::vector<HANDLE>& handles)
{
    if (!release) return;
    for (HANDLE h : handles) {
        if (h) release(h);
    }
}

}  // namespace

BOOL OpenClipboard(HWND owner)
{
    Clipboard& c = Board();
    std::lock_guard<std::mutex> lock(c.mutex);
    // The thread that already has the clipboard open may open it again, which only replaces the
    // opener. Opens are not counted, so a single CloseClipboard ends them.
    if (c.open && !OpenHere(c)) return FALSE;
    c.open = true;
    c.openThread = GetCurrentThreadId();
    c.opener = owner;
    return TRUE;
}

BOOL CloseClipboard()
{
    Clipboard& c = Board();
    HWND viewer = 0;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        if (!OpenHere(c)) {
            SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
            return FALSE;
        }
        c.open = false;
        // The head of the chain is read under the lock and told after it, when the clipboard is
        // already closed, so that the viewer can open it to read the new data.
        if (c.changed) viewer = c.viewer;
        c.changed = false;
    }
    if (viewer) SendMessageA(viewer, WM_DRAWCLIPBOARD, 0, 0);
    return TRUE;
}

BOOL EmptyClipboard()
{
    Clipboard& c = Board();
    std::vector<HANDLE> old;
    HWND oldOwner = 0;
    void (*release)(HANDLE) = nullptr;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        if (!OpenHere(c)) {
            SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
            return FALSE;
        }
        oldOwner = c.owner;
        Release(c, old);
        // Ownership passes to the window named at OpenClipboard, which is 0 when the thread opened
        // it without a window.
        c.owner = c.opener;
        c.changed = true;
        release = c.release;
    }
    // The old owner hears of the loss when the map is already empty but the old handles are not
    // yet released.
    if (oldOwner) SendMessageA(oldOwner, WM_DESTROYCLIPBOARD, 0, 0);
    LetGo(release, old);
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    Clipboard& c = Board();
    HANDLE old = 0;
    void (*release)(HANDLE) = nullptr;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        if (!OpenHere(c) || format == 0) {
            SetLastError(format == 0 ? ERROR_INVALID_PARAMETER : ERROR_CLIPBOARD_NOT_OPEN);
            return 0;
        }
        auto it = c.data.find(format);
        // Setting the same handle again must not release it, because the map goes on holding it.
        // In that case old stays 0 and LetGo skips it.
        if (it != c.data.end() && it->second != data) old = it->second;
        // A null handle is stored too: the format then counts as available, while GetClipboardData
        // answers 0 for it.
        c.data[format] = data;
        c.changed = true;
        release = c.release;
    }
    LetGo(release, {old});
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    Clipboard& c = Board();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (!OpenHere(c)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return 0;
    }
    auto it = c.data.find(format);
    return it == c.data.end() ? 0 : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    Clipboard& c = Board();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.data.count(format) ? TRUE : FALSE;
}

UINT RegisterClipboardFormatA(LPCSTR name) { return RegisterWindowMessageA(name); }

HWND GetClipboardOwner()
{
    Clipboard& c = Board();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.owner;
}

HWND GetClipboardViewer()
{
    Clipboard& c = Board();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.viewer;
}

HWND SetClipboardViewer(HWND viewer)
{
    Clipboard& c = Board();
    HWND old = 0;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        old = c.viewer;
        c.viewer = viewer;
    }
    // The new head is told at once, even without a change, so it can show the present contents.
    if (viewer) SendMessageA(viewer, WM_DRAWCLIPBOARD, 0, 0);
    return old;
}

BOOL ChangeClipboardChain(HWND remove, HWND next)
{
    Clipboard& c = Board();
    HWND head = 0;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        // Removing the head needs no message, as the link to it is kept here. The later links are
        // held by the viewer windows themselves, so any other removal is sent to the head to pass
        // on.
        if (c.viewer == remove) {
            c.viewer = next;
            return TRUE;
        }
        head = c.viewer;
    }
    return head ? static_cast<BOOL>(SendMessageA(head, WM_CHANGECBCHAIN, remove, static_cast<LPARAM>(next)))
                : FALSE;
}

void W32ClipboardSetReleaser(void (*release)(HANDLE data))
{
    Clipboard& c = Board();
    std::lock_guard<std::mutex> lock(c.mutex);
    // A null releaser is allowed: LetGo then releases nothing.
    c.release = release;
}
