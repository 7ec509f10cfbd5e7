// The cell pointer services: the cell pointer as a triple, its message to the views, the
// active range and sheet, the current sheet's grid style, a range's last sheet as stored.
#include "sheet/views/shcellpointer.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/windows/tkwview.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

SHCellTriple* SHGetCursorCell(SHcMVDS* ws, SHCellTriple* out)
{
    // out is filled even when the answer is null, so a caller that reads the triple without
    // testing the result finds no cell instead of leftover values.
    if (!ws->hasCellPointer) {
        *out = {0xFFFF, 0xFFFF, 0xFFFF};
        return nullptr;
    }
    const SHCellRange& p = ws->cellPointer;
    *out = {uint16_t(p.firstColumn), uint16_t(p.firstRow), uint16_t(p.firstSheet)};
    return out;
}

void SHNotifyViewsCell(SHcMVDS* ws, uint32_t column, uint32_t row, uint32_t scroll, uint32_t redraw)
{
    // The record lives in this stack frame and goes out by address, so a receiver may read it only
    // while the send lasts. It holds redraw before scroll, the reverse of the parameters.
    SHCellPointerMessage message{kSHCellPointerMoved, column, row, ws->CurrentSheet(), redraw, scroll};
    // The next link is read after the send, so a receiver must not free the link through which it
    // was reached.
    for (TKListLink* l = ws->views.First(); l != &ws->views.sentinel; l = l->next)
        TKSendToParts(0, static_cast<TKcViewData*>(l->object), kSHMsgCellPointer,
                      reinterpret_cast<uintptr_t>(&message));
}

TDcRange* SHGetActiveRange(SHcMVDS* ws, bool any)
{
    TKcObject* view = TKGetActiveView();
    // A selection of several ranges answers through its members.
    if (!view || !view->QueryIface(kSHTraitRange)) return nullptr;
    // The range trait is tested on the selection as a whole; from here on its current member
    // stands for it.
    if (auto* members = static_cast<TKcViewSetMemberPart*>(view->CastTo(kTKTraitViewSetMembers)))
        view = members->At(members->GetCurrent());
    TDcRange* range = SHRangeOf(view);
    if (!range || range->Record() != ws->doc) return nullptr;
    TKcAppl* app = TKGetApp();
    if (!any && app && (app->flags & kTKApplPendingMode)) return nullptr;
    return range;
}

SHcMVDS* SHGetActiveSheet(SHcMVDS* ws, bool any)
{
    if (TDcRange* range = SHGetActiveRange(ws, any)) {
        // Once there is an active range its answer is final: an owner without its own range gives
        // null and the range view below is not tried.
        SHcMVDS* owner = SHRangeOwnerSheet(range);
        return owner && owner->hasOwnRange ? owner : nullptr;
    }
    TKcObject* view = TKGetActiveView();
    if (!view || !view->CastTo(kSHTraitRangeView) || !ws->CastTo(kSHTraitRangeView)) return nullptr;
    TDcRange* shown = SHRangeOf(view);
    return shown ? SHRangeOwnerSheet(shown) : nullptr;
}

uint32_t SHSheetGridStyle(SHcMVDS* ws)
{
    const SHSheetInfoRecord* info = SHGetSheetInfo(ws->sheetInfo, ws->CurrentSheet());
    return info ? info->gridStyle : ws->sheetInfo->gridStyle;
}

uint16_t SHRangeEndSheetEx(TDcRange* range)
{
    uint16_t extent[6];
    // The extent comes back as six 16-bit values, the sixth being the end sheet.
    SHGetRangeExtentEx(range, extent);
    return extent[5];
}
