// The anchor list's two chains: placing, ordered insertion, taking out, seeks and finds.
#include "draw/drsheetanchor_internal.h"
#include "draw/drtypes.h"
#include "sheet/model/shgeometry.h"

#include <algorithm>
#include <tuple>

namespace {

using Axis = SHAnchorAxis;

// Links the anchor into the axis's chain before `before` (null: at the end).
void LinkBefore(SHcAnchorList* list, const Axis& a, TDcAnchor* anchor, TDcAnchor* before)
{
    // A null `before` makes the old tail the predecessor. In an empty chain both neighbours are
    // null, so the anchor becomes head and tail at once.
    TDcAnchor* after = before ? before->*a.prev : list->*a.tail;
    anchor->*a.prev = after;
    anchor->*a.next = before;
    if (after)
        after->*a.next = anchor;
    else
        list->*a.head = anchor;
    if (before)
        before->*a.prev = anchor;
    else
        list->*a.tail = anchor;
}

void Unlink(SHcAnchorList* list, const Axis& a, TDcAnchor* anchor)
{
    TDcAnchor* prev = anchor->*a.prev;
    TDcAnchor* next = anchor->*a.next;
    if (prev)
        prev->*a.next = next;
    else
        list->*a.head = next;
    if (next)
        next->*a.prev = prev;
    else
        list->*a.tail = prev;
    // The cursor must not stay on an anchor its caller may delete. It moves to a neighbour, and
    // becomes null when the chain empties.
    list->*a.cursor = prev ? prev : next;
    anchor->*a.prev = anchor->*a.next = nullptr;
}

// The seek of every chain: from the cursor forward to the first key at least the target, or
// backward while the previous key is still at least it.
template <typename Key>
TDcAnchor* Seek(SHcAnchorList* list, const Axis& a, int64_t target, Key key)
{
    // The result is right only if the chain rises by the key in use. With keys 10, 20, 20, 30,
    // seeking 20 from the last anchor walks back to the first 20. The 64-bit target holds both
    // signed places and unsigned indexes.
    TDcAnchor* at = list->*a.cursor ? list->*a.cursor : list->*a.head;
    if (!at) return nullptr;
    if (key(at) < target) {
        while (at && key(at) < target) at = at->*a.next;
        // Past the end the cursor stays where it was.
        if (!at) return nullptr;
    } else {
        while (at->*a.prev && key(at->*a.prev) >= target) at = at->*a.prev;
    }
    list->*a.cursor = at;
    return at;
}

TDcAnchor* SeekPlace(SHcAnchorList* list, const Axis& a, int32_t value)
{
    return Seek(list, a, value, [&](TDcAnchor* x) { return int64_t(x->*a.place); });
}

// Clamps the anchor's own coordinate, then links it before any anchor at the same place: 200 put
// into 100, 200, 300 goes before the old 200. The head and tail tests settle both ends without a
// seek, and once the tail is known to be at least v, the seek cannot give null.
void PlaceInChain(SHcAnchorList* list, const Axis& a, TDcAnchor* anchor)
{
    int32_t& v = anchor->*a.place;
    v = std::clamp(v, list->bounds.*a.low, list->bounds.*a.high);
    TDcAnchor* head = list->*a.head;
    TDcAnchor* tail = list->*a.tail;
    if (!head || head->*a.place >= v)
        LinkBefore(list, a, anchor, head);
    else if (tail->*a.place < v)
        LinkBefore(list, a, anchor, nullptr);
    else
        LinkBefore(list, a, anchor, SeekPlace(list, a, v));
}

// Inserts after the last anchor whose key the new one's is not below.
template <typename Key>
void InsertByKey(SHcAnchorList* list, const Axis& a, TDcAnchor* anchor, Key key)
{
    // Walks from the head and not from the cursor, so the cost grows with the chain. Equal keys
    // are passed, so the new anchor lands after them.
    TDcAnchor* at = list->*a.head;
    while (at && key(anchor) >= key(at)) at = at->*a.next;
    LinkBefore(list, a, anchor, at);
    list->*a.cursor = anchor;
}

// Orders by index, then place, then fraction, using the values the anchor already holds. Without
// the fraction the third part is 0 for both sides, so anchors alike in index and place keep the
// order in which they were inserted.
void InsertOrdered(SHcAnchorList* list, TDcAnchor* anchor, bool withFraction)
{
    for (const Axis* a : {&kSHColumnAxis, &kSHRowAxis}) {
        InsertByKey(list, *a, anchor, [&](TDcAnchor* x) {
            return std::make_tuple(x->*(a->index), x->*(a->place), withFraction ? x->*(a->fraction) : 0u);
        });
    }
}

uint32_t Thousandths(int32_t remainder, int32_t size)
{
    // 25 of 80 gives 312, rounded down. The product is taken in 64 bits because a large remainder
    // times 1000 would overflow 32, and a size of 0 gives 0 instead of a division by zero.
    return size > 0 && remainder > 0 ? uint32_t(int64_t(remainder) * 1000 / size) : 0;
}

}  // namespace

void SHAnchorPlace(SHcAnchorList* list, TDcAnchor* anchor)
{
    // Linking comes first because it clamps x and y, and the column, row and fractions below are
    // worked out from the clamped values.
    PlaceInChain(list, kSHColumnAxis, anchor);
    PlaceInChain(list, kSHRowAxis, anchor);
    uint32_t column = 0, row = 0;
    int32_t remainder = 0, size = 0;
    SHDistanceToColumn(list->worksheet, anchor->x, &column, &remainder, &size, false);
    anchor->column = std::min(column, kSHAnchorMaxColumn);
    anchor->xFraction = Thousandths(remainder, size);
    SHDistanceToRow(list->worksheet, anchor->y, &row, &remainder, &size, false);
    // In a row of size 20, a remainder of 10 goes to the next row and 9 stays. Clearing the
    // remainder makes the fraction 0, while y itself is left as it was.
    if (anchor->classId == kDRDesignerKind || anchor->classId == kDRVersionFrameKind) {
        // Frames sit on whole rows: the nearer row edge.
        if (size > 0 && int64_t(remainder) * 2 >= size) ++row;
        remainder = 0;
    }
    // Clamped after the rounding, which can step past the last row.
    anchor->row = std::min(row, kSHAnchorMaxRow);
    anchor->yFraction = Thousandths(remainder, size);
    list->columnCursor = list->rowCursor = anchor;
}

void SHAnchorUnlink(SHcAnchorList* list, TDcAnchor* anchor)
{
    Unlink(list, kSHColumnAxis, anchor);
    Unlink(list, kSHRowAxis, anchor);
}

void SHAnchorInsertOrdered(SHcAnchorList* list, TDcAnchor* anchor) { InsertOrdered(list, anchor, true); }
void SHAnchorInsertLoaded(SHcAnchorList* list, TDcAnchor* anchor) { InsertOrdered(list, anchor, false); }

TDcAnchor* SHAnchorSeekX(SHcAnchorList* list, int32_t x) { return SeekPlace(list, kSHColumnAxis, x); }
TDcAnchor* SHAnchorSeekY(SHcAnchorList* list, int32_t y) { return SeekPlace(list, kSHRowAxis, y); }

TDcAnchor* SHAnchorSeekColumn(SHcAnchorList* list, uint32_t column)
{
    // The same chain is searched by x and by column, so both must rise together along it.
    return Seek(list, kSHColumnAxis, column, [](TDcAnchor* x) { return int64_t(x->column); });
}

TDcAnchor* SHAnchorSeekRow(SHcAnchorList* list, uint32_t row)
{
    return Seek(list, kSHRowAxis, row, [](TDcAnchor* x) { return int64_t(x->row); });
}

TDcAnchor* SHAnchorFindAt(SHcAnchorList* list, int32_t x, int32_t y, TKClassId classId)
{
    // Several anchors can share an x; the seek gives the first and the loop tries the rest.
    for (TDcAnchor* a = SHAnchorSeekX(list, x); a && a->x == x; a = a->nextInColumns)
        if (a->classId == classId && a->y == y) return a;
    return nullptr;
}

TKcObject* SHAnchorFindShared(SHcAnchorList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                              TKClassId classId)
{
    for (TDcAnchor* a = SHAnchorSeekX(list, x1); a && a->x == x1; a = a->nextInColumns) {
        if (a->classId != classId || a->y != y1 || !a->object) continue;
        // The inner seek moves the shared cursor, but the outer loop goes on by a's own link.
        // Requiring b to differ from a means two separate anchors are needed even when both points
        // coincide.
        for (TDcAnchor* b = SHAnchorSeekX(list, x2); b && b->x == x2; b = b->nextInColumns)
            if (b != a && b->classId == classId && b->y == y2 && b->object == a->object) return a->object;
    }
    return nullptr;
}
