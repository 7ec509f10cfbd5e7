// ClearByParts: the chosen parts of a range's cells cleared through their components.
#include "sheet/range/shclearparts.h"

#include "cellengine/cerangecmd.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/shborderlayer.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangedrawing.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"

namespace {

// Every format bit but protection back to the default format: a cell keeps the protection
// it had, so that no clear unprotects cells that a later write could then change.
constexpr SHFormatChange kFormatsCleared{0xFFFFFF7Fu, 0x7Fu, 0, 0};
constexpr SHBorderUpdate kLinesCleared{0xFF00FF00u, kSHBorderClearKind, 0, 0};

// The border layer's work block for the length of one clear.
class WorkBlock {
public:
    WorkBlock(SHcCadbBorderLayer* layer, const SHCadbBlock& b) : layer_(layer)
    {
        layer_->SetWorkBlock(uint32_t(b.pair[0][0]), uint32_t(b.pair[1][0]), uint32_t(b.pair[2][0]),
                             uint32_t(b.pair[0][1]), uint32_t(b.pair[1][1]), uint32_t(b.pair[2][1]));
    }
    ~WorkBlock() { layer_->DropWorkBlock(); }
    WorkBlock(const WorkBlock&) = delete;
    WorkBlock& operator=(const WorkBlock&) = delete;

private:
    SHcCadbBorderLayer* layer_;
};

void Report(uint32_t code) { TKReportError(code, nullptr, nullptr, nullptr, 0, 0); }

}  // namespace

void SHRangeClearByParts(TDcRange* range, const TKValue* options, uint32_t /*fullFormat*/)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    uint16_t e[6];
    if (!ws || SHGetRangeExtent(range, e) != 0) Report(kSHErrUnresolvable);
    SHcCADB* cadb = ws->cadb;
    bool omitted = !options || (options->flags & (kTKValMissing | kTKValEmpty));
    uint32_t o = omitted ? kSHClearData : uint32_t(options->payload);
    const SHCadbBlock block = SHBlock(e[2], e[0], e[1], e[5], e[3], e[4]);

    if ((o & (kSHClearData | kSHClearComments | kSHClearScripts)) &&
        SHRangeTestBit80(cadb, e[2], e[0], e[1], e[5], e[3], e[4]))
        Report(kSHErrCellProtected);
    if (SHDocumentReadOnly(ws) && o != kSHClearData) Report(kSHErrReadOnly);

    bool changed = false;
    if (o & (kSHClearData | kSHClearComments)) {
        changed = true;
        RGRangeErase(range, o & (kSHClearData | kSHClearComments), 0);
    }
    if ((o & kSHClearStyles) && cadb->styleLayer) {
        cadb->styleLayer->SetBlock(e[2], e[0], e[1], e[5], e[3], e[4], nullptr, true, true, false);
        cadb->styleLayer->UpdateRect(e[0], e[1], e[2], e[3], e[4], e[5]);
        changed = true;
    }
    if ((o & kSHClearFormats) && cadb->formatLayer) {
        cadb->formatLayer->SetSheets(e[2], e[0], e[1], e[5], e[3], e[4], &kFormatsCleared, true, true, false,
                                     false);
        cadb->formatLayer->UpdateRect(e[0], e[1], e[2], e[3], e[4], e[5]);
        changed = true;
    }
    if ((o & kSHClearBorders) && cadb->borderLayer) {
        // Widened by a column and a row: the lines right of the last column and below the last
        // row belong to the range's cells too.
        SHCadbBlock wide = block;
        ++wide.pair[1][1];
        ++wide.pair[2][1];
        {
            WorkBlock work(cadb->borderLayer, wide);
            cadb->borderLayer->SetByKind(wide, kLinesCleared, true, true);
        }
        cadb->borderLayer->UpdateRect(wide.pair[1][0], wide.pair[2][0], wide.pair[0][0], wide.pair[1][1],
                                      wide.pair[2][1], wide.pair[0][1]);
        SHRangeDeleteDesignerFrames(range);
    }
    if (changed) SHFitRowHeights(range, nullptr, 0);
    VRDNotifyPropertyChanged(0);
}
