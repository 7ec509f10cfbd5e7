// The text-style and fill parts of a range over the text-style layer, and the decimals of a
// block's number format.
#include "sheet/model/shrangestyle.h"

#include "cellengine/cefmtword.h"
#include "cellengine/ceformattool.h"
#include "framework/kernel/tknotice.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shworksheet.h"

namespace {

constexpr uint16_t kFillPatternElement = 21;
constexpr intptr_t kSolidPattern = 2;
constexpr uint16_t kAlignElement = 12;  // announced as property 0 when it changes
constexpr int32_t kNoDecimals = -2;

// Puts the element's first value in the payload even when the cells differ; only the mixed flag
// tells a caller that it does not hold for the whole block.
void Read(SHcMVDS* ws, const SHCadbBlock& block, TKValue* value, uint16_t element)
{
    intptr_t first = 0;
    bool uniform = SHBlockStyleElementUniform(ws->cadb->styleLayer, block, element, &first);
    TKValueClear(value);
    TKValueSet(value, uint32_t(first), kTKValLong);
    // This assignment replaces the flags outright, so the read-only mark has to be added after it
    // or it would be lost.
    value->flags = uniform ? 0 : kTKValMixed;
    if (SHDocumentReadOnly(ws)) SHReplyReadOnly(value);
}

void Write(SHcMVDS* ws, const SHCadbBlock& b, uint16_t element, intptr_t v)
{
    // The element is set first and the merge follows, so that MergeBlock works on the block's new
    // styles.
    ws->renderer->RectOp(b, element, v);
    ws->cadb->styleLayer->MergeBlock(b.pair[0][0], b.pair[1][0], b.pair[2][0], b.pair[0][1], b.pair[1][1],
                                     b.pair[2][1], true);
}

}  // namespace

void SHRangeTextStyleRequest(SHcMVDS* ws, const SHCadbBlock& block, TKValue* value, uint32_t id,
                             uint32_t kind)
{
    uint16_t element = SHStyleElementOfProperty(id);
    if (element == WSM_NONE || !ws->renderer || !ws->cadb->styleLayer) return;
    if (kind == kSHRequestRead) {
        Read(ws, block, value, element);
        return;
    }
    if (kind != kSHRequestObject) return;
    // Stands ahead of Write so that a refused set leaves the styles as they were.
    SHCheckWritable(ws);
    Write(ws, block, element, intptr_t(uint32_t(value->payload)));
    // Refitting needs the new text style in place, so it follows the write; a fill does not change
    // the text's size and has no such step.
    SHRefitRows(ws, block, false);
    if (element == kAlignElement) VRDNotifyPropertyChanged(0);
}

void SHRangeFillRequest(SHcMVDS* ws, const SHCadbBlock& block, TKValue* value, uint32_t id, uint32_t kind)
{
    uint16_t element = SHStyleElementOfProperty(id);
    if (element == WSM_NONE || !ws->renderer || !ws->cadb->styleLayer) return;
    if (kind == kSHRequestRead) {
        Read(ws, block, value, element);
        return;
    }
    SHCheckWritable(ws);
    auto v = intptr_t(uint32_t(value->payload));
    // Concerns the pattern element alone: a pattern of 0 is stored as 2, while a colour of 0
    // passes through unchanged.
    if (element == kFillPatternElement && v == 0) v = kSolidPattern;
    Write(ws, block, element, v);
}

bool SHBlockFormatDecimals(SHCellRenderer* renderer, const SHCadbBlock& block, int32_t* out)
{
    uint32_t code = 0;
    bool uniform = SHRangeFormatUniform(renderer->formatLayer, block, kSHNumberFormatMask, &code);
    CENumberFormatTool* tool = CENumberFormatToolGet();
    uint32_t category = 0, flags = 0;
    // EntryAt fills flags, so it must succeed before the flag is tested; without services or a
    // known entry the answer is -2.
    bool decimals = tool && tool->EntryAt(UFFormatNumberFromCode(tool, code), &category, &flags) &&
                    (flags & kUFEntryDecimalsVary);
    if (!decimals) {
        *out = kNoDecimals;
        return uniform;
    }
    uint32_t places = 0;
    // The second pass looks at the decimal bits alone and its result replaces the first one: cells
    // with 2 and 3 places give false.
    uniform = SHRangeFormatUniform(renderer->formatLayer, block, kCEFmtDecimals, &places);
    *out = int32_t(places & kCEFmtDecimals);
    return uniform;
}
