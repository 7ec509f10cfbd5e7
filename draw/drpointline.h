// The point-list level of drawn objects (freehand lines, lines, polylines, polygons): the points
// in drawing units, stored untransformed, with their bounding box kept as the object's bounds.
// Moving, resizing, flipping and rotating change the transform, never the points, so a new
// point list starts transformed. It shows one handle per point while its points are edited,
// else the eight box handles; scripts and the trackers edit the points through its point part
// (trait kDRPointEditIface).
#pragma once

#include "draw/drobject.h"

#include <cstdint>

// The point editing of a point-list shape. Points given and answered are after the object's
// transform.
class DRPointEdit {
public:
    virtual uint32_t PointCount() const = 0;
    // The point of that index; an index past the points raises kTKErrListPosition.
    virtual WGLPOINT PointAt(uint32_t index) const = 0;
    // Appends a point: one outside the model's extent raises kTKErrListPosition and changes
    // nothing; only when editable and its points are editable.
    virtual void AddPoint(WGLPOINT point) = 0;
    // The same check, then MovePointTo.
    virtual void MovePoint(uint32_t index, WGLPOINT point) = 0;
    // Moves one point when editable and its points are editable; answers the index.
    virtual uint32_t MovePointTo(uint32_t index, WGLPOINT point) = 0;
    virtual bool EditPoints() const = 0;
    // One handle per point (true) or the eight box handles; only when editable and its points
    // are editable.
    virtual void SetEditPoints(bool on) = 0;

protected:
    ~DRPointEdit() = default;
};

// Points a full array grows by.
inline constexpr uint32_t kDRPointsGrowth = 50;

class DRcPointLine : public DRcDrawObject, public DRPointEdit {
public:
    // count points at (0, 0), transformed, bounds (0, 0, 0, 0).
    DRcPointLine(TKClassId kind, uint32_t count, uint16_t style, uint16_t mode);
    ~DRcPointLine() override;  // the points go with it

    void* CastTo(TKClassId id) override;  // the root's answers and the point part
    void* QueryIface(TKClassId id) override;  // the point part only
    // Transformed: the box of the points after the transform.
    DRRect GetTransformedBounds(bool parents) const override;
    uint32_t GetHandleCount() const override;  // the points while edited, else 8
    uint32_t GetHandlePoints(WGLPOINT* out, bool transformed) const override;
    uint32_t HandleOfIndex(uint32_t n) const override;
    // While its points are edited a handle is a point and moves alone; otherwise the box is
    // resized by the handle.
    uint32_t MoveHandle(uint32_t handle, WGLPOINT point, uint16_t zone) override;
    // The point level: the mode word, the count, the record closed, the points as a block and
    // the continuation opened (inline in the record for streams of 961201 and before).
    void SaveFields(DRStream* stream) override;
    void LoadFields(DRStream* stream, DRcDrawMViewDSet* model) override;

    uint32_t PointCount() const override;
    WGLPOINT PointAt(uint32_t index) const override;
    void AddPoint(WGLPOINT point) override;
    void MovePoint(uint32_t index, WGLPOINT point) override;
    uint32_t MovePointTo(uint32_t index, WGLPOINT point) override;
    bool EditPoints() const override { return editPoints != 0; }
    void SetEditPoints(bool on) override;

    // DRPointLineAppend: a full array grows by 50 points; the point is taken through the
    // inverse transform when asked and the object is transformed. Logged for undo.
    void Append(WGLPOINT point, bool inverse);
    const WGLPOINTLIST* Points() const { return list_; }  // untransformed
    uint32_t Capacity() const { return capacity_; }

    // The stored mode word (its low half is what a record keeps, read back sign-extended):
    // not 0 while the points are edited.
    int32_t editPoints = 0;

protected:
    // Freehand lines and polylines are filled first when filled and not a ghost; polygons are
    // drawn closed; lines open.
    void Paint(WGLHCTX ctx) override;
    // The root level, the mode word and a copy of the points into a copy of another class.
    void CopyPointsTo(DRcPointLine* copy) const;
    void Repaint() const;  // the views that show its model

private:
    void SetPointAt(uint32_t index, WGLPOINT point);  // DRPointLineMovePoint
    DRRect PointsBox() const;
    void RecomputeBounds();  // logged for undo
    void Replace(WGLPOINTLIST* list, uint32_t capacity);  // outright, no undo
    bool PointsEditable() const;

    WGLPOINTLIST* list_;  // general pool, capacity_ points
    uint32_t capacity_;
};
