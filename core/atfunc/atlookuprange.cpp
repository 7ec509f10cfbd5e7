// A cell of a range by its offsets, the numbers of columns, rows and sheets of a range, and the
// test whether a value is a usable reference.
#include "core/atfunc/atlookup.h"

#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

// The numeric view of an argument that passed the value check: texts and blanks count 0.
double Offset(uint32_t depth)
{
    const FMStackValue& v = *FMNStackAt(depth);
    return (v.tag & kFMTagString) || (v.tag & ~kFMTagFromCell) == kFMTagBlank ? 0.0 : v.number;
}

// The single range argument resolved into *out, or its place taken by ERR (false).
bool ResolvedArgument(int32_t count, CMRefRecord* out)
{
    if (count != 1 || FMNStackDepth() < 1) {
        AtCheckArgCount(count, 0);
        return false;
    }
    if (!NStackIsRange()) {
        NStackDropPushErr(1);
        return false;
    }
    const CMRefRecord* r = CMRefGet(FMNStackPopPointer());
    if (!r || CMRefResolve(r, out, 0)) {
        FMNStackPushErr();
        return false;
    }
    CMRangeOrder(out);
    return true;
}

void PushCount(int32_t count, uint32_t (*extent)(const CMRefRecord& r))
{
    CMRefRecord r;
    if (ResolvedArgument(count, &r)) NStackPushReal(double(extent(r)));
}

}  // namespace

void AtRangeCellAt(int32_t count)
{
    if ((count != 3 && count != 4) || FMNStackDepth() < uint32_t(count)) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (!NStackCheckPatJ(uint32_t(count))) return;
    uint32_t n = uint32_t(count);
    double sheet = n == 4 ? Offset(0) : 0.0, row = Offset(n - 3), column = Offset(n - 2);
    bool sheetFits = sheet > -1 && sheet<256, columnFits = column> - 1 && column < 256;
    // The row goes through a 32-bit integer first.
    double whole = std::trunc(row);
    bool rowFits = std::isfinite(whole) && whole >= 0 && whole <= 65535;
    CMRefHandle ref = FMNStackAt(n - 1)->ref;
    FMNStackDropN(n);
    if (!sheetFits || !columnFits || !rowFits ||
        CMPushRangeCellAt(ref, uint32_t(std::trunc(column)), uint32_t(whole), uint32_t(std::trunc(sheet))))
        FMNStackPushErr();
}

void AtRangeColumns(int32_t count)
{
    PushCount(count, [](const CMRefRecord& r) { return CMAddrColumn(r.last) - CMAddrColumn(r.first) + 1; });
}

void AtRangeRows(int32_t count)
{
    PushCount(count, [](const CMRefRecord& r) { return CMAddrRow(r.last) - CMAddrRow(r.first) + 1; });
}

void AtRangeSheets(int32_t count)
{
    PushCount(count, [](const CMRefRecord& r) { return CMAddrSheet(r.last) - CMAddrSheet(r.first) + 1; });
}

void AtIsValidReference(int32_t count)
{
    if (count != 1 || FMNStackDepth() < 1) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (!NStackIsRange()) {
        FMNStackDrop();
        FMNStackPushZero();
        return;
    }
    const CMRefRecord* r = CMRefGet(FMNStackPopPointer());
    CMRefRecord range;
    uint32_t code = r ? CMRefResolve(r, &range, 2) : uint32_t(kCMRefErrUnusable);
    if (code == kCMRefErrNotLoaded)
        FMNStackPushErr();
    else
        code ? FMNStackPushZero() : FMNStackPushOne();
}
