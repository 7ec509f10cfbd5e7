// Printer device contexts: made for a printer and its device mode, reset to another mode
// between pages, and the escapes they answer.
#include "platform/win32/w32gdi_internal.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32print_internal.h"

#include <cairo-pdf.h>
#include <strings.h>

#include <cstring>

namespace {

// Makes DCs for printers, changes their device mode and answers the printer escapes. CreateDCA
// finds the printer, merges the caller's fields into its default mode and attaches a
// W32PrintDevice to a surface DC; the other functions look for that attached record to tell a
// printer DC from others. ResetDCA builds a new mode the same way and carries it into the DC
// through ApplyMode. A raw DC gathers its PASSTHROUGH bytes in the same record.
constexpr char kRawDriver[] = "WINGEN";

// A surface that takes drawing outside a job and keeps nothing: the DC measures and
// draws on it as on a job's page.
cairo_surface_t* BlankPage(double widthPoints, double heightPoints)
{
    // Without a write function cairo discards the output. The caller owns the returned reference.
    return cairo_pdf_surface_create_for_stream(nullptr, nullptr, widthPoints, heightPoints);
}

// Gives the DC the geometry of its device mode.
void ApplyMode(W32Dc& dc)
{
    W32PrintDevice& dev = *dc.printer;
    const DEVMODEA& mode = W32Mode(dev.mode);
    dc.info = W32ModeDeviceInfo(dev.caps, mode);
    // The surface is measured in points, 72 to the inch: at 600 dpi the scale is 0.12, and 5100
    // pixels make 612 points.
    dc.surface->scale = 72.0 / dc.info.logPixelsX;
    dc.surface->width = dc.info.physicalWidth;
    dc.surface->height = dc.info.physicalHeight;
    // The origin is the corner of the printable area, so the visible region starts at 0,0 and
    // spans that area, not the whole sheet.
    dc.origin = POINT{dc.info.physicalOffsetX, dc.info.physicalOffsetY};
    dc.visible = W32Region(RECT{0, 0, dc.info.horzRes, dc.info.vertRes});
    // The context and the font below were made for the old geometry, so they are dropped. A
    // context whose cairoDepth is not 0 is left in place.
    if (dc.cairo && dc.cairoDepth == 0) {
        cairo_destroy(dc.cairo);
        dc.cairo = nullptr;
    }
    dc.realFont.reset();
    dc.realFontHandle = 0;
    W32DcFixMapping(dc);
}

// Starts from the printer's defaults each time, so a null devmode, or a field it does not list,
// gives the default and not the value of an earlier mode.
W32ModeBlock ModeFor(const W32PrinterInfo& printer, const W32PrinterCaps& caps, const DEVMODEA* devmode)
{
    W32ModeBlock mode = W32DefaultMode(printer, caps);
    if (devmode) W32MergeMode(caps, *devmode, mode);
    return mode;
}

// Copied as bytes, since the caller's buffer need not be aligned for a POINT.
void PutPoint(LPVOID output, LONG x, LONG y)
{
    POINT p{x, y};
    std::memcpy(output, &p, sizeof p);
}

}  // namespace

// A raw DC is found by its port and ignores device; any other needs device to name a printer and
// ignores port. Until the DC exists dev owns the record, so an early return frees it.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* devmode)
{
    auto dev = std::make_shared<W32PrintDevice>();
    dev->raw = driver && strcasecmp(driver, kRawDriver) == 0;
    if (dev->raw) {
        std::string p = port ? port : "";
        std::string defaultName = W32DefaultPrinterDevice();
        // The string has the form name,driver,port and only the name is kept. There is a comma to
        // find even when no printer is the default, as W32DefaultPrinterDevice then answers with
        // commas alone.
        defaultName.resize(defaultName.find(','));
        bool found =
            p.empty() ? W32FindPrinter(defaultName, &dev->printer) : W32FindPrinterByPort(p, &dev->printer);
        if (!found) {
            // A port that is no printer's is the file the bytes go to.
            if (!W32DosToLinux(p.c_str(), dev->rawFile)) return 0;
            // The DC still needs a printer for its capabilities and mode; this one is found
            // without asking CUPS.
            W32FindPrinter(W32_PDF_PRINTER, &dev->printer);
        }
    } else if (!device || !W32FindPrinter(device, &dev->printer)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return 0;
    }
    dev->caps = W32CapsOf(dev->printer);
    dev->mode = ModeFor(dev->printer, dev->caps, devmode);
    double width = 0, height = 0;
    W32ModePagePoints(dev->caps, W32Mode(dev->mode), &width, &height);
    W32DeviceInfo info = W32ModeDeviceInfo(dev->caps, W32Mode(dev->mode));
    cairo_surface_t* blank = BlankPage(width, height);
    HDC handle = W32CreateSurfaceDC(blank, 72.0 / info.logPixelsX, &info);
    // Drops this function's own reference, whether or not a DC was made.
    cairo_surface_destroy(blank);
    auto dc = handle ? W32DcGet(handle) : nullptr;
    if (!dc) return 0;
    // Until this is set the handle is no printer DC, and ResetDCA and Escape refuse it.
    dc->printer = std::move(dev);
    return handle;
}

// Refused while a page is open, as that page was begun with the old geometry. Before a job or
// between pages it works, and the handle stays the same.
HDC ResetDCA(HDC handle, const DEVMODEA* devmode)
{
    auto dc = W32DcGet(handle);
    if (!dc || !dc->printer || dc->printer->state == W32JobState::Page) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    W32PrintDevice& dev = *dc->printer;
    dev.mode = ModeFor(dev.printer, dev.caps, devmode);
    ApplyMode(*dc);
    return handle;
}

INT Escape(HDC handle, INT escape, INT inSize, LPCSTR input, LPVOID output)
{
    auto dc = W32DcGet(handle);
    if (!dc || !dc->printer) {
        SetLastError(ERROR_INVALID_HANDLE);
        return SP_ERROR;
    }
    W32PrintDevice& dev = *dc->printer;
    switch (escape) {
    case QUERYESCSUPPORT: {
        INT asked = 0;
        if (!input || inSize < static_cast<INT>(sizeof asked)) return SP_ERROR;
        std::memcpy(&asked, input, sizeof asked);
        // PASSTHROUGH is reported only for a raw DC, to agree with its case below.
        bool known = asked == QUERYESCSUPPORT || asked == GETPHYSPAGESIZE || asked == GETPRINTINGOFFSET ||
                     asked == GETTECHNOLOGY || (asked == PASSTHROUGH && dev.raw);
        return known ? 1 : 0;
    }
    case GETPHYSPAGESIZE:
        if (!output) return SP_ERROR;
        PutPoint(output, dc->info.physicalWidth, dc->info.physicalHeight);
        return 1;
    case GETPRINTINGOFFSET:
        if (!output) return SP_ERROR;
        PutPoint(output, dc->info.physicalOffsetX, dc->info.physicalOffsetY);
        return 1;
    case GETTECHNOLOGY: {
        if (!output) return SP_ERROR;
        const char* technology = dev.raw ? "Raw" : dev.caps.postscript ? "PostScript" : "PDF";
        std::memcpy(output, technology, std::strlen(technology) + 1);
        return 1;
    }
    case PASSTHROUGH: {
        if (!dev.raw) return 0;
        WORD count = 0;
        // The input is a WORD count and then that many bytes: with inSize 12 a count of 10 is
        // taken and 11 is refused. A job must be open; the bytes are only collected here.
        if (!input || inSize < 2 || dev.state == W32JobState::None) return SP_ERROR;
        std::memcpy(&count, input, 2);
        if (count > inSize - 2) return SP_ERROR;
        dev.rawBytes.insert(dev.rawBytes.end(), input + 2, input + 2 + count);
        return count;
    }
    default:
        return 0;
    }
}

// Both results are copies, so a later ResetDCA does not change them. On false neither output is
// touched.
bool W32PrinterDcMode(HDC handle, std::string* printer, std::vector<BYTE>* mode)
{
    auto dc = W32DcGet(handle);
    if (!dc || !dc->printer || !printer || !mode) return false;
    *printer = dc->printer->printer.name;
    *mode = dc->printer->mode;
    return true;
}
