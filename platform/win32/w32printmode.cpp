// Device modes of the printers: defaults, merging the caller's choices, what a mode means
// for the page and the job, and DocumentPropertiesA.
#include "platform/win32/w32print_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

DEVMODEA& Edit(W32ModeBlock& block) { return *reinterpret_cast<DEVMODEA*>(block.data()); }

const W32Paper* PaperById(const W32PrinterCaps& caps, short id)
{
    for (const W32Paper& p : caps.papers)
        if (p.id == id) return &p;
    return nullptr;
}

// The paper within two tenths of a millimetre of a size.
const W32Paper* PaperBySize(const W32PrinterCaps& caps, LONG width, LONG length)
{
    for (const W32Paper& p : caps.papers)
        if (std::abs(p.width - width) < 2 && std::abs(p.length - length) < 2) return &p;
    return nullptr;
}

bool HasBin(const W32PrinterCaps& caps, short id)
{
    return std::any_of(caps.bins.begin(), caps.bins.end(), [&](const W32Bin& b) { return b.id == id; });
}

bool HasResolution(const W32PrinterCaps& caps, INT dpi)
{
    return std::find(caps.resolutions.begin(), caps.resolutions.end(), dpi) != caps.resolutions.end();
}

void SetPaper(DEVMODEA& dm, const W32Paper& p)
{
    dm.dmPaperSize = p.id;
    dm.dmPaperWidth = static_cast<short>(p.width);
    dm.dmPaperLength = static_cast<short>(p.length);
}

std::string Millimetres(LONG tenths)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    std::string s = text;
    if (s.ends_with(".0")) s.resize(s.size() - 2);
    return s;
}

LONG Dots(LONG length, LONG perInch, INT dpi)
{
    return static_cast<LONG>(std::lround(static_cast<double>(length) * dpi / perInch));
}

}  // namespace

W32ModeBlock W32DefaultMode(const W32PrinterInfo& printer, const W32PrinterCaps& caps)
{
    const size_t extra = 2 + printer.name.size() + 1;
    W32ModeBlock block(sizeof(DEVMODEA) + extra, 0);
    DEVMODEA& dm = Edit(block);
    std::string device = W32CutText(printer.name, sizeof dm.dmDeviceName);
    std::memcpy(dm.dmDeviceName, device.data(), device.size());
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmDriverVersion = 1;
    dm.dmSize = sizeof(DEVMODEA);
    dm.dmDriverExtra = static_cast<WORD>(extra);
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_PRINTQUALITY |
                  DM_YRESOLUTION | DM_COLOR;
    if (caps.maxCopies > 1) dm.dmFields |= DM_COPIES;
    if (!caps.bins.empty()) dm.dmFields |= DM_DEFAULTSOURCE;
    if (caps.duplex) dm.dmFields |= DM_DUPLEX;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    SetPaper(dm, caps.papers[caps.defaultPaper]);
    dm.dmScale = 100;
    dm.dmCopies = 1;
    dm.dmDefaultSource = caps.defaultBin;
    dm.dmPrintQuality = static_cast<short>(caps.defaultResolution);
    dm.dmYResolution = static_cast<short>(caps.defaultResolution);
    dm.dmColor = caps.color ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    dm.dmDuplex = caps.duplex ? caps.defaultDuplex : DMDUP_SIMPLEX;
    std::strncpy(reinterpret_cast<char*>(dm.dmFormName), caps.papers[caps.defaultPaper].name.c_str(),
                 sizeof dm.dmFormName - 1);
    WORD length = static_cast<WORD>(printer.name.size());
    std::memcpy(block.data() + sizeof(DEVMODEA), &length, 2);
    std::memcpy(block.data() + sizeof(DEVMODEA) + 2, printer.name.data(), length);
    return block;
}

void W32MergeMode(const W32PrinterCaps& caps, const DEVMODEA& in, W32ModeBlock& block)
{
    DEVMODEA& dm = Edit(block);
    const DWORD f = in.dmFields;
    if ((f & DM_ORIENTATION) &&
        (in.dmOrientation == DMORIENT_PORTRAIT || in.dmOrientation == DMORIENT_LANDSCAPE))
        dm.dmOrientation = in.dmOrientation;
    if ((f & DM_PAPERSIZE) && in.dmPaperSize != DMPAPER_USER) {
        if (const W32Paper* p = PaperById(caps, in.dmPaperSize)) SetPaper(dm, *p);
    } else if ((f & (DM_PAPERWIDTH | DM_PAPERLENGTH)) == (DM_PAPERWIDTH | DM_PAPERLENGTH) &&
               in.dmPaperWidth > 0 && in.dmPaperLength > 0) {
        if (const W32Paper* p = PaperBySize(caps, in.dmPaperWidth, in.dmPaperLength)) {
            SetPaper(dm, *p);
        } else {
            dm.dmPaperSize = DMPAPER_USER;
            dm.dmPaperWidth = in.dmPaperWidth;
            dm.dmPaperLength = in.dmPaperLength;
        }
    }
    if (const W32Paper* p = PaperById(caps, dm.dmPaperSize)) {
        std::memset(dm.dmFormName, 0, sizeof dm.dmFormName);
        std::strncpy(reinterpret_cast<char*>(dm.dmFormName), p->name.c_str(), sizeof dm.dmFormName - 1);
    }
    if ((f & DM_COPIES) && (dm.dmFields & DM_COPIES))
        dm.dmCopies = static_cast<short>(std::clamp<INT>(in.dmCopies, 1, caps.maxCopies));
    if ((f & DM_DEFAULTSOURCE) && HasBin(caps, in.dmDefaultSource)) dm.dmDefaultSource = in.dmDefaultSource;
    if (f & DM_PRINTQUALITY) {
        if (in.dmPrintQuality >= DMRES_HIGH && in.dmPrintQuality <= DMRES_DRAFT) {
            dm.dmPrintQuality = in.dmPrintQuality;
        } else if (HasResolution(caps, in.dmPrintQuality)) {
            dm.dmPrintQuality = in.dmPrintQuality;
            dm.dmYResolution = in.dmPrintQuality;
        }
    }
    if ((f & DM_DUPLEX) && (dm.dmFields & DM_DUPLEX) && in.dmDuplex >= DMDUP_SIMPLEX &&
        in.dmDuplex <= DMDUP_HORIZONTAL)
        dm.dmDuplex = in.dmDuplex;
    if ((f & DM_COLOR) && caps.color && (in.dmColor == DMCOLOR_MONOCHROME || in.dmColor == DMCOLOR_COLOR))
        dm.dmColor = in.dmColor;
}

std::string W32ModePrinterName(const DEVMODEA& mode)
{
    const BYTE* extra = reinterpret_cast<const BYTE*>(&mode) + mode.dmSize;
    if (mode.dmSize >= sizeof(DEVMODEA) && mode.dmDriverExtra >= 3) {
        WORD length = 0;
        std::memcpy(&length, extra, 2);
        if (length + 3u <= mode.dmDriverExtra && extra[2 + length] == 0)
            return std::string(reinterpret_cast<const char*>(extra + 2), length);
    }
    const char* name = reinterpret_cast<const char*>(mode.dmDeviceName);
    return std::string(name, strnlen(name, sizeof mode.dmDeviceName));
}

W32Paper W32ModePaper(const W32PrinterCaps& caps, const DEVMODEA& mode)
{
    if (mode.dmPaperSize == DMPAPER_USER && mode.dmPaperWidth > 0 && mode.dmPaperLength > 0) {
        W32Paper custom;
        custom.id = DMPAPER_USER;
        custom.width = mode.dmPaperWidth;
        custom.length = mode.dmPaperLength;
        custom.name = "Custom";
        custom.media = "custom_vyn_" + Millimetres(custom.width) + "x" + Millimetres(custom.length) + "mm";
        return custom;
    }
    if (const W32Paper* p = PaperById(caps, mode.dmPaperSize)) return *p;
    return caps.papers[caps.defaultPaper];
}

INT W32ModeResolution(const W32PrinterCaps& caps, const DEVMODEA& mode)
{
    return mode.dmPrintQuality > 0 && HasResolution(caps, mode.dmPrintQuality) ? mode.dmPrintQuality
                                                                               : caps.defaultResolution;
}

W32DeviceInfo W32ModeDeviceInfo(const W32PrinterCaps& caps, const DEVMODEA& mode)
{
    W32Paper p = W32ModePaper(caps, mode);
    const INT dpi = W32ModeResolution(caps, mode);
    LONG width = p.width, length = p.length;
    LONG left = p.left, top = p.top, right = p.right, bottom = p.bottom;
    if (mode.dmOrientation == DMORIENT_LANDSCAPE) {
        std::swap(width, length);
        LONG l = left;
        left = top;
        top = right;
        right = bottom;
        bottom = l;
    }
    W32DeviceInfo info;
    info.technology = DT_RASPRINTER;
    info.logPixelsX = dpi;
    info.logPixelsY = dpi;
    info.bitsPixel = caps.color && mode.dmColor != DMCOLOR_MONOCHROME ? 24 : 1;
    info.physicalWidth = Dots(width, 254, dpi);
    info.physicalHeight = Dots(length, 254, dpi);
    info.physicalOffsetX = Dots(left, 2540, dpi);
    info.physicalOffsetY = Dots(top, 2540, dpi);
    info.horzRes = std::max<LONG>(1, info.physicalWidth - info.physicalOffsetX - Dots(right, 2540, dpi));
    info.vertRes = std::max<LONG>(1, info.physicalHeight - info.physicalOffsetY - Dots(bottom, 2540, dpi));
    info.horzSizeMm = static_cast<INT>(std::lround(info.horzRes * 25.4 / dpi));
    info.vertSizeMm = static_cast<INT>(std::lround(info.vertRes * 25.4 / dpi));
    return info;
}

void W32ModePagePoints(const W32PrinterCaps& caps, const DEVMODEA& mode, double* width, double* height)
{
    W32Paper p = W32ModePaper(caps, mode);
    *width = p.width * 72.0 / 254.0;
    *height = p.length * 72.0 / 254.0;
    if (mode.dmOrientation == DMORIENT_LANDSCAPE) std::swap(*width, *height);
}

std::vector<std::pair<std::string, std::string>> W32ModeJobOptions(const W32PrinterCaps& caps,
                                                                   const DEVMODEA& mode)
{
    std::vector<std::pair<std::string, std::string>> options;
    options.emplace_back("media", W32ModePaper(caps, mode).media);
    if (caps.duplex && (mode.dmFields & DM_DUPLEX))
        options.emplace_back("sides", mode.dmDuplex == DMDUP_VERTICAL     ? "two-sided-long-edge"
                                      : mode.dmDuplex == DMDUP_HORIZONTAL ? "two-sided-short-edge"
                                                                          : "one-sided");
    if (mode.dmPrintQuality < 0)
        options.emplace_back("print-quality", mode.dmPrintQuality == DMRES_DRAFT  ? "3"
                                              : mode.dmPrintQuality == DMRES_HIGH ? "5"
                                                                                  : "4");
    else if (mode.dmPrintQuality != caps.defaultResolution && HasResolution(caps, mode.dmPrintQuality))
        options.emplace_back("printer-resolution", std::to_string(mode.dmPrintQuality) + "dpi");
    if (caps.maxCopies > 1 && (mode.dmFields & DM_COPIES) && mode.dmCopies > 1)
        options.emplace_back("copies", std::to_string(mode.dmCopies));
    if (mode.dmFields & DM_DEFAULTSOURCE)
        for (const W32Bin& b : caps.bins)
            if (b.id == mode.dmDefaultSource) options.emplace_back("media-source", b.source);
    if (caps.color && mode.dmColor == DMCOLOR_MONOCHROME)
        options.emplace_back("print-color-mode", "monochrome");
    return options;
}

LONG DocumentPropertiesA(HWND, HANDLE, LPCSTR deviceName, DEVMODEA* output, const DEVMODEA* input, DWORD mode)
{
    W32PrinterInfo printer;
    if (!deviceName || !W32FindPrinter(deviceName, &printer)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return -1;
    }
    const W32PrinterCaps caps = W32CapsOf(printer);
    W32ModeBlock block = W32DefaultMode(printer, caps);
    if (mode == 0) return static_cast<LONG>(block.size());
    if ((mode & DM_IN_BUFFER) && input) W32MergeMode(caps, *input, block);
    if (mode & DM_OUT_BUFFER) {
        if (!output) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        std::memcpy(output, block.data(), block.size());
    }
    return 1;  // IDOK
}
