// The format painter's paste: the source block copied or tiled over the target through the
// display database's block copy and cell fill, announced, its rows fitted.
#include "sheet/range/shpasteformats.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwmsgbox.h"
#include "sheet/model/shborderlayer.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shmoveblock.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcelledit.h"
#include "sheet/range/shfastformat.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"

#include <algorithm>

namespace {

constexpr uint32_t kDisplayLayers = kSHMaskStyle | kSHMaskFormat | kSHMaskBorder;
constexpr uint32_t kWaitMode = 12;
constexpr uint16_t kSeveralSheets = 0x100;

SHCadbBlock Block(const uint16_t e[6]) { return SHBlock(e[2], e[0], e[1], e[5], e[3], e[4]); }

void Raise(uint32_t code)
{
    if (code) TKThrow(code);
}

// The source block with its top-left at the target cell, cut at the sheet's last column and row.
void CopyToCell(SHcCADB* from, const uint16_t s[6], SHcCADB* to, const uint16_t t[6])
{
    uint16_t cut[6] = {s[0], s[1], s[2], s[3], s[4], s[5]};
    cut[3] = uint16_t(std::min<uint32_t>(s[3], s[0] + (kSHLastColumn - t[0])));
    cut[4] = uint16_t(std::min<uint32_t>(s[4], s[1] + (kSHLastRow - t[1])));
    const uint16_t corner[6] = {t[0], t[1], t[2], t[0], t[1], t[2]};
    Raise(SHOffsetRange(from, 0, Block(cut), to, Block(corner), kDisplayLayers, true, false, true));
}

// Each target cell takes the source cell at its distance from the corner, the source restarting
// at its first column and row past its last.
void Tile(SHcCADB* from, const uint16_t s[6], SHcCADB* to, const uint16_t t[6], bool undo)
{
    TKModeScope wait(kWaitMode);
    const uint32_t columns = s[3] - s[0] + 1u, rows = s[4] - s[1] + 1u;
    for (uint32_t sheet = t[2]; sheet <= t[5]; ++sheet)
        for (uint32_t c = t[0]; c <= t[3]; ++c)
            for (uint32_t r = t[1]; r <= t[4]; ++r) {
                const uint32_t sc = s[0] + (c - t[0]) % columns, sr = s[1] + (r - t[1]) % rows;
                Raise(from->FillFromCell(
                    s[2], sc, sr, to,
                    SHBlock(int32_t(sheet), int32_t(c), int32_t(r), int32_t(sheet), int32_t(c), int32_t(r)),
                    kDisplayLayers, false, undo));
            }
    // The borders' right and bottom edges lie one column and one row beyond the block.
    if (to->formatLayer) to->formatLayer->UpdateRect(t[0], t[1], t[2], t[3], t[4], t[5]);
    if (to->styleLayer) to->styleLayer->UpdateRect(t[0], t[1], t[2], t[3], t[4], t[5]);
    if (to->borderLayer) to->borderLayer->UpdateRect(t[0], t[1], t[2], t[3] + 1, t[4] + 1, t[5]);
}

}  // namespace

void SHRangePasteFormats(TDcRange* range)
{
    if (SHActiveCellEditor(range)) {
        TKBeep();
        return;
    }
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws) return;
    if (SHDocumentReadOnly(ws)) {
        TKReportError(kSHErrCellProtected, nullptr, nullptr, nullptr, 0, 0);
        TKThrow(kSHErrCellProtected);
    }
    TDcRange* source = SHFastFormatSource();
    SHcMVDS* from = source ? SHRangeOwnerSheet(source) : nullptr;
    uint16_t s[6], t[6];
    if (!from || SHGetRangeExtent(source, s) != 0 || SHGetRangeExtent(range, t) != 0) return;
    const uint16_t state = SHGetRangeState(range);
    if ((state & kSHStateOneCell) && !(state & kSeveralSheets)) {
        CopyToCell(from->cadb, s, ws->cadb, t);
    } else if (s[0] == s[3] && s[1] == s[4] && s[2] == s[5]) {
        Raise(from->cadb->FillFromCell(s[2], s[0], s[1], ws->cadb, Block(t), kDisplayLayers, true, true));
    } else {
        const double cells = (t[5] - t[2] + 1.0) * (t[3] - t[0] + 1.0) * (t[4] - t[1] + 1.0);
        const bool undo = cells <= kSHPaintUndoLimit;
        if (!undo && TKMessageBox(kSHErrPaintWithoutUndo, 0, kTKBoxYesNo, nullptr, nullptr, nullptr, 0, 0,
                                  kTKIconQuestion) == kTKResultNo)
            return;
        Tile(from->cadb, s, ws->cadb, t, undo);
        if (!undo) TKUndoFlush();
    }
    SHFitRowHeights(range, nullptr, 0);
}

void SHRangePaintSelected(TDcRange* range)
{
    TDcRange* source = SHFastFormatSource();
    if (!range || !source || source == range || !range->CastTo(kSHcRangeId)) return;
    TKUndoBeginStep(reinterpret_cast<uintptr_t>(""), kTKStepUndoable, true);
    TKCatch([&] { SHRangePasteFormats(range); });
    TKUndoEndStep();
}
