// Column fitting: each column of a range on each of its sheets as wide as its widest entry.
#include "framework/ids/ids.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwmsgbox.h"
#include "platform/gfx/gfxcontext.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"

namespace {

// Measures each column in characters, writes its width at 120 list units to the character, and
// then fits the rows again, because a new column width changes where wrapped texts break. The
// column writes lie between an opening and a closing band notice; the rows come after the closing
// one, since SHFitRowHeights sends a pair of its own.
constexpr int32_t kUnitsPerChar = 120;

}  // namespace

bool SHFitColumnWidths(TDcRange* range, uint32_t withLabels, bool ask)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws) return true;
    SHCheckWritable(ws);
    uint16_t e[6];
    if (SHGetRangeExtent(range, e) != 0) return true;
    SHDimensionList* columns = ws->cadb->columnList;
    WGLHCTX context = WGLGetSysContext(SHGetGraphicsPort(ws));
    columns->BandNotice(kSHBandSheets, e[2], e[0], e[5], e[3], 0, 0, kTKUndoMode, true);
    // No to the question stops the fitting, but the columns done so far are announced and their
    // rows fitted like those of a fitting that ran to the end.
    bool stopped = false;
    for (uint32_t s = e[2]; s <= e[5] && !stopped; ++s) {
        for (uint32_t c = e[0]; c <= e[3] && !stopped; ++c) {
            int32_t width = SHRangeColumnTextWidth(range, context, uint16_t(c), uint16_t(s), withLabels);
            if (width > kSHMaxColumnChars) {
                // Without ask, a need of 300 characters becomes 240 silently. With ask, Yes gives
                // the same 240, and another answer sets the width to 0, so this column keeps the
                // width it has.
                stopped = ask && TKMessageBox(kSHErrWidthTooLarge, 0, kTKBoxYesNo, nullptr, nullptr, nullptr,
                                              0, 0, kTKIconQuestion) != kTKResultYes;
                width = stopped ? 0 : kSHMaxColumnChars;
            }
            // 0 stands for nothing shown or a stopped fitting and must not be written as a width.
            // The widest column, 240 characters, is written as 28800.
            if (width > 0)
                columns->BandApply(s, c, s, c, {kSHDimOwnSize, kSHDimOwnSize, width * kUnitsPerChar, 0},
                                   true);
        }
    }
    columns->BandNotice(kSHBandSheets, e[2], e[0], e[5], e[3], 1, 0, kTKUndoMode, true);
    for (uint32_t s = e[2]; s <= e[5]; ++s) {
        SHcMVDS* sheetWs = SHWorksheetOfSheet(range->Record(), s);
        if (!sheetWs || !sheetWs->hasOwnRange) continue;
        const SHCellRange& own = sheetWs->ownRange;
        // The sheet's whole own range is fitted, not just the given rows, because the new widths
        // also apply to texts above and below the range.
        const uint16_t whole[6] = {uint16_t(own.firstColumn), uint16_t(own.firstRow),
                                   uint16_t(own.firstSheet),  uint16_t(own.lastColumn),
                                   uint16_t(own.lastRow),     uint16_t(own.lastSheet)};
        SHFitRowHeights(range, whole, 0);
    }
    VRDNotifyPropertyChanged(kSHPropColumnWidth);
    VRDNotifyPropertyChanged(kSHPropIsColumnWidthDefault);
    return !stopped;
}
