// The chi-square test: the goodness of fit of observed to expected values position by position,
// or the independence of the rows and columns of an observed table, each sheet of it a table of
// its own; the probability is the upper tail of the chi-square distribution.
#include "core/atfunc/atdescstat.h"

#include "core/atfunc/atdescstat_internal.h"
#include "core/atfunc/atdistnum.h"
#include "core/atfunc/atmathargs.h"
#include "core/atfunc/atstat.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkmemory.h"

#include <cmath>

namespace {

struct Fit {
    long double chi2;
    bool err, na;
};

void AddFit(const ATCell& observed, const ATCell& expected, void* context)
{
    auto* f = static_cast<Fit*>(context);
    if (observed.kind == kFMTagErr || expected.kind == kFMTagErr) {
        f->err = true;
    } else if (observed.kind == kFMTagNA || expected.kind == kFMTagNA) {
        f->na = true;
    } else {
        // Blanks and labels count as 0; an expected 0 is a division by zero.
        double d = observed.number - expected.number, term = d * d / expected.number;
        if (!std::isfinite(term)) f->err = true;
        f->chi2 += term;
    }
}

double Value(const Fit& f)
{
    if (f.err) return FMErrValue();
    if (f.na) return FMNAValue();
    return std::isfinite(f.chi2) ? double(f.chi2) : FMErrValue();
}

// The observed range argument's list sum: ERR or NA when it holds one, else 0.
double ListSumCheck(uint32_t depth)
{
    if (FMNStackRoom() < 4) return FMErrValue();
    FMNStackPushCopy(depth);
    AtListSum(1);
    uint8_t kind = NStackClassifyAt(0);
    FMNStackDrop();
    return kind == kFMTagErr ? FMErrValue() : kind == kFMTagNA ? FMNAValue() : 0;
}

// The row sums, column sums and total of every sheet of a table, from the general pool.
struct Margins {
    uint32_t rows, columns, sheets;
    long double* block;
    Margins(uint32_t r, uint32_t c, uint32_t s) : rows(r), columns(c), sheets(s), block(nullptr)
    {
        uint64_t bytes = uint64_t(s) * (r + c + 1) * sizeof(long double);
        if (bytes <= UINT32_MAX)
            block = static_cast<long double*>(
                TKMemAlloc(kTKGeneralPool, uint32_t(bytes), kTKMemZeroFill, kTKCleanupNone));
    }
    Margins(const Margins&) = delete;
    Margins& operator=(const Margins&) = delete;
    ~Margins() { TKMemFree(block); }
    long double& Row(uint32_t s, uint32_t r) { return block[uint64_t(s) * rows + r]; }
    long double& Column(uint32_t s, uint32_t c)
    {
        return block[uint64_t(sheets) * rows + uint64_t(s) * columns + c];
    }
    long double& Total(uint32_t s) { return block[uint64_t(sheets) * (rows + columns) + s]; }
};

// The chi-square statistic of independence of the table, values free of ERR and NA.
double Independence(const CMRefRecord& table)
{
    Margins m(CMRefRowCount(&table), CMRefColCount(&table), CMRefSheetCount(&table));
    if (!m.block) return FMErrValue();
    auto cell = [&](uint32_t s, uint32_t r, uint32_t c) {
        ATCell v = ATCellAt(CMAddrMake(CMAddrColumn(table.first) + c, CMAddrRow(table.first) + r,
                                       CMAddrSheet(table.first) + s));
        return v.kind == kFMTagNumber ? v.number : 0.0;
    };
    for (uint32_t s = 0; s < m.sheets; ++s)
        for (uint32_t r = 0; r < m.rows; ++r)
            for (uint32_t c = 0; c < m.columns; ++c) {
                double o = cell(s, r, c);
                m.Row(s, r) += o;
                m.Column(s, c) += o;
                m.Total(s) += o;
            }
    Fit f{0, false, false};
    for (uint32_t s = 0; s < m.sheets; ++s)
        for (uint32_t r = 0; r < m.rows; ++r)
            for (uint32_t c = 0; c < m.columns; ++c) {
                double e = double(m.Row(s, r) * m.Column(s, c) / m.Total(s));
                AddFit({kFMTagNumber, cell(s, r, c), nullptr}, {kFMTagNumber, e, nullptr}, &f);
            }
    return Value(f);
}

}  // namespace

void AtChiSquareTest(int32_t count)
{
    uint32_t n = uint32_t(count);
    CMRefRecord observed, expected;
    if (count < 1 || count > 2 || FMNStackDepth() < n || !ATResolvedRangeArg(n - 1, &observed) ||
        (count == 2 && !ATResolvedRangeArg(0, &expected))) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint64_t rows = CMRefRowCount(&observed), columns = CMRefColCount(&observed);
    uint64_t sheets = CMRefSheetCount(&observed);
    double chi2, df;
    if (count == 2) {
        Fit f{0, false, false};
        bool walked = ATWalkPositions(ATRangeArg(1), ATRangeArg(0), AddFit, &f);
        chi2 = walked ? Value(f) : FMErrValue();
        df = double(rows * columns * sheets) - 1;
    } else {
        // The tables of the sheets are independent: their statistics and freedoms add up.
        chi2 = ListSumCheck(0);
        if (chi2 == 0) chi2 = Independence(observed);
        df = double(sheets * (rows - 1) * (columns - 1));
    }
    if (FMNumberErrKind(chi2)) {
        ATReplaceArgsBy(n, chi2);
        return;
    }
    if (chi2 < 0) {
        AtCheckArgCount(count, 0);
        return;
    }
    ATReplaceArgsBy(n, df < 1 ? FMErrValue() : ATGammaUpperValue(df / 2, chi2 / 2));
}
