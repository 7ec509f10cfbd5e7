// The relink pass: after formulas joined or left the chain it puts the chain in natural order,
// in slices, and sets the circular indicator from what it met.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmstore_internal.h"
#include "core/cellmgr/cmwatch_internal.h"

namespace {

constexpr uint32_t kModeRecalcNeeded = 18;
constexpr uint32_t kModeCircular = 19;

// The smallest power of two d with (2 * count + 2) * d of at least 0xFFFFFF: the numbers of the
// ordered chain spread over that space with room behind each appended one.
uint32_t NumberingStep(uint32_t count)
{
    uint64_t need = 0xFFFFFF, slots = 2ull * count + 2;
    uint32_t d = 1;
    while (slots * d < need) d <<= 1;
    return d;
}

}  // namespace

void CMRecalcIndicator(uint32_t on, uint32_t flags)
{
    const CMStoreHooks* h = CMStoreGetHooks();
    if (h && h->appSetMode) h->appSetMode((flags & 4) ? kModeCircular : kModeRecalcNeeded, on != 0);
}

uint32_t CMRelinkPass(uint32_t flags)
{
    CMChainState& c = gCMChain;
    if (!c.relinkRequested) return 0;
    if (c.relinkNeeded) {
        if (c.orderOpen) CMOrderAbort();
        c.relinkNeeded = false;
        gCMRecalc.circularMet = false;
        CMRecalcNoteCircular(false, 0);
        c.resuming = false;
        c.walkInProgress = false;
        c.secondStart = kCMNoPosition;
        // Order links are new: the next walk passes every formula's effects on.
        c.fullPass = true;
        c.namesToCheck = true;
        // Without memory for the pass the chain keeps its order and the relink stays due.
        if (c.count && !CMOrderOpen(NumberingStep(c.count))) {
            c.relinkNeeded = true;
            return 1;
        }
    }
    if (c.orderOpen && CMNaturalOrderStep(flags & 2)) return 1;
    CMRecalcIndicator(gCMRecalc.circularMet && CMRecalcSettingsNow().order == 0, 4);
    if (c.namesToCheck) CMWatchersRemark();
    c.namesToCheck = false;
    // Formulas that joined the chain while it was being ordered keep the request alive.
    c.relinkRequested = c.relinkNeeded;
    CMOrderPassLargeRows();
    return 0;
}

void CMOrderPassLargeRows()
{
    const CMChainState& c = gCMChain;
    CMStoreState& s = CMStore();
    for (uint32_t f = 0; f < s.fileCapacity; ++f) {
        CMFileEntry& e = s.files[f];
        if (!e.sheetCount) continue;
        uint16_t marks = uint16_t(e.largeRowMarks & ~5u);
        for (uint32_t sheet = e.firstSheet; sheet < e.firstSheet + e.sheetCount && sheet < 256; ++sheet)
            marks |= c.largeRows[sheet];
        e.largeRowMarks = marks;
    }
}

uint32_t CMRecalcSettle(uint32_t mode)
{
    if (mode & 3) CMRelinkPass(0);
    CMRecalcDriver(1);
    CMRecalcFinish(mode + 1);
    return 0;
}
