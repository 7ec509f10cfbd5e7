// The block under the active view's current range as a range object of its own: the database
// selection that dialogs and other tools take from the query tool; the document a command of the
// tool runs on, and what a range object given to it stands for.
#include "query/dqtool.h"

#include "cellengine/cefolder.h"
#include "cellengine/cerange.h"
#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmref.h"
#include "framework/windows/tkwview.h"

RGcRange* DQActiveRangeObject()
{
    RGcRange* current = RGRangeOf(TKGetActiveView());
    CEDocument* doc = current ? current->Record() : nullptr;
    const CMRefRecord* reference = current ? current->holder.Reference() : nullptr;
    CMRefRecord block{};
    if (!doc || !doc->folder || !reference || CMRefResolve(reference, &block, 0) != 0) return nullptr;
    const uint16_t extent[6] = {uint16_t(CMAddrColumn(block.first)), uint16_t(CMAddrRow(block.first)),
                                uint16_t(CMAddrSheet(block.first)),  uint16_t(CMAddrColumn(block.last)),
                                uint16_t(CMAddrRow(block.last)),     uint16_t(CMAddrSheet(block.last))};
    CEcRefHolder holder;
    holder.SetFromExtent(extent, doc);
    return CENewRangeObject(doc->folder, &holder);
}

CLcFolder* DQActiveFolder(TKcNRoot* object)
{
    if (RGcRange* active = RGRangeOf(TKGetActiveView()); active && active->document) return active->document;
    for (TKcNRoot* at = object; at; at = at->owner)
        if (auto* folder = TKCastTo<CLcFolder>(at, kCLcFolderId)) return folder;
    return nullptr;
}

bool DQRangeCells(RGcRange* range, CMRefRecord* out)
{
    const CMRefRecord* reference = range ? range->holder.Reference() : nullptr;
    return reference && CMRefResolve(reference, out, 0) == 0;
}

CMRefRecord* DQExternalTableOf(RGcRange* range)
{
    const CMRefRecord* target = range ? CERefHolderTarget(&range->holder) : nullptr;
    const CMRefRecord* named = target ? CMRefDeref(target) : nullptr;
    return named && CMRefKind(named) == kCMRefAnalysisName ? const_cast<CMRefRecord*>(named) : nullptr;
}
