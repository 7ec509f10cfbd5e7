// A worksheet view of numbers and labels, full screen (1920 by 1080) in a headless frame: its
// table view with one cell pane over a sheet whose first 2,000 rows hold a number or a label
// in each of 30 columns. Repainted whole, scrolled by one row (the picture moved, the
// uncovered row painted), and two formulas far apart (rows 2 and 50) given new values by a
// cell the view does not show; the figures are milliseconds a frame and a step, the columns
// and rows the pane shows, and for the two formulas the pixels invalidated and how many rows'
// worth they are.
#include "bench/bench_pane.h"

#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"
#include "cellengine/cellengine.h"
#include "cellengine/cetool.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmrecalc.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwstartup.h"
#include "platform/display/display.h"
#include "platform/gfx/gfx.h"
#include "platform/win32/w32display.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/range/sheetrange.h"
#include "sheet/views/sheetviews.h"
#include "testsupport/formula/english_texts.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace bench;

constexpr uint32_t kFilledColumns = 30;
constexpr uint32_t kFilledRows = 2000;
constexpr uint32_t kDown = 3;  // the scroll step's direction

// The sizes of the worksheet's columns and rows, as the worksheet view answers them.
class SheetTable final : public SHTableView {
public:
    SheetTable(SHcMVDS* ws, TKcWindow* parent, TKcViewData* data)
        : SHTableView(kTKStyleVisible, parent, 0, 0, kPaneWidth, kPaneHeight, data, kTKAllocUnmanaged),
          ws_(ws)
    {
    }
    int32_t ColumnWidthIn(WGLHCTX context, uint32_t column) override
    {
        return SHColumnWidth(ws_, context, column);
    }
    int32_t RowHeightIn(WGLHCTX context, uint32_t row) override { return SHRowHeight(ws_, context, row); }
    int32_t StdColumnIn(WGLHCTX context) override { return SHColumnWidth(ws_, context, 0); }
    int32_t StdRowIn(WGLHCTX context) override { return SHDefaultRowHeight(ws_, context); }

private:
    SHcMVDS* ws_;
};

struct View {
    SHcMVDS* ws;
    TKcFrame* frame;
    SheetTable* table;
    SHcCellPane* pane;
};

// Every other column numbers with two decimals, the others labels.
void Fill(CEDocument* doc)
{
    const uint16_t whole[6] = {0, 0, 0, 255, 65535, 0};
    SHcRange* range = SHRangeOver(doc, whole, 0);
    char text[32];
    for (uint32_t r = 0; r < kFilledRows; ++r) {
        for (uint32_t c = 0; c < kFilledColumns; ++c) {
            if (c % 2)
                std::snprintf(text, sizeof text, "Item %u", (r * 7 + c) % 1000);
            else
                std::snprintf(text, sizeof text, "%u.%02u", r * kFilledColumns + c, (r * 3 + c) % 100);
            const uint16_t cell[3] = {uint16_t(c), uint16_t(r), 0};
            if (SHEnterCellData(range, text, cell, 0) != 0) std::abort();
        }
    }
    delete range;
}

// The view, made once, its texts laid out through the font libraries.
View& Start()
{
    static View view = [] {
        if (!StartFormulaEngine(VYN_SOURCE_ROOT, CEEngineStartup)) std::abort();
        W32SetTextBackend(W32TextBackend::Pango);
        CMSetRecalcManual();
        if (!TKWindowsUp() || DisplayStartKind(DisplayKind::Headless) != DisplayKind::Headless) std::abort();
        W32SetScreenSize(kPaneWidth, kPaneHeight);
        // A document of a folder, whose range events reach the panes that watch its cells.
        CEcTool* engine = CEToolCt(0);
        auto* folder = engine
                           ? static_cast<CLcFolder*>(engine->CreateObject(kCLcFolderId, nullptr, nullptr, 0))
                           : nullptr;
        CEDocument* doc = folder && folder->AttachFile(0) == 0 ? CEFindFileByNumber(0) : nullptr;
        if (!doc) std::abort();
        auto* cadb = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, nullptr, 0);
        cadb->InitForOwner(nullptr);
        View v{};
        v.ws = new (kTKAllocUnmanaged, kTKGeneralPool) SHcMVDS(0, nullptr, cadb, doc, 0);
        v.ws->InitForSheet(0, 0);
        Fill(doc);
        // The sheet shows its grid lines, as the document's display settings give it.
        SHSheetInfoChange grid;
        grid.mask = kSHInfoDisplayOptions;
        grid.displayOptions = SHCurSheetFlags(v.ws) | kSHOptGridLines;
        v.ws->sheetInfo->SetSheets(0, 0, grid, false);
        auto* data = new (kTKAllocUnmanaged, kTKGeneralPool) SHcViewData(v.ws, 0);
        v.frame = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcFrame(kTKStyleVisible, 0, nullptr, nullptr, 0, 0, 0, kPaneWidth, kPaneHeight, "Sheet", nullptr,
                     kTKAllocUnmanaged, false);
        v.table = new (kTKAllocUnmanaged, kTKGeneralPool) SheetTable(v.ws, v.frame, data);
        TKViewDataRegisterView(data, v.table, 0);
        v.pane = v.table->CreateMainCellPane(kTKStyleVisible, 0, 0, kPaneWidth, kPaneHeight, 0, 0, 0, 0,
                                             kTKAllocUnmanaged);
        SHTableAddPane(v.table, v.pane, kSHFollowX | kSHFollowY, false);
        W32PaintPending();
        return v;
    }();
    return view;
}

void BM_SheetViewRepaint(benchmark::State& state)
{
    View& v = Start();
    SHPaneSetOrigin(v.pane, 0, 0);
    W32PaintPending();
    for (auto _ : state) {
        v.frame->InvalidateRect(nullptr, 0);
        W32PaintPending();
    }
    SHPaneCalcLayout(v.pane);
    state.counters["columns"] = double(v.pane->lastColumn - v.pane->firstColumn + 1);
    state.counters["rows"] = double(v.pane->lastRow - v.pane->firstRow + 1);
}

// One row down per step; back at the top (untimed) before the filled rows run out.
void BM_SheetViewScrollOneRow(benchmark::State& state)
{
    View& v = Start();
    SHPaneSetOrigin(v.pane, 0, 0);
    W32PaintPending();
    for (auto _ : state) {
        SHPaneScrollStep(v.pane, kDown, 1);
        W32PaintPending();
        if (v.pane->lastRow + 1 < kFilledRows) continue;
        state.PauseTiming();
        SHPaneSetOrigin(v.pane, 0, 0);
        W32PaintPending();
        state.ResumeTiming();
    }
}

// The pixels of the frame's update region, scan line by scan line (the box of each line).
double PendingPixels(HWND window)
{
    HRGN update = CreateRectRgn(0, 0, 0, 0), line = CreateRectRgn(0, 0, 0, 0);
    double pixels = 0;
    if (GetUpdateRgn(window, update, FALSE) != ERROR) {
        for (int32_t y = 0; y < kPaneHeight; ++y) {
            SetRectRgn(line, 0, y, kPaneWidth, y + 1);
            CombineRgn(line, line, update, RGN_AND);
            RECT box{};
            GetRgnBox(line, &box);
            pixels += double(box.right - box.left) * double(box.bottom - box.top);
        }
    }
    DeleteObject(line);
    DeleteObject(update);
    return pixels;
}

void BM_SheetViewTwoFarCells(benchmark::State& state)
{
    View& v = Start();
    SHPaneSetOrigin(v.pane, 0, 0);
    // As a person's entry does: the formulas that read the cell are marked for the recalculation.
    CMSetRecalcAutomatic();
    const uint16_t whole[6] = {0, 0, 0, 255, 65535, 0};
    SHcRange* range = SHRangeOver(v.ws->doc, whole, 0);
    const uint16_t near[3] = {2, 1, 0}, far[3] = {20, 49, 0}, source[3] = {40, 1900, 0};
    if (SHEnterCellData(range, "+AO1901", near, 0) != 0 || SHEnterCellData(range, "+AO1901*2", far, 0) != 0)
        std::abort();
    CMRecalcNow(0);
    W32PaintPending();
    double pixels = 0, steps = 0;
    char text[32];
    for (auto _ : state) {
        std::snprintf(text, sizeof text, "%u", unsigned(steps) % 1000);
        if (SHEnterCellData(range, text, source, 0) != 0) std::abort();
        CMRecalcNow(0);
        state.PauseTiming();
        pixels += PendingPixels(v.frame->nativeWindow);
        state.ResumeTiming();
        W32PaintPending();
        ++steps;
    }
    delete range;
    CMSetRecalcManual();
    WGLRECT row{};
    if (!SHPaneRangeRect(v.pane, &row, 0, 1, 0, 1)) std::abort();
    WGLMapRectToPts(v.pane->context, &row);
    double rowPixels = double(kPaneWidth) * double(row.y2 - row.y1);
    state.counters["pixels"] = pixels / std::max(steps, 1.0);
    state.counters["rows_worth"] = pixels / std::max(steps, 1.0) / rowPixels;
}

BENCHMARK(BM_SheetViewRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SheetViewScrollOneRow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SheetViewTwoFarCells)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
