// Mouse moves injected through the Win32 layer and delivered through the window framework:
// the framework's window procedure, the input state machine, the hit test over a tree of
// lightweight children and the dispatch to the handler. The figure is events per second.
#include "framework/kernel/kernel.h"
#include "framework/windows/windows.h"
#include "platform/win32/w32shim.h"

#include <benchmark/benchmark.h>

namespace {

// A window that counts the moves it handles.
class Counting : public TKcWindow {
public:
    Counting(TKcWindow* parent, int32_t x, int32_t y, int32_t w, int32_t h)
        : TKcWindow(kTKStyleVisible | kTKStyleLightweight, parent, nullptr, nullptr, 0, x, y, w, h,
                    kTKAllocUnmanaged)
    {
    }
    uint32_t OnMouseMove(TKEventRecord*) override
    {
        moves++;
        return 1;
    }
    static inline int64_t moves = 0;
};

class Host : public TKcSysWindow {
public:
    Host() : TKcSysWindow(kTKStyleVisible, nullptr, nullptr, nullptr, 0, 0, 0, 800, 600, kTKAllocUnmanaged)
    {
        nativeStyle |= WS_POPUP;
        state |= kTKStateOwnContext;
        CreateContext();
    }
};

// The window tree of both benchmarks: a native host with 8 panes of 8 cells.
Host* MakeTree()
{
    TKMMInit();
    if (TKGetCodePage(0)->handle == 0) TKLoadFullPitchTables(0);
    TKWindowsStartup();
    auto* host = new (kTKAllocUnmanaged, kTKGeneralPool) Host;
    // Eight columns of panes, each with eight cells: the pointer's child is two levels down.
    for (int i = 0; i < 8; i++) {
        auto* pane = new (kTKAllocUnmanaged, kTKGeneralPool) Counting(host, i * 100, 0, 100, 600);
        pane->CreateContext();
        for (int j = 0; j < 8; j++)
            (new (kTKAllocUnmanaged, kTKGeneralPool) Counting(pane, 0, j * 75, 100, 75))->CreateContext();
    }
    SetActiveWindow(host->nativeWindow);
    MSG m;
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    Counting::moves = 0;
    return host;
}

void Finish(benchmark::State& state, Host* host, int64_t events)
{
    state.counters["events/s"] = benchmark::Counter(double(events), benchmark::Counter::kIsRate);
    if (Counting::moves != events) state.SkipWithError("moves were lost on the way");
    TKWindowDestroy(host, 0);
    TKWindowsShutdown();
}

// A WM_MOUSEMOVE at a point of the host is dispatched to its native window: the framework's
// window procedure, the input state machine, the hit test down the tree and the handler.
void DeliverMoves(benchmark::State& state)
{
    Host* host = MakeTree();
    MSG m{host->nativeWindow, WM_MOUSEMOVE, 0, 0, 0, {0, 0}};
    int64_t events = 0;
    int32_t step = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; i++) {
            step = (step + 37) % 790;
            m.lParam = LPARAM(MAKELONG(WORD(step + 5), WORD((step * 3) % 590 + 5)));
            DispatchMessageA(&m);
        }
        events += 1000;
    }
    Finish(state, host, events);
}
BENCHMARK(DeliverMoves)->Iterations(1000)->Unit(benchmark::kMillisecond);

// The same moves given to the Win32 layer as device input: its own hit test, WM_NCHITTEST and
// WM_SETCURSOR, the queue and the pump come on top.
void InjectMoves(benchmark::State& state)
{
    Host* host = MakeTree();
    MSG m;
    int64_t events = 0;
    int32_t step = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; i++) {
            step = (step + 37) % 790;
            W32InputMouseMove(step + 5, (step * 3) % 590 + 5);
            while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        }
        events += 1000;
    }
    Finish(state, host, events);
}
BENCHMARK(InjectMoves)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace
