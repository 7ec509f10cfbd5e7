// Repaint of a full-screen window as a worksheet looks: grid lines and 2,000 short cell texts
// drawn through GDI into the window's backing surface; the figure is milliseconds a frame.
#include "platform/win32/w32shim.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr INT kWidth = 1920;
constexpr INT kHeight = 1080;
constexpr INT kColumns = 25;  // 25 x 80 = 2,000 texts
constexpr INT kRows = 80;
constexpr INT kColumnWidth = kWidth / kColumns;
constexpr INT kRowHeight = kHeight / kRows;

HFONT font = 0;
HPEN gridPen = 0;

LRESULT SheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HGDIOBJ oldPen = SelectObject(dc, gridPen);
    for (INT x = kColumnWidth; x < kWidth; x += kColumnWidth) {
        MoveToEx(dc, x, 0, nullptr);
        LineTo(dc, x, kHeight);
    }
    for (INT y = kRowHeight; y < kHeight; y += kRowHeight) {
        MoveToEx(dc, 0, y, nullptr);
        LineTo(dc, kWidth, y);
    }
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_RIGHT | TA_TOP);
    char text[16];
    for (INT r = 0; r < kRows; ++r) {
        for (INT c = 0; c < kColumns; ++c) {
            RECT cell{c * kColumnWidth + 1, r * kRowHeight + 1, (c + 1) * kColumnWidth, (r + 1) * kRowHeight};
            int n = std::snprintf(text, sizeof text, "%d.%02d", r * kColumns + c, (r * 7 + c) % 100);
            ExtTextOutA(dc, cell.right - 2, cell.top, ETO_CLIPPED, &cell, text, static_cast<UINT>(n),
                        nullptr);
        }
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    EndPaint(hwnd, &ps);
    return 0;
}

void Repaint(benchmark::State& state, W32TextBackend backend)
{
    W32SetTextBackend(backend);
    W32SetScreenSize(kWidth, kHeight);
    WNDCLASSA wc{};
    wc.lpfnWndProc = SheetProc;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "VynBenchSheet";
    RegisterClassA(&wc);
    font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    gridPen = CreatePen(PS_SOLID, 0, RGB(192, 192, 192));
    HWND hwnd = CreateWindowExA(0, "VynBenchSheet", "sheet", WS_OVERLAPPED | WS_VISIBLE, 0, 0, kWidth,
                                kHeight, 0, 0, 0, nullptr);
    W32PaintPending();
    for (auto _ : state) {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
    }
    DestroyWindow(hwnd);
    DeleteObject(font);
    DeleteObject(gridPen);
    UnregisterClassA("VynBenchSheet", 0);
    W32SetTextBackend(W32TextBackend::Pango);
}

void BM_RepaintPango(benchmark::State& state) { Repaint(state, W32TextBackend::Pango); }
void BM_RepaintFixedMetric(benchmark::State& state) { Repaint(state, W32TextBackend::FixedMetric); }

BENCHMARK(BM_RepaintPango)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepaintFixedMetric)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
