// Periodic painting: while it is on (scripts, long commands), invalidations of windows are
// queued and each queued window is invalidated once, whole, when the task's period comes
// round, when the queue is full or when the mode is switched off.
#pragma once

#include "framework/kernel/tktask.h"

#include "platform/win32/w32paint.h"

#include <cstdint>

class TKcAppl;

inline constexpr uint32_t kTKPaintQueueSize = 1024;
inline constexpr uint32_t kTKPaintPeriod = 1100;

// Bits of an entry's flags.
enum : uint32_t { kTKPaintErase = 0x1, kTKPaintWhole = 0x2 };

struct TKPaintEntry {
    HWND window;  // 0: free
    RECT rect;
    uint32_t flags;
};

// "TKPeriodicPaintTask" (priority 64, period 1100 ms): owns the queue.
class TKcPeriodicPaintTask : public TKcTask {
public:
    TKcPeriodicPaintTask(TKcAppl* app, uint16_t mode);
    ~TKcPeriodicPaintTask() override;
    // Flushes, has the windows it invalidated paint while nothing is queued, then makes itself
    // ready for the next period.
    void Run() override;

    TKcAppl* app;
    TKPaintEntry* entries;  // kTKPaintQueueSize entries, objects pool
    uint32_t count = 0;
};

// Switches periodic painting on or off; on only while the preference allows it (registry
// record "ScriptMacroPeriodicPaint"). Off invalidates what is queued.
void TKSetPeriodicPaint(TKcAppl* app, uint32_t on);
// Queues one invalidation (null rectangle: the whole window); a full queue flushes at once.
void TKPeriodicPaintQueue(TKcPeriodicPaintTask* task, HWND window, const RECT* rect, uint32_t erase);
// Invalidates every queued window once, whole; without force only when the queue is full.
void TKPeriodicPaintFlush(TKcPeriodicPaintTask* task, uint32_t force);
// Clears the entries of a window that is being destroyed.
void TKPeriodicPaintForget(TKcPeriodicPaintTask* task, HWND window);
// The framework's invalidation: queued while invalidations are queued, else at once.
void TKInvalidateWindow(HWND* window, const RECT* rect, uint32_t erase);
// The framework's destruction of a system window: its queued entries go first.
void TKDestroyWindowHandle(HWND* window);
