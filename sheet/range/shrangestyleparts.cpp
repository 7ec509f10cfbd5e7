// The text-style and fill parts of a worksheet range over the display database's requests: the
// text-style properties on the style elements and face bits that hold them.
#include "sheet/range/shrangestyleparts.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "platform/gfx/wsm.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shcomponent.h"
#include "sheet/model/shrangestyle.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

#include <string>

namespace {

// Each cell's face changed on its own, along runs of one face in each row, so that a bit set
// over cells of different faces keeps their other bits.
void SetFaces(SHcMVDS* ws, const SHCadbBlock& b, const SHTextProperty& p, const TKValue* value)
{
    SHcCadbStyleLayer* layer = ws->cadb->styleLayer;
    intptr_t first = 0;
    if (SHBlockStyleElementUniform(layer, b, p.element, &first)) {
        const intptr_t face = SHTextPropertyApplied(p, first, value);
        if (face != first) ws->renderer->RectOp(b, p.element, face);
        return;
    }
    auto faceAt = [&](int32_t s, int32_t c, int32_t r) {
        return SHCellStyleElement(layer, uint32_t(s), uint32_t(c), uint32_t(r), p.element);
    };
    for (int32_t s = b.pair[0][0]; s <= b.pair[0][1]; ++s)
        for (int32_t r = b.pair[2][0]; r <= b.pair[2][1]; ++r)
            for (int32_t c = b.pair[1][0]; c <= b.pair[1][1];) {
                const intptr_t face = faceAt(s, c, r);
                int32_t last = c;
                while (last < b.pair[1][1] && faceAt(s, last + 1, r) == face) ++last;
                const intptr_t changed = SHTextPropertyApplied(p, face, value);
                if (changed != face) ws->renderer->RectOp(SHBlock(s, c, r, s, last, r), p.element, changed);
                c = last + 1;
            }
}

void TextRequest(SHcMVDS* ws, const SHCadbBlock& b, TKValue* value, const SHTextProperty& p, uint32_t kind)
{
    if (p.held == SHTextHeld::kElement) {
        // The model's request takes the element's own member number.
        SHRangeTextStyleRequest(ws, b, value, kTKTraitTextStyle | p.element, kind);
        return;
    }
    if (kind == kSHModeGet) {
        intptr_t first = 0;
        const bool uniform = SHBlockStyleElementUniform(ws->cadb->styleLayer, b, p.element, &first);
        SHTextPropertyReply(p, first, value);
        if (!uniform) value->flags |= kTKValMixed;
        if (SHDocumentReadOnly(ws)) SHReplyReadOnly(value);
        return;
    }
    if (kind != kSHModeSet) return;
    SHCheckWritable(ws);
    if (p.held == SHTextHeld::kFaceName) {
        const std::string face = SHTextFaceName(value);
        ws->renderer->RectOp(b, p.element, reinterpret_cast<intptr_t>(face.c_str()));
    } else {
        SetFaces(ws, b, p, value);
    }
    ws->cadb->styleLayer->MergeBlock(b.pair[0][0], b.pair[1][0], b.pair[2][0], b.pair[0][1], b.pair[1][1],
                                     b.pair[2][1], true);
    SHRefitRows(ws, b, false);
}

}  // namespace

void SHcRangeStylePart::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallCommand) TKThrow(kTKErrBadCommand);
    uint16_t e[6];
    SHcMVDS* ws = SHRangeOwnerSheet(range_);
    if (!ws || !ws->renderer || !ws->cadb->styleLayer || SHGetRangeExtent(range_, e) != 0) return;
    const SHCadbBlock block = SHBlock(e[2], e[0], e[1], e[5], e[3], e[4]);
    const uint32_t kind = call.reason == kTKCallSet ? kSHModeSet : kSHModeGet;
    if (fill_) {
        SHRangeFillRequest(ws, block, call.value, call.id, kind);
        return;
    }
    const SHTextProperty* p = SHTextPropertyOf(call.id);
    if (p)
        TextRequest(ws, block, call.value, *p, kind);
    else if (kind == kSHModeSet)
        TKThrow(kTKErrBadProperty);  // no element holds it: a set that changed nothing would read as done
}
