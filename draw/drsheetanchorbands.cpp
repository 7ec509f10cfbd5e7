// The anchors after a band of columns or rows was inserted, deleted or resized, and after the
// area that objects may occupy changed: each once for both axes.
#include "draw/drsheetanchor_internal.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shworksheet.h"

#include <algorithm>

namespace {

using Axis = SHAnchorAxis;

// Each band operation seeks the first anchor at or after the band in one axis's chain and walks on
// from there, logging each anchor before changing it and collecting its object. Only after the
// walk are the collected objects told to follow, or deleted. Insertion shifts places by the given
// size, while deletion and resizing work places out again from the worksheet's current sizes
// through SHAnchorSizes, so the dimension list must already hold the new state. The exported
// functions choose the axis and context. Band operations do nothing while undo is suspended.
TDcAnchor* SeekIndex(SHcAnchorList* list, const Axis& a, uint32_t index)
{
    return a.rows ? SHAnchorSeekRow(list, index) : SHAnchorSeekColumn(list, index);
}

void Insert(SHcAnchorList* list, const Axis& a, uint32_t first, uint32_t count, int32_t size)
{
    if (TKUndoIsSuspended()) return;
    // Inserting 2 columns at 3 takes an anchor from column 5 to 7 and leaves one in column 2
    // alone. With no anchor at or after the band the seek gives null and nothing happens.
    for (TDcAnchor* at = SeekIndex(list, a, first); at; at = at->*a.next) {
        list->LogAnchor(at);
        int32_t& place = at->*a.place;
        place += size;
        at->*a.index = std::min(at->*a.index + count, a.maxIndex);
        // Only the lead edge is held at the low bound and only the trail edge at the high one. A
        // left edge may therefore pass the right bound, which is what SHAnchorsSetBounds tests
        // for.
        if (at->flags & a.leadEdge) place = std::max(place, list->bounds.*a.low);
        if (at->flags & a.trailEdge) place = std::min(place, list->bounds.*a.high);
        list->Collect(at->object);
    }
    list->FollowCollected();
}

// The anchor carrying the far edge of the object whose near edge the anchor carries.
TDcAnchor* FarEdge(const Axis& a, TDcAnchor* nearEdge)
{
    // The search starts at the near edge itself, since one anchor can carry both edge flags. It
    // only looks forward, so a far edge must not precede its near edge in the chain.
    for (TDcAnchor* at = nearEdge; at; at = at->*a.next)
        if ((at->flags & a.trailEdge) && at->object == nearEdge->object) return at;
    return nullptr;
}

// Works in two walks, objects to delete first and survivors second. With first 2 and count 3, end
// is 5: an object from column 2 to 4 goes, and so does one whose far edge is in column 5 at
// fraction 0, because it covers nothing of that column. At fraction 1 it stays.
void Delete(SHcAnchorList* list, const Axis& a, uint32_t first, uint32_t count, WGLHCTX context)
{
    if (TKUndoIsSuspended()) return;
    const uint32_t end = first + count;
    // Objects that lay wholly in the deleted band go first, undoably.
    for (TDcAnchor* at = SeekIndex(list, a, first); at; at = at->*a.next) {
        if (!(at->flags & a.leadEdge)) continue;
        // The chain rises by index, so no later near edge can lie in the band.
        if (at->*a.index >= end) break;
        TDcAnchor* far = FarEdge(a, at);
        if (far && (far->*a.index < end || (far->*a.index == end && far->*a.fraction == 0)))
            list->Collect(at->object);
    }
    // Deletion comes before the second walk, which seeks again because deleting objects may take
    // anchors out of the chain.
    list->DeleteCollected();
    // The others close up over the gap, back on their cells' fractions.
    SHAnchorSizes sizes(list, a, context);
    for (TDcAnchor* at = SeekIndex(list, a, first); at; at = at->*a.next) {
        // A lead edge already in the first deleted index keeps its place and fraction.
        if ((at->flags & a.leadEdge) && at->*a.index == first) continue;
        list->LogAnchor(at);
        uint32_t& index = at->*a.index;
        // With first 2 and count 3, index 3 becomes 2 and index 7 becomes 4. The subtraction
        // cannot wrap, as index is at least end there.
        index = index < end ? first : std::min(index - count, a.maxIndex);
        at->*a.place = sizes.PlaceOf(index, at->*a.fraction);
        list->Collect(at->object);
    }
    list->FollowCollected();
}

void Resize(SHcAnchorList* list, const Axis& a, uint32_t first, uint32_t count, int32_t oldTotal,
            int32_t newTotal, WGLHCTX context)
{
    if (TKUndoIsSuspended()) return;
    // First 4 and count 3 give last 6. For rows the limit is one below the maximum, so anchors on
    // the very last row are only shifted by the second loop.
    const uint32_t last = std::min(first + count - 1, a.maxIndex - (a.rows ? 1 : 0));
    SHAnchorSizes sizes(list, a, context);
    TDcAnchor* at = SeekIndex(list, a, first);
    for (; at && at->*a.index <= last; at = at->*a.next) {
        // When the band gets a size again, a marked anchor whose own column or row is still hidden
        // keeps its mark and place.
        if (newTotal > 0 && (at->flags & kSHAnchorMarks) && sizes.Hidden(at->*a.index)) continue;
        list->LogAnchor(at);
        // The fraction is kept, so the anchor moves in proportion: at fraction 250 a width going
        // from 100 to 200 moves it from 25 to 50 within its column.
        at->*a.place = sizes.PlaceOf(at->*a.index, at->*a.fraction);
        if (newTotal == 0)
            at->flags |= a.hiddenMark;
        else
            at->flags &= ~(a.hiddenMark | kSHAnchorOldFileMark);
        list->Collect(at->object);
    }
    // Carries on from where the first loop stopped. Anchors past the band keep index and fraction
    // and move by the difference: totals 300 and 200 move them by -100.
    for (; at; at = at->*a.next) {
        list->LogAnchor(at);
        at->*a.place += newTotal - oldTotal;
        list->Collect(at->object);
    }
    list->FollowCollected();
}

WGLHCTX RowContext(SHcAnchorList* list, WGLHCTX context)
{
    return context ? context : SHWorksheetContext(list->worksheet);
}

}  // namespace

SHAnchorSizes::SHAnchorSizes(SHcAnchorList* list, const SHAnchorAxis& axis, WGLHCTX context)
    : list_(axis.rows ? list->worksheet->rowList : list->worksheet->columnList),
      sheet_(list->worksheet->CurrentSheet()),
      context_(axis.rows ? RowContext(list, context) : 0)
{
}

int32_t SHAnchorSizes::Size(uint32_t index)
{
    return index < list_->Count() ? SHSumDimensions(list_, sheet_, index, index, nullptr, context_) : 0;
}

int32_t SHAnchorSizes::Before(uint32_t index)
{
    // Summed afresh, as a cell's offset is, so that a zooming context rounds both alike.
    uint32_t end = std::min(index, list_->Count());
    // Before(3) sums entries 0 to 2. The test for 0 keeps end - 1 from wrapping, and an index past
    // the list gives the whole total.
    return end ? SHSumDimensions(list_, sheet_, 0, end - 1, nullptr, context_) : 0;
}

bool SHAnchorSizes::Hidden(uint32_t index)
{
    return !list_->showHidden && index < list_->Count() &&
           (list_->EntryAt(sheet_, index)->flags & kSHDimAnyHidden);
}

void SHAnchorsInsertColumns(SHcAnchorList* list, uint32_t first, uint32_t count, int32_t width)
{
    Insert(list, kSHColumnAxis, first, count, width);
}

void SHAnchorsDeleteColumns(SHcAnchorList* list, uint32_t first, uint32_t count, int32_t)
{
    Delete(list, kSHColumnAxis, first, count, 0);
}

void SHAnchorsResizeColumns(SHcAnchorList* list, uint32_t first, uint32_t count, int32_t oldTotal,
                            int32_t newTotal)
{
    Resize(list, kSHColumnAxis, first, count, oldTotal, newTotal, 0);
}

void SHAnchorsInsertRows(SHcAnchorList* list, uint32_t first, uint32_t count, int32_t height, WGLHCTX)
{
    Insert(list, kSHRowAxis, first, count, height);
}

void SHAnchorsDeleteRows(SHcAnchorList* list, uint32_t first, uint32_t count, int32_t, WGLHCTX context)
{
    Delete(list, kSHRowAxis, first, count, context);
}

void SHAnchorsResizeRows(SHcAnchorList* list, uint32_t first, uint32_t count, int32_t oldTotal,
                         int32_t newTotal, WGLHCTX context)
{
    Resize(list, kSHRowAxis, first, count, oldTotal, newTotal, context);
}

void SHAnchorsRedoRows(SHcAnchorList* list, WGLHCTX context)
{
    // Equal totals of 1 turn the resize into a pure recalculation: not 0, so nothing is marked
    // hidden, and without difference, so later anchors do not shift.
    if (list->rowHead) SHAnchorsResizeRows(list, list->rowHead->row, list->rowTail->row, 1, 1, context);
}

void SHAnchorsSetBounds(SHcAnchorList* list, const DRRect& rect)
{
    // Stored even while undo is suspended, since later placing and insertion clamp to these
    // bounds.
    list->bounds = rect;
    if (TKUndoIsSuspended()) return;  // the undo records put back what was deleted
    for (TDcAnchor* at = list->columnHead; at; at = at->nextInColumns) {
        // The comparisons are strict: with right at 1000, a left edge at 1000 stays and one at
        // 1001 condemns its object. One chain is enough to walk, as every anchor is linked into
        // both.
        bool outside = ((at->flags & kSHAnchorLeft) && at->x > rect.right) ||
                       ((at->flags & kSHAnchorRight) && at->x < rect.left) ||
                       ((at->flags & kSHAnchorTop) && at->y > rect.bottom) ||
                       ((at->flags & kSHAnchorBottom) && at->y < rect.top);
        if (outside) list->Collect(at->object);
    }
    list->DeleteCollected();
}
