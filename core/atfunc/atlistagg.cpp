// The product, the sum of squares and the sums of the values of one sign over lists of values.
#include "core/atfunc/atlistagg.h"

#include "core/atfunc/atstat_internal.h"
#include "core/atfunc/atvaluewalk.h"
#include "core/formula/fmstack.h"

namespace {

// Walks every argument; false when the body has answered already (no room for the walk, or a
// range that could not be read).
bool Fold(uint32_t n, ATArgWalk walk, FMCellCallback callback, FMNumberRunCallback run, uint32_t* values,
          bool intoSum = false)
{
    if (!ATPushPlaceholder(n)) return false;
    if (!(intoSum ? ATWalkArgsIntoSum : ATWalkArgs)(n, 1, walk, callback, run, values)) {
        ATReplaceArgs(n, 1, FMErrValue());
        return false;
    }
    return true;
}

// Product in double precision, as the stack multiplies; ERR outranks NA.
struct Product {
    double value;
    bool err, na;
} gProduct;

void Multiply(uint8_t kind, double x)
{
    if (kind == kFMTagErr)
        gProduct.err = true;
    else if (kind == kFMTagNA)
        gProduct.na = true;
    else
        gProduct.value *= x;
}

// Adds x * x, or x when it has the sign that the signed sums keep.
enum class Term : uint8_t { kSquare, kNonNegative, kNonPositive };
Term gTerm;

void Add(uint8_t kind, double x)
{
    if (kind == kFMTagErr) {
        gATSum.err = true;
    } else if (kind == kFMTagNA) {
        gATSum.na = true;
    } else if (gTerm == Term::kSquare) {
        ATSumAdd(x * x);
    } else if (gTerm == Term::kNonNegative ? x >= 0 : x <= 0) {
        ATSumAdd(x);
    }
}

void Sum(int32_t count, Term term, ATArgWalk walk)
{
    uint32_t n = uint32_t(count), values;
    ATResetSum();
    gTerm = term;
    FMNumberRunCallback run = term == Term::kSquare ? ATAddSquaresRun : ATVisitRun<Add>;
    if (Fold(n, walk, ATVisitValue<Add>, run, &values, true)) ATReplaceArgs(n, 1, ATSumResult(1));
}

}  // namespace

void AtProduct(int32_t count)
{
    uint32_t n = uint32_t(count), values;
    gProduct = {1.0, false, false};
    if (!Fold(n, FMArgWalkNumericRuns, ATVisitValue<Multiply>, ATVisitRun<Multiply>, &values)) return;
    double result = gProduct.err ? FMErrValue() : gProduct.na ? FMNAValue() : values ? gProduct.value : 0.0;
    ATReplaceArgs(n, 1, result);
}

void AtSumSquares(int32_t count) { Sum(count, Term::kSquare, FMArgWalkNumericRuns); }
void AtSumNonNegative(int32_t count) { Sum(count, Term::kNonNegative, FMArgForEachCellRuns); }
void AtSumNonPositive(int32_t count) { Sum(count, Term::kNonPositive, FMArgForEachCellRuns); }
