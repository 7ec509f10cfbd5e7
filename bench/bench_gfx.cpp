// Repaint of a full-screen window as a worksheet pane paints it through the graphics
// library: the background, grid lines and 2,000 short cell texts laid out row by row in
// named styles; the figure is milliseconds a frame.
#include "platform/gfx/gfx.h"
#include "platform/win32/w32shim.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kColumns = 25;  // 25 x 80 = 2,000 texts
constexpr int32_t kRows = 80;
constexpr int32_t kColumnWidth = kWidth / kColumns;
constexpr int32_t kRowHeight = kHeight / kRows;

WSMHANDLE styles = 0;
WGLHCTX pane = 0;
WGLHLAYOUT layout = 0;
WSMID grid = 0, cells = 0;

void PaintPane(HDC dc)
{
    WGLSetNativeContext(pane, dc);
    WGLBeginRender(pane);
    WGLRECT all{0, 0, kWidth, kHeight};
    WGLRect(pane, &all, WGL_FILL, WGL_STYLE_BACKGROUND);
    static int32_t xs[kColumns], ys[kRows];
    for (int32_t c = 0; c < kColumns; ++c) xs[c] = (c + 1) * kColumnWidth;
    for (int32_t r = 0; r < kRows; ++r) ys[r] = (r + 1) * kRowHeight;
    WGLSetStyle(pane, grid);
    WGLGridLines(pane, &all, xs, kColumns, ys, kRows);
    WGLSetLayoutBatchMode(layout, 1);
    char text[16];
    for (int32_t r = 0; r < kRows; ++r) {
        WGLInitLayout(layout, r * kRowHeight + 1, kRowHeight - 1, 0, pane);
        WGLSetLayoutStyle(layout, cells);
        for (int32_t c = 0; c < kColumns; ++c) {
            WGLRECT cell{c * kColumnWidth + 2, r * kRowHeight + 1, (c + 1) * kColumnWidth - 2,
                         (r + 1) * kRowHeight};
            int n = std::snprintf(text, sizeof text, "%d.%02d", r * kColumns + c, (r * 7 + c) % 100);
            WGLPopulateLayout(layout, text, n, &cell, 82, nullptr);
        }
        WGLRenderLayout(layout);
    }
    WGLEndRender(pane);
    WGLSetNativeContext(pane, 0);
}

LRESULT PaneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    PaintPane(BeginPaint(hwnd, &ps));
    EndPaint(hwnd, &ps);
    return 0;
}

void Repaint(benchmark::State& state, W32TextBackend backend)
{
    W32SetTextBackend(backend);
    W32SetScreenSize(kWidth, kHeight);
    WNDCLASSA wc{};
    wc.lpfnWndProc = PaneProc;
    wc.lpszClassName = "VynBenchPane";
    RegisterClassA(&wc);
    HWND hwnd =
        CreateWindowExA(0, "VynBenchPane", "pane", WS_OVERLAPPED, 0, 0, kWidth, kHeight, 0, 0, 0, nullptr);
    styles = WSMInit(1);
    WGLDEVICEDESC desc{hwnd, 0, 0, 0};
    pane = WGLCreateContext(WGLCreateDC(nullptr, 0, WGL_DEV_SCREEN, 0, &desc, 0), 0, 0);
    WGLSetStyleMgr(pane, styles);
    WGLSetZoomMode(pane, 1);
    grid = 0x1003;
    cells = WSM_DEFAULT_BASE;
    const WSMELEMVALUE list[] = {{kWsmPoints, 10}, {kWsmTextColor, 0}, {kWsmVAlign, 4}, {WSM_END, 0}};
    WSMElemSetMulti(styles, &cells, list, 1);
    layout = WGLCreateLayout(pane, 2);
    ShowWindow(hwnd, SW_SHOW);
    W32PaintPending();
    for (auto _ : state) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }
    WGLDestroyLayout(layout);
    WGLDestroyContext(pane);
    WSMTerm(styles);
    DestroyWindow(hwnd);
    UnregisterClassA("VynBenchPane", 0);
    W32SetTextBackend(W32TextBackend::Pango);
}

void BM_WglRepaintPango(benchmark::State& state) { Repaint(state, W32TextBackend::Pango); }
void BM_WglRepaintFixedMetric(benchmark::State& state) { Repaint(state, W32TextBackend::FixedMetric); }

BENCHMARK(BM_WglRepaintPango)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WglRepaintFixedMetric)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
