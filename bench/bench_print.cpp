// Printing 100 pages of numbers onto the PDF file printer: a listing of 6,000 lines of numbers
// divided into its letter pages, the first 100 (the settings' page range) each composed into
// the page drawing and drawn, and the PDF written; the figure is seconds a job (the aim is
// under 2).
#include "draw/drlisting.h"
#include "draw/drmodel.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "platform/win32/w32print.h"
#include "platform/win32/w32text.h"
#include "print/prprintpages.h"
#include "print/prsetobj.h"
#include "testsupport/scratchfolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kPages = 100, kLines = 6000;

void PrintHundredPages(benchmark::State& state)
{
    TKMMInit();
    const TKErrorReportHook previous = TKSetErrorReportHook(TKQuietReportHook);
    ScratchFolder folder("vyn-benchprint");
    folder.SetEnv("CUPS_SERVER", folder.Path() + "/no-cups.sock");
    folder.SetEnv("VYN_PRINT_DIR", folder.Path());
    folder.SetEnv("TMPDIR", folder.Path());
    auto* page = new (kTKAllocUnmanaged, kTKGeneralPool)
        DRcDrawMViewDSet(nullptr, nullptr, DRModelVariant::Listing, 0);
    for (int i = 0; i < kLines; ++i) {
        const std::string line =
            std::to_string(i * 37) + "  " + std::to_string(i * 0.25) + "  " + std::to_string(-i);
        DRListingAppendLine(page, line.c_str(), 6);
    }
    auto* settings = new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetObj(nullptr, nullptr, 0);
    settings->options &= ~(1u << PROptionBit(kPRPropAllPagesPrint));
    settings->pages[kPRPagesFrom] = 1;
    settings->pages[kPRPagesTo] = kPages;
    HDC printer = CreateDCA(nullptr, W32_PDF_PRINTER, nullptr, nullptr);
    const std::string output = folder.Path() + "/numbers.pdf";
    PRPrintSetup setup;
    setup.printer = printer;
    setup.title = "Numbers";
    setup.output = output.c_str();
    setup.settings = settings;
    int32_t pages = 0;
    for (auto _ : state) {
        pages = PRPrintPages(&page->bands, setup);
        state.PauseTiming();
        std::filesystem::remove(output);
        state.ResumeTiming();
    }
    if (pages != kPages) state.SkipWithError(("printed " + std::to_string(pages) + " pages").c_str());
    state.counters["pages"] = pages;
    DeleteDC(printer);
    delete settings;
    delete page;
    TKSetErrorReportHook(previous);
}
BENCHMARK(PrintHundredPages)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
