// Repaint of a full-screen window as a worksheet looks: grid lines and 2,000 short cell texts
// drawn through GDI into the window's backing surface; the figure is milliseconds a frame.
#include "bench/bench_pane.h"

namespace {

using namespace bench;

// Repaint creates the font and pen, and SheetProc selects them into the paint DC to draw the grid
// and then the texts. They are shared through these variables because the window procedure is
// called by the window system, not by Repaint. Both must outlive the window.
HFONT font = 0;
HPEN gridPen = 0;

LRESULT SheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HGDIOBJ oldPen = SelectObject(dc, gridPen);
    // Lines run to the window edge, not to the last cell: 25 vertical ones, and 83 horizontal
    // ones, three of them below the 80 rows.
    for (INT x = kPaneColumnWidth; x < kPaneWidth; x += kPaneColumnWidth) {
        MoveToEx(dc, x, 0, nullptr);
        LineTo(dc, x, kPaneHeight);
    }
    for (INT y = kPaneRowHeight; y < kPaneHeight; y += kPaneRowHeight) {
        MoveToEx(dc, 0, y, nullptr);
        LineTo(dc, kPaneWidth, y);
    }
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    // With right alignment the x given to ExtTextOutA is the right end of the text: 74 in column
    // 0, whose cell ends at 76.
    SetTextAlign(dc, TA_RIGHT | TA_TOP);
    char text[16];
    for (INT r = 0; r < kPaneRows; ++r) {
        for (INT c = 0; c < kPaneColumns; ++c) {
            RECT cell{c * kPaneColumnWidth + 1, r * kPaneRowHeight + 1, (c + 1) * kPaneColumnWidth,
                      (r + 1) * kPaneRowHeight};
            int n = PaneCellText(r, c, text);
            ExtTextOutA(dc, cell.right - 2, cell.top, ETO_CLIPPED, &cell, text, static_cast<UINT>(n),
                        nullptr);
        }
    }
    // The old objects go back before EndPaint, because a font or pen still selected into a DC must
    // not be deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    EndPaint(hwnd, &ps);
    return 0;
}

void Repaint(benchmark::State& state, W32TextBackend backend)
{
    font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    // Width 0 gives a pen one pixel wide.
    gridPen = CreatePen(PS_SOLID, 0, RGB(192, 192, 192));
    {
        // The inner block destroys the window before its font and pen are deleted.
        PaneWindow window(backend, "VynBenchSheet", SheetProc, COLOR_WINDOW + 1);
        // Erasing is requested because the text is drawn transparently and nothing in SheetProc
        // fills the background; the class brush does that.
        window.Repaint(state, true);
    }
    DeleteObject(font);
    DeleteObject(gridPen);
}

void BM_RepaintPango(benchmark::State& state) { Repaint(state, W32TextBackend::Pango); }
void BM_RepaintFixedMetric(benchmark::State& state) { Repaint(state, W32TextBackend::FixedMetric); }

BENCHMARK(BM_RepaintPango)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepaintFixedMetric)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
