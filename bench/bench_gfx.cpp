// Repaint of a full-screen window as a worksheet pane paints it through the graphics
// library: the background, grid lines and 2,000 short cell texts laid out row by row in
// named styles; the figure is milliseconds a frame.
#include "bench/bench_pane.h"

#include "platform/gfx/gfx.h"

namespace {

using namespace bench;

// Repaint builds the style manager, drawing context and layout, and PaneProc hands each WM_PAINT
// to PaintPane, which draws a whole frame with them. They are file-wide because a window procedure
// has no parameter for them. They must be set before the window is first shown, since showing it
// already paints.
WSMHANDLE styles = 0;
WGLHCTX pane = 0;
WGLHLAYOUT layout = 0;
WSMID grid = 0, cells = 0;

void PaintPane(HDC dc)
{
    WGLSetNativeContext(pane, dc);
    WGLBeginRender(pane);
    WGLRECT all{0, 0, kPaneWidth, kPaneHeight};
    WGLRect(pane, &all, WGL_FILL, WGL_STYLE_BACKGROUND);
    // Lines lie on the right and bottom cell edges. Integer division gives cells of 76 by 13
    // pixels, so x runs from 76 to 1900 and y from 13 to 1040.
    static int32_t xs[kPaneColumns], ys[kPaneRows];
    for (int32_t c = 0; c < kPaneColumns; ++c) xs[c] = (c + 1) * kPaneColumnWidth;
    for (int32_t r = 0; r < kPaneRows; ++r) ys[r] = (r + 1) * kPaneRowHeight;
    WGLSetStyle(pane, grid);
    WGLGridLines(pane, &all, xs, kPaneColumns, ys, kPaneRows);
    WGLSetLayoutBatchMode(layout, 1);
    char text[16];
    for (int32_t r = 0; r < kPaneRows; ++r) {
        // One layout serves all rows: it is set up again for each row, filled with 25 cells and
        // rendered once, which makes 80 renders a frame.
        WGLInitLayout(layout, r * kPaneRowHeight + 1, kPaneRowHeight - 1, 0, pane);
        WGLSetLayoutStyle(layout, cells);
        for (int32_t c = 0; c < kPaneColumns; ++c) {
            // The inset keeps text off the grid lines: column 0 of row 0 spans x 2 to 74 and y 1
            // to 13.
            WGLRECT cell{c * kPaneColumnWidth + 2, r * kPaneRowHeight + 1, (c + 1) * kPaneColumnWidth - 2,
                         (r + 1) * kPaneRowHeight};
            int n = PaneCellText(r, c, text);
            WGLPopulateLayout(layout, text, n, &cell, 82, nullptr);
        }
        WGLRenderLayout(layout);
    }
    WGLEndRender(pane);
    // The DC from BeginPaint is valid only until EndPaint, so the context must not keep it past
    // this frame.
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
    // Declared first so that it is destroyed last, after the context made for its window.
    PaneWindow window(backend, "VynBenchPane", PaneProc, 0);
    styles = WSMInit(1);
    WGLDEVICEDESC desc{window.Handle(), 0, 0, 0};
    pane = WGLCreateContext(WGLCreateDC(nullptr, 0, WGL_DEV_SCREEN, 0, &desc, 0), 0, 0);
    WGLSetStyleMgr(pane, styles);
    WGLSetZoomMode(pane, 1);
    grid = 0x1003;
    cells = WSM_DEFAULT_BASE;
    const WSMELEMVALUE list[] = {{kWsmPoints, 10}, {kWsmTextColor, 0}, {kWsmVAlign, 4}, {WSM_END, 0}};
    // The style id goes in by address, and whatever value is left in it is the one PaintPane uses
    // for the cells.
    WSMElemSetMulti(styles, &cells, list, 1);
    layout = WGLCreateLayout(pane, 2);
    // No erase is requested, as PaintPane fills the background itself.
    window.Repaint(state, false);
    WGLDestroyLayout(layout);
    WGLDestroyContext(pane);
    WSMTerm(styles);
}

void BM_WglRepaintPango(benchmark::State& state) { Repaint(state, W32TextBackend::Pango); }
void BM_WglRepaintFixedMetric(benchmark::State& state) { Repaint(state, W32TextBackend::FixedMetric); }

BENCHMARK(BM_WglRepaintPango)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WglRepaintFixedMetric)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
