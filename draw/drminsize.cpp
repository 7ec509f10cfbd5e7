// The minimum-size level: the bounded level's resizes, then the smallest size enforced.
#include "draw/drminsize.h"

#include "draw/drview.h"
#include "framework/kernel/tkundo.h"

#include <cstdlib>

namespace {

// The far edge at the minimum's distance from the near one, on the side it lies now.
bool Enforce(int32_t near, int32_t* far, int32_t minimum)
{
    // Widened to 64 bits, since the difference of two far-apart coordinates can overflow 32. With
    // near 100, far 40 and minimum 200 the extent is -60, so far becomes -100; an extent of 0
    // grows upward.
    const int64_t extent = int64_t(*far) - near;
    if (std::llabs(extent) >= minimum) return false;
    *far = int32_t(extent < 0 ? int64_t(near) - minimum : int64_t(near) + minimum);
    return true;
}

}  // namespace

DRcMinSizeObject::DRcMinSizeObject(TKClassId kind, const DRRect& bounds, uint16_t mode, uint16_t style,
                                   uint16_t minimumWidth, uint16_t minimumHeight)
    : DRcDrawObject(kind, bounds, mode, style), minWidth(minimumWidth), minHeight(minimumHeight)
{
}

uint32_t DRcMinSizeObject::MoveHandle(uint32_t handle, WGLPOINT point, uint16_t zone)
{
    const uint32_t became = DRcDrawObject::MoveHandle(handle, point, zone);
    if (Resizable()) EnforceMinSize(zone);
    return became;
}

void DRcMinSizeObject::SetCorner(int32_t x, int32_t y, uint16_t zone)
{
    DRcDrawObject::SetCorner(x, y, zone);
    if (Resizable()) EnforceMinSize(zone);
}

bool DRcMinSizeObject::Resizable() const
{
    // Both bits are needed; with only one set the minimum is not enforced.
    constexpr uint32_t need = kDRFlagEditable | kDRFlagPointsEditable;
    return (flags & need) == need;
}

bool DRcMinSizeObject::EnforceMinSize(uint16_t zone)
{
    DRRect r = bounds;
    // Left and top hold while right and bottom move, whichever handle was dragged. Two separate
    // results, because joining the calls with || would skip the height once the width had changed.
    const bool wider = Enforce(r.left, &r.right, minWidth);
    const bool taller = Enforce(r.top, &r.bottom, minHeight);
    if (!wider && !taller) return false;
    // Saved before the bounds are overwritten, so that undo restores the old size.
    if (zone == kTKUndoMode) TKUndoSaveBlock(&bounds, sizeof bounds, true);
    bounds = r;
    flags |= kDRFlagGeometryDirty;
    UpdateAnchors(zone);
    if (model && (flags & kDRFlagDrawn)) DRModelInvalidateViews(model);
    return true;
}
