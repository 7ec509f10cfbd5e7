// Lookups of the per-sheet settings records: the outline-frame bits of the current sheet and
// the protection test of a block over its protected sheets.
#include "sheet/model/shcadb.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shworksheet.h"

namespace {

constexpr uint32_t kProtectionBit = 0x80;

uint32_t CurrentSheetFlags(SHcMVDS* ws)
{
    if (!ws->hasOwnRange) return 0;  // no sheet to look up
    SHSheetInfoRecord* r = SHGetSheetInfo(ws->sheetInfo, ws->CurrentSheet());
    return r ? r->sheetFlags : ws->sheetInfo->sheetFlags;
}

uint32_t SheetOptions(SHcCadbDisplayContext* c, uint32_t sheet)
{
    SHSheetInfoRecord* r = SHGetSheetInfo(c, sheet);
    return r ? r->displayOptions : c->displayOptions;
}

// 1 when the cells of the block differ in the protection bit or all have it.
uint32_t BlockProtected(SHcCADB* c, const SHCadbBlock& block)
{
    uint32_t value = 0;
    bool uniform = SHRangeFormatUniform(c->formatLayer, block, kProtectionBit, &value);
    return !uniform || (value & kProtectionBit) ? 1 : 0;
}

}  // namespace

uint32_t SHCurSheetOpt10(SHcMVDS* ws) { return CurrentSheetFlags(ws) & 0x10 ? 1 : 0; }
uint32_t SHCurSheetOpt20(SHcMVDS* ws) { return CurrentSheetFlags(ws) & 0x20 ? 1 : 0; }

uint32_t SHRangeTestBit80(SHcCADB* c, uint32_t firstSheet, uint32_t firstColumn, uint32_t firstRow,
                          uint32_t lastSheet, uint32_t lastColumn, uint32_t lastRow)
{
    if (SheetOptions(c->displayContext, firstSheet) & kProtectionBit)
        return BlockProtected(c, SHBlock(int32_t(firstSheet), int32_t(firstColumn), int32_t(firstRow),
                                         int32_t(lastSheet), int32_t(lastColumn), int32_t(lastRow)));
    for (uint32_t s = firstSheet; s <= lastSheet; ++s) {
        if (!(SheetOptions(c->displayContext, s) & kProtectionBit)) continue;
        if (BlockProtected(c, SHBlock(int32_t(s), int32_t(firstColumn), int32_t(firstRow), int32_t(s),
                                      int32_t(lastColumn), int32_t(lastRow))))
            return 1;
    }
    return 0;
}
