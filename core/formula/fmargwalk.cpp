// The walk of an @function's range argument, cell by cell, in the walk mode in force.
#include "core/formula/fmdispatch.h"
#include "core/formula/fmmarks.h"
#include "core/formula/fmstack.h"

namespace {

constexpr uint32_t kModeDefault = 16;
constexpr uint32_t kModeNumeric = 2048;
uint32_t gMode = kModeDefault;

uint32_t WalkIn(uint32_t mode, FMCellCallback callback)
{
    uint32_t saved = gMode;
    gMode = mode;
    uint32_t n = FMArgForEachCell(callback);
    gMode = saved;
    return n;
}

// An unreadable range: the result in progress becomes ERR.
uint32_t Unreadable()
{
    if (FMNStackDepth()) NStackDropPushErr(1);
    else FMNStackPushErr();
    return 0;
}

}  // namespace

uint32_t FMWalkMode() { return gMode; }

uint32_t FMArgForEachCell(FMCellCallback callback)
{
    if (!NStackIsRange()) {
        uint8_t tag = FMNStackDepth() ? NStackClassifyAt(0) : uint8_t(kFMTagErr);
        if (gMode == kModeNumeric && ((tag & kFMTagString) || tag == kFMTagBlank)) {
            FMNStackDrop();
            return 0;
        }
        callback();
        return 1;
    }
    CMRefHandle ref = FMNStackPopPointer();
    const CMRefRecord* r = CMRefGet(ref);
    CMRefRecord range;
    // A linked file that is not loaded has no cells here to read.
    if (!r || CMRefResolve(r, &range, 2)) return Unreadable();
    return FMRangeWalk(&range, gMode, callback);
}

uint32_t FMArgWalkAll(FMCellCallback callback) { return WalkIn(0, callback); }
uint32_t FMArgWalkNumeric(FMCellCallback callback) { return WalkIn(kModeNumeric, callback); }
