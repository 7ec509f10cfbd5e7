// Scale to fit: the content area at a fit mode's factors, and the final factors.
#include "print/prfitscale.h"

#include "framework/windows/tkwzoom.h"
#include "print/prsetobj.h"

#include <algorithm>

namespace {

// Fitted content is measured on an area this many pages across and down.
constexpr double kFitRoom = 20.0 / 3.0;

int32_t Cut(double value) { return int32_t(value); }

PRSize Printable(const PRPageFrame& frame)
{
    // The header and footer take from the height alone. The result can be zero or negative, which
    // callers test before using it.
    return {frame.page.width - frame.margins[0] - frame.margins[2],
            frame.page.height - frame.margins[1] - frame.margins[3] - frame.header - frame.footer};
}

// The percentage's factors against the measuring scales of 100 percent, so that 100 percent
// prints as no fitting does.
PRFactors PercentFactors(WGLHCTX context, int32_t percent)
{
    double x100 = 1, y100 = 1, x = 1, y = 1;
    CEMeasureScales(context, 100, &x100, &y100);
    CEMeasureScales(context, percent, &x, &y);
    // A scale that is not positive would spoil the division, so the default factors of 1 stay.
    if (x <= 0 || y <= 0 || x100 <= 0 || y100 <= 0) return {};
    return {x100 / x, y100 / y};
}

}  // namespace

uint16_t PRFitMode(const PRcSetObj* settings)
{
    if (!settings || settings->fitToPage < kPRFitNone || settings->fitToPage > kPRFitLast) return kPRFitNone;
    return settings->fitToPage;
}

PRSize PRContentArea(PRPrintContext* context, const PRPageFrame& frame, uint16_t* mode, PRFactors* factors)
{
    *factors = {};
    // Set before any division, because PRPaginate below is handed this context.
    context->fitMode = *mode;
    if (*mode == kPRFitPercent && context->settings)
        *factors = PercentFactors(context->base.layoutContext,
                                  std::max<int32_t>(context->settings->pages[kPRScale], 1));
    const PRSize printable = Printable(frame);
    if (printable.width <= frame.least || printable.height <= frame.least) return {};
    // Outside percentage mode the factors are still 1 here, so this is the plain printable area.
    const PRSize scaled{Cut(printable.width * factors->x), Cut(printable.height * factors->y)};
    const PRSize fitted{Cut(printable.width * kFitRoom), Cut(printable.height * kFitRoom)};
    PRSize area = scaled;
    if (*mode == kPRFitWhole) area = fitted;
    // One direction gets the large measuring length while the other keeps its normal one, so the
    // content breaks across that one as usual.
    if (*mode == kPRFitHeight) area = {scaled.width, fitted.height};
    if (*mode == kPRFitWidth) area = {fitted.width, scaled.height};
    if (*mode != kPRFitHeight && *mode != kPRFitWidth) return area;

    PRSize used;
    PRPaginate(context, nullptr, area, &used);
    const bool height = *mode == kPRFitHeight;
    // Content 1500 high on a printable height of 1000 gives 1.5. Below 1 it already fits and
    // fitting is dropped; exactly 1 keeps the mode.
    const double c = height ? double(used.height) / printable.height : double(used.width) / printable.width;
    if ((height ? factors->y : factors->x) > c) {
        *mode = context->fitMode = kPRFitNone;
        return scaled;
    }
    *factors = {c, c};
    // The same factor applies both ways to keep proportions, so a printable width of 800 at 1.5
    // holds 1200 units of content.
    return height ? PRSize{Cut(printable.width * c), area.height}
                  : PRSize{area.width, Cut(printable.height * c)};
}

void PRFitScale(uint16_t* mode, PRSize used, PRPageFrame* frame, PRFactors* factors)
{
    // Whole-page fitting can be settled only now, from the size used; other modes arrive with
    // their factors. Ratios of 0.8 across and 1.5 down make both factors 1.5.
    if (*mode == kPRFitWhole) {
        const PRSize printable = Printable(*frame);
        const double bw = printable.width > 0 ? double(used.width) / printable.width : 1;
        const double bh = printable.height > 0 ? double(used.height) / printable.height : 1;
        if (factors->x > bw && bh < factors->y)
            *mode = kPRFitNone;
        else
            factors->x = factors->y = std::max(bw, bh);
    }
    // The frame is overwritten in place, so a second call would scale it again. Vertical measures
    // follow y and horizontal ones x: a top margin of 720 at 1.5 becomes 1080.
    frame->header = Cut(frame->header * factors->y);
    frame->footer = Cut(frame->footer * factors->y);
    frame->margins[1] = Cut(frame->margins[1] * factors->y);
    frame->margins[3] = Cut(frame->margins[3] * factors->y);
    frame->margins[0] = Cut(frame->margins[0] * factors->x);
    frame->margins[2] = Cut(frame->margins[2] * factors->x);
    frame->page = {Cut(frame->page.width * factors->x), Cut(frame->page.height * factors->y)};
}
