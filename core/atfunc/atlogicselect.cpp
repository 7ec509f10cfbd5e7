// @functions that select: the number or text of a referenced cell, one of several arguments by
// index, and the first argument.
#include "core/atfunc/atlogic.h"

#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"

namespace {

// The value of the reference's first cell on top in place of the reference; false (with the
// result pushed) when the argument is no reference or does not resolve.
bool PushFirstCell()
{
    if (!NStackIsRange()) {
        NStackClassifyAt(0) == kFMTagNA ? NStackDropPushNA(1) : NStackDropPushErr(1);
        return false;
    }
    const CMRefRecord* r = CMRefGet(FMNStackPopPointer());
    CMRefRecord range;
    if (!r || CMRefResolve(r, &range, 0)) {
        FMNStackPushErr();
        return false;
    }
    FMNStackPushCellRef(range.first);
    return true;
}

const char kEmptyText[] = "";

}  // namespace

void AtCellNumber(int32_t)
{
    if (PushFirstCell() && (NStackClassifyAt(0) & kFMTagString)) NStackConvertNum(1);
}

void AtCellText(int32_t)
{
    if (!PushFirstCell()) return;
    uint8_t kind = NStackClassifyAt(0);
    if (kind == kFMTagNumber || kind == kFMTagBlank) {
        FMNStackDrop();
        FMNStackPushStringRef(kEmptyText);
    }
}

void AtChooseArgument(int32_t count)
{
    if (count < 2 || !FMNStackRoom()) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint32_t choices = uint32_t(count - 1);
    FMNStackPushCopy(choices);
    NStackClassifyAt(0);
    if (!NStackConvertNum(1)) {
        NStackCollapse(uint32_t(count));
        return;
    }
    double index;
    FMNStackPopDouble(&index);
    if (!(index > -1 && index < double(choices))) {
        NStackDropPushErr(uint32_t(count));
        return;
    }
    // Choice i lies at depth choices - 1 - i: bring it up, then down into the index's place.
    uint32_t depth = choices - 1 - uint32_t(int32_t(index));
    if (depth) NStackExchange(depth);
    NStackCollapse(choices);
}

void AtFirstArgument(int32_t count)
{
    if (count < 1) {
        AtCheckArgCount(count, 0);
        return;
    }
    FMNStackDropN(uint32_t(count - 1));
}
