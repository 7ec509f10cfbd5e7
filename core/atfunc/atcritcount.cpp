// Counting the cells of a range that meet a criterion, and summing the cells of a partner range
// beside them.
#include "core/atfunc/atcriteria.h"

#include "core/atfunc/atcritmatch.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

struct Matching {
    ATCriterion criterion;
    bool summing;
    long double total;
    bool err, na;
};

// The criterion is met by the second cell; the first is the one summed.
void Step(const ATCell& sum, const ATCell& tested, void* context)
{
    auto& m = *static_cast<Matching*>(context);
    if (!AtCritMatch(m.criterion, tested)) return;
    if (!m.summing)
        m.total += 1;
    else if (sum.kind == kFMTagErr)
        m.err = true;
    else if (sum.kind == kFMTagNA)
        m.na = true;
    else if (sum.kind == kFMTagNumber)
        m.total += sum.number;
}

const CMRefRecord* RangeAt(uint32_t depth)
{
    const FMStackValue* v = FMNStackAt(depth);
    return v && (v->tag & ~kFMTagFromCell) == kFMTagRange ? CMRefGet(v->ref) : nullptr;
}

// The cells of the range argument at depth, absent ones included; -1 when it cannot be read.
int64_t CellsOf(uint32_t depth)
{
    FMNStackPushZero();
    FMNStackPushCopy(depth + 1);
    uint32_t cells = FMArgWalkAll(FMNStackDrop);
    bool read = NStackClassifyAt(0) != kFMTagErr;
    FMNStackDrop();
    return read ? int64_t(cells) : -1;
}

void AtMatchingWorker(int32_t count, bool summing)
{
    if (count < 2 || count > 3 || FMNStackDepth() < uint32_t(count) || FMNStackRoom() < 3) {
        NStackDropPushErr(count > 0 ? uint32_t(count) : 0);
        return;
    }
    uint32_t n = uint32_t(count);
    const CMRefRecord* sums = n == 3 ? RangeAt(0) : nullptr;
    Matching m{};
    m.summing = summing;
    gFMCheckResult = 0;
    bool ok = (n == 2 || sums) && NStackCheckArgType(n - 2, kFMMaskValue) && AtCritParse(n - 2, &m.criterion);
    const CMRefRecord* tested = ok ? RangeAt(n - 1) : nullptr;
    if (!tested || (sums && CellsOf(0) != CellsOf(n - 1))) {
        NStackDropPushErr(n);
        return;
    }
    bool walked = AtPairIterate(sums ? sums : tested, tested, Step, &m) != 0;
    FMNStackDropN(n);
    double r = double(m.total);
    if (!walked || m.err || !std::isfinite(r))
        FMNStackPushErr();
    else if (m.na)
        FMNStackPushNA();
    else
        NStackPushReal(r);
}

}  // namespace

void AtCountMatching(int32_t count) { AtMatchingWorker(count, false); }
void AtSumMatching(int32_t count) { AtMatchingWorker(count, true); }
