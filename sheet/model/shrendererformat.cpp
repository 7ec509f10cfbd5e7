// The renderer as the worksheet's way into format data: the current sheet's default text
// style and format code, a block's shown code, and style elements and format codes set over
// blocks with undo and their notices.
#include "framework/kernel/tknotice.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shstylelayer.h"

namespace {

// Format and style edits take two routes. The sheet's defaults go through the store's
// ApplySheetSettings for the current sheet alone, while block edits go straight to the style or
// format layer and do nothing when that layer is absent. After a block edit the band is marked
// invalid and the laid styles are forgotten, so later drawing does not reuse what it derived from
// the old contents. The two format edits also send a property change notice.
constexpr uint32_t kResetMask = 0xFFFF037F;
constexpr uint32_t kKeptBits = 0x300;  // parentheses and coloured negatives stay with the sheet's

}  // namespace

void SHCellRenderer::SetDefaultStyleElement(uint16_t element, intptr_t value)
{
    SHSheetInfoChange change;
    // The style layer's manager comes first; the store's own serves while no style layer exists.
    change.manager = styleLayer ? styleLayer->manager : cadb->manager;
    change.element = element;
    change.elementValue = value;
    cadb->ApplySheetSettings(2, currentSheet, currentSheet, change);
    ForgetLaidStyles();
}

void SHCellRenderer::SetDefaultFormatBits(uint32_t mask, uint32_t value)
{
    SHSheetInfoChange change;
    change.formatMask = mask;
    change.formatValue = value;
    cadb->ApplySheetSettings(1, currentSheet, currentSheet, change);
}

bool SHCellRenderer::BlockFormatCode(const SHCadbBlock& block, uint32_t* code)
{
    // False also covers a missing format layer, and then code is left unwritten.
    return formatLayer && SHRangeFormatUniform(formatLayer, block, kSHNumberFormatMask, code);
}

void SHCellRenderer::RectOp(const SHCadbBlock& b, uint16_t element, intptr_t value)
{
    if (!styleLayer) return;
    // The whole block is given the default style of its first sheet, even when it spans several.
    SHTextChange change{kSHTextSetElement,
                        styleLayer->manager,
                        element,
                        &value,
                        styleLayer->SheetDefaultStyle(uint32_t(b.pair[0][0])),
                        0};
    styleLayer->SetBlock(b.pair[0][0], b.pair[1][0], b.pair[2][0], b.pair[0][1], b.pair[1][1], b.pair[2][1],
                         &change, true, true, true);
    bandValid = false;
    ForgetLaidStyles();
}

void SHCellRenderer::ResetBlockFormat(const SHCadbBlock& b)
{
    if (!formatLayer) return;
    // Kept bits come from each sheet's own default, so one change record cannot serve the whole
    // block. A default of 0x182 gives 0x7F | 0x100 = 0x17F. The mask leaves out 0x80 and 0x2000,
    // which cell layout reads as protected and hidden.
    for (int32_t s = b.pair[0][0]; s <= b.pair[0][1]; ++s) {
        SHFormatChange change{kResetMask, 0x7F | (formatLayer->SheetDefaultCode(uint32_t(s)) & kKeptBits), 0,
                              0};
        formatLayer->SetSheets(s, b.pair[1][0], b.pair[2][0], s, b.pair[1][1], b.pair[2][1], &change, true,
                               true, false, true);
    }
    VRDNotifyPropertyChanged(0);
    bandValid = false;
    ForgetLaidStyles();
}

void SHCellRenderer::ApplyBlockFormat(const SHCadbBlock& b, const SHFormatChange& change)
{
    if (!formatLayer) return;
    // The three first indexes go before the three last ones, and both ends belong to the block.
    formatLayer->SetSheets(b.pair[0][0], b.pair[1][0], b.pair[2][0], b.pair[0][1], b.pair[1][1], b.pair[2][1],
                           &change, true, true, true, false);
    VRDNotifyPropertyChanged(0);
    bandValid = false;
    ForgetLaidStyles();
}
