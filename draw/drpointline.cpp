// The point-list level: the points, their box, the handles, the point part and the point
// level of the records.
#include "draw/drpointline.h"

#include "draw/drmodel.h"
#include "draw/drstream.h"
#include "draw/drstreamfields.h"
#include "draw/drview.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxdraw.h"
#include "sheet/model/shstream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Keeps the points in one heap list in the object's own coordinates, and the bounds as the box
// around them. AddPoint and MovePoint take transformed coordinates: they check, invalidate the
// views, store the point through the inverse transform, then update the anchors and invalidate
// again. Append and SetPointAt log old values for undo before overwriting them. Copying and
// loading instead build a new list and swap it in through Replace. In point editing the handles
// are the points themselves.
constexpr uint32_t kGhostBits = 0x1088;
constexpr uint32_t kPointBytes = 8;
// The most points one record may hold: their bytes still fit a 32-bit length.
constexpr uint32_t kMostPoints = std::numeric_limits<int32_t>::max() / kPointBytes;

WGLPOINTLIST* NewList(uint32_t capacity)
{
    auto* list = static_cast<WGLPOINTLIST*>(
        TKMemAlloc(kTKGeneralPool, WGLPointListSize(int32_t(capacity)), kTKMemZeroFill, kTKCleanupKeep));
    list->count = 0;
    return list;
}

void PutLE(std::vector<uint8_t>* bytes, int32_t v)
{
    // Unsigned before shifting, so that negative values go out bit for bit: -2 is written as FE FF
    // FF FF.
    const auto u = uint32_t(v);
    for (int shift = 0; shift < 32; shift += 8) bytes->push_back(uint8_t(u >> shift));
}

int32_t GetLE(const uint8_t* p)
{
    // Each byte is widened before its shift: as an int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// A block as TKArchiveReadBlock reads it, a piece at a time, so that a count no stream holds
// fails at its first missing piece instead of allocating for it.
std::vector<uint8_t> ReadBlock(TKcArchive* a, uint32_t length)
{
    const uint32_t size = TKArchivePieceSize(a);
    const uint32_t pieces = length / size;
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i <= pieces; ++i) {
        const uint32_t n = i < pieces ? size : length % size;
        const size_t at = bytes.size();
        bytes.resize(at + n);
        TKArchiveReadPiece(a, bytes.data() + at, n);
    }
    return bytes;
}

}  // namespace

DRcPointLine::DRcPointLine(TKClassId kind, uint32_t count, uint16_t style, uint16_t mode)
    : DRcDrawObject(kind, {0, 0, 0, 0}, mode, style), list_(NewList(count)), capacity_(count)
{
    // The points exist from the start, all (0, 0) from the zero fill, which the empty bounds
    // already match. No room is spare, so the first Append grows the list.
    list_->count = int32_t(count);
    flags |= kDRFlagTransformed;
}

DRcPointLine::~DRcPointLine() { TKMemFree(list_); }

void* DRcPointLine::CastTo(TKClassId id)
{
    if (id == kDRPointEditIface) return static_cast<DRPointEdit*>(this);
    return DRcDrawObject::CastTo(id);
}

void* DRcPointLine::QueryIface(TKClassId id)
{
    return id == kDRPointEditIface ? static_cast<DRPointEdit*>(this) : nullptr;
}

void DRcPointLine::CopyPointsTo(DRcPointLine* copy) const
{
    CopyLevelsTo(copy);
    copy->editPoints = editPoints;
    // Sized to the count, not the capacity, so spare room is not copied. Replace frees the list
    // the copy held until now.
    WGLPOINTLIST* list = NewList(uint32_t(list_->count));
    list->count = list_->count;
    std::memcpy(list->points, list_->points, size_t(list_->count) * sizeof(WGLPOINT));
    copy->Replace(list, uint32_t(list_->count));
}

// Takes ownership of list and frees the old one at once, without undo. Append, which must be
// undoable, therefore swaps its list itself.
void DRcPointLine::Replace(WGLPOINTLIST* list, uint32_t capacity)
{
    TKMemFree(list_);
    list_ = list;
    capacity_ = capacity;
}

bool DRcPointLine::PointsEditable() const
{
    constexpr uint32_t need = kDRFlagEditable | kDRFlagPointsEditable;
    return (flags & need) == need;
}

void DRcPointLine::Repaint() const
{
    if ((flags & kDRFlagDrawn) && model) DRModelInvalidateViews(model);
}

// The first point starts both corners; no points, (0, 0, 0, 0).
DRRect DRcPointLine::PointsBox() const
{
    DRRect box{0, 0, 0, 0};
    if (list_->count > 0) {
        const WGLPOINT* p = list_->points;
        box = {p[0].x, p[0].y, p[0].x, p[0].y};
        // Starting from the first point keeps (0, 0) out of the box: (5, 9) and (2, 12) give {2,
        // 9, 5, 12}.
        for (int32_t i = 1; i < list_->count; ++i)
            box = {std::min(box.left, p[i].x), std::min(box.top, p[i].y), std::max(box.right, p[i].x),
                   std::max(box.bottom, p[i].y)};
    }
    return box;
}

void DRcPointLine::RecomputeBounds()
{
    const DRRect box = PointsBox();
    if (std::memcmp(&box, &bounds, sizeof box) == 0) return;
    if (UndoZone()) TKUndoSaveBlock(&bounds, sizeof bounds, true);
    bounds = box;
}

DRRect DRcPointLine::GetTransformedBounds(bool parents) const
{
    if (!IsTransformed() || list_->count == 0) return DRcDrawObject::GetTransformedBounds(parents);
    // A copy, because TransformPoints writes into the array it is given. Transforming the points,
    // not their box, keeps the result tight when the object is rotated.
    std::vector<WGLPOINT> points(list_->points, list_->points + list_->count);
    return TransformPoints(points.data(), int32_t(points.size()), parents);
}

uint32_t DRcPointLine::GetHandleCount() const
{
    return EditPoints() ? uint32_t(list_->count) : DRcDrawObject::GetHandleCount();
}

uint32_t DRcPointLine::GetHandlePoints(WGLPOINT* out, bool transformed) const
{
    if (!EditPoints()) return DRcDrawObject::GetHandlePoints(out, transformed);
    // out must have room for GetHandleCount() points.
    std::copy(list_->points, list_->points + list_->count, out);
    if (transformed && IsTransformed()) TransformPoints(out, list_->count, true);
    return uint32_t(list_->count);
}

uint32_t DRcPointLine::HandleOfIndex(uint32_t n) const
{
    if (!EditPoints()) return DRcDrawObject::HandleOfIndex(n);
    // An index past the end gives the count, a handle no point has, which MoveHandle returns
    // unchanged.
    return n < uint32_t(list_->count) ? n : uint32_t(list_->count);
}

uint32_t DRcPointLine::MoveHandle(uint32_t handle, WGLPOINT point, uint16_t zone)
{
    if (!EditPoints()) return DRcDrawObject::MoveHandle(handle, point, zone);
    // zone is not used for points: SetPointAt logs under UndoZone() itself.
    return handle < uint32_t(list_->count) ? MovePointTo(handle, point) : handle;
}

void DRcPointLine::Append(WGLPOINT point, bool inverse)
{
    const uint16_t zone = UndoZone();
    const bool logs = zone && !TKUndoIsSuspended();
    if (uint32_t(list_->count) == capacity_) {
        // Written as a subtraction so that no sum can wrap. Past the limit of 268435455 points the
        // byte length would no longer fit 32 signed bits.
        if (capacity_ > kMostPoints - kDRPointsGrowth) TKThrow(kTKErrOutOfMemory);
        TKUndoSaveWord(&capacity_, zone);
        const uint32_t grown = capacity_ + kDRPointsGrowth;
        WGLPOINTLIST* list = NewList(grown);
        list->count = list_->count;
        std::memcpy(list->points, list_->points, size_t(list_->count) * sizeof(WGLPOINT));
        if (logs) TKUndoLogAlloc(list);
        // The old pointer is logged before it is overwritten. With a zone the old list goes to the
        // undo log instead of being freed, since undoing points back at it.
        TKUndoSavePointer(reinterpret_cast<void**>(&list_), zone);
        if (zone)
            TKUndoFree(list_, zone);
        else
            TKMemFree(list_);
        list_ = list;
        capacity_ = grown;
    }
    TKUndoSaveWord(reinterpret_cast<uint32_t*>(&list_->count), zone);
    // Taken only now, after any growth, or it would point into the old list.
    WGLPOINT* at = &list_->points[list_->count];
    ++list_->count;
    if (inverse && IsTransformed()) point = InverseTransformPoint(point, true);
    if (zone) TKUndoSaveBlock(at, sizeof *at, true);
    *at = point;
    flags |= kDRFlagGeometryDirty;
    RecomputeBounds();
}

void DRcPointLine::SetPointAt(uint32_t index, WGLPOINT point)
{
    // index is not checked here; MovePointTo does it before calling.
    WGLPOINT* at = &list_->points[index];
    if (UndoZone()) TKUndoSaveBlock(at, sizeof *at, true);
    *at = IsTransformed() ? InverseTransformPoint(point, true) : point;
    flags |= kDRFlagGeometryDirty;
    RecomputeBounds();
}

uint32_t DRcPointLine::PointCount() const { return uint32_t(list_->count); }

WGLPOINT DRcPointLine::PointAt(uint32_t index) const
{
    if (index >= uint32_t(list_->count)) TKThrow(kTKErrListPosition);
    const WGLPOINT p = list_->points[index];
    return IsTransformed() ? TransformPoint(p, true) : p;
}

void DRcPointLine::AddPoint(WGLPOINT point)
{
    // Checked before the edit permission, so a point outside the extent throws even on an object
    // that may not be edited. Without a model there is no extent to check.
    if (model && !model->ExtentContains(point.x, point.y)) TKThrow(kTKErrListPosition);
    if (!PointsEditable()) return;
    Repaint();
    Append(point, true);
    UpdateAnchors(UndoZone());
    Repaint();
}

void DRcPointLine::MovePoint(uint32_t index, WGLPOINT point)
{
    if (model && !model->ExtentContains(point.x, point.y)) TKThrow(kTKErrListPosition);
    // MoveHandle goes to MovePointTo directly, so a moved handle meets neither this throw nor the
    // extent check.
    if (index >= uint32_t(list_->count)) TKThrow(kTKErrListPosition);
    MovePointTo(index, point);
}

uint32_t DRcPointLine::MovePointTo(uint32_t index, WGLPOINT point)
{
    if (!PointsEditable() || index >= uint32_t(list_->count)) return index;
    Repaint();
    SetPointAt(index, point);
    UpdateAnchors(UndoZone());
    Repaint();
    return index;
}

void DRcPointLine::SetEditPoints(bool on)
{
    if (!PointsEditable()) return;
    Repaint();
    TKUndoSaveWord(reinterpret_cast<uint32_t*>(&editPoints), UndoZone());
    editPoints = on ? 1 : 0;
    Repaint();
}

void DRcPointLine::Paint(WGLHCTX ctx)
{
    if (list_->count == 0) return;
    // Narrowed to 16 bits first, so that a set top bit is not spread into the upper half: 0x8000
    // stays 0x8000 rather than 0xFFFF8000.
    const uint32_t bits = uint32_t(uint16_t(renderBits));
    const uint16_t id = GetStyleId();
    switch (kind) {
    case kDRFreehandKind:
    case kDRPolylineKind:
        // Filled inside, the outline left open.
        if ((flags & kDRFlagFilled) && !(bits & kGhostBits)) WGLFastPolygon(ctx, list_, WGL_FILL, id);
        // Drawn after the fill so that the outline lies on top. Any one of the ghost bits is
        // enough to skip the fill, leaving this the only drawing.
        WGLFastPolyline(ctx, list_, bits, id);
        break;
    case kDRPolygonKind:
        WGLFastPolygon(ctx, list_, bits, id);
        break;
    default:
        WGLFastPolyline(ctx, list_, bits, id);
        break;
    }
}

void DRcPointLine::SaveFields(DRStream* st)
{
    DRSaveRootFields(this, st);
    DRPutI16(st, editPoints);
    const int32_t n = list_->count;
    DRPutI32(st, n);
    // The block lies outside the record, which is closed first; the continuation begins even when
    // there are no points, because LoadFields expects the same sequence.
    st->s->End();
    if (n > 0) {
        // Converted in a copy, so that the points themselves stay as they are.
        std::vector<uint8_t> bytes;
        bytes.reserve(size_t(n) * kPointBytes);
        for (int32_t i = 0; i < n; ++i) {
            PutLE(&bytes, DRStoredCoord(st, list_->points[i].x));
            PutLE(&bytes, DRStoredCoord(st, list_->points[i].y));
        }
        TKArchiveWriteBlock(st->s->archive, bytes.data(), uint32_t(bytes.size()));
    }
    st->s->Begin(kDRTagContinuation);
}

void DRcPointLine::LoadFields(DRStream* st, DRcDrawMViewDSet* model)
{
    DRLoadRootFields(this, st, model);
    editPoints = DRGetI16(st);
    const int32_t n = DRGetI32(st);
    // With n within this limit, n * 8 is at most 2147483640 and cannot overflow the 32-bit length
    // below.
    if (n < 0 || uint32_t(n) > kMostPoints) DRStreamRefuse();
    TKcArchive* a = st->s->archive;
    std::vector<WGLPOINT> points;
    if (st->s->date <= kDRDatePointsInline) {
        // The older layout: inline and taken as stored.
        if (a->recordEnd - a->cursor < int64_t(n) * kPointBytes) DRStreamRefuse();
        points.resize(size_t(n));
        for (WGLPOINT& p : points) {
            const int32_t x = DRLoadedCoord(st, DRGetI32(st), false);
            p = {x, DRLoadedCoord(st, DRGetI32(st), false)};
        }
    } else {
        st->s->End();
        if (n > 0) {
            const std::vector<uint8_t> bytes = ReadBlock(a, uint32_t(n) * kPointBytes);
            points.resize(size_t(n));
            for (size_t i = 0; i < points.size(); ++i) {
                const int32_t x = DRLoadedCoord(st, GetLE(&bytes[i * kPointBytes]), true);
                points[i] = {x, DRLoadedCoord(st, GetLE(&bytes[i * kPointBytes + 4]), true)};
            }
        }
        st->s->Begin(kDRTagContinuation);
    }
    // Built after all reading, so that a read that throws leaves the old list in place.
    WGLPOINTLIST* list = NewList(uint32_t(n));
    list->count = n;
    std::copy(points.begin(), points.end(), list->points);
    Replace(list, uint32_t(n));
    // Set directly, without the undo entry RecomputeBounds would make.
    bounds = PointsBox();
}
