// The print loop: division, then each page composed and drawn, copies and passes.
#include "print/prprintpages.h"

#include "draw/drmodel.h"
#include "draw/drtool.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkviewdata.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32print.h"
#include "print/prcompose.h"
#include "print/prdevjob.h"
#include "print/prfitscale.h"
#include "print/prhffields.h"
#include "print/prpagedraw.h"
#include "print/prpaginate.h"
#include "print/prrefresh.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace {

// The printer in its dots, and a context on the same device in twips that the source lays out
// in and the page drawing is composed in.
struct PrinterContext {
    explicit PrinterContext(HDC printer)
    {
        WGLDEVICEDESC desc{0, 0, printer, 8};
        device = WGLCreateDC(nullptr, 0, WGL_DEV_PRINTING, 0, &desc, 0);
        context = device ? WGLCreateContext(device, 0, 0) : 0;
        layout = context ? WGLCreateContext(device, 0, 0) : 0;
        if (!layout) return;
        WGLSetMapMode(layout, 1);
        dpi = GetDeviceCaps(printer, LOGPIXELSY);
        width = GetDeviceCaps(printer, HORZRES);
        height = GetDeviceCaps(printer, VERTRES);
    }
    ~PrinterContext()
    {
        if (layout) WGLDestroyContext(layout);
        if (context)
            WGLDestroyContext(context);
        else if (device)
            WGLDestroyDC(device);
    }
    PrinterContext(const PrinterContext&) = delete;
    PrinterContext& operator=(const PrinterContext&) = delete;

    int32_t Twips(int32_t dots) const { return int32_t(int64_t(dots) * 1440 / dpi); }

    WGLHDC device = 0;
    WGLHCTX context = 0, layout = 0;
    int32_t dpi = 0, width = 0, height = 0;
};

struct DrawingDeleter {
    void operator()(DRcDrawMViewDSet* drawing) const { delete drawing; }
};

constexpr int32_t kHalfInch = 720;  // the margins without settings

int32_t Fixed(double scale) { return int32_t(std::lround(scale * 65536)); }

}  // namespace

int32_t PRPrintPages(PRcPrintable* source, const PRPrintSetup& setup)
{
    if (!source || !setup.printer) return SP_ERROR;
    PrinterContext printer(setup.printer);
    if (!printer.layout) return SP_ERROR;

    PRcSetObj* settings = setup.settings ? PRSettingsOf(setup.settings) : nullptr;
    // Margins inside the printer's unprintable border are widened to it before the pages are laid out.
    if (settings) PRSettingsCheckMargins(settings, 0);
    std::array<const char*, kPRTexts> texts{};
    const uint32_t present = settings ? PRHFPartsPresent(settings, &texts) : 0;
    PRPageFrame frame;
    std::fill(std::begin(frame.margins), std::end(frame.margins), kHalfInch);
    if (settings) {
        frame.margins[0] = settings->measures[kPRLeftMargin];
        frame.margins[1] = settings->measures[kPRTopMargin];
        frame.margins[2] = settings->measures[kPRRightMargin];
        frame.margins[3] = settings->measures[kPRBottomMargin];
    }
    frame.header = present & 0x01 ? settings->headerHeight : 0;
    frame.footer = present & 0x10 ? settings->footerHeight : 0;
    frame.page = {printer.Twips(printer.width), printer.Twips(printer.height)};

    PRPrintContext division;
    division.source = source;
    division.settings = settings;
    division.base.layoutContext = printer.layout;
    division.base.deviceContext = printer.context;
    division.base.settings = setup.settings;
    division.base.viewFactory = setup.viewFactory;
    uint16_t mode = PRFitMode(settings);
    PRFactors factors;
    const PRSize content = PRContentArea(&division, frame, &mode, &factors);
    PRPageList records;
    PRSize used;
    PRPaginate(&division, &records, content, &used);
    PRFitScale(&mode, used, &frame, &factors);
    // The parts are laid out in content units; the printer draws them at the fitted scale.
    if (factors.x != 1 || factors.y != 1)
        WGLSetGlobalScale(printer.context, Fixed(1 / factors.x), Fixed(1 / factors.y), nullptr, nullptr, 1);

    if (!PRDeviceStartDoc(setup.printer, setup.output, setup.title)) return SP_ERROR;
    PRHFTables tables;
    if (present) tables = PRHFPrepare(settings, {division.pageCount, setup.fileName ? setup.fileName : ""});
    PRComposition composition;
    composition.division = &division;
    composition.pages = &records;
    composition.settings = settings;
    composition.frame = frame;
    composition.tables = present ? &tables : nullptr;
    composition.textScale = factors.y;
    std::unique_ptr<DRcDrawMViewDSet, DrawingDeleter> drawing(new (
        kTKAllocUnmanaged, kTKGeneralPool) DRcDrawMViewDSet(DRGetTool(), nullptr, DRModelVariant::Layout, 0));
    drawing->journaling = 0;

    const uint32_t passes = settings ? std::max<uint32_t>(settings->collatedPasses, 1) : 1;
    const uint16_t copies = std::max<uint16_t>(setup.copies, 1);
    int32_t ended = 0;
    for (uint32_t pass = 0; pass < passes && division.pageCount; ++pass) {
        for (int32_t page = division.firstPage; page >= 1 && page <= division.lastPage; ++page) {
            if (PRDeviceAborted()) break;
            drawing->Clear();
            PRComposePages(&composition, drawing.get(), page, page);
            for (uint16_t copy = 0; copy < copies; ++copy) {
                if (!PRDeviceStartPage(setup.printer)) {
                    PRDeviceEndDoc(setup.printer);
                    return SP_ERROR;
                }
                PRDrawPage(drawing.get(), printer.context, printer.dpi);
                if (!PRDeviceEndPage(setup.printer)) {
                    PRDeviceEndDoc(setup.printer);
                    return SP_ERROR;
                }
                ++ended;
            }
        }
    }
    drawing.reset();
    if (settings && passes > 1) {
        settings->pages[kPRCopies] = uint16_t(passes);
        settings->collatedPasses = 1;
    }
    // The user stopped the job from its abort dialog: nothing of it is kept.
    const bool aborted = PRDeviceAborted();
    if (!PRDeviceEndDoc(setup.printer)) return aborted ? SP_USERABORT : SP_ERROR;
    return aborted ? SP_USERABORT : ended;
}
