// RotateData, CenterOverColumns and CopyFill: the text-style elements of a range's cells turned
// and centred, and the range's first or last row, column or sheet copied across it.
#include "sheet/range/shtextlayout.h"

#include "cellengine/cedocops.h"
#include "framework/kernel/tkreport.h"
#include "platform/gfx/wsm.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangeprops.h"
#include "sheet/range/shrowcolumn.h"

#include <memory>

namespace {

constexpr intptr_t kHorizontal = 1, kTurned = 6, kTurnAngle = 45, kCentred = 3;
// Contents and the first cell layer, with the third layer.
constexpr uint8_t kCopyOptions[2] = {0x18, 0x00};

// The worksheet and block of the range's cells on all its sheets.
struct Cells {
    SHcMVDS* ws;
    SHCadbBlock block;
};

Cells CellsOf(TDcRange* range)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    uint16_t e[6];
    if (!ws || !ws->renderer || !ws->cadb->styleLayer || SHGetRangeExtent(range, e) != 0)
        TKReportError(kSHErrUnresolvable, nullptr, nullptr, nullptr, 0, 0);
    return {ws, SHBlock(e[2], e[0], e[1], e[5], e[3], e[4])};
}

// A text-style property's element of the cells' styles: the first cell's.
intptr_t Read(const Cells& c, uint16_t element)
{
    intptr_t value = 0;
    SHBlockStyleElementUniform(c.ws->cadb->styleLayer, c.block, element, &value);
    return value;
}

void Write(const Cells& c, uint16_t element, intptr_t value)
{
    SHCheckWritable(c.ws);
    c.ws->renderer->RectOp(c.block, element, value);
}

}  // namespace

void SHRangeRotateData(TDcRange* range)
{
    const Cells c = CellsOf(range);
    const bool turned = Read(c, kWsmOrientation) == kTurned;
    Write(c, kWsmOrientation, turned ? kHorizontal : kTurned);
    if (!turned && Read(c, kWsmRotation) != kTurnAngle) Write(c, kWsmRotation, kTurnAngle);
    SHFitRowHeights(range, nullptr, 0);
}

void SHRangeCenterOverColumns(TDcRange* range)
{
    const Cells c = CellsOf(range);
    Write(c, kWsmAlign, kCentred);
    TKValue on;
    TKValueInitRecord(&on);
    TKValueSet(&on, 1, kTKValLong);
    on.flags = 0;
    SHRangeDimSetProperty(range, &on, kSHPropAlignOverColumns, kSHModeSet);
}

void SHRangeCopyFill(TDcRange* range, uint32_t direction)
{
    uint16_t e[6];
    if (SHGetRangeExtent(range, e) != 0) TKReportError(kSHErrUnresolvable, nullptr, nullptr, nullptr, 0, 0);
    uint16_t s[6] = {e[0], e[1], e[2], e[3], e[4], e[5]};
    // The axis of the direction (column 0, row 1, sheet 2) and whether its last index is the edge.
    int axis = -1;
    bool last = false;
    switch (direction) {
    case kSHCopyFillDown:
    case kSHCopyFillUp:
        axis = 1, last = direction == kSHCopyFillUp;
        break;
    case kSHCopyFillRight:
    case kSHCopyFillLeft:
        axis = 0, last = direction == kSHCopyFillLeft;
        break;
    case kSHCopyFillToNextSheets:
    case kSHCopyFillToPreviousSheets:
        axis = 2, last = direction == kSHCopyFillToPreviousSheets;
        break;
    default:
        break;
    }
    if (axis >= 0) {
        if (e[axis] == e[axis + 3]) return;
        s[axis] = s[axis + 3] = last ? e[axis + 3] : e[axis];
        std::unique_ptr<SHcRange> source(SHRangeOver(range->Record(), s, 0));
        CERangeCopyMove(source.get(), range, kCopyOptions);
    }
    SHFitRowHeights(range, nullptr, 0);
}
