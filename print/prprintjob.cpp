// A print job's pages: the division of its source on the printer and a page composed at a time.
#include "print/prprintjob.h"

#include "draw/drtool.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkstylepart.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/wsm.h"
#include "platform/win32/w32gdi.h"
#include "print/prdocprint.h"
#include "print/prrefresh.h"
#include "print/prsetobj.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int32_t kHalfInch = 720;  // the margins without settings

int32_t Fixed(double scale) { return int32_t(std::lround(scale * 65536)); }

}  // namespace

uint32_t PRDocumentStyles(PRcSetObj* settings)
{
    for (TKcNRoot* up = settings; up;) {
        if (auto* part = static_cast<TKcStylePart*>(up->QueryIface(kTKTraitStylePart)))
            return part->StyleManager();
        TKcNRoot* container = up->GetContainer();
        up = container == up ? nullptr : container;  // a container is its own
    }
    return 0;
}

PRPageArea PRPageSize(HDC printer)
{
    PRPageArea area;
    area.width = GetDeviceCaps(printer, PHYSICALWIDTH);
    area.height = GetDeviceCaps(printer, PHYSICALHEIGHT);
    if (area.width > 0 && area.height > 0) {
        area.origin = {GetDeviceCaps(printer, PHYSICALOFFSETX), GetDeviceCaps(printer, PHYSICALOFFSETY)};
    } else {
        area.width = GetDeviceCaps(printer, HORZRES);
        area.height = GetDeviceCaps(printer, VERTRES);
    }
    return area;
}

PRPrintJob::PRPrintJob(HDC printer)
{
    WGLDEVICEDESC desc{0, 0, printer, 8};
    device = WGLCreateDC(nullptr, 0, WGL_DEV_PRINTING, 0, &desc, 0);
    context = device ? WGLCreateContext(device, 0, 0) : 0;
    layout = context ? WGLCreateContext(device, 0, 0) : 0;
    if (!layout) return;
    division.keptMargin = kPRKeptWindow;
    WGLSetMapMode(layout, 1);
    dpi = GetDeviceCaps(printer, LOGPIXELSY);
    area = PRPageSize(printer);
    // The pages are laid out on the paper; the printer draws from its printable area's corner.
    WGLSetGlobalOffset(context, -area.origin.x, -area.origin.y);
}

PRPrintJob::~PRPrintJob()
{
    drawing.reset();
    if (layout) WGLDestroyContext(layout);
    if (context)
        WGLDestroyContext(context);
    else if (device)
        WGLDestroyDC(device);
}

int32_t PRPrintJob::Divide(const PRJobSource& source)
{
    settings = source.settings ? PRSettingsOf(source.settings) : nullptr;
    // Margins inside the printer's unprintable border are widened to it before the pages are laid out.
    if (settings) PRSettingsCheckMargins(settings, 0);
    std::array<const char*, kPRTexts> texts{};
    std::array<uint16_t, kPRTexts> partStyles{};
    const uint32_t present = settings ? PRHFPartsPresent(settings, &texts, &partStyles) : 0;
    frame = PRPageFrame{};
    std::fill(std::begin(frame.margins), std::end(frame.margins), kHalfInch);
    if (settings) {
        frame.margins[0] = settings->measures[kPRLeftMargin];
        frame.margins[1] = settings->measures[kPRTopMargin];
        frame.margins[2] = settings->measures[kPRRightMargin];
        frame.margins[3] = settings->measures[kPRBottomMargin];
    }
    frame.header = present & 0x01 ? settings->headerHeight : 0;
    frame.footer = present & 0x10 ? settings->footerHeight : 0;
    frame.page = {Twips(area.width), Twips(area.height)};

    // The kept window stays where the pages composed last put it.
    const int32_t keptFirst = division.keptFirst, keptMargin = division.keptMargin;
    division = PRPrintContext{};
    division.keptFirst = keptFirst;
    division.keptMargin = keptMargin;
    division.source = source.printable;
    division.settings = settings;
    division.base.layoutContext = layout;
    division.base.deviceContext = context;
    division.base.settings = source.settings;
    division.base.viewFactory = source.viewFactory;
    uint16_t mode = PRFitMode(settings);
    factors = PRFactors{};
    const PRSize content = PRContentArea(&division, frame, &mode, &factors);
    records.clear();
    // The division's listings are the document's from its first again.
    if (PRcDocumentPrint* print = PRDocumentPrintOf(source.settings)) print->SetListingIndex(0);
    PRSize used;
    PRPaginate(&division, &records, content, &used);
    PRFitScale(&mode, used, &frame, &factors);
    // The parts are laid out in content units; the printer draws them at the fitted scale.
    if (factors.x != 1 || factors.y != 1)
        WGLSetGlobalScale(context, Fixed(1 / factors.x), Fixed(1 / factors.y), nullptr, nullptr, 1);

    tables = PRHFTables{};
    if (present) tables = PRHFPrepare(settings, {division.pageCount, source.fileName ? source.fileName : ""});
    composition = PRComposition{};
    composition.division = &division;
    composition.pages = &records;
    composition.content = content;
    composition.settings = settings;
    composition.frame = frame;
    composition.tables = present ? &tables : nullptr;
    composition.textScale = factors.y;
    if (!drawing) {
        drawing.reset(new (kTKAllocUnmanaged, kTKGeneralPool)
                          DRcDrawMViewDSet(DRGetTool(), nullptr, DRModelVariant::Layout, 0));
        drawing->journaling = 0;
    }
    // The parts' named styles are the document's: the page drawing gets styles of its own like them.
    if (const uint32_t styles = settings ? PRDocumentStyles(settings) : 0)
        for (int i = 0; i < kPRTexts; ++i)
            if (partStyles[i])
                composition.styles[i] = WSMMapStyleID(styles, partStyles[i], drawing->StyleManager(), 1);
    return division.pageCount;
}

int32_t PRPrintJob::Compose(int32_t page, uint16_t mode)
{
    if (!drawing) return 0;
    drawing->Clear();
    composition.extent = {};  // the composition grows it
    composition.mode = mode;
    return PRComposePages(&composition, drawing.get(), page, page);
}
