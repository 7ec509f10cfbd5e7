// The range name of a cell: the first name of the name table whose range holds the cell.
#include "core/atfunc/atinfo.h"

#include "core/cellmgr/cmref.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

namespace {

struct Search {
    CMCellAddr cell;
    const char* found;
};

bool Holds(const char* text, int16_t, CMRefHandle name, void* user)
{
    auto* search = static_cast<Search*>(user);
    const CMRefRecord* r = CMRefGet(name);
    CMRefRecord range;
    // A name whose reference is missing or does not resolve counts as no match, so it cannot turn
    // the whole search into ERR.
    if (!r || CMRefResolve(r, &range, 0) || !CMAddrInRange(search->cell, range.first, range.last))
        return false;
    // Keeps the pointer, not a copy: the text has to stay valid until it is pushed after the walk.
    search->found = text;
    return true;
}

}  // namespace

void AtRangeNameOfCell(int32_t count)
{
    if (count != 1 || !FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    Search search{0, nullptr};
    const FMStackValue* top = FMNStackAt(0);
    if (NStackIsRange()) {
        const CMRefRecord* r = CMRefGet(top->ref);
        CMRefRecord range;
        // A range argument must be a single cell; for A1..B2 the two corners differ and the answer
        // is ERR.
        if (!r || CMRefResolve(r, &range, 0) || range.first != range.last) {
            NStackDropPushErr(1);
            return;
        }
        search.cell = range.first;
    } else if (top->tag & kFMTagFromCell) {
        search.cell = top->source;
    } else {
        AtCheckArgCount(count, 0);
        return;
    }
    // The address is already copied into search, so the argument can go; top must not be read
    // after this.
    FMNStackDrop();
    CMRangeNameWalk(Holds, &search);
    search.found ? FMNStackPushString(search.found) : FMNStackPushErr();
}
