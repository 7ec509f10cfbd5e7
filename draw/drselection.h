// The selection of a drawing (DRcSelection): its selected drawn objects in the order they were
// selected, each with a handle record that keeps the object's handle points as last computed,
// whether it was protected then (its handles are diamonds and never hit) and whether its handles
// are hidden. The two arrays grow together by 50 entries. A handle on screen is the square of 3
// device pixels around its point. A drawing's selection is its active item: each change sets the
// menu states that follow it (drproxymenus.h).
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class DRcDrawMViewDSet;
class DRcDrawObject;

struct DRHandleRecord {
    explicit DRHandleRecord(DRcDrawObject* object) { Recompute(object); }
    void Recompute(DRcDrawObject* object);
    // The index of the first handle whose square holds the point; -1 when none, or when the
    // handles are protected or hidden.
    int32_t HitTest(WGLPOINT point, WGLHCTX ctx) const;
    void Paint(WGLHCTX ctx, const WGLRECT* clip) const;

    bool isProtected = false;
    bool hidden = false;
    std::vector<WGLPOINT> points;
};

class DRcSelection {
public:
    DRcSelection() = default;
    DRcSelection(const DRcSelection&) = delete;
    DRcSelection& operator=(const DRcSelection&) = delete;

    uint32_t Count() const { return count_; }
    uint32_t Capacity() const { return capacity_; }
    DRcDrawObject* ObjectAt(uint32_t index) const { return index < count_ ? objects_[index] : nullptr; }
    DRHandleRecord* RecordAt(uint32_t index) const
    {
        return index < count_ ? records_[index].get() : nullptr;
    }
    uint32_t IndexOf(const DRcDrawObject* object) const;  // Count() when it is not selected
    bool Contains(const DRcDrawObject* object) const { return IndexOf(object) < count_; }

    // Nothing for an object already selected; without add the selection is cleared first.
    void Select(DRcDrawObject* object, bool add);
    void Deselect(const DRcDrawObject* object);
    void Clear();
    void Refresh(DRcDrawObject* object);  // its handle record made again
    void ShowHandles(const DRcDrawObject* object, bool on);
    // The first selected object one of whose handles holds the point, with the object's own
    // number of that handle; null when none.
    DRcDrawObject* HitHandle(WGLPOINT point, uint32_t* handle, WGLHCTX ctx) const;
    void PaintHandles(WGLHCTX ctx, const WGLRECT* clip) const;

    // The drawing it belongs to, whose views repaint the handles that change; null: none.
    DRcDrawMViewDSet* drawing = nullptr;

private:
    void RepaintHandles() const;
    // The drawing's selection, after a change: its objects (or none) are the active item.
    void Activated() const;
    void Grow();

    std::unique_ptr<DRcDrawObject*[]> objects_;
    std::unique_ptr<std::unique_ptr<DRHandleRecord>[]> records_;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
};
