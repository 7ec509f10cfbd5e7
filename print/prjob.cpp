// The print job: pages of a printable source onto a printer.
#include "print/prjob.h"

#include "draw/drtextpage.h"
#include "framework/kernel/tkviewdata.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxtext.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32print.h"
#include "print/prdevjob.h"
#include "sheet/views/shpageprint.h"

namespace {

constexpr int32_t kMaxPages = 10000;  // a source that never finishes is stopped there

// A context on the printer, in its dots.
struct PrinterContext {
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
    ~PrinterContext()
    {
        if (context)
            WGLDestroyContext(context);
        else if (device)
            WGLDestroyDC(device);
    }
    PrinterContext(const PrinterContext&) = delete;
    PrinterContext& operator=(const PrinterContext&) = delete;

    WGLHDC device = 0;
    WGLHCTX context = 0;
    int32_t dpiY = 0, width = 0, height = 0;
};

void DrawLines(const DRcTextPageView* view, WGLHCTX context, int32_t x, int32_t y)
{
    const int32_t step = DRTextPageLineStep(context);
    for (const DRTextLine& line : view->lines) {
        WGLTextAt(context, x, y, line.text.c_str(), -1, 0, line.style);
        y += step;
    }
}

// Where a part goes: the row-title band and the body right of the repeated titles' width, the
// column-title band and the body below their height.
WGLPOINT Placement(const PRPageRequest& request)
{
    const bool right = !(request.partFlags & (kPRPartTitleCorner | kPRPartColumnTitles));
    const bool below = !(request.partFlags & (kPRPartTitleCorner | kPRPartRowTitles));
    return {right ? request.titles.width : 0, below ? request.titles.height : 0};
}

void StopSource(PRcPrintable* source, PRPageRequest* request)
{
    if (!request->jobState) return;
    request->flags = kPRRequestStop;
    source->PrintPage(request, nullptr, nullptr);
}

}  // namespace

int32_t PRPrintJob(PRcPrintable* source, const PRJobSetup& setup)
{
    if (!source || !setup.printer) return SP_ERROR;
    PrinterContext printer(setup.printer);
    if (!printer.context) return SP_ERROR;
    if (!PRDeviceStartDoc(setup.printer, setup.output, setup.title)) return SP_ERROR;

    const int32_t margin = printer.dpiY / 2;
    PRPageRequest request;
    request.layoutContext = request.deviceContext = printer.context;
    request.settings = setup.settings;
    request.viewFactory = setup.viewFactory;
    request.pageSize = {printer.width - 2 * margin, printer.height - 2 * margin};
    int32_t pages = 0;
    bool first = true, pageOpen = false, newPage = true, done = false;
    while (!done && pages < kMaxPages) {
        if (newPage) {
            request.available = request.pageSize;
            request.titles = {};
            newPage = false;
        }
        request.flags = first ? kPRRequestFirst : 0;
        request.partFlags = 0;
        first = false;
        TKcViewData* view = nullptr;
        TKcObject* printed = nullptr;
        uint16_t result = source->PrintPage(&request, &view, &printed);
        if (view && request.used.width > 0 && request.used.height > 0) {
            if (!pageOpen && !PRDeviceStartPage(setup.printer)) {
                delete view;
                StopSource(source, &request);
                PRDeviceEndDoc(setup.printer);
                return SP_ERROR;
            }
            pageOpen = true;
            WGLPOINT at = Placement(request);
            WGLRECT rect{margin + at.x, margin + at.y, margin + at.x + request.used.width,
                         margin + at.y + request.used.height};
            if (auto* text = dynamic_cast<DRcTextPageView*>(view))
                DrawLines(text, printer.context, rect.x1, rect.y1);
            else
                SHPaintPageView(view, printed, printer.context, &rect);
        }
        delete view;
        done = (result & kPRResultFinished) || !(result & kPRResultAgain);
        if ((result & kPRResultPage) || done) {
            newPage = true;
            if (pageOpen) {
                pageOpen = false;
                ++pages;
                if (!PRDeviceEndPage(setup.printer)) {
                    StopSource(source, &request);
                    PRDeviceEndDoc(setup.printer);
                    return SP_ERROR;
                }
                // The user stopped the job from its abort dialog: nothing of it is kept.
                if (PRDeviceAborted()) {
                    StopSource(source, &request);
                    PRDeviceEndDoc(setup.printer);
                    return SP_USERABORT;
                }
            }
        }
    }
    if (!done) StopSource(source, &request);
    return PRDeviceEndDoc(setup.printer) ? pages : SP_ERROR;
}
