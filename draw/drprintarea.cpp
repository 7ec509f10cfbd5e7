// The cells a worksheet's drawing covers.
#include "draw/drprintarea.h"

#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drsheetmodel.h"
#include "sheet/model/shgeometry.h"

#include <algorithm>

// Grows the caller's column and row to reach the shown objects' far corners, so both have to hold
// values beforehand; without a model they stay untouched.
void DRSheetDrawnCorner(SHcMVDS* ws, uint16_t* column, uint16_t* row)
{
    DRcDrawMViewDSet* model = ws ? SHSheetDrawModel(ws) : nullptr;
    if (!model) return;
    for (uint32_t i = 0; i < model->Count(); ++i) {
        const DRcDrawObject* o = model->At(i);
        if (!o->IsVisible()) continue;
        const DRRect b = o->GetTransformedBounds(true);
        uint32_t c = 0, r = 0;
        int32_t rest = 0, size = 0;
        // An edge lying exactly on a cell boundary belongs to the cell before it, hence the unit
        // taken off.
        SHDistanceToColumn(ws, std::max(b.left, b.right) - 1, &c, &rest, &size, true);
        SHDistanceToRow(ws, std::max(b.top, b.bottom) - 1, &r, &rest, &size, true);
        *column = uint16_t(std::max<uint32_t>(*column, c));
        *row = uint16_t(std::max<uint32_t>(*row, r));
    }
}
