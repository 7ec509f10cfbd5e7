// What the repaint benchmarks share: the full-screen sheet they paint (25 columns by 80 rows of
// short cell texts, 2,000 in all) and a window of their own class that is repainted once per
// iteration under one text backend.
#pragma once

#include "platform/win32/w32shim.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace bench {

constexpr int32_t kPaneWidth = 1920;
constexpr int32_t kPaneHeight = 1080;
constexpr int32_t kPaneColumns = 25;
constexpr int32_t kPaneRows = 80;
constexpr int32_t kPaneColumnWidth = kPaneWidth / kPaneColumns;
constexpr int32_t kPaneRowHeight = kPaneHeight / kPaneRows;

// The text of a cell of the sheet written into text; its length.
inline int PaneCellText(int32_t row, int32_t column, char (&text)[16])
{
    return std::snprintf(text, sizeof text, "%d.%02d", row * kPaneColumns + column, (row * 7 + column) % 100);
}

// A full-screen window of a class of its own painted by proc, made under the text backend; gone,
// with its class, when the object goes, and the backend back to Pango.
class PaneWindow {
public:
    PaneWindow(W32TextBackend backend, const char* className, WNDPROC proc, HBRUSH background)
        : className_(className)
    {
        W32SetTextBackend(backend);
        W32SetScreenSize(kPaneWidth, kPaneHeight);
        WNDCLASSA wc{};
        wc.lpfnWndProc = proc;
        wc.hbrBackground = background;
        wc.lpszClassName = className;
        RegisterClassA(&wc);
        hwnd_ = CreateWindowExA(0, className, "pane", WS_OVERLAPPED, 0, 0, kPaneWidth, kPaneHeight, 0, 0, 0,
                                nullptr);
    }
    ~PaneWindow()
    {
        DestroyWindow(hwnd_);
        UnregisterClassA(className_, 0);
        W32SetTextBackend(W32TextBackend::Pango);
    }
    PaneWindow(const PaneWindow&) = delete;
    PaneWindow& operator=(const PaneWindow&) = delete;

    HWND Handle() const { return hwnd_; }

    // Shows the window and paints it once, then repaints it whole once per iteration, its
    // background erased first when asked.
    void Repaint(benchmark::State& state, bool erase) const
    {
        ShowWindow(hwnd_, SW_SHOW);
        W32PaintPending();
        for (auto _ : state) {
            InvalidateRect(hwnd_, nullptr, erase ? TRUE : FALSE);
            UpdateWindow(hwnd_);
        }
    }

private:
    const char* className_;
    HWND hwnd_ = 0;
};

}  // namespace bench
