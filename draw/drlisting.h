// The listing (the drawing model made as class 0x01222E00): the lines of a formula, comment or
// script listing, each a text block of the model's top collection, laid out one below the other
// at the page's width, and printed through its band source (the printable trait), as many
// blocks on each band as the page's height holds, at least one.
#pragma once

#include "framework/kernel/tkprintable.h"
#include "framework/kernel/tkviewdata.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>
#include <string>
#include <vector>

class DRcDrawMViewDSet;

inline constexpr int32_t kDRListingLineUnits = 288;  // a new line's height, drawing units
inline constexpr int32_t kDRListingLineGap = 90;  // below each laid-out block

// #2409: no lines, the next one at the top.
void DRListingClear(DRcDrawMViewDSet* listing);
// #2680: a text block of the text in the text style at the listing's width below the last.
void DRListingAppendLine(DRcDrawMViewDSet* listing, const char* text, uint16_t style);
// The blocks one below the other from the top at the width (drawing units): each measured in
// the context with its words wrapped and its tabs expanded, and followed by the gap.
void DRListingLayout(DRcDrawMViewDSet* listing, WGLHCTX context, int32_t width);
// The band source's print-page: from the first call of a job (which lays the blocks out at the
// available width), the blocks from the next one whose bottom lies within the available height
// (at least one), as a page view of the band; finished with the band of the last block, or at
// once on the stop flag. Placed blocks carry the printed mark until the next job.
uint16_t DRListingBands(DRcDrawMViewDSet* listing, PRPageRequest* request, TKcViewData** pageView,
                        TKcObject** printed);

// The printable part of a listing.
class DRcListingBands final : public PRcPrintable {
public:
    explicit DRcListingBands(DRcDrawMViewDSet* listing) : listing(listing) {}
    uint16_t PrintPage(PRPageRequest* request, TKcViewData** pageView, TKcObject** printed) override
    {
        return DRListingBands(listing, request, pageView, printed);
    }
    void StartWatching(TKcListenIface*) override {}  // nothing changes a listing under print
    void StopWatching(TKcListenIface*) override {}

    DRcDrawMViewDSet* listing;
};

// One block of a band: its text and text style, its top and bottom below the band's top.
struct DRListingBlock {
    std::string text;
    uint16_t style;
    int32_t top, bottom;
};

// The page view of a band: the band's place on the listing (origin and extent, drawing units)
// and copies of its blocks, since the listing may be gone before the print tool draws them.
class DRcListingPageView final : public TKcViewData {
public:
    DRcListingPageView(WGLPOINT origin, WGLPOINT extent, std::vector<DRListingBlock> blocks);

    WGLPOINT origin, extent;
    std::vector<DRListingBlock> blocks;
};
