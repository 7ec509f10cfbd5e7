// The formula and comment listing of a printed range.
#include "print/prrangelisting.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/ceformulactx.h"
#include "cellengine/cenote.h"
#include "cellengine/cerangeiter.h"
#include "draw/drlisting.h"
#include "draw/drmodel.h"
#include "framework/kernel/tkvalue.h"
#include "print/prdocprint.h"
#include "print/prrangeprint.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangetext.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr uint32_t kIterOptions = kCEIterSkipBlanks | kCEIterAttributeCells;  // 0x1010
constexpr uint16_t kModeRead = 16;

// The comment of the one-cell range's cell, or "".
std::string Comment(TDcRange* cell)
{
    TKValue value;
    TKValueInitRecord(&value);
    RGRangeNoteProperty(cell, nullptr, &value, kRGPropNote, kModeRead);
    // Only a filled text value counts, and anything else gives "". The text is copied into the
    // string before the value is cleared.
    std::string text =
        !(value.flags & kTKValEmpty) && value.type == kTKValText && value.payload ? TKValueText(&value) : "";
    TKValueClear(&value);
    return text;
}

// The formula of the cell as text into line from its end, within the line; false without one.
bool FormulaText(const CEDocument* doc, const uint16_t triple[3], char* line, size_t used)
{
    CEFormulaContext ctx;
    CEFormulaCtxReset(&ctx);
    // The text goes in behind the address already in the line, and the room shrinks to match:
    // after a prefix of 4 characters 2044 bytes are left. A cell that does not load, or whose text
    // is empty, counts as having no formula.
    bool has = CEFormulaCtxLoadCell(&ctx, doc, triple) == 0 &&
               CEFormulaCtxText(&ctx, line + used, uint32_t(kSHListingLineRoom - used), 0, nullptr) > 0;
    CEFormulaCtxDestroy(&ctx, 0);
    return has;
}

}  // namespace

// Walks the cells once and writes up to two lines for each, the comment before the formula. The
// result matters to SHRangeListingPage, which stops the listing when it is 0.
uint32_t SHRangeFormulaListing(TDcRange* range, DRcDrawMViewDSet* listing, uint32_t flags,
                               uint16_t formulaFont, uint16_t noteFont)
{
    CEDocument* doc = range->Record();
    if (!doc) return 0;
    CMRangeIter it{};
    if (!CERangeIterInit(&it, &range->holder, kIterOptions)) return 0;
    auto line = std::make_unique<char[]>(kSHListingLineRoom);
    const uint16_t none[6] = {0, 0, 0, 0, 0, 0};
    // One range object serves the whole walk. SetExtent moves it to each cell in turn, so the
    // placeholder extent is never read as a cell.
    std::unique_ptr<SHcRange> cell(SHRangeOver(doc, none, 0));
    uint32_t added = 0;
    while (CERangeIterNext(&it)) {
        uint16_t triple[3];
        CERangeIterCurrentCell(&it, triple);
        // The triple holds column, row and sheet in that order. Given twice, as first and last
        // corner, it makes a one-cell range.
        const uint16_t extent[6] = {triple[0], triple[1], triple[2], triple[0], triple[1], triple[2]};
        cell->SetExtent(extent);
        line[0] = '\0';
        cell->holder.GetText(line.get(), triple[2], kSHListingLineRoom, kSHRangeTextPlain);
        // The bound of strncat leaves out the terminator, hence the 1 taken off the room.
        std::strncat(line.get(), ": ", kSHListingLineRoom - 1 - std::strlen(line.get()));
        // Marks the end of the address and ": ". The comment and the formula are both written from
        // this point, so the formula overwrites the comment and the address is made only once.
        const size_t used = std::strlen(line.get());
        if (flags & kSHPrintCommentListingDue) {
            std::string comment = Comment(cell.get());
            if (!comment.empty()) {
                std::strncpy(line.get() + used, comment.c_str(), kSHListingLineRoom - 1 - used);
                // strncpy adds no terminator when the comment fills the room, so a long comment is
                // cut and ended here.
                line[kSHListingLineRoom - 1] = '\0';
                DRListingAppendLine(listing, line.get(), noteFont);
                added = 1;
            }
        }
        if (flags & kSHPrintFormulaListingDue) {
            CECellValue raw{};
            // The value is asked for by row first and then column, the reverse of the order in the
            // triple.
            if (CEGetCellValue(doc, triple[1], triple[0], triple[2], &raw) == 0 &&
                raw.kind == kCEValueFormula && FormulaText(doc, triple, line.get(), used)) {
                DRListingAppendLine(listing, line.get(), formulaFont);
                added = 1;
            }
        }
    }
    CERangeIterDestroy(&it, 0);
    return added;
}

// Can be called repeatedly: both pointers are null afterwards, so a second call, as from
// SHRangePrintStateFree, does nothing.
void SHRangeListingDrop(SHRangePrintState* state)
{
    // A page stopped before its last page still holds its print state: end that job. The
    // listing itself is the document's, handed out again by its next division.
    if (state->listingPage && state->listingState) {
        PRPageRequest stop;
        stop.flags = kPRRequestStop;
        stop.jobState = state->listingState;
        state->listingPage->bands.PrintPage(&stop, nullptr, nullptr);
    }
    state->listingPage = nullptr;
    state->listingState = nullptr;
}

uint16_t SHRangeListingPage(TDcRange* range, PRPageRequest* request, TKcViewData** pageView,
                            TKcObject** printed)
{
    // The range's state is kept aside, because the request's jobState is lent to the listing
    // during its own page call.
    auto* state = static_cast<SHRangePrintState*>(request->jobState);
    const uint32_t flags = request->flags;
    if (!state->listingPage) {
        PRcDocumentPrint* print = PRDocumentPrintOf(state->worksheet ? state->worksheet->owner : nullptr);
        if (!print) {
            // Without a print interface of the document there is no page to list on.
            state->flags &= ~kSHPrintListingDue;
            return kPRResultFinished;
        }
        // The first call for a listing comes here: it fetches the listing, marks the request as
        // its first and fills in the lines. Later calls find listingPage set and only print the
        // next page.
        state->listingPage = print->ListingObject();
        request->flags |= kPRRequestFirst;
        // Remembers which kinds of line this listing covers, so that exactly those are struck off
        // once its last page is out.
        state->listingFilled = state->flags & kSHPrintListingDue;
        if (!SHRangeFormulaListing(range, state->listingPage, state->flags, state->formulaFont,
                                   state->noteFont))
            request->flags |= kPRRequestStop;
    }
    // The listing sees its own state in the request and may replace it, so it is read back before
    // the range's state returns to its place.
    request->jobState = state->listingState;
    uint16_t result = state->listingPage->bands.PrintPage(request, pageView, printed);
    state->listingState = request->jobState;
    request->jobState = state;
    // The first and stop bits added above were meant for the listing alone.
    request->flags = flags;
    request->partFlags |= kPRPartListing;
    // The listing has more pages, so its state is kept for the next call.
    if (result & kPRResultAgain) return result;
    state->flags &= ~state->listingFilled;
    SHRangeListingDrop(state);
    return (state->flags & kSHPrintListingDue) ? uint16_t(kPRResultAgain | kPRResultPage) : result;
}
