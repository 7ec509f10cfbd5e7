// The bounded level of drawn objects: bounds, handles, resizing by a handle and the cell
// anchors.
#include "draw/drgeometry.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "framework/kernel/tkundo.h"

#include <bit>

namespace {

// A null anchor does not count as lost; FollowAnchors relies on this when it tests the two
// anchors.
bool Lost(const TKcAnchor* anchor) { return anchor && (anchor->flags & kDRAnchorLostBits); }

}  // namespace

WGLPOINT DRcDrawObject::GetOrigin() const
{
    DRRect b = GetTransformedBounds(true);
    return {b.left, b.top};
}

WGLPOINT DRcDrawObject::GetCorner() const
{
    DRRect b = GetTransformedBounds(true);
    return {b.right, b.bottom};
}

DRRect DRcDrawObject::GetBounds(bool normalise) const
{
    // A ghost gets its bounds back unordered even when normalising is asked for, so its left may
    // exceed its right.
    return normalise && !(flags & kDRFlagGhost) ? DRNormalizeRect(bounds) : bounds;
}

uint32_t DRcDrawObject::GetHandleCount() const { return uint32_t(std::popcount(handleMask & 0x1FF)); }

// Writes the points in handle order, clockwise from the top middle, one slot for each bit set in
// handleMask.
uint32_t DRcDrawObject::GetHandlePoints(WGLPOINT* out, bool transformed) const
{
    DRRect b = transformed ? GetTransformedBounds(true) : bounds;
    // The sum is formed in 64 bits, since two large 32-bit coordinates such as 2000000000 and
    // 2100000000 would overflow before being halved.
    int32_t mx = int32_t((int64_t(b.left) + b.right) / 2), my = int32_t((int64_t(b.top) + b.bottom) / 2);
    const WGLPOINT points[8] = {{mx, b.top},    {b.right, b.top},   {b.right, my}, {b.right, b.bottom},
                                {mx, b.bottom}, {b.left, b.bottom}, {b.left, my},  {b.left, b.top}};
    uint32_t n = 0;
    for (uint32_t h = 0; h < 9; ++h) {
        if (!(handleMask >> h & 1)) continue;
        // Handle 8 takes up a slot and is counted, but its slot is left unwritten. This keeps the
        // numbering in step with GetHandleCount and HandleOfIndex.
        if (h < 8) out[n] = points[h];
        ++n;
    }
    return n;
}

uint32_t DRcDrawObject::HandleOfIndex(uint32_t n) const
{
    for (uint32_t h = 0; h < 9; ++h)
        if ((handleMask >> h & 1) && n-- == 0) return h;
    return 9;
}

void DRcDrawObject::BoundedMoveTo(WGLPOINT point, uint16_t zone)
{
    WGLPOINT origin = GetOrigin();
    // The move is a difference from the ordered top left corner, so bounds stored crossed keep
    // their crossing and size. Bounds from 10 to 50 moved to x = 30 become 30 to 70.
    int32_t dx = point.x - origin.x, dy = point.y - origin.y;
    if (IsTransformed()) {
        Offset(dx, dy);
    } else {
        if (zone == kTKUndoMode) TKUndoSaveBlock(&bounds, sizeof bounds, true);
        bounds = {bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy};
    }
    flags |= kDRFlagGeometryDirty;
}

void DRcDrawObject::MoveTo(int32_t x, int32_t y, uint16_t zone)
{
    if (!(flags & kDRFlagEditable)) return;
    BoundedMoveTo({x, y}, zone);
    // The anchors are made anew at the new place; FollowAnchors calls BoundedMoveTo directly and
    // so leaves them alone.
    UpdateAnchors(zone);
}

// Handle 3 is the bottom right corner. Going through MoveHandle brings its two flag checks and the
// anchor update along.
void DRcDrawObject::SetCorner(int32_t x, int32_t y, uint16_t zone) { MoveHandle(3, {x, y}, zone); }

uint32_t DRcDrawObject::MoveHandle(uint32_t handle, WGLPOINT point, uint16_t zone)
{
    constexpr uint32_t need = kDRFlagEditable | kDRFlagPointsEditable;
    // Both flags must be set. The result is the handle the caller should go on dragging, which
    // differs from the one passed in once the object has been pulled across itself.
    if ((flags & need) != need) return handle;
    handle = ResizeByHandle(handle, point, zone);
    UpdateAnchors(zone);
    return handle;
}

uint32_t DRcDrawObject::ResizeByHandle(uint32_t handle, WGLPOINT p, uint16_t zone)
{
    // Starts from ordered edges, so that handle numbers mean the sides as seen even if the stored
    // bounds are crossed.
    DRRect old = IsTransformed() ? GetTransformedBounds(true) : DRNormalizeRect(bounds);
    DRRect r = old;
    switch (handle) {
    case 0:
        r.top = p.y;
        break;
    case 1:
        r.right = p.x, r.top = p.y;
        break;
    case 2:
        r.right = p.x;
        break;
    case 3:
        r.right = p.x, r.bottom = p.y;
        break;
    case 4:
        r.bottom = p.y;
        break;
    case 5:
        r.left = p.x, r.bottom = p.y;
        break;
    case 6:
        r.left = p.x;
        break;
    case 7:
        r.left = p.x, r.top = p.y;
        break;
    default:
        // Any handle outside 0 to 7 changes nothing and does not mark the geometry dirty.
        return handle;
    }
    bool across = r.left > r.right, upDown = r.top > r.bottom;
    if (IsTransformed()) {
        // The bounds stay; the transform takes the crossing, the new size and the move.
        DRRect n = DRNormalizeRect(r);
        double oldW = double(old.right) - old.left, oldH = double(old.bottom) - old.top;
        // Flip, scale, then offset: the origin is read after the first two, because both can shift
        // it. Dragging handle 2 of a box from 10 to 50 to x = 5 flips it across, scales the width
        // by 5 / 40 = 0.125 and moves its left to 5. An old side of zero length keeps the scale 1,
        // avoiding a division by zero.
        Flip(across, upDown);
        Scale(oldW ? (double(n.right) - n.left) / oldW : 1.0, oldH ? (double(n.bottom) - n.top) / oldH : 1.0);
        WGLPOINT origin = GetOrigin();
        Offset(n.left - origin.x, n.top - origin.y);
    } else {
        if (zone == kTKUndoMode) TKUndoSaveBlock(&bounds, sizeof bounds, true);
        bounds = r;
    }
    flags |= kDRFlagGeometryDirty;
    return DRMirrorHandle(handle, across, upDown);
}

DRAnchorService* DRcDrawObject::Service() const { return model ? model->AnchorService() : nullptr; }

void DRcDrawObject::Release(TKcAnchor** anchor, uint16_t zone)
{
    if (!*anchor) return;
    // The pointer is saved while it still holds the anchor, so undo can restore it; the field is
    // cleared before the service lets the anchor go.
    TKUndoSavePointer(reinterpret_cast<void**>(anchor), zone);
    TKcAnchor* gone = *anchor;
    *anchor = nullptr;
    if (DRAnchorService* service = Service()) service->ReleaseAnchor(gone, zone);
}

void DRcDrawObject::ReleaseAnchors(uint16_t zone)
{
    if (flags & kDRFlagGhost) return;
    Release(&first, zone);
    Release(&second, zone);
}

void DRcDrawObject::UpdateAnchors(uint16_t zone)
{
    // Anchors that are lost stay as they are, so a move or resize does not replace them;
    // FollowAnchors is what clears that flag.
    if (flags & (kDRFlagAnchorsLost | kDRFlagGhost)) return;
    DRAnchorService* service = Service();
    if (!service) return;
    DRRect b = AnchoredRect();
    Release(&first, zone);
    if (anchoring == kDRMoveAndSize || anchoring == kDRMoveOnly) {
        uint32_t edges = anchoring == kDRMoveAndSize ? kDRAnchorFirstMoveSize : kDRAnchorFirstMove;
        TKcAnchor* made = service->CreateAnchor(b.left, b.top, kind, this, edges, zone);
        // Saved a second time, now as null after Release, so undo steps back through both changes
        // of the field.
        TKUndoSavePointer(reinterpret_cast<void**>(&first), zone);
        first = made;
    }
    // Released for every kind of anchoring, so changing from move-and-size to move-only leaves no
    // second anchor behind.
    Release(&second, zone);
    if (anchoring == kDRMoveAndSize) {
        TKcAnchor* made = service->CreateAnchor(b.right, b.bottom, kind, this, kDRAnchorSecond, zone);
        TKUndoSavePointer(reinterpret_cast<void**>(&second), zone);
        second = made;
    }
}

void DRcDrawObject::FollowAnchors(uint16_t zone)
{
    if (!first && !second) return;
    // The bounds are recorded once here; the two steps below then pass zone 0, so they add no
    // record of their own.
    if (zone == kTKUndoMode) TKUndoSaveBlock(&bounds, sizeof bounds, true);
    // With two anchors both must be lost; while one still holds, the object goes on following
    // both.
    bool lost = Lost(first) && (!second || Lost(second));
    if (!lost) {
        // Neither step asks whether the object is editable: the cells moved under it.
        // The anchored rectangle's corners go to the anchors; the bounds keep their distance
        // from it.
        if (first) {
            const DRRect a = AnchoredRect();
            const WGLPOINT o = GetOrigin();
            BoundedMoveTo({first->x - (a.left - o.x), first->y - (a.top - o.y)}, 0);
        }
        if (second) {
            // Measured afresh, because the step for the first anchor has just moved the rectangle
            // and its corner.
            const DRRect a = AnchoredRect();
            const WGLPOINT c = GetCorner();
            ResizeByHandle(3, {second->x + (c.x - a.right), second->y + (c.y - a.bottom)}, 0);
        }
    }
    if (bool(flags & kDRFlagAnchorsLost) != lost) {
        TKUndoSaveWord(&flags, zone);
        // The flag is known to differ from the new state here, so the toggle sets or clears it as
        // needed.
        flags ^= kDRFlagAnchorsLost;
    }
}

// Here the anchored rectangle is the whole transformed bounds, which makes the distances used in
// FollowAnchors zero.
DRRect DRcDrawObject::AnchoredRect() const { return GetTransformedBounds(true); }

int32_t DRcDrawObject::Value(uint32_t) const { return 0; }

void DRcDrawObject::SetValue(uint32_t, int32_t, uint16_t) {}
