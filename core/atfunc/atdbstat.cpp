// The database statistics over the selected values: sums, means, counts, extremes and the single
// value, each accumulated by the walk's callback beside the value stack.
#include "core/atfunc/atdbstat.h"

#include "core/atfunc/atdbstat_internal.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"

#include <cmath>
#include <utility>

ATDbAccumulator* gATDb = nullptr;

void ATDbAdd()
{
    uint8_t kind = NStackClassifyAt(0);
    if (kind == kFMTagErr)
        gATDb->err = true;
    else if (kind == kFMTagNA)
        gATDb->na = true;
    else if (kind == kFMTagNumber)
        gATDb->sum += FMNStackAt(0)->number;  // a text adds 0
    gATDb->texts += kind == kFMTagOwned;
    FMNStackDrop();
}

bool ATDbSelect(uint32_t count, ATDbAccumulator* acc, FMCellCallback callback)
{
    uint8_t checked = NStackCheckDbArgs(count);
    if (checked == kFMTagErr || checked == kFMTagNA) return false;
    // The accumulator's entry goes below the selection's three.
    FMNStackPushZero();
    NStackExchange(3);
    NStackExchange(2);
    NStackExchange(1);
    ATDbAccumulator* outer = std::exchange(gATDb, acc);
    acc->values = FMGetEvalHooks()->forEachFieldValue(callback);
    gATDb = outer;
    return NStackClassifyAt(0) != kFMTagErr;
}

void ATDbReplaceTop(const ATDbAccumulator& acc, double r)
{
    FMNStackDrop();
    if (acc.err)
        FMNStackPushErr();
    else if (acc.na)
        FMNStackPushNA();
    else
        std::isfinite(r) ? NStackPushReal(r) : FMNStackPushErr();
}

namespace {

void SumOrAverage(int32_t count, bool average)
{
    ATDbAccumulator acc{};
    if (!ATDbSelect(uint32_t(count), &acc, ATDbAdd)) return;
    if (average && !acc.values) {
        NStackDropPushErr(1);
        return;
    }
    ATDbReplaceTop(acc, double(acc.sum / (average ? acc.values : 1)));
}

// The smallest or largest: a text counts 0; ERR outranks NA, and NA any number.
void KeepExtreme()
{
    uint8_t kind = NStackClassifyAt(0);
    double x = kind == kFMTagNumber ? FMNStackAt(0)->number : 0.0;
    FMNStackDrop();
    ATDbAccumulator& a = *gATDb;
    if (kind == kFMTagErr)
        a.err = true;
    else if (kind == kFMTagNA)
        a.na = true;
    else if (!a.held || (a.larger ? x > a.extreme : x < a.extreme))
        a.extreme = x;
    a.held = true;
}

void Extreme(int32_t count, bool larger)
{
    ATDbAccumulator acc{};
    acc.larger = larger;
    if (!ATDbSelect(uint32_t(count), &acc, KeepExtreme)) return;
    if (!acc.held) {
        NStackDropPushErr(1);
        return;
    }
    ATDbReplaceTop(acc, acc.extreme);
}

// The value takes the place of the one before it.
void KeepLatest() { NStackStoreTopAt(1); }

}  // namespace

void AtDbSum(int32_t count) { SumOrAverage(count, false); }
void AtDbAverage(int32_t count) { SumOrAverage(count, true); }
void AtDbMin(int32_t count) { Extreme(count, false); }
void AtDbMax(int32_t count) { Extreme(count, true); }

void AtDbCount(int32_t count)
{
    ATDbAccumulator acc{};
    if (!ATDbSelect(uint32_t(count), &acc, FMNStackDrop)) return;
    FMNStackDrop();
    NStackPushReal(double(acc.values));
}

void AtDbCountNumeric(int32_t count)
{
    // Three arguments end with a criteria range; no formula is read for them, so that the call
    // does not count among the database calls of the code.
    if (count < 2 || count > 3 || FMNStackDepth() < uint32_t(count) ||
        (count == 3 && (FMNStackAt(0)->tag & ~kFMTagFromCell) != kFMTagRange)) {
        NStackDropPushErr(count > 0 ? uint32_t(count) : 0);
        return;
    }
    uint32_t calls = FMDbCallCount();
    ATDbAccumulator acc{};
    bool selected = ATDbSelect(uint32_t(count), &acc, ATDbAdd);
    FMDbCallCountSet(calls);
    if (!selected) return;
    FMNStackDrop();
    NStackPushReal(double(acc.values - acc.texts));
}

void AtDbSingleValue(int32_t count)
{
    ATDbAccumulator acc{};
    if (!ATDbSelect(uint32_t(count), &acc, KeepLatest)) return;
    if (acc.values != 1) NStackDropPushErr(1);
}
