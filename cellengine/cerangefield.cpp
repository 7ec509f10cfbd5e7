// The range fields' services: the range a text names in the active document, the address text
// of a range, and the current selection as a range.
#include "cellengine/cerangefield.h"

#include "cellengine/ceaddrtext.h"
#include "cellengine/cedoc.h"
#include "cellengine/cedocaddr.h"
#include "cellengine/cerange.h"
#include "cellengine/cerefholder.h"
#include "cellengine/cesheet.h"
#include "core/cellmgr/cmaddr.h"
#include "framework/windows/tkwrgedit.h"
#include "framework/windows/tkwview.h"

namespace {

TKcRefCountObj* Counted(RGcRange* range)
{
    if (range) range->AddRef(0);
    return range;
}

TKcRefCountObj* Resolve(const char* text)
{
    CEDocument* doc = CEGetActiveDoc();
    CMRefRecord ref{};
    // An address without a sheet lies on the sheet shown.
    if (!doc || !doc->folder || !CEParseRangeText(doc, text, int32_t(CEViewCurrentSheet()), &ref))
        return nullptr;
    const uint16_t extent[6] = {uint16_t(CMAddrColumn(ref.first)), uint16_t(CMAddrRow(ref.first)),
                                uint16_t(CMAddrSheet(ref.first)),  uint16_t(CMAddrColumn(ref.last)),
                                uint16_t(CMAddrRow(ref.last)),     uint16_t(CMAddrSheet(ref.last))};
    CEcRefHolder holder;
    holder.SetFromExtent(extent, doc);
    return Counted(CENewRangeObject(doc->folder, &holder));
}

bool Text(TKcObject* object, char* out, uint32_t size, bool)
{
    RGcRange* range = RGRangeOf(object);
    if (!range) return false;
    uint16_t e[6];
    range->Extent(e, kRGFlagNormalised);
    const uint16_t first[3] = {e[0], e[1], e[2]}, last[3] = {e[3], e[4], e[5]};
    return CERangeCornersText(first, last, out, size);
}

TKcRefCountObj* Current()
{
    CEDocument* doc = CEGetActiveDoc();
    uint16_t e[6];
    if (!doc || !doc->folder || !CEActiveSelection(e)) return nullptr;
    CEcRefHolder holder;
    holder.SetFromExtent(e, doc);
    return Counted(CENewRangeObject(doc->folder, &holder));
}

const TKRangeFieldServices kServices = {.resolve = Resolve, .text = Text, .current = Current};

}  // namespace

const TKRangeFieldServices* CERangeFieldServices() { return &kServices; }

uint32_t CEActiveSelection(uint16_t extent[6])
{
    // A block dragged over is the active view's range; the current selection is its cell
    // pointer only.
    if (RGcRange* selected = RGRangeOf(TKGetActiveView())) {
        selected->Extent(extent, kRGFlagNormalised);
        return 1;
    }
    return CECurrentSelection(extent);
}
