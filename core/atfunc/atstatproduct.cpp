// The sum of products of ranges of one shape, cell by cell at the same position.
#include "core/atfunc/atstat.h"

#include "core/atfunc/atlanes.h"
#include "core/atfunc/atstat_internal.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmiter.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkmemory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The resolved ranges of the arguments, from the general pool, freed on every path.
struct ResolvedRanges {
    CMRefRecord* at;
    explicit ResolvedRanges(uint32_t n)
        : at(static_cast<CMRefRecord*>(
              TKMemAlloc(kTKGeneralPool, n * uint32_t(sizeof(CMRefRecord)), 0, kTKCleanupNone)))
    {
    }
    ~ResolvedRanges() { TKMemFree(at); }
};

bool SameShape(const CMRefRecord& a, const CMRefRecord& b)
{
    return CMRefRowCount(&a) == CMRefRowCount(&b) && CMRefColCount(&a) == CMRefColCount(&b) &&
           CMRefSheetCount(&a) == CMRefSheetCount(&b);
}

// Resolves every argument into ranges; 0 when all are ranges of the first one's shape, else
// the tag of the result: ERR, or NA when only NA arguments were amiss.
uint8_t ResolveAll(uint32_t n, CMRefRecord* ranges)
{
    bool err = false, na = false;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t depth = n - 1 - i;
        uint8_t kind = NStackClassifyAt(depth);
        const CMRefRecord* r = kind == kFMTagRange ? CMRefGet(FMNStackAt(depth)->ref) : nullptr;
        if (!r)
            (kind == kFMTagNA ? na : err) = true;
        else if (CMRefResolve(r, &ranges[i], 0))
            err = true;
        else if (i && !SameShape(ranges[0], ranges[i]))
            err = true;
    }
    return err ? kFMTagErr : na ? kFMTagNA : 0;
}

// The cells of one position, the last range's first, each multiplied in and the product added
// to the running sum on top, through the stack.
void AddPosition(uint32_t n, const CMRefRecord* ranges, const CMCellView& view, CMCellAddr cell, uint32_t dc,
                 uint32_t dr, uint32_t ds)
{
    FMNStackPushCellView(view, cell);
    for (uint32_t j = 0; j + 1 < n; ++j) {
        CMCellAddr a;
        if (CMRangeCellAt(&ranges[j], dc, dr, ds, &a) == 0)
            FMNStackPushCellRef(a);
        else
            FMNStackPushErr();
        FMNStackMul();
    }
    FMNStackAdd();
}

// Where every range's cells can be read at a fixed distance from its first corner, the sum runs
// down the columns' blocks directly: the products of positions whose cells are all numbers go
// into compensated lanes while they stay finite; any other position is multiplied through the
// stack and its product taken into the lanes when it is a finite number. From the first
// position that is not, the stack goes on from the lanes' total one position at a time, so
// ERR, NA and a sum past the largest double come out as the stack makes them. False, with
// nothing added, where the ranges do not allow it.
constexpr uint32_t kColumnsAtOnce = 8;  // ranges read down their columns side by side
constexpr uint32_t kProductsAtOnce = 64;  // products of more than two ranges formed before adding

class ColumnSums {
public:
    bool Prepare(uint32_t n, const CMRefRecord* ranges, const CMRangeIter& it)
    {
        if (n > kColumnsAtOnce) return false;
        n_ = n;
        ranges_ = ranges;
        first_[n - 1] = it.first;
        rows_ = CMAddrRow(it.last) - CMAddrRow(it.first) + 1;
        columns_ = CMAddrColumn(it.last) - CMAddrColumn(it.first) + 1;
        sheets_ = CMAddrSheet(it.last) - CMAddrSheet(it.first) + 1;
        // Another range's corner cells as the stack would fetch them: a range that marks its
        // cells unresolved gives ERR there, through the stack.
        for (uint32_t j = 0; j + 1 < n; ++j) {
            CMCellAddr last;
            if (CMRangeCellAt(&ranges[j], 0, 0, 0, &first_[j]) != 0 ||
                CMRangeCellAt(&ranges[j], columns_ - 1, rows_ - 1, sheets_ - 1, &last) != 0)
                return false;
        }
        return true;
    }

    // The running sum on top of the stack (0) replaced by the sum of the products: walked again
    // with every product added exactly where the lanes' total may not round as the exact sum.
    void Run()
    {
        ATLaneReset(&lanes_);
        Walk();
        if (inLanes_ && !ATLaneCertain(&lanes_)) {
            ATLaneReset(&lanes_);
            ATLaneMakeExact(&lanes_);
            Walk();
        }
        if (!inLanes_) return;
        FMNStackDrop();
        NStackPushReal(ATLaneTotal(&lanes_));
    }

private:
    void Walk()
    {
        for (uint32_t ds = 0; ds < sheets_; ++ds)
            for (uint32_t dc = 0; dc < columns_; ++dc)
                for (uint32_t dr = 0; dr < rows_;) dr += Stretch(dc, dr, ds);
    }

    CMCellAddr At(uint32_t j, uint32_t dc, uint32_t dr, uint32_t ds) const
    {
        return first_[j] + (dc << 24) + (ds << 16) + dr;
    }

    // The positions from row offset dr down that every range holds in one block: added here or
    // through the stack; how many were taken (one when a range has no slot at dr).
    uint32_t Stretch(uint32_t dc, uint32_t dr, uint32_t ds)
    {
        uint32_t m = rows_ - dr;
        for (uint32_t j = 0; j < n_; ++j) {
            CMCellAddr cursor = At(j, dc, dr, ds);
            uint32_t lastRow = CMAddrRow(cursor) + m - 1;
            uint32_t k = CMColumnSlots(&cursor, lastRow, &types_[j], &payloads_[j]);
            if (!k || cursor != At(j, dc, dr, ds)) {
                ThroughStack(dc, dr, ds);
                return 1;
            }
            m = std::min(m, k);
        }
        for (uint32_t i = 0; i < m;) {
            // Plain numbers in every range: the lanes' loop.
            uint32_t plain = m;
            for (uint32_t j = 0; j < n_ && plain > i; ++j) plain = CMSlotsNumbersEnd(types_[j], i, plain);
            if (plain > i && inLanes_ && AddPlain(i, plain)) {
                i = plain;
                continue;
            }
            for (uint32_t end = std::max(plain, i + 1); i < end; ++i)
                if (!Add(i)) ThroughStack(dc, dr + i, ds);
        }
        return m;
    }

    double At(uint32_t j, uint32_t i) const { return FMRunNumber(payloads_[j], i); }

    // The products of positions i up to end, whose cells are all plain numbers, into the lanes:
    // false, with the lanes as they were, when the lanes would not stay finite.
    bool AddPlain(uint32_t i, uint32_t end)
    {
        ATLaneSum before;
        ATLaneCopy(&before, &lanes_);
        if (n_ == 1) {
            ATLaneAddRun(&lanes_, payloads_[0] + i, end - i);
        } else if (n_ == 2) {
            ATLaneAddProducts(&lanes_, payloads_[0] + i, payloads_[1] + i, end - i);
        } else {
            for (uint32_t from = i; from < end; from += kProductsAtOnce) {
                uint32_t k = std::min(end - from, kProductsAtOnce);
                double products[kProductsAtOnce];
                for (uint32_t p = 0; p < k; ++p) {
                    products[p] = At(n_ - 1, from + p);
                    for (uint32_t j = 0; j + 1 < n_; ++j) products[p] *= At(j, from + p);
                }
                uint64_t bits[kProductsAtOnce];
                std::memcpy(bits, products, k * sizeof(double));
                ATLaneAddRun(&lanes_, bits, k);
            }
        }
        if (ATLaneFinite(&lanes_)) return true;
        ATLaneCopy(&lanes_, &before);
        return false;
    }

    // x into its lane: false, with the lanes as they were, unless they stay finite.
    bool AddTerm(double x)
    {
        ATLaneSum before;
        ATLaneCopy(&before, &lanes_);
        ATLaneAdd(&lanes_, x);
        if (ATLaneFinite(&lanes_)) return true;
        ATLaneCopy(&lanes_, &before);
        return false;
    }

    // The product of the cells at i of the stretch, the last range's first, into the lanes:
    // false, with the lanes unchanged, unless they are all numbers and the lanes stay finite.
    bool Add(uint32_t i)
    {
        if (!inLanes_) return false;
        uint64_t bits;
        if (!FMSlotNumber(types_[n_ - 1][i], payloads_[n_ - 1][i], &bits)) return false;
        double product = FMRunNumber(&bits, 0);
        for (uint32_t j = 0; j + 1 < n_; ++j) {
            if (!FMSlotNumber(types_[j][i], payloads_[j][i], &bits)) return false;
            product *= FMRunNumber(&bits, 0);
        }
        return AddTerm(product);
    }

    // The position's product through the stack: onto the 0 on top and into the lanes while
    // it is a finite number and they stay finite; else onto the lanes' total, and from then
    // on every position onto the stack's sum.
    void ThroughStack(uint32_t dc, uint32_t dr, uint32_t ds)
    {
        CMCellAddr cell = At(n_ - 1, dc, dr, ds);
        CMCellView view;
        CMCellViewAt(cell, &view);
        AddPosition(n_, ranges_, view, cell, dc, dr, ds);
        if (!inLanes_) return;
        double product = FMNStackAt(0)->number;
        bool taken = NStackClassifyAt(0) == kFMTagNumber && std::isfinite(product) && AddTerm(product);
        FMNStackDrop();
        if (taken) {
            FMNStackPushZero();
            return;
        }
        NStackPushReal(ATLaneTotal(&lanes_));
        inLanes_ = false;
        AddPosition(n_, ranges_, view, cell, dc, dr, ds);
    }

    uint32_t n_ = 0;
    const CMRefRecord* ranges_ = nullptr;
    CMCellAddr first_[kColumnsAtOnce];
    uint32_t rows_ = 0, columns_ = 0, sheets_ = 0;
    const uint8_t* types_[kColumnsAtOnce];
    const uint64_t* payloads_[kColumnsAtOnce];
    ATLaneSum lanes_;
    bool inLanes_ = true;
};

}  // namespace

void AtListSumOfProducts(int32_t count)
{
    if (count < 1) {
        AtCheckArgCount(count, 0);
        return;
    }
    uint32_t n = uint32_t(count);
    ResolvedRanges ranges(n);
    uint8_t amiss = ranges.at ? ResolveAll(n, ranges.at) : uint8_t(kFMTagErr);
    CMRangeIter it;
    if (!amiss && !CMRangeIterInit(&ranges.at[n - 1], 0, 1, &it)) amiss = kFMTagErr;
    if (amiss) {
        amiss == kFMTagNA ? NStackDropPushNA(n) : NStackDropPushErr(n);
        return;
    }
    // The running sum, then a cell and its partners of the other ranges.
    if (!ATPushPlaceholder(n)) return;
    ColumnSums sums;
    if (sums.Prepare(n, ranges.at, it)) {
        sums.Run();
    } else {
        while (CMRangeIterNext(&it)) {
            uint32_t dc = CMAddrColumn(it.current) - CMAddrColumn(it.first);
            uint32_t dr = CMAddrRow(it.current) - CMAddrRow(it.first);
            uint32_t ds = CMAddrSheet(it.current) - CMAddrSheet(it.first);
            AddPosition(n, ranges.at, it.view, it.current, dc, dr, ds);
        }
    }
    NStackCollapse(n);
}
