// The selection and its handle records.
#include "draw/drselection.h"

#include "draw/drobject.h"
#include "draw/drproxymenus.h"
#include "draw/drview.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxrect.h"

#include <algorithm>

namespace {

// Keeps selected objects and their handle records in two parallel arrays, where the same index
// means the same object and count_ bounds the valid entries. Selecting, deselecting and clearing
// update both arrays and the count first, then repaint the views and set the menu states, which
// read the finished selection. Handle points are cached in the records, so an object that moves or
// changes protection needs a Refresh before painting and hit testing follow it.
constexpr uint32_t kGrowBy = 50;
constexpr int32_t kHalfSquare = 3;  // device pixels
constexpr uint32_t kHandleMode = 0x4002;
constexpr uint32_t kHandleStyle = WGL_STYLE_FACE;

// The handle's square in logical units: 3 device pixels before and after its point.
WGLRECT Square(WGLHCTX ctx, WGLPOINT p)
{
    // Offsetting in device space keeps the handle the same size on screen at any scale.
    WGLMapPts(ctx, &p, 1, WGL_MAP_TO_DEVICE);
    WGLPOINT corners[2] = {{p.x - kHalfSquare, p.y - kHalfSquare}, {p.x + kHalfSquare, p.y + kHalfSquare}};
    WGLMapPts(ctx, corners, 2, WGL_MAP_TO_LOGICAL);
    // Mapping back can swap the corners when an axis runs the other way, so they are sorted; Holds
    // relies on x1 <= x2 and y1 <= y2.
    return {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
            std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
}

bool Holds(const WGLRECT& r, WGLPOINT p) { return r.x1 <= p.x && p.x <= r.x2 && r.y1 <= p.y && p.y <= r.y2; }

}  // namespace

void DRHandleRecord::Recompute(DRcDrawObject* object)
{
    // The hidden flag is left alone, so hidden handles stay hidden across a refresh.
    isProtected = object->IsProtected();
    // Sized first, because GetHandlePoints writes into this buffer.
    points.assign(object->GetHandleCount(), WGLPOINT{0, 0});
    if (!points.empty()) object->GetHandlePoints(points.data(), true);
}

int32_t DRHandleRecord::HitTest(WGLPOINT point, WGLHCTX ctx) const
{
    if (isProtected || hidden) return -1;
    for (size_t i = 0; i < points.size(); ++i)
        if (Holds(Square(ctx, points[i]), point)) return int32_t(i);
    return -1;
}

void DRHandleRecord::Paint(WGLHCTX ctx, const WGLRECT* clip) const
{
    if (hidden) return;
    for (WGLPOINT p : points) {
        WGLRECT square = Square(ctx, p), meets{};
        if (clip && !WGLIntersectRect(&meets, clip, &square)) continue;
        if (!isProtected) {
            WGLRect(ctx, &square, kHandleMode, kHandleStyle);
            continue;
        }
        // A diamond through the sides' midpoints, from the top one clockwise.
        const int32_t mx = (square.x1 + square.x2) / 2, my = (square.y1 + square.y2) / 2;
        // The first entry is a position, the others are steps from the point before. A square from
        // 0 to 6 gives (3, 0), then steps (3, 3), (-3, 3), (-3, -3), reaching (6, 3), (3, 6) and
        // (0, 3).
        struct {
            int32_t count = 4;
            WGLPOINT p[4];
        } steps{4,
                {{mx, square.y1},
                 {square.x2 - mx, my - square.y1},
                 {mx - square.x2, square.y2 - my},
                 {square.x1 - mx, my - square.y2}}};
        WGLPolygon(ctx, reinterpret_cast<const WGLPOINTLIST*>(&steps), kHandleMode, kHandleStyle);
    }
}

uint32_t DRcSelection::IndexOf(const DRcDrawObject* object) const
{
    for (uint32_t i = 0; i < count_; ++i)
        if (objects_[i] == object) return i;
    return count_;
}

void DRcSelection::Grow()
{
    const uint32_t capacity = capacity_ + kGrowBy;
    auto objects = std::make_unique<DRcDrawObject*[]>(capacity);
    auto records = std::make_unique<std::unique_ptr<DRHandleRecord>[]>(capacity);
    // Records are owned by their slot and must be moved; the object pointers are plain copies.
    for (uint32_t i = 0; i < count_; ++i) {
        objects[i] = objects_[i];
        records[i] = std::move(records_[i]);
    }
    objects_ = std::move(objects);
    records_ = std::move(records);
    capacity_ = capacity;
}

void DRcSelection::RepaintHandles() const
{
    if (drawing) DRModelInvalidateViews(drawing);
}

void DRcSelection::Activated() const
{
    if (drawing) DRProxyMenuStates(*this);
}

void DRcSelection::Select(DRcDrawObject* object, bool add)
{
    if (Contains(object)) return;
    if (!add) Clear();
    // Built before the arrays are touched, so a failure here leaves no half-filled entry.
    auto record = std::make_unique<DRHandleRecord>(object);
    if (count_ == capacity_) Grow();
    objects_[count_] = object;
    records_[count_] = std::move(record);
    ++count_;
    RepaintHandles();
    Activated();
}

void DRcSelection::Deselect(const DRcDrawObject* object)
{
    const uint32_t at = IndexOf(object);
    if (at == count_) return;
    // Closing the gap keeps the selection order, which decides the first object for the menus and
    // for handle hits. Removing A from A, B, C leaves B, C.
    for (uint32_t i = at; i + 1 < count_; ++i) {
        objects_[i] = objects_[i + 1];
        records_[i] = std::move(records_[i + 1]);
    }
    --count_;
    // Frees the removed record when it was the last entry; otherwise this slot was already emptied
    // by the move.
    records_[count_].reset();
    RepaintHandles();
    Activated();
}

void DRcSelection::Clear()
{
    // An empty selection returns early, without a repaint or menu update.
    if (!count_) return;
    for (uint32_t i = 0; i < count_; ++i) records_[i].reset();
    count_ = 0;
    RepaintHandles();
    Activated();
}

void DRcSelection::Refresh(DRcDrawObject* object)
{
    const uint32_t at = IndexOf(object);
    if (at == count_) return;
    // Only the handles change, so the menu states are not set again.
    records_[at]->Recompute(object);
    RepaintHandles();
}

void DRcSelection::ShowHandles(const DRcDrawObject* object, bool on)
{
    const uint32_t at = IndexOf(object);
    if (at == count_) return;
    records_[at]->hidden = !on;
    RepaintHandles();
}

DRcDrawObject* DRcSelection::HitHandle(WGLPOINT point, uint32_t* handle, WGLHCTX ctx) const
{
    // Where handles overlap, the object selected earliest wins. The handle output is written only
    // on a hit.
    for (uint32_t i = 0; i < count_; ++i) {
        const int32_t n = records_[i]->HitTest(point, ctx);
        if (n < 0) continue;
        *handle = objects_[i]->HandleOfIndex(uint32_t(n));
        return objects_[i];
    }
    return nullptr;
}

void DRcSelection::PaintHandles(WGLHCTX ctx, const WGLRECT* clip) const
{
    for (uint32_t i = 0; i < count_; ++i) records_[i]->Paint(ctx, clip);
}
