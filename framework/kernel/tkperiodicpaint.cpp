// Periodic painting: the switch, the queue of invalidations and its flushes.
#include "framework/kernel/tkperiodicpaint.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkregkey.h"

#include "platform/win32/w32region.h"
#include "platform/win32/w32window.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint16_t kRecordPeriodicPaint = 217;  // "ScriptMacroPeriodicPaint"
constexpr uint8_t kPaintPriority = 64;

// The preference is on unless the registry says 0.
bool PreferenceAllows()
{
    TKRegData data{};
    data.kind = 0;
    uint32_t size = sizeof(uint32_t);
    return !TKRegReadIfPresent(kRecordPeriodicPaint, &data, &size) || data.number != 0;
}

TKcPeriodicPaintTask* TaskOf(TKcAppl* app)
{
    // The task is made on first use and kept in the application, so later calls share one queue.
    if (!app->paintTask) app->paintTask = new (kTKAllocTracked, kTKGeneralPool) TKcPeriodicPaintTask(app, 0);
    return app->paintTask;
}

}  // namespace

TKcPeriodicPaintTask::TKcPeriodicPaintTask(TKcAppl* application, uint16_t mode)
    : TKcTask("TKPeriodicPaintTask", nullptr, kPaintPriority, kTKPaintPeriod, kTKTaskIdle, kTKModeBase),
      app(application)
{
    // The zero fill leaves every slot with a null window, which the loops below treat as an empty
    // slot.
    entries = static_cast<TKPaintEntry*>(
        TKMemAlloc(kTKObjectsPool, sizeof(TKPaintEntry) * kTKPaintQueueSize, kTKMemZeroFill, kTKCleanupKeep));
    TKConstructed(this, mode);
}

TKcPeriodicPaintTask::~TKcPeriodicPaintTask()
{
    TKMemFree(entries);
    // Clears the application's pointer so that TaskOf makes a new task instead of answering this
    // one.
    if (app->paintTask == this) app->paintTask = nullptr;
}

void TKcPeriodicPaintTask::Run()
{
    // The windows are collected before the flush, because the flush blanks the entries that name
    // them.
    std::vector<HWND> flushed;
    for (uint32_t i = 0; i < count; ++i)
        if (HWND window = entries[i].window;
            window && std::find(flushed.begin(), flushed.end(), window) == flushed.end())
            flushed.push_back(window);
    TKPeriodicPaintFlush(this, 1);
    count = 0;
    // The windows invalidated paint now, while nothing is queued: a window that defers its
    // painting while invalidations are queued (a worksheet pane) paints at each period.
    const uint32_t queued = app->flags & kTKApplPaintQueued;
    // While this bit is clear, TKInvalidateWindow goes straight to the window, so invalidations
    // made during the painting below do not enter the queue.
    app->flags &= ~kTKApplPaintQueued;
    // UpdateWindow paints at once, and that painting may destroy a window later in the list, so
    // each handle is tested just before its use.
    for (HWND window : flushed)
        if (IsWindow(window)) UpdateWindow(window);
    app->flags |= queued;
    // The task activates itself again, which keeps the painting periodic.
    TKTaskActivate(this);
}

void TKSetPeriodicPaint(TKcAppl* app, uint32_t on)
{
    bool isOn = app->flags & kTKApplPeriodicPaint;
    // Asking for the state already in force does nothing, so the registry is read only on a real
    // switch from off to on.
    if (isOn == (on != 0)) return;
    if (on && !PreferenceAllows()) return;
    TKcPeriodicPaintTask* task = TaskOf(app);
    if (on) {
        // Two bits, because the first is the switch itself while the second routes invalidations
        // into the queue and is dropped for a time during flushes.
        app->flags |= kTKApplPeriodicPaint | kTKApplPaintQueued;
        // A running task is left alone, since Run activates it at its end. Otherwise the waiting
        // bit set by switching off is removed first.
        if (!TKTaskReadyToRun(task) && !(task->state & kTKTaskRunning)) {
            task->state &= ~kTKTaskWaiting;
            TKTaskActivate(task);
        }
        return;
    }
    app->flags &= ~kTKApplPeriodicPaint;
    TKPeriodicPaintFlush(task, 1);
    // Must follow the flush, which sets this bit again after emptying a queue that held entries.
    // In the other order invalidations would still be queued with the switch off.
    app->flags &= ~kTKApplPaintQueued;
    task->state = (task->state & ~kTKTaskReady) | kTKTaskWaiting;
}

void TKPeriodicPaintQueue(TKcPeriodicPaintTask* task, HWND window, const RECT* rect, uint32_t erase)
{
    TKPaintEntry* entry = nullptr;
    for (uint32_t i = 0; i < task->count; ++i)
        if (task->entries[i].window == window) {
            entry = &task->entries[i];
            break;
        }
    if (!entry) {
        // There is room for one more, because the flush at the end of each call empties the queue
        // as soon as count reaches kTKPaintQueueSize.
        entry = &task->entries[task->count++];
        entry->window = window;
        entry->flags = 0;
        if (rect)
            entry->rect = *rect;
        else
            entry->rect = RECT{};
    }
    if (!rect) {
        entry->flags |= kTKPaintWhole;
        entry->rect = RECT{};
    }
    // The erase flag only accumulates: a later call without erase does not take back an earlier
    // request.
    if (erase) entry->flags |= kTKPaintErase;
    TKPeriodicPaintFlush(task, 0);
}

void TKPeriodicPaintFlush(TKcPeriodicPaintTask* task, uint32_t force)
{
    // Without force only a full queue is flushed, so the call from TKPeriodicPaintQueue usually
    // returns here.
    if (task->count == 0 || (task->count < kTKPaintQueueSize && !force)) return;
    TKcAppl* app = task->app;
    app->flags &= ~kTKApplPaintQueued;
    // Each window once, in the order of its first entry, with the erase of any of its entries.
    for (uint32_t i = 0; i < task->count; ++i) {
        TKPaintEntry& entry = task->entries[i];
        // Blanked slots must be skipped: InvalidateRect with a null window would invalidate all
        // windows.
        if (!entry.window) continue;
        uint32_t erase = entry.flags & kTKPaintErase;
        HWND window = entry.window;
        // For entries A, B, A with erase on the last, A is invalidated once with erase, then B.
        // The third slot is blanked, so the outer loop passes over it.
        for (uint32_t j = i + 1; j < task->count; ++j)
            if (task->entries[j].window == window) {
                erase |= task->entries[j].flags & kTKPaintErase;
                task->entries[j] = TKPaintEntry{};
            }
        entry = TKPaintEntry{};
        // The null rectangle invalidates the whole client area, whatever rectangle the entry
        // stored.
        InvalidateRect(window, nullptr, erase ? TRUE : FALSE);
    }
    app->flags |= kTKApplPaintQueued;
    task->count = 0;
}

void TKPeriodicPaintForget(TKcPeriodicPaintTask* task, HWND window)
{
    // Slots are blanked but not closed up, so count stays the same and they still count toward a
    // full queue until the next flush.
    for (uint32_t i = 0; i < task->count; ++i)
        if (task->entries[i].window == window) task->entries[i] = TKPaintEntry{};
}

void TKInvalidateWindow(HWND* window, const RECT* rect, uint32_t erase)
{
    TKcAppl* app = TKGetApp();
    if (app && (app->flags & kTKApplPaintQueued)) {
        TKPeriodicPaintQueue(TaskOf(app), *window, rect, erase);
        return;
    }
    if (HDC dc = GetDC(*window)) {
        // A null region removes the clip region from the device context.
        SelectClipRgn(dc, 0);
        ReleaseDC(*window, dc);
    }
    InvalidateRect(*window, rect, erase ? TRUE : FALSE);
}

void TKDestroyWindowHandle(HWND* window)
{
    TKcAppl* app = TKGetApp();
    // Entries for the handle are dropped before the window goes, so that a later flush does not
    // use a dead handle. The task is not created just for this.
    if (app && (app->flags & kTKApplPeriodicPaint) && app->paintTask)
        TKPeriodicPaintForget(app->paintTask, *window);
    if (*window && IsWindow(*window)) DestroyWindow(*window);
    *window = 0;
}
