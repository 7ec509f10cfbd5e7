// The print job: the pages of a printable source, with their headers and footers, onto a printer.
#include "print/prjob.h"

#include "draw/drtextpage.h"
#include "framework/kernel/tkviewdata.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxtext.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32print.h"
#include "print/prdevjob.h"
#include "print/prfitscale.h"
#include "print/prhffields.h"
#include "print/prpaginate.h"
#include "sheet/views/shpageprint.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// A context on the printer, in its dots.
struct PrinterContext {
    // The sizes are read only once the context exists; after a failure they stay 0 and context
    // stays 0, which the job tests before it uses anything else.
    explicit PrinterContext(HDC printer)
    {
        WGLDEVICEDESC desc{0, 0, printer, 8};
        device = WGLCreateDC(nullptr, 0, WGL_DEV_PRINTING, 0, &desc, 0);
        context = device ? WGLCreateContext(device, 0, 0) : 0;
        if (!context) return;
        dpiY = GetDeviceCaps(printer, LOGPIXELSY);
        width = GetDeviceCaps(printer, HORZRES);
        height = GetDeviceCaps(printer, VERTRES);
    }
    // The device is destroyed directly only when no context could be made on it; otherwise the
    // teardown goes through the context.
    ~PrinterContext()
    {
        if (context)
            WGLDestroyContext(context);
        else if (device)
            WGLDestroyDC(device);
    }
    // A copy would hold the same handles, and both destructors would destroy them.
    PrinterContext(const PrinterContext&) = delete;
    PrinterContext& operator=(const PrinterContext&) = delete;

    WGLHDC device = 0;
    WGLHCTX context = 0;
    int32_t dpiY = 0, width = 0, height = 0;
};

// The step is read once for the whole view, so lines advance evenly whatever their style: the
// third line stands at y + 2 * step.
void DrawLines(const DRcTextPageView* view, WGLHCTX context, int32_t x, int32_t y)
{
    const int32_t step = DRTextPageLineStep(context);
    for (const DRTextLine& line : view->lines) {
        WGLTextAt(context, x, y, line.text.c_str(), -1, 0, line.style);
        y += step;
    }
}

// The lines of a header (from the band's top down) or a footer (from its bottom up), the
// left, centre and right parts aligned across the band; lines outside the band are left out.
void DrawParts(PRHFTables* tables, bool footer, WGLHCTX context, const WGLRECT& band, int32_t line)
{
    // A header or footer without height gives an empty band and ends here, so the caller need not
    // test for it.
    if (band.y2 <= band.y1 || line <= 0) return;
    for (int part = 0; part < 3; ++part) {
        // The tables hold the three header parts first and then the footer's: the footer's centre
        // part is 1 + 3 = 4.
        std::optional<PRHFTable>& table = (*tables)[part + (footer ? 3 : 0)];
        if (!table) continue;
        const std::vector<std::string> lines = PRHFLines(PRHFSubstitute(&*table));
        const int32_t count = int32_t(lines.size());
        for (int32_t i = 0; i < count; ++i) {
            // With 50-dot lines, a three-line footer whose band ends at 3000 has its tops at 2850,
            // 2900 and 2950, so the last line ends on the band's edge.
            const int32_t top = footer ? band.y2 - (count - i) * line : band.y1 + i * line;
            // Only a line wholly outside is skipped; one that straddles the edge is still drawn.
            // In a footer band from 2900 to 3000, the line at 2850 ends at 2900 and is left out.
            if (footer ? top + line <= band.y1 : top >= band.y2) continue;
            const std::string& text = lines[i];
            // An empty line draws nothing but keeps its place, since top comes from the index.
            if (text.empty()) continue;
            int32_t width = 0, height = 0, step = 0;
            WGLGetTextDimensions(context, text.c_str(), int32_t(text.size()), 0, &width, &height, &step);
            // In a band from 100 to 1100, a text 200 wide starts at 100, 500 or 900. A centred or
            // right-hand text wider than the band starts left of it.
            const int32_t x = part == 0   ? band.x1
                              : part == 1 ? band.x1 + (band.x2 - band.x1 - width) / 2
                                          : band.x2 - width;
            WGLTextAt(context, x, top, text.c_str(), int32_t(text.size()), 0, 0);
        }
    }
}

constexpr int32_t kLeastContent = 40;  // twips

// The product is taken in 64 bits because twips times dpi can pass the 32-bit range; the division
// drops the fraction, so 40 twips at 600 dpi give 16 dots.
int32_t Dots(int32_t twips, int32_t dpi) { return int32_t(int64_t(twips) * dpi / 1440); }

// 16.16 fixed point, rounded to nearest: 1.0 gives 65536 and 0.5 gives 32768.
int32_t Fixed(double scale) { return int32_t(std::lround(scale * 65536)); }

}  // namespace

// The source is divided and fitted before the spooler hears of the job, so an early failure leaves
// no document behind. Once the document has started, each return goes through PRDeviceEndDoc.
int32_t PRPrintJob(PRcPrintable* source, const PRJobSetup& setup)
{
    if (!source || !setup.printer) return SP_ERROR;
    PrinterContext printer(setup.printer);
    if (!printer.context) return SP_ERROR;

    PRcSetObj* settings = setup.settings ? PRSettingsOf(setup.settings) : nullptr;
    std::array<const char*, kPRTexts> texts{};
    // Without settings this is 0, which also keeps the two height lines below from reading through
    // a null pointer.
    const uint32_t present = settings ? PRHFPartsPresent(settings, &texts) : 0;
    const int32_t margin = printer.dpiY / 2;
    PRPageFrame frame;
    std::fill(std::begin(frame.margins), std::end(frame.margins), margin);
    frame.header = present & 0x01 ? Dots(settings->headerHeight, printer.dpiY) : 0;
    frame.footer = present & 0x10 ? Dots(settings->footerHeight, printer.dpiY) : 0;
    frame.page = {printer.width, printer.height};
    frame.least = Dots(kLeastContent, printer.dpiY);

    PRPrintContext division;
    division.source = source;
    division.settings = settings;
    // The source is measured on the same context that later draws it, so the layout and the
    // printed text share one resolution.
    division.base.layoutContext = division.base.deviceContext = printer.context;
    division.base.settings = setup.settings;
    division.base.viewFactory = setup.viewFactory;
    uint16_t mode = PRFitMode(settings);
    PRFactors factors;
    const PRSize content = PRContentArea(&division, frame, &mode, &factors);
    PRPageList records;
    PRSize used;
    PRPaginate(&division, &records, content, &used);
    // The fit needs the size that the division really used, so it comes after it. It is handed the
    // frame and factors to change, so the drawing positions below are taken from them only
    // afterwards.
    PRFitScale(&mode, used, &frame, &factors);
    // The parts are laid out in content units; the printer draws them at the fitted scale.
    if (factors.x != 1 || factors.y != 1)
        WGLSetGlobalScale(printer.context, Fixed(1 / factors.x), Fixed(1 / factors.y), nullptr, nullptr, 1);

    if (!PRDeviceStartDoc(setup.printer, setup.output, setup.title)) return SP_ERROR;
    PRHFTables tables;
    // The page count is known only after the division, so the tables can't be prepared earlier.
    if (present) tables = PRHFPrepare(settings, {division.pageCount, setup.fileName ? setup.fileName : ""});
    const int32_t line = Dots(PRHFLineHeight(0, 1.0), printer.dpiY);
    const int32_t left = frame.margins[0], right = frame.page.width - frame.margins[2];
    const int32_t top = frame.margins[1], body = top + frame.header;
    int32_t printed = 0;
    // A first page below 1, or one past the last, prints nothing, and the job then ends normally
    // with a count of 0.
    for (int32_t page = division.firstPage; page >= 1 && page <= division.lastPage; ++page) {
        if (!PRDeviceStartPage(setup.printer)) {
            PRDeviceEndDoc(setup.printer);
            return SP_ERROR;
        }
        // A negative index means the page has no records; it is still started, given its header
        // and footer, and counted.
        const int32_t first = PRPageFirstRecord(records, page);
        for (int32_t i = first; i >= 0 && i < int32_t(records.size()); ++i) {
            const PRPageRecord& record = records[i];
            // A page runs up to the next record flagged as a page start. Its own first record may
            // carry that flag, hence i > first: from record 0, with the next flag on record 3,
            // records 0, 1 and 2 are drawn.
            if (i > first && (record.band.flags & kPRRequestPageStart)) break;
            if (!record.view) continue;
            WGLRECT rect{left + record.x, body + record.y, left + record.x + record.band.used.width,
                         body + record.y + record.band.used.height};
            if (auto* text = dynamic_cast<DRcTextPageView*>(record.view.get()))
                DrawLines(text, printer.context, rect.x1, rect.y1);
            else
                SHPaintPageView(record.view.get(), record.printed, printer.context, &rect);
        }
        if (present) {
            // The number must be set before DrawParts, which substitutes the fields anew for each
            // page. With firstPage 3 and firstNumber 1, page 5 is numbered 3.
            PRHFSetPage(&tables, page - division.firstPage + division.firstNumber);
            DrawParts(&tables, false, printer.context, {left, top, right, body}, line);
            const int32_t bottom = frame.page.height - frame.margins[3];
            DrawParts(&tables, true, printer.context, {left, bottom - frame.footer, right, bottom}, line);
        }
        ++printed;
        if (!PRDeviceEndPage(setup.printer)) {
            PRDeviceEndDoc(setup.printer);
            return SP_ERROR;
        }
        // The user stopped the job from its abort dialog: nothing of it is kept.
        if (PRDeviceAborted()) {
            PRDeviceEndDoc(setup.printer);
            return SP_USERABORT;
        }
    }
    // A failure to close the document turns the whole count into an error, even though its pages
    // went through.
    return PRDeviceEndDoc(setup.printer) ? printed : SP_ERROR;
}
