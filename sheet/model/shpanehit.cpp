// The hit test of a worksheet pane for cells that carry a marker: the cell under a point
// answers only when its attachment of kind 2 holds something other than 256.
#include "sheet/model/shviewscroll.h"

#include "cellengine/cedoc.h"
#include "core/cellmgr/cmattach.h"
#include "sheet/model/shworksheet.h"

#include <cstring>

namespace {

constexpr uint8_t kMarkerKind = 2;
constexpr uint16_t kNoMarker = 256;

}  // namespace

uint32_t SHPaneMarkedCellAt(SHViewPane* pane, int32_t x, int32_t y, uint32_t* column, uint32_t* row)
{
    SHcMVDS* ws = pane->view ? pane->view->worksheet : nullptr;
    if (!ws || !ws->doc) return 0;
    uint32_t c = 0, r = 0;
    pane->PointToCell(x, y, &c, &r);
    const uint16_t triple[3] = {uint16_t(c), uint16_t(r), uint16_t(ws->CurrentSheet())};
    CEFileCellAddr a;
    CEAddrFromTriple(ws->doc, triple, &a);
    uint32_t length = 0;
    const void* marker = CMGetCellExtra(a.address, a.fileId, kMarkerKind, &length);
    if (!marker || length < 2) return 0;
    uint16_t word;
    std::memcpy(&word, marker, sizeof word);
    if (word == kNoMarker) return 0;
    *column = c;
    *row = r;
    return 1;
}
