// The worksheet's drag object: its fields and the worksheet's one copy.
#include "sheet/model/shdragobject.h"

#include "framework/kernel/tknew.h"
#include "sheet/model/shworksheet.h"

// Keeps one reusable drag record per worksheet: the first request makes and counts it, and each
// drag then overwrites its fields, swapping the counted range.
SHcDragObject::SHcDragObject() { TKConstructed(this, kTKAllocUnmanaged); }

SHcDragObject::~SHcDragObject()
{
    if (range) range->Release(0);
}

void SHcDragObject::LastRelease(uint16_t) { delete this; }

void SHcDragObject::Fill(TKcRefCountObj* dragged, TKcObject* fromView, uint32_t stateFlags, uint32_t column,
                         uint32_t row, uint32_t onSheet)
{
    // Counted before the old range is released, so dragging the same range twice running can't
    // drop its last count in between.
    if (dragged) dragged->AddRef(0);
    if (range) range->Release(0);
    range = dragged;
    // Stored without a count, unlike range.
    view = fromView;
    flags = stateFlags;
    grabColumn = column;
    grabRow = row;
    sheet = onSheet;
}

SHcDragObject* SHWorksheetDragObject(SHcMVDS* ws)
{
    if (!ws->dragObject) {
        ws->dragObject = new (kTKAllocUnmanaged, kTKGeneralPool) SHcDragObject();
        ws->dragObject->AddRef(0);
    }
    return ws->dragObject;
}
