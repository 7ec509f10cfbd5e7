// The reference a text names: the value of its cell, or the range as an operand.
#include "core/atfunc/atlookup.h"

#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmrecalc.h"
#include "core/formula/fmreftext.h"
#include "core/formula/fmstack.h"

namespace {

// The text names a name when its record is a name's entry rather than a range.
bool IsName(CMRefHandle h)
{
    const CMRefRecord* r = CMRefGet(h);
    uint8_t kind = r ? r->kind & 0x0F : 0;
    return r && kind != kCMRefCell && kind != kCMRefPlainRange;
}

// A range of global sheets: one cell's value, or the range held by the evaluation.
void PushLocal(const CMRefRecord& range)
{
    if (!(range.flags & kCMRefTwoCorners) && range.first == range.last) {
        FMNStackPushCellRef(range.first);
        return;
    }
    CMRefRecord plain;
    NStackPushTempRange(CMRefMakeRange(&plain, range.first, range.last));
}

}  // namespace

void AtIndirectRef(int32_t count)
{
    if (count != 1 || FMNStackDepth() < 1) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (!NStackArgToString()) return;
    const char* cursor = FMNStackStringAt(0);
    CMRefRecord R{};
    CMRefHandle P = 0;
    uint32_t code = CMParseRefText(&R, &cursor, int32_t(CMAddrSheet(FMEvalCellAddr())), &P, 0);
    bool whole = code == 0 && *cursor == '\0';
    FMNStackDrop();
    if (!whole || R.kind == kCMRefDeleted) {
        if (P) CMRefUse(P, 0);
        FMNStackPushErr();
        return;
    }
    if (IsName(P)) {
        // The evaluation holds the range the name stands for, so that the name's use goes now.
        CMRefRecord range;
        uint32_t resolved = CMRefResolve(CMRefGet(P), &range, 0);
        CMRefUse(P, 0);
        resolved ? FMNStackPushErr() : PushLocal(range);
        return;
    }
    if (!P) {
        PushLocal(R);
        return;
    }
    // A range of a linked file: its own counted record.
    if (!(R.flags & kCMRefTwoCorners) && R.first == R.last) {
        if (CMPushRefCellValue(P, 1)) FMNStackPushErr();
        CMRefUse(P, 0);
        return;
    }
    if (NStackRegisterTempRef(P)) {
        CMRefUse(P, 0);
        FMNStackPushErr();
        return;
    }
    FMNStackPushRange(P, 0.0);
}
