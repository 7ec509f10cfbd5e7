// The address text of the largest or smallest number of several ranges: among equal extremes the
// leftmost range's, and within a range the first in walk order.
#include "core/atfunc/atsearch.h"

#include "core/atfunc/atlookup_internal.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmiter.h"
#include "core/formula/fmaddress.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmrecalc.h"

#include <string>

namespace {

constexpr uint32_t kFileNameMax = 258;
constexpr uint32_t kNoSheet = 256;  // no formula's sheet: the sheet part is always written

// "<<name>>" of a loaded file other than the evaluating cell's; the sheet letters within the cell's
// file, then the absolute column and row.
std::string AddressText(CMCellAddr a)
{
    std::string text;
    int32_t file = CMSheetFileIndex(CMAddrSheet(a));
    if (file >= 0 && file != CMSheetFileIndex(CMAddrSheet(FMEvalCellAddr()))) {
        const CMStoreHooks* h = CMStoreGetHooks();
        char name[kFileNameMax + 1];
        int32_t n = h && h->fileName ? h->fileName(uint16_t(file), name, sizeof name) : -1;
        if (n > 0)
            text = "<<" + std::string(name, uint32_t(n) < kFileNameMax ? uint32_t(n) : kFileNameMax) + ">>";
    }
    char cell[32];
    char* p = cell;
    FMWriteCellAddress(0, a, int16_t(file < 0 ? 0 : file), kNoSheet, &p, 0);
    return text.append(cell, size_t(p - cell));
}

void AddressOfExtreme(int32_t count, bool largest)
{
    if (count < 1 || FMNStackDepth() < uint32_t(count)) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint32_t n = uint32_t(count);
    if (!NStackCheckNoErr(n)) return;
    bool found = false, na = false;
    double best = 0;
    CMCellAddr at = 0;
    // From the last range to the first: a later range's equal number takes the place.
    for (uint32_t d = 0; d < n; ++d) {
        const FMStackValue& arg = *FMNStackAt(d);
        const CMRefRecord* r = (arg.tag & ~kFMTagFromCell) == kFMTagRange ? CMRefGet(arg.ref) : nullptr;
        CMRangeIter it;
        if (!r || !CMRangeIterInit(r, kCMIterSkipBlanks, 1, &it)) {
            AtCheckArgCount(count, 0);
            return;
        }
        bool fromHere = false;
        while (CMRangeIterNext(&it)) {
            ATCell c = ATCellOf(it.view);
            if (c.kind == kFMTagErr) {
                AtCheckArgCount(count, 0);
                return;
            }
            na |= c.kind == kFMTagNA;
            if (c.kind != kFMTagNumber) continue;
            int s = found ? ATCompareNumbers(c.number, best) : 0;
            bool better = !found || (largest ? s > 0 : s < 0) || (s == 0 && !fromHere);
            if (!better) continue;
            found = fromHere = true;
            best = c.number;
            at = it.current;
        }
    }
    FMNStackDropN(n);
    if (!found || na) {
        FMNStackPushNA();
        return;
    }
    FMNStackPushString(AddressText(at).c_str());
}

}  // namespace

void AtAddressOfMax(int32_t count) { AddressOfExtreme(count, true); }
void AtAddressOfMin(int32_t count) { AddressOfExtreme(count, false); }
