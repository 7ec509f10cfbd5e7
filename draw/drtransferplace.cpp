// The placement of a transfer's source or target, the formats of the drawing and the picking of
// the objects a transfer writes.
#include "draw/drtransferplace.h"

#include "draw/drgeometry.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drselection.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shrangeextent.h"

namespace {

// The range's cells on the model's worksheet: the near corner of its first cell to the far
// corner of its last; false for a model of no worksheet or a range without an extent.
bool RangeArea(DRcDrawMViewDSet* model, TDcRange* range, DRRect* out, uint16_t e[6])
{
    auto* ws = TKCastTo<SHcMVDS>(model->owner, kSHcMVDSId);
    if (!ws || SHGetRangeExtent(range, e) != 0) return false;
    SHCellOffset(ws, &out->left, &out->top, e[0], e[1], 1, 0);
    SHCellOffset(ws, &out->right, &out->bottom, e[3], e[4], 0, 0);
    return true;
}

void Pick(DRcDrawObject* object) { object->flags |= kDRFlagPicked; }

}  // namespace

DRPlacement DRPlacementOf(DRcDrawMViewDSet* model, const DRTransferSource& source, bool countProtected)
{
    DRPlacement p;
    switch (source.kind) {
    case DRTransferSource::Kind::Model:
        p.keepIdentities = source.keepIdentities;
        p.rect = {source.point.x, source.point.y, source.point.x, source.point.y};
        break;
    case DRTransferSource::Kind::Selection: {
        p.selection = source.selection;
        bool first = true;
        for (uint32_t i = 0; i < source.selection->Count(); ++i) {
            const DRcDrawObject* member = source.selection->ObjectAt(i);
            if (!countProtected && member->IsProtected()) continue;
            const DRRect b = member->GetTransformedBounds(true);
            if (first)
                p.rect = b;
            else
                DRUnionRect(b, &p.rect);
            first = false;
        }
        break;
    }
    case DRTransferSource::Kind::Range: {
        p.keepIdentities = model->transfer.keepIdentities;
        p.cellAnchored = true;
        uint16_t e[6];
        if (!RangeArea(model, source.range, &p.rect, e)) {
            p.rect = {};
            break;
        }
        p.rowSpan = e[4] - e[1];
        p.columnSpan = e[3] - e[0];
        break;
    }
    case DRTransferSource::Kind::None:
        break;
    }
    return p;
}

DRPlacement DRPickForTransfer(DRcDrawMViewDSet* model, const DRTransferSource& source, bool cut)
{
    DRPlacement p;
    if (!model->transfer.pasteAtPoint) {
        p = DRPlacementOf(model, source, !cut);
        model->transfer.rect = p.rect;
        model->transfer.cellAnchored = p.cellAnchored;
    }
    if (p.selection) {
        for (uint32_t i = 0; i < p.selection->Count(); ++i) {
            DRcDrawObject* member = p.selection->ObjectAt(i);
            if (!cut || !member->IsProtected()) Pick(member);
        }
    } else if (model->transfer.cellAnchored || model->transfer.pasteAtPoint) {
        for (uint32_t i = 0; i < model->Count(); ++i) {
            DRcDrawObject* member = model->At(i);
            if (member->InRect(0, model->transfer.rect, false, false)) Pick(member);
        }
    }
    return p;
}

uint32_t DRWriteFormats(DRcDrawMViewDSet* model, DRFormatEntry out[kDRFormatCount])
{
    const int32_t id = int32_t(model->GetClassId());
    out[0] = {kDRFormatNative, id, 0};
    out[1] = {kDRFormatMetafile, 0, 0};
    out[2] = {kDRFormatPaletteBitmap, 0, 0};
    out[3] = {12, 0, 0};
    return kDRFormatCount;
}

uint32_t DRReadFormats(DRcDrawMViewDSet* model, DRFormatEntry out[kDRFormatCount])
{
    DRWriteFormats(model, out);
    out[3] = {kDRFormatBitmap, 0, 0};
    return kDRFormatCount;
}
