// Zoom steps, page placement and scrolling of the preview page view.
#include "print/prpreviewzoom.h"

#include "platform/win32/w32message.h"

#include <algorithm>

namespace {

// The fixed pairs of pages, step 1 to 3.
constexpr int32_t kPairs[3][2] = {{3, 3}, {2, 2}, {1, 2}};

// Numbers the present zoom on one ladder: 1 to 3 are the pairs 3 by 3, 2 by 2 and 1 by 2, 4 the
// fitted page, 5 is 150 % and 6 any other zoom value. The zoom is tested first, so a pair counts
// only while it is 0; a pair outside the table counts as 4.
int32_t PresentStep(const PRZoomState& state)
{
    if (state.zoom == 150) return 5;
    if (state.zoom != 0) return 6;
    for (int32_t i = 0; i < 3; ++i)
        if (state.across == kPairs[i][0] && state.down == kPairs[i][1]) return i + 1;
    return 4;
}

PRCheck Check(bool on) { return on ? PRCheck::On : PRCheck::Off; }

}  // namespace

PRZoomChecks PRZoomChecksFor(int32_t across, int32_t down)
{
    PRZoomChecks checks;
    for (int32_t i = 0; i < 3; ++i)
        if (across == kPairs[i][0] && down == kPairs[i][1]) {
            // The latch counts against the table: 3 by 3 at index 0 gives 3, 1 by 2 at index 2
            // gives 1. Without a match the defaults stay, with free set.
            checks.latched = 3 - i;
            checks.zoomOutChecked = i == 0;
            checks.guidesChecked = true;
            checks.free = false;
        }
    return checks;
}

PRZoomAction PRZoomStep(PRZoomState* state, bool in)
{
    const bool side = state->flags & kPRViewSideBySide;
    in = in || side;
    const int32_t present = PresentStep(*state);
    // Side by side, a preview of several pages jumps straight to 150 %. Otherwise the step is the
    // neighbour on the ladder: out from 150 % (5) leads to the fitted page (4).
    const int32_t step = side && present < 4 ? 5 : present + (in ? 1 : -1);
    PRZoomAction action;
    if (step >= 1 && step <= 3) {
        state->across = kPairs[step - 1][0];
        state->down = kPairs[step - 1][1];
        const PRZoomChecks checks = PRZoomChecksFor(state->across, state->down);
        state->flags = checks.free ? state->flags | kPRViewFreeZoom : state->flags & ~kPRViewFreeZoom;
        action.zoomIn = PRCheck::Off;
        action.zoomOut = Check(checks.zoomOutChecked);
        action.guides = Check(checks.guidesChecked);
        // The paginate and keep-page bits: the pages are divided again and the shown page stays.
        action.request = 0x03;
    } else if (step == 4) {
        state->flags &= ~kPRViewZoomedIn;
        state->across = state->down = 1;
        state->zoom = 0;
        action.place = true;
    } else if (step == 5 || step == 6) {
        state->zoom = step == 5 ? 150 : 300;
        state->flags &= ~kPRViewFreeZoom;
        action.zoomIn = Check(step == 6);
        action.zoomOut = PRCheck::Off;
        action.guides = PRCheck::On;
        action.place = true;
        action.scroll = 0x200C;
    } else if (step == 7) {
        action.zoomIn = action.zoomOut = PRCheck::Off;
        if (present == 4) {
            state->flags |= kPRViewFreeZoom;
            action.guides = PRCheck::Off;
        }
        // Past 300 % the zoom value stays as it is, except side by side, where it returns to
        // fitted; repeated steps there run 150 %, 300 %, fitted and 150 % again.
        if (side) {
            state->zoom = 0;
            state->flags &= ~kPRViewZoomedIn;
            action.place = true;
            action.scroll = 12;
        }
    } else {
        // Out from 3 by 3 is step 0: the default action asks for nothing, so the view does not
        // even show its page again.
        return action;  // below 3 by 3
    }
    action.relayout = true;
    if (!in) {
        action.scroll = 8;
        // Adds the keep-page, refresh and defer bits. From the fitted page out to 1 by 2 the
        // request becomes 0x03 | 0x1A = 0x1B.
        if (state->zoom == 0) action.request |= 0x1A;
    }
    return action;
}

WGLRECT PRPlacePage(int32_t width, int32_t height, int32_t gapX, int32_t gapY, double pageWidth,
                    double pageHeight, int32_t zoom)
{
    const double available[2] = {double(width - 2 * gapX), double(height - 2 * gapY)};
    double scale = zoom / 100.0;
    // The tighter side decides: a page of 800 by 1000 in a view of 1000 by 540 with gaps of 20 has
    // 960 by 500 available, so the scale is 0.5 and the rectangle 300, 20, 700, 520. A view
    // smaller than its gaps gives scale 0 instead of a negative size.
    if (zoom == 0)
        scale = pageWidth > 0 && pageHeight > 0
                    ? std::max(0.0, std::min(available[0] / pageWidth, available[1] / pageHeight))
                    : 0;
    const auto w = int32_t(pageWidth * scale), h = int32_t(pageHeight * scale);
    const int32_t left = std::max(gapX, (width - w) / 2), top = std::max(gapY, (height - h) / 2);
    return {left, top, left + w, top + h};
}

PRScrollBars PRPreviewScrollBars(int32_t zoom, int32_t firstPage, int32_t lastPage, int32_t extentWidth,
                                 int32_t extentHeight, int32_t seenWidth, int32_t seenHeight)
{
    PRScrollBars bars;
    if (zoom != 0) {
        const auto over = [](int32_t extent, int32_t seen) {
            // A zoomed bar is shown even when nothing overflows; its range is then 0..0. The thumb
            // is at least 1 long.
            return PRScrollBar{true, 0, std::max(extent - seen, 0), std::max(seen, 1)};
        };
        bars.across = over(extentWidth, seenWidth);
        bars.down = over(extentHeight, seenHeight);
    } else {
        bars.down = {lastPage > firstPage, firstPage, std::max(lastPage, firstPage), 1};
    }
    return bars;
}

int32_t PRScrollPosition(uint32_t code, int32_t line, int32_t page, int32_t current, int32_t min, int32_t max,
                         int32_t position)
{
    switch (code) {
    case kPRScrollEnd:
        return max;
    case kPRScrollStart:
        return min;
    case kPRScrollPageBack:
        return std::max(min, current - page);
    case kPRScrollLineBack:
        return std::max(min, current - line);
    case kPRScrollPageOn:
        return std::min(max, current + page);
    case kPRScrollLineOn:
        return std::min(max, current + line);
    case kPRScrollTo:
        return position;
    default:
        // -1 can stand for no change because the bars' positions start at 0 or at the first page.
        return -1;
    }
}

PRKeyScroll PRPreviewKeyScroll(uint32_t virtualKey, bool control)
{
    constexpr int32_t across = 1, down = 2;
    switch (virtualKey) {
    case VK_PRIOR:
        return {{down, 0}, {kPRScrollPageBack, 0}};
    case VK_NEXT:
        return {{down, 0}, {kPRScrollPageOn, 0}};
    case VK_END:
        return {{across, down}, {kPRScrollEnd, kPRScrollEnd}};
    case VK_HOME:
        return {{across, down}, {kPRScrollStart, kPRScrollStart}};
    case VK_LEFT:
        // Control turns the sideways arrows into page steps; the up and down arrows ignore it.
        return {{across, 0}, {control ? kPRScrollPageBack : kPRScrollLineBack, 0}};
    case VK_UP:
        return {{down, 0}, {kPRScrollLineBack, 0}};
    case VK_RIGHT:
        return {{across, 0}, {control ? kPRScrollPageOn : kPRScrollLineOn, 0}};
    case VK_DOWN:
        return {{down, 0}, {kPRScrollLineOn, 0}};
    default:
        return {};
    }
}
