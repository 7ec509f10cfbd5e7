// Printing a range collection: its print state, the shared-pages and the separate-pages walks.
#include "print/prcollectionprint.h"

#include "cellengine/cedoc.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkvalue.h"
#include "print/prdocprint.h"
#include "print/prrangeprint.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangecollection.h"
#include "sheet/range/shrangeextent.h"

#include <new>
#include <vector>

namespace {

// The progress of one member, kept between calls. The offset says how far down the page the member
// starts, and the bands hold the measured size of its printed titles, to be left free when its
// cells follow. The flags say which of these values hold now.
struct Entry {
    SHRangePrintState* state = nullptr;
    int32_t topOffset = 0;
    int32_t columnBandWidth = 0;
    int32_t rowBandHeight = 0;
    uint32_t flags = 0;
    uint32_t titleParts = 0;
};

// Lives in request->jobState from the first call of a job until FreeState, and owns the members'
// print states. The flags to add are meant for the next member call, while the mode bits carry
// decisions over to later calls.
struct CollectionState {
    std::vector<Entry> entries;
    int32_t horizontalMargin = 0, verticalMargin = 0;
    SHRangePrintState* shared = nullptr;  // separate pages: the member being printed
    uint32_t current = 0;
    uint32_t flagsToAdd = 0;
    uint32_t mode = 0;
    PRSize savedAvailable;
};

TDcRange* Member(SHcRangeCollection* set, uint32_t k) { return SHRangeOf(set->memberPart.At(int32_t(k))); }

bool MemberHidden(TDcRange* member)
{
    SHcMVDS* ws = member ? SHRangeOwnerSheet(member) : nullptr;
    // A member without a sheet counts as hidden.
    return !ws || ws->hidden != 0;
}

void FreeState(PRPageRequest* request, CollectionState* state)
{
    for (Entry& e : state->entries) SHRangePrintStateFree(e.state);
    SHRangePrintStateFree(state->shared);
    delete state;
    // The slot is emptied so that a later call sees that the job is over. The caller's own pointer
    // to the state is dead after this.
    request->jobState = nullptr;
}

// One call of a member's print-page with its print state and the flags to add; the member's
// state comes back into state.
uint16_t CallMember(TDcRange* member, PRPageRequest* request, SHRangePrintState** memberState, uint32_t add,
                    TKcViewData** pageView, TKcObject** printed)
{
    // The request has one state slot, which holds the collection's state between calls. It is lent
    // to the member for this call and put back afterwards, as are the flags.
    void* own = request->jobState;
    const uint32_t flags = request->flags;
    request->jobState = *memberState;
    request->flags |= add;
    uint16_t result =
        member ? SHRangePrintPage(member, request, pageView, printed) : uint16_t(kPRResultFinished);
    *memberState = static_cast<SHRangePrintState*>(request->jobState);
    request->jobState = own;
    request->flags = flags;
    return result;
}

// The page marks of every sheet of the worksheet's file, over its whole own range.
void RemoveFileMarks(SHcMVDS* ws)
{
    if (!ws || !ws->hasOwnRange || !ws->cadb->borderLayer) return;
    int32_t sheets = CEDocSheetCount(ws->doc);
    // Also keeps the last sheet index below from wrapping: 3 sheets give 0 to 2, but 0 sheets
    // would give a huge number.
    if (sheets <= 0) return;
    const SHCellRange& own = ws->ownRange;
    SHCadbMarkBlock(ws->cadb->borderLayer, 0, own.firstColumn, own.firstRow, uint32_t(sheets - 1),
                    own.lastColumn, own.lastRow, false);
}

// Looks for a page break on the row e[1] or the column e[0] of the sheet e[2] in the member's
// extent. A missing list or entry means no break, and so does an extent that cannot be read.
bool MemberStartsWithBreak(TDcRange* member)
{
    SHcMVDS* ws = member ? SHRangeOwnerSheet(member) : nullptr;
    uint16_t e[6];
    if (!ws || SHGetRangeExtent(member, e) != 0) return false;
    SHDimEntry* row = ws->rowList ? ws->rowList->EntryAt(e[2], e[1]) : nullptr;
    SHDimEntry* column = ws->columnList ? ws->columnList->EntryAt(e[2], e[0]) : nullptr;
    return (row && (row->flags & kSHDimPageBreak)) || (column && (column->flags & kSHDimPageBreak));
}

void RemoveRowMarks(const SHRangePrintState* memberState)
{
    SHcMVDS* ws = memberState ? memberState->worksheet : nullptr;
    if (!ws || !ws->hasOwnRange || !ws->cadb->borderLayer) return;
    // One row only, the state's next row, across all columns of the sheet's own range.
    SHCadbMarkBlock(ws->cadb->borderLayer, memberState->nextSheet, ws->ownRange.firstColumn,
                    memberState->nextRow, memberState->nextSheet, ws->ownRange.lastColumn,
                    memberState->nextRow, false);
}

bool AllFinished(const CollectionState* state)
{
    for (const Entry& e : state->entries)
        if (!(e.flags & kSHEntryFinished)) return false;
    return true;
}

void ClearApplied(CollectionState* state)
{
    // Lets the members' offsets be applied again when their next turn comes.
    for (Entry& e : state->entries) e.flags &= ~kSHEntryTopApplied;
}

// The top offset of the member after k when k finished on this page (or passed its pages on).
void SetNextOffset(CollectionState* state, PRPageRequest* request, uint32_t k, bool prepared, uint16_t part,
                   bool startsPage)
{
    if (k + 1 >= state->entries.size() || !prepared) return;
    Entry& e = state->entries[k];
    Entry& f = state->entries[k + 1];
    if (!part) {
        // Adds what this member used to what already lay above it, which is the page height less
        // the available height. With a page of 1000, 700 available, 200 used, a margin of 50 and
        // no earlier offset, the next member starts at 200 + 1000 - 50 - 700 = 450.
        f.topOffset = request->used.height + request->pageSize.height + f.topOffset - state->verticalMargin -
                      request->available.height;
        f.flags |= kSHEntryTopSet;
    }
    // After a row title part, only the band less the margin is added, and the offset is not marked
    // as set by this call.
    if (k > 0 && !startsPage && (part & kPRPartRowTitles) && e.rowBandHeight != 0)
        f.topOffset += e.rowBandHeight - state->verticalMargin;
}

// Prints one step of the current member on a page it shares with the others, then decides whose
// turn is next and whether the page ends. Members take turns: a member that ends a band or
// finishes hands over to the next, and after the last the first comes again. A call that printed
// only titles keeps the same member, whose cells must still follow.
uint16_t SharedPages(SHcRangeCollection* set, CollectionState* state, PRPageRequest* request,
                     TKcViewData** pageView, TKcObject** printed, bool startsPage)
{
    const uint32_t n = uint32_t(state->entries.size());
    const uint32_t k = state->current;
    Entry& e = state->entries[k];
    Entry* f = k + 1 < n ? &state->entries[k + 1] : nullptr;
    TDcRange* member = Member(set, k);
    uint16_t result = 0;
    bool appliedTop = false, appliedRowBand = false;
    uint16_t part = 0;
    bool prepared = false;

    // Places the member below the earlier ones: an offset of 450 on a page of 1000 leaves 550
    // available. The applied flag keeps this from being done twice for the same turn.
    if (k > 0 && (e.flags & kSHEntryTopSet) && !(e.flags & kSHEntryTopApplied)) {
        request->titles.height = e.topOffset;
        request->available.height = request->pageSize.height - e.topOffset;
        e.flags |= kSHEntryTopApplied;
        appliedTop = true;
    }
    // The first call of each member must carry the first-request flag, even though the
    // collection's job began earlier.
    if (!(e.flags & kSHEntryStarted)) {
        state->flagsToAdd |= kPRRequestFirst;
        e.flags |= kSHEntryStarted;
    }
    if (e.flags & kSHEntryColumnBandKnown) {
        request->available.width -= e.columnBandWidth;
        // The corner flag makes the bands last one call longer. With all three flags set, this
        // call keeps both bands and drops the corner, and the next call uses the bands once more
        // and drops them.
        if (!(e.flags & kSHEntryCornerKnown)) e.flags &= ~kSHEntryColumnBandKnown;
    }
    if (e.flags & kSHEntryRowBandKnown) {
        appliedRowBand = true;
        // A later member has already lost its offset from the available height, so the band comes
        // off what is left; the first member starts from the whole page.
        if (k > 0)
            request->available.height -= e.rowBandHeight;
        else
            request->available.height = request->pageSize.height - e.rowBandHeight;
        if (e.flags & kSHEntryCornerKnown)
            e.flags &= ~kSHEntryCornerKnown;
        else
            e.flags &= ~kSHEntryRowBandKnown;
    }

    if (e.flags & kSHEntryFinished) {
        // A finished member prints nothing on its turn and just lets the walk go on to the next
        // one.
        result = kPRResultFinished;
        request->layoutFlags |= 0x04;
    } else {
        request->layoutFlags |= 0x02;
        // A break before the member's first cells ends the page before anything of it is printed.
        // The member stays current and counts as not started, and the honoured flag keeps the next
        // call from breaking again.
        if (k > 0 && !(e.flags & kSHEntryBreakHonoured) && MemberStartsWithBreak(member)) {
            state->mode |= kSHCollectionStartsPage;
            e.flags = (e.flags | kSHEntryBreakHonoured) & ~kSHEntryStarted;
            return kPRResultAgain | kPRResultPage;
        }
        request->partFlags = 0;
        result = CallMember(member, request, &e.state, state->flagsToAdd, pageView, printed);
        // Non-zero when the call printed a title part rather than cells.
        part = request->partFlags & kPRPartTitles;
        // Nothing printed and no titles means that the member has no more to give. It is finished
        // without ending the page, so the next member can use the room.
        if ((request->used.width == 0 || request->used.height == 0) && !part) {
            e.flags |= kSHEntryFinished;
            request->used.height = 0;
            request->layoutFlags |= MemberHidden(member) ? 0x08 : 0x0C;
            result = uint16_t((result | kPRResultFinished) & ~kPRResultPage);
        }
        // Only a page that already holds something can turn the member away. On a fresh page the
        // part is accepted even if too high, or it would be moved on for ever.
        if (!startsPage && request->used.height > request->available.height) {
            // The member's part does not fit below what the page holds: it moves to the next page.
            result = kPRResultAgain | kPRResultPage;
            state->mode |= kSHCollectionStartsPage;
            request->used.height = 0;
            request->layoutFlags |= 0x0C;
            // Must come before the row is stepped back, as it clears the mark at the state's
            // present next row.
            RemoveRowMarks(e.state);
            // A member that had already completed a step keeps its state and goes back one row.
            // One that had not loses its state and starts afresh on the next page.
            if ((e.flags & kSHEntryNextPrepared) && e.state) {
                if (e.state->nextRow > 0) --e.state->nextRow;
            } else {
                SHRangePrintStateFree(e.state);
                e.state = nullptr;
                e.flags &= ~(kSHEntryStarted | kSHEntryFinished);
            }
            state->flagsToAdd = 0;
            return result;
        }
        // The next member's offset may be worked out once this one has ended a band, finished or
        // printed titles. After a step with cells the flag stays set, and later calls count as
        // prepared too.
        if ((result & (kPRResultFinished | kPRResultNewBand | kPRResultListing) || part) &&
            !(e.flags & kSHEntryNextPrepared)) {
            prepared = true;
            if (!part) e.flags |= kSHEntryNextPrepared;
        }
        prepared = prepared || (e.flags & kSHEntryNextPrepared);
        if (part) {
            if (part & kPRPartRowTitles) {
                // What the title part used is the room to leave for it when the cells are printed.
                e.rowBandHeight = request->used.height;
                e.flags |= kSHEntryRowBandKnown;
            }
            if (part & kPRPartColumnTitles) {
                e.columnBandWidth = request->used.width;
                e.flags |= kSHEntryColumnBandKnown;
            }
            if (part & kPRPartTitleCorner) e.flags |= kSHEntryCornerKnown;
            ++e.titleParts;
            // The offset was used up by the titles, so it must be applied again for the cells that
            // follow at the same place.
            if (appliedTop) e.flags &= ~kSHEntryTopApplied;
        }
        if (appliedRowBand) {
            if (k > 0)
                request->available.height += e.rowBandHeight;
            else if (f && prepared && !part)
                f->topOffset -= state->verticalMargin;
        }
    }
    // The added flags hold for one member call only.
    state->flagsToAdd = 0;

    const bool last = k + 1 == n;
    if (result & kPRResultFinished) {
        // One member being finished does not finish the collection, so the bit is replaced by a
        // request to be called again.
        result = uint16_t((result & ~(kPRResultFinished | kPRResultPage)) | kPRResultAgain);
        e.flags |= kSHEntryFinished;
        SetNextOffset(state, request, k, prepared, part, startsPage);
        ClearApplied(state);
        // Finished without the again bit is the sign on which the caller frees the state.
        if (AllFinished(state)) return uint16_t((result | kPRResultFinished) & ~kPRResultAgain);
        if (last) {
            result |= kPRResultPage;
            state->mode |= kSHCollectionStartsPage;
        }
        result |= kPRResultAgain;
        // The next member has finished but has parts that continue below, so the page ends here
        // and its offset is reported as the height used.
        if (f && (f->flags & kSHEntryFinished) && (f->flags & kSHEntryContinuesBelow)) {
            result |= kPRResultPage;
            state->mode |= kSHCollectionStartsPage;
            request->used.height = f->topOffset;
        }
        // Wraps after the last: with three members, member 2 is followed by member 0.
        if (!part) state->current = (k + 1) % n;
        return result;
    }
    if ((result & (kPRResultNewBand | kPRResultListing)) || part) {
        result |= kPRResultAgain;
        if (!last) {
            if (f && (f->flags & kSHEntryFinished) && (f->flags & kSHEntryContinuesBelow)) {
                result |= kPRResultPage;
                state->mode |= kSHCollectionStartsPage;
                request->used.height = f->topOffset;
            }
        } else {
            // The last member's band ends a round, not necessarily the page, so the offsets become
            // usable again for the next round.
            result &= ~kPRResultPage;
            if (!part) ClearApplied(state);
        }
        SetNextOffset(state, request, k, prepared, part, startsPage);
        if (!part) state->current = (k + 1) % n;
        if (result & kPRResultListing) {
            // Reaching its listing ends the member's part in the shared walk. The listings wait
            // until all members have got there, and until then the bit is hidden from the caller.
            e.flags |= kSHEntryFinished;
            if (AllFinished(state)) {
                if (!part) ClearApplied(state);
                state->current = 0;
                result |= kPRResultPage;
                // From the next call on, SeparatePages prints the listings from the first member,
                // using the print states left in the entries.
                state->mode |=
                    kSHCollectionListingPass | kSHCollectionSaveAvailable | kSHCollectionStartsPage;
            } else {
                result &= ~kPRResultListing;
            }
        }
    }
    if (result & kPRResultBelow) {
        e.flags |= kSHEntryContinuesBelow;
        state->mode |= kSHCollectionStartsPage;
    }
    return result;
}

// Prints the current member until it finishes and then passes to the next on a new page. It serves
// two walks: in the separate mode the members use the one shared state in turn, while in the
// listing pass each goes on with the state from its shared pages.
uint16_t SeparatePages(SHcRangeCollection* set, CollectionState* state, PRPageRequest* request,
                       TKcViewData** pageView, TKcObject** printed)
{
    const uint32_t n = uint32_t(state->entries.size());
    const uint32_t k = state->current;
    TDcRange* member = Member(set, k);
    SHcMVDS* ws = member ? SHRangeOwnerSheet(member) : nullptr;
    if (PRcDocumentPrint* print = PRDocumentPrintOf(ws ? ws->owner : nullptr)) print->SetCollectionMember(k);
    const bool listing = state->mode & kSHCollectionListingPass;
    uint16_t result = kPRResultFinished;
    if (listing) {
        // The first call of the listing pass records the available size, and later calls put it
        // back, so that each starts with the same room.
        if (state->mode & kSHCollectionSaveAvailable) {
            state->savedAvailable = request->available;
            state->mode &= ~kSHCollectionSaveAvailable;
        } else {
            request->available = state->savedAvailable;
        }
        // A hidden member is not called; the result stays finished, so the walk moves past it.
        if (!MemberHidden(member))
            result =
                CallMember(member, request, &state->entries[k].state, state->flagsToAdd, pageView, printed);
    } else if (!MemberHidden(member)) {
        request->partFlags = 0;
        result = CallMember(member, request, &state->shared, state->flagsToAdd, pageView, printed);
        if ((request->used.width == 0 || request->used.height == 0) && (request->partFlags & kPRPartListing))
            request->layoutFlags |= 0x04;
    }
    if (!(result & kPRResultFinished)) {
        state->flagsToAdd = 0;
        return result;
    }
    // After the last member the state is freed here, so nothing may use it on the way out.
    if (k + 1 == n) {
        FreeState(request, state);
        return result;
    }
    result = kPRResultAgain | kPRResultPage;
    state->mode |= kSHCollectionStartsPage;
    // A new member begins its job in the separate mode. In the listing pass it only continues, so
    // it must not be told to start over.
    state->flagsToAdd = listing ? 0u : uint32_t(kPRRequestFirst);
    state->current = k + 1;
    return result;
}

}  // namespace

// One call does one step of the job, and the caller must keep request->jobState unchanged between
// calls. The first call builds the state and picks the walk, and later calls resume from it. A
// result of finished without the again bit means that the state has been freed.
uint16_t SHCollectionPrintPage(SHcRangeCollection* set, PRPageRequest* request, TKcViewData** pageView,
                               TKcObject** printed)
{
    if (pageView) *pageView = nullptr;
    if (printed) *printed = nullptr;
    const int32_t n = set->memberPart.Count();
    if (n <= 0) return kPRResultNothing;
    auto* state = static_cast<CollectionState*>(request->jobState);
    if (request->flags & kPRRequestFirst) {
        // A state left from an earlier job is dropped before a new one begins.
        if (state) FreeState(request, state);
        state = new (std::nothrow) CollectionState;
        if (!state) return kPRResultNothing;
        state->entries.resize(size_t(n));
        request->jobState = state;
        SHPrintMargins(request, &state->horizontalMargin, &state->verticalMargin);
        TKValue separate;
        TKValueInitRecord(&separate);
        if (request->settings) {
            // If reading the property fails, or its value is empty or zero, the members share
            // pages.
            TKCaught caught = TKCatch(
                [&] { TKInvokeById(request->settings, 0, kPRPropCollectionsOnSeparatePages, &separate, 0); });
            if (!caught && !(separate.flags & kTKValEmpty) && separate.payload)
                state->mode |= kSHCollectionSeparate;
            TKValueClear(&separate);
        }
        state->mode |= kSHCollectionStartsPage;
        TDcRange* first = Member(set, 0);
        // Done once per job; the first member's sheet is enough to reach all sheets of its file.
        RemoveFileMarks(first ? SHRangeOwnerSheet(first) : nullptr);
    } else if (!state) {
        return kPRResultFinished;
    } else {
        state->flagsToAdd |= kPRRequestKeepMarks;
    }
    if (state->entries.size() != size_t(n)) {
        // Members joined or left the collection during the job: it cannot go on.
        FreeState(request, state);
        return kPRResultFinished;
    }
    // Holds for one call: it is read and cleared here, and the walks set it again when the next
    // call is to begin a page.
    const bool startsPage = state->mode & kSHCollectionStartsPage;
    state->mode &= ~kSHCollectionStartsPage;
    // The listing pass takes this way too, even when the members shared their pages before it.
    if (state->mode & (kSHCollectionSeparate | kSHCollectionListingPass))
        return SeparatePages(set, state, request, pageView, printed);
    uint16_t result = SharedPages(set, state, request, pageView, printed, startsPage);
    // Only the shared walk needs this, as SeparatePages frees the state itself.
    if ((result & kPRResultFinished) && !(result & kPRResultAgain)) FreeState(request, state);
    return result;
}
