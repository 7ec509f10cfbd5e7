// The worksheet's drag object: what a cell pane hands the application's drag service when a
// range is dragged out of it (the range, the view it left, the range's state flags, the cell
// of the range under the pointer, the sheet), made once per worksheet on first use and kept by it.
#pragma once

#include "framework/kernel/tkobject.h"

#include <cstdint>

class SHcMVDS;

class SHcDragObject final : public TKcRefCountObj {
public:
    SHcDragObject();
    ~SHcDragObject() override;  // the range let go
    void LastRelease(uint16_t mode) override;  // deleted

    // The fields of a new drag; the range is held until the next one or the object's end.
    void Fill(TKcRefCountObj* dragged, TKcObject* fromView, uint32_t stateFlags, uint32_t column,
              uint32_t row, uint32_t onSheet);

    TKcRefCountObj* range = nullptr;
    TKcObject* view = nullptr;
    uint32_t flags = 0;
    uint32_t grabColumn = 0, grabRow = 0;
    uint32_t sheet = 0;
};

// The worksheet's drag object, made on first use.
SHcDragObject* SHWorksheetDragObject(SHcMVDS* ws);
