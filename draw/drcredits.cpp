// The credits screen: the trigger, the pattern behind it, the title in the right two thirds
// of the window and the credit lines scrolling up the left third.
#include "draw/drcredits.h"

#include "framework/kernel/tkmemory.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxpixmap.h"
#include "platform/gfx/gfxregion.h"
#include "platform/gfx/gfxtext.h"
#include "platform/gfx/wsm.h"

#include <cstring>

namespace {

// Recognises a button's label and link, and runs the credits as a task over that window. The
// constructor takes capture and focus and paints the still parts once through Begin; after that
// each Run has Step move the left band up one pixel and counts the progress in line and scrolled.
// Text already scrolled in is held only in the window's pixels, which Step copies upward. The
// destructor gives the capture back and has the whole window painted again.
constexpr char kTriggerLabel[] = "Pebbler";
constexpr char kTriggerDestination[] = "407.version3.8";
constexpr uint16_t kWebLink = 257;
constexpr uint32_t kPatternForeground = 0x200FFFF;
constexpr uint32_t kPatternBackground = 0x20000FF;
constexpr uint32_t kPattern = 64;
constexpr uint32_t kTitleColour = 50;
constexpr uint32_t kSubtitleColour = 129;
constexpr uint32_t kSourceCopy = 0xCC0020;
// Sizes are in 662ths of the window's height.
constexpr int32_t kHeightUnits = 662;
constexpr int32_t kTitleSize = 144;
constexpr int32_t kSubtitleSize = 72;
constexpr uint32_t kScrollPeriod = 6620;  // ms across the window's height

constexpr char kProductName[] = "Vyn";
constexpr char kSubtitle[] = "spreadsheets, drawn by hand";

struct CreditLine {
    const char* text;
    uint8_t size;
};
const CreditLine kCredits[] = {
    {"Vyn", 44},
    {"", 22},
    {"Cells and formulas", 30},
    {"the cell engine", 22},
    {"the formula engine", 22},
    {"", 22},
    {"Drawing", 30},
    {"shapes, pictures, buttons", 22},
    {"", 22},
    {"Printing", 30},
    {"pages and previews", 22},
    {"", 22},
    {"Scripts", 30},
    {"events and macros", 22},
    {"", 22},
    {"Thank you for looking", 30},
};
constexpr int32_t kCreditCount = int32_t(sizeof kCredits / sizeof kCredits[0]);

// A font of size 662ths of the height, in the text style's unit.
intptr_t SizeFor(int32_t height, int32_t size)
{
    // Whole-number steps: at height 331 a size of 44 gives 331 * 44 / 662 = 22 pixels, then 22 * 3
    // / 4 = 16 points. The floor of 1 covers very small windows, where the division reaches 0.
    const int32_t pixels = height * size / kHeightUnits;
    return WSMPointsToSize(pixels * 3 / 4 > 0 ? pixels * 3 / 4 : 1);
}

WSMID TextStyle(WGLHCTX ctx, uint32_t colour, intptr_t size)
{
    WSMID id = WSM_TEXT_DEFAULT;
    const WSMELEMVALUE values[] = {{kWsmTextColor, intptr_t(colour)}, {kWsmSize, size}, {WSM_END, 0}};
    WSMElemSetMulti(WGLGetStyleMgr(ctx), &id, values, 0);
    return id;
}

// The window's context in its device pixels for the time of one drawing.
class PixelContext {
public:
    explicit PixelContext(TKcWindow* window) : window_(window), ctx_(window->GetRenderContext())
    {
        // Without a render context both constructor and destructor do nothing, so callers must
        // test Get() before they draw.
        if (!ctx_) return;
        WGLGetMapping(ctx_, &saved_, 0);
        WGLSetMapMode(ctx_, 0);
        WGLBeginRender(ctx_);
    }
    ~PixelContext()
    {
        if (!ctx_) return;
        // The constructor's steps undone in reverse; the release comes last because the calls
        // before it still use the context.
        WGLEndRender(ctx_);
        WGLSetMapping(ctx_, &saved_, nullptr, 1);
        window_->ReleaseRenderContext(ctx_);
    }
    PixelContext(const PixelContext&) = delete;
    PixelContext& operator=(const PixelContext&) = delete;
    WGLHCTX Get() const { return ctx_; }

private:
    TKcWindow* window_;
    WGLHCTX ctx_;
    WGLMAPPING saved_{};
};

// The scrolling band in the pattern's background colour.
void FillBand(WGLHCTX ctx, const WGLRECT& r)
{
    WGLSetStyle(ctx, WGL_STYLE_FACE);
    WGLSetFillFGColor(ctx, WGLTranslateColor(ctx, kPatternBackground));
    WGLSetFillPattern(ctx, 1);
    WGLRect(ctx, &r, WGL_FILL, WGL_STYLE_SELECTED);
}

}  // namespace

bool DRCreditsTriggered(const char* label, uint16_t linkKind, const char* destination)
{
    if (!label || std::strcmp(label, kTriggerLabel) != 0) return false;
    return linkKind == kWebLink && destination && std::strcmp(destination, kTriggerDestination) == 0;
}

// The step period shrinks as the window grows, so the scrolling takes roughly the same time across
// any height: 662 pixels give 6620 / 662 + 1 = 11 ms a step. A height of 0 counts as 1 to keep the
// division defined. The window must outlive the task, since the steps and the destructor use it.
DRcCreditsTask::DRcCreditsTask(TKcWindow* window, DRcCreditsTask** slot)
    : TKcTask("Credits", nullptr, 0, kScrollPeriod / uint32_t(window->height > 0 ? window->height : 1) + 1,
              kTKTaskReady, 0),
      window(window),
      slot(slot)
{
    *slot = this;
    // Any key or click ends the screen: the window takes them all while it runs.
    previousCapture = TKSetCaptureWindow(window);
    TKSetFocus(window, 0);
    PixelContext ctx(window);
    if (ctx.Get()) Begin(ctx.Get());
}

DRcCreditsTask::~DRcCreditsTask()
{
    // Slot and capture are given back only while they are still this task's, so a later holder of
    // either is not disturbed.
    if (*slot == this) *slot = nullptr;
    if (TKGetCaptureWindow() == window) TKSetCaptureWindow(previousCapture);
    window->InvalidateRect(nullptr, kTKInvalidateErase);
}

void DRcCreditsTask::Begin(WGLHCTX ctx)
{
    const int32_t w = window->width, h = window->height;
    const WGLRECT all{0, 0, w, h};
    WGLSetStyle(ctx, WGL_STYLE_FACE);
    WGLSetFillFGColor(ctx, WGLTranslateColor(ctx, kPatternForeground));
    WGLSetFillBGColor(ctx, WGLTranslateColor(ctx, kPatternBackground));
    WGLSetFillPattern(ctx, kPattern);
    WGLRect(ctx, &all, WGL_FILL, WGL_STYLE_SELECTED);
    // The title centred on the credits area, the right two thirds.
    const int32_t cx = (w / 3 + w) / 2, cy = h / 2;
    const WSMID title = TextStyle(ctx, kTitleColour, SizeFor(h, kTitleSize));
    const WSMID subtitle = TextStyle(ctx, kSubtitleColour, SizeFor(h, kSubtitleSize));
    int32_t tw = 0, th = 0, sw = 0, sh = 0;
    WGLGetTextExtentPoint(ctx, kProductName, -1, title, &tw, &th);
    WGLGetTextExtentPoint(ctx, kSubtitle, -1, subtitle, &sw, &sh);
    WGLTextAt(ctx, cx - tw / 2, cy - th / 2, kProductName, -1, 0, title);
    WGLTextAt(ctx, cx - sw / 2, cy + th / 2, kSubtitle, -1, 0, subtitle);
    // Filled last, so that the band covers the pattern and any part of the title reaching into the
    // left third.
    FillBand(ctx, {0, 0, w / 3, h});
}

void DRcCreditsTask::Step(WGLHCTX ctx)
{
    const int32_t bandWidth = window->width / 3, h = window->height;
    const WGLRECT band{0, 0, bandWidth, h};
    WGLHRGN clip = WGLCreateRgn(ctx, &band);
    WGLSetClipRgn(ctx, clip);
    // A new line is drawn whole on the band's lowest lineHeight rows, which the steps of the line
    // before have left clear. The height is measured on a fixed sample, so it does not depend on
    // the line's text.
    if (scrolled == 0) {
        const CreditLine& c = kCredits[line];
        const WSMID style = TextStyle(ctx, kTitleColour, SizeFor(h, c.size));
        int32_t width = 0;
        WGLGetTextExtentPoint(ctx, "MMMMM", -1, style, &width, &lineHeight);
        int32_t textWidth = 0, textHeight = 0;
        WGLGetTextExtentPoint(ctx, c.text, -1, style, &textWidth, &textHeight);
        WGLTextAt(ctx, (bandWidth - textWidth) / 2, h - lineHeight, c.text, -1, 0, style);
    }
    // Rows 1 to h - 1 move to rows 0 to h - 2. The last row keeps its old pixels, so it must be
    // filled next or the text would smear along the foot.
    WGLBitBltRaw(ctx, 0, 0, bandWidth, h - 1, ctx, 0, 1, kSourceCopy);
    FillBand(ctx, {0, h - 1, bandWidth, h});
    WGLSetClipRgn(ctx, 0);
    WGLDestroyRgn(clip);
}

void DRcCreditsTask::Run()
{
    if (line >= kCreditCount) {
        // No member may be touched after this call, hence the return.
        TKTaskDestroy(this);
        return;
    }
    {
        PixelContext ctx(window);
        if (ctx.Get()) Step(ctx.Get());
    }
    // With a line height of 20 the next line starts after 20 steps. If no context was ever had,
    // lineHeight is still 0 and each run passes one line, so the task ends all the same.
    if (++scrolled >= lineHeight) {
        scrolled = 0;
        ++line;
    }
}

void DRCreditsStop(DRcCreditsTask* task)
{
    if (task) TKTaskDestroy(task);
}
