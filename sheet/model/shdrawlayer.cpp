// The drawing layer of a worksheet: its drawing model and its anchors' keeper.
#include "sheet/model/shdrawlayer.h"

#include "sheet/model/shdimlist.h"
#include "sheet/model/shworksheet.h"

namespace {

// Borrowed, not copied: the caller's table must stay valid while it is set, and all worksheets
// share it.
const SHDrawLayerHooks* gDraw = nullptr;

}  // namespace

void SHSetDrawLayerHooks(const SHDrawLayerHooks* hooks) { gDraw = hooks; }

SHAnchorKeeper* SHWorksheetAnchors(SHcMVDS* ws)
{
    // Without hooks the keeper stays null and is tried again at the next call, so hooks set later
    // still take effect.
    if (!ws->anchors && gDraw) ws->anchors = gDraw->makeAnchors(ws);
    return ws->anchors;
}

TKcObject* SHDrawLayerModel(SHcMVDS* ws, bool make)
{
    if (!ws->drawModel && make && gDraw) {
        ws->drawModel = gDraw->makeModel(ws);
        // Told only after ws->drawModel is stored, so the keeper can already reach the model
        // through the worksheet.
        if (SHAnchorKeeper* keeper = SHWorksheetAnchors(ws)) keeper->DrawModelMade();
    }
    return ws->drawModel;
}

void SHDrawLayerEnd(SHcMVDS* ws)
{
    delete ws->drawModel;
    ws->drawModel = nullptr;
    delete ws->anchors;
    ws->anchors = nullptr;
}

void SHDrawLayerSizeChanged(SHcMVDS* ws, bool rows, uint32_t operation, uint32_t first, uint32_t last,
                            int32_t before, int32_t after)
{
    // No keeper is made just to hear of a size change.
    if (!ws->anchors) return;
    // Both ends count: 3 to 5 gives 3.
    uint32_t count = last - first + 1;
    if (operation == kSHBandInserted)
        ws->anchors->SizeChanged(rows, operation, first, count, 0, after);
    else if (operation == kSHBandDeleted)
        ws->anchors->SizeChanged(rows, operation, first, count, before, 0);
    else if (operation == kSHBandSheets)
        ws->anchors->SizeChanged(rows, operation, first, count, before, after);
}
