// References between global sheet numbers and the sheets of one file.
#include "core/formula/fmreftext.h"

#include "core/cellmgr/cellmgr.h"

namespace {

constexpr uint32_t kLinkSheets = 256;  // a link's file is not loaded: its whole sheet space

CMCellAddr ShiftSheet(CMCellAddr a, int32_t delta)
{
    return CMAddrMake(CMAddrColumn(a), CMAddrRow(a), uint32_t(int32_t(CMAddrSheet(a)) + delta));
}

}  // namespace

CMCellAddr CMAddrFromFileRelative(FMCellPosition position)
{
    uint32_t last = 0;
    uint32_t first = CMFileSheetRange(position.fileId, &last);
    // The low 24 bits take the sheet offset; the column byte stays.
    return (position.address & 0xFF000000) | ((position.address + (first << 16)) & 0x00FFFFFF);
}

int CMRangeToFileRelative(const CMRefRecord* range, CMRefRecord* out)
{
    *out = *range;
    if (range->fileId == -1) {
        int32_t file = CMSheetFileIndex(CMAddrSheet(range->first));
        if (file < 0) return 0;
        uint32_t last = 0;
        int32_t first = int32_t(CMFileSheetRange(int16_t(file), &last));
        out->fileId = int16_t(file);
        out->first = ShiftSheet(range->first, -first);
        out->last = ShiftSheet(range->last, -first);
        return 1;
    }
    if (range->fileId < -2)
        return CMAddrSheet(range->first) < kLinkSheets && CMAddrSheet(range->last) < kLinkSheets;
    return 1;
}

int CMRefToFileRange(const CMRefRecord* reference, CMRefRecord* out)
{
    CMRefRecord resolved;
    if (CMRefResolve(reference, &resolved, 2) != 0) return 0;
    resolved.fileId = -1;
    return CMRangeToFileRelative(&resolved, out) && out->fileId >= 0;
}
