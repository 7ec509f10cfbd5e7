// The text page of a listing: its lines, its pages and their page views.
#include "draw/drtextpage.h"

#include "framework/kernel/tknew.h"
#include "platform/gfx/gfxmapping.h"

#include <algorithm>

namespace {

// Cuts a list of lines into print pages, one PrintPage call per page, with the place reached kept
// in the request's job state between calls.
constexpr uint32_t kToLogicalY = 9;

// Allocated on the first call of a job, owned through request->jobState, and deleted with the
// pointer cleared on each finishing path.
struct JobState {
    uint32_t next;  // the first line of the next page
};

}  // namespace

DRcTextPage::DRcTextPage(uint16_t mode) { TKConstructed(this, mode); }

void* DRcTextPage::CastTo(TKClassId id)
{
    if (id == kPRTraitPrintable) return static_cast<PRcPrintable*>(this);
    return TKcSafeObj::CastTo(id);
}

int32_t DRTextPageLineStep(WGLHCTX context)
{
    return WGLMapGRULogRel(context, kDRTextPageLineUnits, kToLogicalY);
}

uint16_t DRcTextPage::PrintPage(PRPageRequest* request, TKcViewData** pageView, TKcObject** printed)
{
    if (pageView) *pageView = nullptr;
    if (printed) *printed = this;
    auto* state = static_cast<JobState*>(request->jobState);
    if (request->flags & kPRRequestFirst) {
        delete state;
        state = new JobState{0};
        request->jobState = state;
    }
    // Ends without a page, which also covers an empty listing and a call after the job has
    // finished.
    if (!state || (request->flags & kPRRequestStop) || state->next >= lines.size()) {
        delete state;
        request->jobState = nullptr;
        request->used = {};
        return kPRResultFinished;
    }
    // At least 1, so the division below cannot be by zero.
    int32_t step = std::max(DRTextPageLineStep(request->layoutContext), 1);
    uint32_t left = uint32_t(lines.size()) - state->next;
    // At least one line, so a job always moves on. With height 1000 and step 288, 3 lines fit and
    // 864 is used; 7 lines make pages of 3, 3 and 1.
    uint32_t fit = uint32_t(std::max(request->available.height / step, 1));
    uint32_t count = std::min(left, fit);
    request->used = {request->available.width, int32_t(count) * step};
    if (pageView && !(request->flags & kPRRequestNoView))
        *pageView = new (kTKAllocUnmanaged, kTKGeneralPool) DRcTextPageView(this, state->next, count);
    // Advances even when no view was asked for, so pages can be counted without building them.
    state->next += count;
    if (state->next < lines.size()) return kPRResultAgain | kPRResultPage;
    delete state;
    request->jobState = nullptr;
    return kPRResultFinished | kPRResultPage;
}

// first + count must not pass the end of the page's lines; PrintPage ensures this by taking the
// smaller of left and fit.
DRcTextPageView::DRcTextPageView(const DRcTextPage* page, uint32_t first, uint32_t count)
    : TKcViewData(nullptr, 0), lines(page->lines.begin() + first, page->lines.begin() + first + count)
{
}

void DRTextPageReset(DRcTextPage* page) { page->lines.clear(); }

void DRTextPageAddLine(DRcTextPage* page, const char* text, uint16_t style)
{
    // A null text becomes an empty line that still takes up its step on the page.
    page->lines.push_back({text ? text : "", style});
}
