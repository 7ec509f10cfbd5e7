// Page division: the loop over a source's parts, and finding a page's records again.
#include "print/prpaginate.h"

#include "print/prsetobj.h"

#include <algorithm>

namespace {

// A source that never finishes is stopped at so many pages, or calls.
constexpr int32_t kMaxPages = 10000, kMaxCalls = 64 * kMaxPages;

void StopSource(PRcPrintable* source, PRPageRequest* request)
{
    if (!request->jobState) return;
    request->flags = kPRRequestStop;
    source->PrintPage(request, nullptr, nullptr);
}

// A part that uses neither room dimension fully: title rows take only height, title columns
// only width, the corner neither.
PRSize RoomTaken(const PRPageRequest& band)
{
    if (band.partFlags & kPRPartTitleCorner) return {};
    if (band.partFlags & kPRPartRowTitles) return {0, band.used.height};
    if (band.partFlags & kPRPartColumnTitles) return {band.used.width, 0};
    return band.used;
}

// The part's position on its page: parts right of the title corner and the title columns
// start past the titles' width, parts below the corner and the title rows past their height.
void Place(PRPageRecord* record)
{
    // With titles 900 wide and 600 high the corner goes to (0, 0), the title rows to (900, 0), the
    // title columns to (0, 600) and the body to (900, 600).
    const PRPageRequest& band = record->band;
    const bool right = !(band.partFlags & (kPRPartTitleCorner | kPRPartColumnTitles));
    const bool below = !(band.partFlags & (kPRPartTitleCorner | kPRPartRowTitles));
    record->x = right ? band.titles.width : 0;
    record->y = below ? band.titles.height : 0;
}

bool StartsPage(const PRPageRecord& record) { return record.band.flags & kPRRequestPageStart; }

// Whether the parts of page n are laid out with their page views.
bool Kept(const PRPrintContext& context, int32_t n, bool range, int32_t previousCount)
{
    // The sums are 64-bit so that a large margin cannot overflow them. With first 50 and margin
    // 20, pages 30 to 79 are kept; in a page range whose previous division counted 200 pages,
    // those from 192 on are kept as well.
    const int64_t first = context.keptFirst, margin = context.keptMargin;
    if (n >= std::max<int64_t>(0, first - margin) && n <= first + margin + 9) return true;
    return range && previousCount > 0 && n > previousCount - 9;
}

}  // namespace

int32_t PRPaginate(PRPrintContext* context, PRPageList* pages, PRSize content, PRSize* used)
{
    context->firstNumber = 1;
    int32_t first = 1, last = 0;
    const PRcSetObj* settings = context->settings;
    const bool range = settings && !settings->Option(kPRPropAllPagesPrint);
    if (range) {
        first = settings->pages[kPRPagesFrom];
        // A missing end counts as 1, and the end is never below the start: from 3 without an end
        // gives 3 to 3.
        last = std::max<int32_t>(settings->pages[kPRPagesTo] ? settings->pages[kPRPagesTo] : 1, first);
    }
    if (settings) context->firstNumber = settings->pages[kPRPagesStart];
    if (pages) pages->clear();
    // Read before the count is reset, because Kept finds the last pages of a range by the former
    // count.
    const int32_t previousCount = context->pageCount;
    context->pageCount = 0;
    PRcPrintable* source = context->source;
    if (!source) {
        context->firstPage = context->lastPage = 0;
        return 0;
    }

    PRPageRequest request = context->base;
    request.jobState = nullptr;
    // room is what is left on the current page, endRoom what the last ended page left, and extent
    // the smallest remainder so far; content minus extent is thus the largest size used.
    PRSize room = content, extent = content, endRoom = content;
    int32_t count = 0;
    uint32_t pending = kPRRequestPageStart, flags = kPRRequestFirst;
    const uint32_t measure = pages ? 0 : kPRRequestNoView | kPRRequestNoTarget;
    bool done = false;
    for (int32_t calls = 0; !done && count < kMaxPages && calls < kMaxCalls; ++calls) {
        // The page this part goes to: the next one at a page start.
        const int32_t page = count + (pending ? 1 : 0);
        const bool kept = !pages || Kept(*context, page, range, previousCount);
        request.flags = flags | pending | measure | (kept ? 0u : uint32_t(kPRRequestNoView));
        request.partFlags = 0;
        request.pageSize = content;
        request.available = room;
        request.used = {};
        request.extra1 = request.extra2 = 0;
        // Titles are cleared at a page start alone, so the later parts of the page still carry the
        // sizes that Place needs for their position.
        if (pending) request.titles = {};
        TKcViewData* view = nullptr;
        TKcObject* printed = nullptr;
        const uint16_t result = source->PrintPage(&request, pages ? &view : nullptr, &printed);
        // Owned from here, so the view of a part without an area is freed at the end of the pass.
        std::unique_ptr<TKcViewData> owned(view);
        // A source says it is finished, or that it has no more to give.
        done = (result & kPRResultFinished) || !(result & kPRResultAgain);
        if ((result & kPRResultNothing) && count == 0) {
            count = 0;
            if (pages) pages->clear();
            break;
        }
        const bool band = request.used.width > 0 && request.used.height > 0;
        if (band) {
            request.used.width = std::min(request.used.width, room.width);
            request.used.height = std::min(request.used.height, room.height);
            if (request.flags & kPRRequestPageStart) ++count;
            if (pages) {
                PRPageRecord& record = pages->emplace_back();
                record.band = request;
                record.view = std::move(owned);
                record.printed = printed;
                Place(&record);
            }
            // pending falls once a part with an area has arrived. An empty answer at a page start
            // leaves it set, and the next call asks for the same page number again.
            pending = 0;
            const PRSize taken = RoomTaken(request);
            room.width -= taken.width;
            room.height -= taken.height;
        }
        // A break without an area does not end the page. endRoom is saved before room is made full
        // again, because the extent below needs the remainder.
        if (result & (band ? kPRResultBreak | kPRResultPage : kPRResultPage)) {
            endRoom = room;
            room = content;
            pending = kPRRequestPageStart;
        }
        if ((result & (kPRResultPage | kPRResultFinished)) && !(request.partFlags & kPRPartUncounted)) {
            // A source that finishes without the page flag leaves its last remainder in room;
            // after a page flag it is in endRoom. Pages of height 15840 that leave 1440 and 600
            // give an extent of 600 and so a used height of 15240.
            const PRSize left = (result & kPRResultFinished) && !(result & kPRResultPage) ? room : endRoom;
            extent.width = std::min(extent.width, left.width);
            extent.height = std::min(extent.height, left.height);
        }
        const uint16_t mode = context->fitMode;
        if ((result & kPRResultPage) && (result & kPRResultLimits) && mode != kPRFitNone &&
            mode != kPRFitPercent) {
            // Has to follow the reset of room, which it narrows. With a content height of 15840
            // and an extent of 2000 the next page gets 13840, or the least height if that is
            // larger. kPRFitWhole passes both tests and narrows both dimensions.
            if (mode != kPRFitWidth)
                room.height = std::max(content.height - extent.height, context->least.height);
            if (mode != kPRFitHeight)
                room.width = std::max(content.width - extent.width, context->least.width);
        }
        flags = kPRRequestLater;
    }
    // Reached unfinished at one of the limits, or when there was nothing to print though the
    // source asked to go on.
    if (!done) StopSource(source, &request);

    if (range) {
        // For five pages a range of 3 to 8 becomes 3 to 5, and one of 7 to 9 becomes 5 to 5.
        first = std::min(first, count);
        last = std::min(last, count);
    } else {
        first = 1;
        last = count;
    }
    context->pageCount = count;
    context->firstPage = first;
    context->lastPage = last;
    if (used) {
        used->width = content.width - extent.width;
        used->height = extent.height > 0 ? content.height - extent.height : content.height;
    }
    return count;
}

int32_t PRPageFirstRecord(const PRPageList& pages, int32_t page)
{
    if (pages.empty()) return -1;
    if (page <= 1) return 0;
    int32_t seen = 0;
    for (size_t i = 0; i < pages.size(); ++i)
        if (StartsPage(pages[i]) && ++seen == page) return int32_t(i);
    return int32_t(pages.size() - 1);
}

const PRPageRecord* PRPageTitles(const PRPageList& pages, int32_t* index, PRSize* titles,
                                 const PRPageRecord** top, const PRPageRecord** left,
                                 const PRPageRecord** corner)
{
    *titles = {};
    *top = *left = *corner = nullptr;
    for (int32_t i = std::max(*index, 0); i < int32_t(pages.size()); ++i) {
        const PRPageRecord& record = pages[i];
        // The start flag on the record at the given index is this page's own, so just a later one
        // ends the search.
        if (i > *index && StartsPage(record)) break;
        *index = i;
        const uint16_t part = record.band.partFlags;
        if (part & kPRPartTitleCorner) {
            *corner = &record;
        } else if (part & kPRPartRowTitles) {
            *top = &record;
            titles->height += record.band.used.height;
        } else if (part & kPRPartColumnTitles) {
            *left = &record;
            titles->width += record.band.used.width;
        } else {
            return &record;
        }
    }
    return nullptr;
}
