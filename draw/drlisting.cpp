// The listing: its lines as text blocks, their layout, and its bands.
#include "draw/drlisting.h"

#include "draw/drinterface.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drtextobject.h"
#include "framework/kernel/tknew.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxtext.h"

#include <algorithm>

namespace {

// Gives 0 for an object that is no text block, which lets the band code below ask it of whatever
// object it places.
uint16_t TextStyleOf(DRcDrawObject* o)
{
    auto* text = dynamic_cast<DRcTextObject*>(o);
    return text ? text->BearingStyle() : 0;
}

// Graphic units and logical units of a context: across and down, there and back.
constexpr uint32_t kAcross = 5, kDown = 9, kAcrossBack = 6, kDownBack = 10;
// Measure only, wrap words, expand tabs.
constexpr uint32_t kMeasure = 0x450;
// What a listing's block is drawn with.
constexpr uint16_t kElemSize = 1, kElemValign = 13, kElemLine = 20, kElemFill = 21;

// The band a job has reached: the top of the next band and its first block.
struct BandState {
    // A place on the listing in drawing units, not on the page; each call carries it over from the
    // last through the request's jobState.
    int32_t top;
    uint32_t next;
};

// While it is moved, it does not repaint.
template <typename Change>
void Quietly(DRcDrawObject* o, Change change)
{
    // Only the drawn bit is kept and put back, so an object that was not drawn stays so, and other
    // flags set by the change survive it.
    const uint32_t drawn = o->flags & kDRFlagDrawn;
    o->flags &= ~kDRFlagDrawn;
    change();
    o->flags |= drawn;
}

void EndJob(PRPageRequest* request)
{
    // The pointer is cleared as well, so a further call of an ended job finds no state and
    // finishes again instead of using the freed one.
    delete static_cast<BandState*>(request->jobState);
    request->jobState = nullptr;
}

}  // namespace

void DRListingClear(DRcDrawMViewDSet* listing)
{
    // Clear leaves runningY as it was; without the reset the next line would start below the place
    // of the removed ones.
    listing->Clear();
    listing->runningY = 0;
}

// A listing is made for one print job, never part of a document: its lines are not undone.
void DRListingAppendLine(DRcDrawMViewDSet* listing, const char* text, uint16_t style)
{
    // The height is provisional until a layout measures the text: the first line runs from 0 to
    // 288, the second from 288 to 576.
    const int32_t y = listing->runningY;
    auto* block = new (kTKAllocUnmanaged, kTKObjectsPool)
        DRcTextObject(text, {0, y, listing->listingWidth, y + kDRListingLineUnits}, kDRStyleNone,
                      kDRStyleDefault, kDRTextKind, 0);
    block->SetJournaling(false);
    listing->AddObject(block, 0);
    listing->runningY = y + kDRListingLineUnits;
    Quietly(block, [&] {
        block->SetStyleProperty(kElemSize, 10);
        block->SetStyleProperty(kElemLine, 32);
        block->SetStyleProperty(kElemFill, 0);
        block->SetStyleProperty(kElemValign, 1);
        SetTextStyle(block, style);
    });
}

void DRListingLayout(DRcDrawMViewDSet* listing, WGLHCTX context, int32_t width)
{
    listing->listingWidth = width;
    // Text is measured in the context's logical units, so the width is converted once here and
    // each height is converted back below.
    const int32_t across = WGLMapGRULogRel(context, width, kAcross);
    int32_t y = 0;
    for (uint32_t i = 0; i < listing->Count(); ++i) {
        DRcDrawObject* o = listing->At(i);
        // Other kinds are neither moved nor given room in the column.
        if (o->kind != kDRTextKind) continue;
        Quietly(o, [&] {
            // Moved first, so that the corner set below fixes the height from the new top. A block
            // at 0 measuring 200 gets its corner at 290, gap included, and the next one starts
            // there.
            o->MoveTo(0, y, 0);
            WGLRECT box{0, 0, across, 0};
            const char* text = GetLabel(o);
            WGLDrawText(context, text ? text : "", -1, &box, kMeasure, TextStyleOf(o));
            const int32_t height = WGLMapGRULogRel(context, box.y2 - box.y1, kDownBack);
            o->SetCorner(width, y + height + kDRListingLineGap, 0);
            y = o->GetCorner().y;
        });
    }
    listing->runningY = y;
}

uint16_t DRListingBands(DRcDrawMViewDSet* listing, PRPageRequest* request, TKcViewData** pageView,
                        TKcObject** printed)
{
    if (pageView) *pageView = nullptr;
    if (printed) *printed = listing;
    const WGLHCTX context = request->layoutContext;
    auto* state = static_cast<BandState*>(request->jobState);
    // State left over from an earlier job is dropped, and the layout is done anew because the page
    // width may differ.
    if (request->flags & kPRRequestFirst) {
        delete state;
        state = new BandState{0, 0};
        request->jobState = state;
        for (uint32_t i = 0; i < listing->Count(); ++i) listing->At(i)->flags &= ~kDRFlagPrinted;
        DRListingLayout(listing, context, WGLMapGRULogRel(context, request->available.width, kAcrossBack));
    }
    // An empty listing ends here on its first call, right after its state was made: nothing used
    // and no page reported.
    if (!state || (request->flags & kPRRequestStop) || state->next >= listing->Count()) {
        EndJob(request);
        request->used = {};
        return kPRResultFinished;
    }
    const int32_t room = WGLMapGRULogRel(context, request->available.height, kDownBack);
    std::vector<DRListingBlock> blocks;
    int32_t bottom = state->top;
    uint32_t next = state->next;
    for (; next < listing->Count(); ++next) {
        DRcDrawObject* o = listing->At(next);
        const DRRect r = o->GetBounds(true);
        // A block ending exactly at the room's edge waits for the next band. With room for 1000
        // and blocks ending at 290, 580, 870 and 1160, three are placed and the next band starts
        // at 870. The first block is taken whatever its height, or a tall one would hold up the
        // job for good.
        if (r.bottom - state->top >= room && next > state->next) break;
        o->flags |= kDRFlagPrinted;
        const char* text = GetLabel(o);
        blocks.push_back({text ? text : "", TextStyleOf(o), r.top - state->top, r.bottom - state->top});
        bottom = std::max(bottom, r.bottom);
    }
    request->used = {request->available.width, WGLMapGRULogRel(context, bottom - state->top, kDown)};
    // Without a view the blocks still count as placed and the job moves on.
    if (pageView && !(request->flags & kPRRequestNoView))
        *pageView = new (kTKAllocUnmanaged, kTKGeneralPool) DRcListingPageView(
            {0, state->top}, {listing->listingWidth, bottom - state->top}, std::move(blocks));
    // Must follow the page view, which takes its origin and height from the old top.
    state->top = bottom;
    state->next = next;
    if (next < listing->Count()) return kPRResultAgain | kPRResultPage;
    EndJob(request);
    return kPRResultFinished | kPRResultPage;
}

DRcListingPageView::DRcListingPageView(WGLPOINT origin, WGLPOINT extent, std::vector<DRListingBlock> blocks)
    : TKcViewData(nullptr, 0), origin(origin), extent(extent), blocks(std::move(blocks))
{
}
