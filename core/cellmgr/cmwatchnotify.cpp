// Telling range watchers: the notice pass after a recalculation, notices for a range or for the
// links whose files are not loaded, the formulas marked again after a relink, and the recheck
// of formulas that read through names.
#include "core/cellmgr/cmwatch_internal.h"

#include "core/cellmgr/cmrecalc_internal.h"
#include "core/system/cmundo.h"

#include <algorithm>

namespace {

// Reference records carry marks: what a name or a range record stands for changed.
constexpr uint32_t kRefMarks = kCMStateGlobalRefs | kCMStateFileRefs | kCMStateSharedRefs;

// The watchers that are told (not duplicates), in list order; the callback may drop watchers.
template <typename Fn>
void ForEachActive(Fn fn)
{
    struct Walk {
        Walk() { CMWatchWalkBegin(); }
        ~Walk() { CMWatchWalkEnd(); }
        CMUndoFlushHold hold;  // watchers dropped with undo stay readable
    } walk;
    for (CMRangeWatcher *w = gCMWatch.head, *next; w; w = next) {
        next = w->next;
        if (w->linked && !w->duplicate) fn(w);
    }
}

// Whether what the watcher's reference stands for changed, or its range holds marked cells.
bool Changed(const CMRangeWatcher* w, uint32_t state)
{
    const CMRefRecord* ref = CMRefGet(w->reference);
    if (!ref) return false;
    if (state & kRefMarks) {
        if (CMRefMarks(w->reference) & kCMRefChanged) return true;
        // A use of a name: the name's record carries the mark.
        if ((ref->kind & 0x0F) == kCMRefName && (CMRefMarks(ref->first) & kCMRefChanged)) return true;
    }
    CMRefRecord range;
    return (state & kCMStateCellMarks) && CMRefResolve(ref, &range, 2) == 0 &&
           CMRangeHasMarks(range.first, range.last);
}

}  // namespace

void CMWatchersNotify(uint32_t now)
{
    uint32_t state = CMRecalcState();
    if (!now && !(state & (kRefMarks | kCMStateCellMarks))) return;
    ForEachActive([&](CMRangeWatcher* w) {
        if (!w->fired && Changed(w, state)) w->fired = 1;
        if (!w->fired) return;
        if (now)
            CMWatchNotifyOne(w);
        else
            gCMWatch.pending = true;
    });
    if (now) gCMWatch.pending = false;
}

bool CMWatchersPending() { return gCMWatch.pending; }

uint32_t CMWatchersNotifyRange(const CMRefRecord* reference)
{
    if (!reference) {
        ForEachActive([](CMRangeWatcher* w) {
            const CMRefRecord* ref = CMRefGet(w->reference);
            if (ref && CMRefIsUnresolved(ref)) CMWatchNotifyOne(w);
        });
        return 0;
    }
    CMRefRecord range;
    if (uint32_t rc = CMRefResolve(reference, &range, 2)) return rc;
    const uint32_t box[6] = {std::min(CMAddrRow(range.first), CMAddrRow(range.last)),
                             std::min(CMAddrColumn(range.first), CMAddrColumn(range.last)),
                             std::min(CMAddrSheet(range.first), CMAddrSheet(range.last)),
                             std::max(CMAddrRow(range.first), CMAddrRow(range.last)),
                             std::max(CMAddrColumn(range.first), CMAddrColumn(range.last)),
                             std::max(CMAddrSheet(range.first), CMAddrSheet(range.last))};
    ForEachActive([&box](CMRangeWatcher* w) {
        const CMRefRecord* ref = CMRefGet(w->reference);
        CMRefRecord watched;
        if (ref && CMRefResolve(ref, &watched, 2) == 0 && CMRefOverlaps(&watched, box)) CMWatchNotifyOne(w);
    });
    return 0;
}

uint32_t CMFormulasRecheck()
{
    for (CMFormulaRecord* r = CMChainHead(); r; r = CMChainNext(r))
        if (CMFormulaFlags(r) & kCMFormulaByName) CMFormulaMarkDirtyQuiet(r);
    return 0;
}

void CMWatchersRemark()
{
    ForEachActive([](CMRangeWatcher* w) { CMWatchMarkFormulas(w); });
}
