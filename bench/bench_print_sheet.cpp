// Printing a worksheet of 100 pages onto the PDF file printer: 2,450 rows by 10 columns, numbers
// and labels in turn, whose range divides into letter pages 49 rows down and 5 columns across
// (50 pages down, twice across), every page composed into the page drawing and its cells
// painted by the worksheet views' page painter; the figure is seconds a job (the aim is
// under 2).
#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"
#include "cellengine/cellengine.h"
#include "cellengine/cetool.h"
#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "framework/windows/tkwstartup.h"
#include "platform/display/display.h"
#include "platform/win32/w32print.h"
#include "platform/win32/w32text.h"
#include "print/prmembers.h"
#include "print/prprintpages.h"
#include "print/prsetobj.h"
#include "print/prstartup.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/range/sheetrange.h"
#include "sheet/views/sheetviews.h"
#include "sheet/views/shtool.h"
#include "testsupport/formula/english_texts.h"
#include "testsupport/scratchfolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr uint16_t kRows = 2450, kColumns = 10;
constexpr int32_t kPages = 100;

// Even columns numbers with two decimals, odd ones labels.
void Fill(CEDocument* doc)
{
    const uint16_t whole[6] = {0, 0, 0, 255, 65535, 0};
    SHcRange* range = SHRangeOver(doc, whole, 0);
    char text[32];
    for (uint16_t r = 0; r < kRows; ++r) {
        for (uint16_t c = 0; c < kColumns; ++c) {
            if (c % 2)
                std::snprintf(text, sizeof text, "Item %u", unsigned(r * 7 + c) % 1000);
            else
                std::snprintf(text, sizeof text, "%u.%02u", unsigned(r) * kColumns + c,
                              unsigned(r * 3 + c) % 100);
            const uint16_t cell[3] = {c, r, 0};
            if (SHEnterCellData(range, text, cell, 0) != 0) std::abort();
        }
    }
    delete range;
}

// The filled worksheet of a folder's document, made once by the SHEET tool, which the
// application's registry names so that the worksheet makes the page views.
SHcMVDS* Sheet()
{
    static SHcMVDS* ws = [] {
        if (!StartFormulaEngine(VYN_SOURCE_ROOT, CEEngineStartup)) std::abort();
        W32SetTextBackend(W32TextBackend::Pango);
        CMSetRecalcManual();
        if (!TKWindowsUp() || DisplayStartKind(DisplayKind::Headless) != DisplayKind::Headless) std::abort();
        CEcTool* engine = CEToolCt(0);
        auto* folder = engine
                           ? static_cast<CLcFolder*>(engine->CreateObject(kCLcFolderId, nullptr, nullptr, 0))
                           : nullptr;
        CEDocument* doc = folder && folder->AttachFile(0) == 0 ? CEFindFileByNumber(0) : nullptr;
        auto* tool = static_cast<SheetTool*>(SHEETToolCt(0));
        if (!doc || !tool) std::abort();
        static char library[8] = "SHEET";
        static TKToolEntry entry{kSHToolId, kTKToolIdGiven, library, library, nullptr, tool};
        static TKToolRegistry registry;
        registry.tools = &entry;
        registry.toolCount = registry.toolCapacity = 1;
        TKSetAppToolRegistry(&registry);
        SHcCADB* cadb = SHCadbOf(tool->CreateObject(kSHcCADBId, folder, nullptr, 0));
        if (!cadb) std::abort();
        folder->displayDatabase = cadb;
        auto* sheet = static_cast<SHcMVDS*>(tool->CreateObject(kSHcMVDSId, folder, nullptr, 0));
        if (!sheet) std::abort();
        sheet->InitForSheet(0, 0);
        Fill(doc);
        SHViewsStartup();
        PRStartup();
        PRRegisterMembers();
        return sheet;
    }();
    return ws;
}

void PrintWorksheetHundredPages(benchmark::State& state)
{
    SHcMVDS* ws = Sheet();
    const TKErrorReportHook previous = TKSetErrorReportHook(TKQuietReportHook);
    ScratchFolder folder("vyn-benchprintsheet");
    folder.SetEnv("CUPS_SERVER", folder.Path() + "/no-cups.sock");
    folder.SetEnv("VYN_PRINT_DIR", folder.Path());
    folder.SetEnv("TMPDIR", folder.Path());
    const uint16_t extent[6] = {0, 0, 0, kColumns - 1, kRows - 1, 0};
    SHcRange* range = SHRangeOver(ws->doc, extent, 0);
    auto* settings = new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetObj(nullptr, nullptr, 0);
    HDC printer = CreateDCA(nullptr, W32_PDF_PRINTER, nullptr, nullptr);
    const std::string output = folder.Path() + "/sheet.pdf";
    PRPrintSetup setup;
    setup.printer = printer;
    setup.title = "Sheet";
    setup.output = output.c_str();
    setup.settings = settings;
    setup.viewFactory = ws;
    auto* printable = static_cast<PRcPrintable*>(range->CastTo(kPRTraitPrintable));
    int32_t pages = 0;
    for (auto _ : state) {
        pages = PRPrintPages(printable, setup);
        state.PauseTiming();
        std::filesystem::remove(output);
        state.ResumeTiming();
    }
    if (pages != kPages) state.SkipWithError(("printed " + std::to_string(pages) + " pages").c_str());
    state.counters["pages"] = pages;
    DeleteDC(printer);
    delete settings;
    delete range;
    TKSetErrorReportHook(previous);
}
BENCHMARK(PrintWorksheetHundredPages)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
