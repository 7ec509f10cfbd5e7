// The mouse cursor: system cursor shapes, cursors made from resources, the current cursor, its
// visibility, position and confinement.
#include "platform/win32/w32cursor.h"

#include "platform/win32/w32cursor_internal.h"
#include "platform/win32/w32paint_internal.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace {

// Keeps the process's cursor state and tells the thread's display backend when the shape,
// visibility or set position changes. A cursor handle is a plain number: a system cursor is
// kCursorBase plus its id, while one made from a resource is a key into the made table. The shape
// and show count are atomics, madeMutex guards the table, and positionMutex guards the position
// and its confinement. Tell is called with neither mutex held, so a backend can read this state
// from within CursorChanged.
constexpr HCURSOR kCursorBase = 0x7F000000u;
constexpr WORD kSystemIds[] = {IDC_ARROW, IDC_IBEAM,    IDC_WAIT,        IDC_CROSS,  IDC_UPARROW, IDC_SIZE,
                               IDC_ICON,  IDC_SIZENWSE, IDC_SIZENESW,    IDC_SIZEWE, IDC_SIZENS,  IDC_SIZEALL,
                               IDC_NO,    IDC_HAND,     IDC_APPSTARTING, IDC_HELP};

std::atomic<HCURSOR> currentCursor{kCursorBase + IDC_ARROW};
std::atomic<INT> showCount{0};
std::mutex positionMutex;
POINT position{0, 0};
std::optional<RECT> confine;

// Cursors made from resources, by handle. Handles are never given twice, so a destroyed one
// stays unknown.
struct Made {
    WORD id;
    W32CursorImage image;
};
// Made handles start at 0x7E000001 and stay below kCursorBase, so a handle's value alone tells the
// two kinds apart.
constexpr HCURSOR kMadeBase = 0x7E000000u;
std::mutex madeMutex;
std::map<HCURSOR, Made> made;
HCURSOR lastMade = kMadeBase;

bool IsMade(HCURSOR cursor)
{
    std::lock_guard<std::mutex> lock(madeMutex);
    return made.count(cursor) != 0;
}

bool IsSystemId(WORD id)
{
    return std::find(std::begin(kSystemIds), std::end(kSystemIds), id) != std::end(kSystemIds);
}

void Tell()
{
    // A thread without a backend changes the shared state silently.
    if (W32DisplayBackend* b = W32BackendOfThread()) b->CursorChanged();
}

// The point inside the screen and the confinement rectangle.
POINT Clamp(POINT p)
{
    // Reads confine, so the caller must hold positionMutex.
    RECT bounds = confine ? *confine : W32ScreenRect();
    // The right edge is exclusive: with bounds from 0 to 640, 700 becomes 639. The max keeps the
    // upper limit from falling below the lower one in an empty rectangle, for which std::clamp is
    // undefined.
    p.x = std::clamp<LONG>(p.x, bounds.left, std::max(bounds.left, bounds.right - 1));
    p.y = std::clamp<LONG>(p.y, bounds.top, std::max(bounds.top, bounds.bottom - 1));
    return p;
}

}  // namespace

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    if (!IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    // System ids win over the module's resources, so a resource with such an id is never looked
    // up.
    if (IsSystemId(id)) return kCursorBase + id;
    Made cursor{id, {}};
    // The resource is read before the lock is taken, and the reader has set the last error when it
    // fails.
    if (!W32ReadCursorResource(instance, id, &cursor.image)) return 0;
    std::lock_guard<std::mutex> lock(madeMutex);
    // Stops at 0x7EFFFFFF, since the next handle would fall into the system range.
    if (lastMade == kCursorBase - 1) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    made.emplace(++lastMade, std::move(cursor));
    return lastMade;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    if (W32CursorId(cursor)) return TRUE;
    {
        std::lock_guard<std::mutex> lock(madeMutex);
        if (!made.erase(cursor)) {
            SetLastError(ERROR_INVALID_CURSOR_HANDLE);
            return FALSE;
        }
    }
    HCURSOR expected = cursor;
    // Swaps in the arrow only if the destroyed cursor is still current; a cursor that another
    // thread has set meanwhile stays, and the backend hears nothing.
    if (currentCursor.compare_exchange_strong(expected, kCursorBase + IDC_ARROW)) Tell();
    return TRUE;
}

WORD W32CursorResourceId(HCURSOR cursor)
{
    std::lock_guard<std::mutex> lock(madeMutex);
    auto it = made.find(cursor);
    return it == made.end() ? 0 : it->second.id;
}

bool W32CursorImageOf(HCURSOR cursor, W32CursorImage* image)
{
    std::lock_guard<std::mutex> lock(madeMutex);
    auto it = made.find(cursor);
    if (it == made.end() || !image) return false;
    *image = it->second.image;
    return true;
}

size_t W32LiveCursorCount()
{
    std::lock_guard<std::mutex> lock(madeMutex);
    return made.size();
}

WORD W32CursorId(HCURSOR cursor)
{
    // 0x7F007F00 less the base is 0x7F00, or 32512, which is IDC_ARROW. A number in the range that
    // is not a listed id still gives 0.
    if (cursor < kCursorBase || cursor > kCursorBase + 0xFFFF) return 0;
    WORD id = static_cast<WORD>(cursor - kCursorBase);
    return IsSystemId(id) ? id : 0;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    // 0 passes as "no cursor". A refused handle leaves the current cursor in place and answers it,
    // so only the last error shows the failure.
    if (cursor && !W32CursorId(cursor) && !IsMade(cursor)) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return currentCursor.load();
    }
    HCURSOR old = currentCursor.exchange(cursor);
    if (old != cursor) Tell();
    return old;
}

HCURSOR GetCursor() { return currentCursor.load(); }

INT ShowCursor(BOOL show)
{
    INT count = show ? ++showCount : --showCount;
    // Visibility changes only between 0 and -1, so counts further out need no notice.
    if (count == 0 || count == -1) Tell();
    return count;
}

BOOL W32CursorShown() { return showCount.load() >= 0 ? TRUE : FALSE; }

BOOL GetCursorPos(POINT* point)
{
    if (!point) return FALSE;
    std::lock_guard<std::mutex> lock(positionMutex);
    *point = position;
    return TRUE;
}

BOOL SetCursorPos(INT x, INT y)
{
    {
        std::lock_guard<std::mutex> lock(positionMutex);
        position = Clamp(POINT{x, y});
    }
    // Told after the lock is released: the mutex is not recursive, and a backend calling
    // GetCursorPos under it would deadlock.
    Tell();
    return TRUE;
}

BOOL ClipCursor(const RECT* rect)
{
    std::lock_guard<std::mutex> lock(positionMutex);
    if (rect) {
        confine = W32RectIntersect(W32RectNormal(*rect), W32ScreenRect());
    } else {
        confine.reset();
    }
    // Moves a position left outside the new rectangle into it at once, rather than at the next
    // SetCursorPos.
    position = Clamp(position);
    return TRUE;
}

BOOL GetClipCursor(LPRECT rect)
{
    if (!rect) return FALSE;
    std::lock_guard<std::mutex> lock(positionMutex);
    *rect = confine ? *confine : W32ScreenRect();
    return TRUE;
}
