// The regression command's fit: its ranges checked, the normal equations of the (augmented)
// independent variables solved with the matrix routines in extended precision, and the labelled
// block of the constant, the fit's statistics, the coefficients and their standard errors
// written at the output.
#include "core/dbase/doanalysis.h"
#include "core/dbase/doanalysis_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/system/cmerror.h"

#include <cmath>
#include <new>
#include <vector>

namespace {

// sheets counts the worksheets the range spans; DORegression accepts only areas where it is 1.
struct Area {
    CMRefRecord range;
    uint32_t rows, columns, sheets;
};

// A null reference or a nonzero status from CMRefResolve gives false. The range is normalized
// before the counts are taken because the unsigned differences need last at or beyond first; both
// ends count, so rows 3 to 7 make 5.
bool Resolve(const CMRefRecord* reference, Area* out)
{
    if (!reference || CMRefResolve(reference, &out->range, 2)) return false;
    CMRangeNormalize(&out->range);
    out->columns = CMAddrColumn(out->range.last) - CMAddrColumn(out->range.first) + 1;
    out->rows = CMAddrRow(out->range.last) - CMAddrRow(out->range.first) + 1;
    out->sheets = CMAddrSheet(out->range.last) - CMAddrSheet(out->range.first) + 1;
    return true;
}

// The area's values column by column; false at a cell that holds no number.
bool Numbers(const Area& a, std::vector<long double>* out)
{
    // Stored row by row although it is read column by column: with 3 columns, row offset 2 and
    // column offset 1 land at index 7. Fit relies on this layout when it reads xs[r * k + j].
    out->assign(size_t(a.rows) * a.columns, 0);
    for (uint32_t c = 0; c < a.columns; ++c)
        for (uint32_t r = 0; r < a.rows; ++r) {
            double x;
            CMCellAddr cell = CMAddrMake(CMAddrColumn(a.range.first) + c, CMAddrRow(a.range.first) + r,
                                         CMAddrSheet(a.range.first));
            // One cell without a number rejects the whole area, so observations are never skipped
            // and the rows of X and Y stay paired.
            if (!DOCellNumber(cell, &x)) return false;
            (*out)[size_t(r) * a.columns + c] = x;
        }
    return true;
}

struct Writer {
    CMCellAddr origin;
    int32_t file;
    uint32_t firstSheet;
    CMCellAddr At(uint32_t dc, uint32_t dr) const
    {
        return CMAddrMake(CMAddrColumn(origin) + dc, CMAddrRow(origin) + dr, CMAddrSheet(origin));
    }
    uint32_t Label(uint32_t dc, uint32_t dr, const char* text) const
    {
        CMCellAddr a = At(dc, dr);
        // CMSetCellFromText is given the file and a sheet counted from that file's first sheet,
        // while Number passes the absolute address. If the file starts at sheet 4 and the output
        // is on sheet 6, the label goes to relative sheet 2.
        CMCellAddr relative = CMAddrMake(CMAddrColumn(a), CMAddrRow(a), CMAddrSheet(a) - firstSheet);
        return CMSetCellFromText(relative, uint16_t(file), text ? text : "", '\'', 0);
    }
    uint32_t Number(uint32_t dc, uint32_t dr, long double value) const
    {
        CMCellView v{};
        v.number = double(value);
        // Tested after the narrowing to double, so a NaN, an infinity or a value too large for
        // double is stored as ERR instead of a number.
        v.kind = std::isfinite(v.number) ? kCMViewNumber : kCMViewErr;
        return CMStoreCellValue(At(dc, dr), &v, 0, 0);
    }
};

uint32_t Fit(const std::vector<long double>& xs, const std::vector<long double>& ys, uint32_t n, uint32_t k,
             bool forcedZero, const Writer& out, const char* const labels[kDORegressionLabels])
{
    // c is both the number of constant columns and the index of the first real coefficient. With k
    // = 2 and a computed constant, m is 3, b[0] is the constant and b[1] and b[2] are the
    // coefficients; with the constant forced to zero they are b[0] and b[1].
    uint32_t c = forcedZero ? 0 : 1, m = k + c;
    // Computed in signed 64 bits because the unsigned difference would wrap. Two variables and a
    // constant need at least 4 observations: 3 leave 0 degrees of freedom and are refused, so the
    // division by df below never meets zero.
    if (int64_t(n) - k - c <= 0) return kDOErrNoFreedom;
    uint32_t df = n - k - c;
    // The augmented X, a column of ones first when the constant is computed.
    std::vector<long double> a(size_t(n) * m);
    for (uint32_t r = 0; r < n; ++r) {
        if (c) a[size_t(r) * m] = 1;
        for (uint32_t j = 0; j < k; ++j) a[size_t(r) * m + c + j] = xs[size_t(r) * k + j];
    }
    // X'X and X'y accumulate over the observations, so both must start at zero.
    std::vector<long double> xtx(size_t(m) * m, 0), xty(m, 0);
    for (uint32_t i = 0; i < m; ++i)
        for (uint32_t r = 0; r < n; ++r) {
            long double v = a[size_t(r) * m + i];
            xty[i] += v * ys[r];
            for (uint32_t j = 0; j < m; ++j) xtx[size_t(i) * m + j] += v * a[size_t(r) * m + j];
        }
    std::vector<long double> inverse(size_t(m) * m), b(m);
    // A failed inversion returns here, before any cell of the output is written.
    if (uint32_t rc = DOMatrixInvert(xtx.data(), m, m, inverse.data())) return rc;
    // The coefficients are the inverse of X'X times X'y; the inverse is kept because its diagonal
    // gives the standard errors further down.
    if (uint32_t rc = DOMatrixMultiply(inverse.data(), m, m, xty.data(), m, 1, b.data())) return rc;
    long double sse = 0, mean = 0, sst = 0;
    for (uint32_t r = 0; r < n; ++r) {
        long double fit = 0;
        for (uint32_t j = 0; j < m; ++j) fit += a[size_t(r) * m + j] * b[j];
        sse += (ys[r] - fit) * (ys[r] - fit);
        mean += ys[r];
    }
    mean /= n;
    // R squared is measured against the mean of Y, the constant forced or not.
    for (uint32_t r = 0; r < n; ++r) sst += (ys[r] - mean) * (ys[r] - mean);
    // The standard error of the Y estimate: a residual sum of 8 with 2 degrees of freedom gives 2.
    long double s = std::sqrt(sse / df);
    // The heading goes one column in on the top row, labels 1 to 5 on the rows below it. Row
    // offset 6 stays untouched, and the coefficients and their errors take rows 7 and 8.
    uint32_t rc = out.Label(1, 0, labels[0]);
    for (uint32_t i = 1; i <= 5 && !rc; ++i) rc = out.Label(0, i, labels[i]);
    if (!rc) rc = out.Label(0, 7, labels[6]);
    if (!rc) rc = out.Label(0, 8, labels[7]);
    if (rc) return rc;
    // The order must match labels 1 to 5. When all Y are equal, sst is 0 and the quotient is not
    // finite, so R squared appears as ERR; with a forced zero constant it can also be negative.
    const long double stats[5] = {c ? b[0] : 0, s, 1 - sse / sst, (long double)n, (long double)df};
    for (uint32_t i = 0; i < 5; ++i)
        if (uint32_t rc2 = out.Number(3, 1 + i, stats[i])) return rc2;
    for (uint32_t j = 0; j < k; ++j) {
        if (uint32_t rc2 = out.Number(2 + j, 7, b[c + j])) return rc2;
        // The diagonal element that belongs to variable j: with k = 2, a constant and j = 0 it is
        // index 4 of the 3 by 3 inverse.
        long double se = s * std::sqrt(inverse[size_t(c + j) * m + c + j]);
        if (uint32_t rc2 = out.Number(2 + j, 8, se)) return rc2;
    }
    return 0;
}

}  // namespace

uint32_t DORegression(const CMRefRecord* x, const CMRefRecord* y, const CMRefRecord* output, bool forcedZero,
                      const char* const labels[kDORegressionLabels])
{
    // Pending recalculation is done first, so that the fit reads current values.
    CMRecalcIfNeeded(0);
    Area xs, ys, out;
    if (!Resolve(x, &xs) || xs.sheets != 1) return kDOErrXRange;
    if (!Resolve(y, &ys) || ys.sheets != 1) return kDOErrYRange;
    if (!output || !Resolve(output, &out) || out.sheets != 1) return kDOErrOutput;
    if (CMRefIsNotRange(output)) return kCMRefErrNotLoaded;
    uint32_t n = xs.rows, k = xs.columns;
    try {
        std::vector<long double> xv, yv;
        if (!Numbers(xs, &xv)) return kDOErrXRange;
        if (k > kDOMostIndependent) return kDOErrTooManyX;
        // The shape is tested before the values, since Fit reads one Y for each of the n rows of
        // X.
        if (ys.rows != n || ys.columns != 1 || !Numbers(ys, &yv)) return kDOErrYRange;
        // A single output cell is taken as the upper left corner without a size test. A larger
        // range must hold the whole block: 9 rows, and 4 columns for the statistics or k + 2 for
        // the coefficients, so 3 variables need 5 columns.
        bool block = out.rows > 1 || out.columns > 1;
        if (block && (out.columns < 4 || out.columns < k + 2 || out.rows < 9)) return kDOErrOutput;
        CMCellAddr origin = out.range.first;
        if (CMAddrColumn(origin) + k + 1 > 255 || CMAddrRow(origin) + 8 > 65535) return kDOErrTargetOutside;
        int32_t file = CMSheetFileIndex(CMAddrSheet(origin));
        if (file < 0) return kCMRefErrNotLoaded;
        Writer writer{origin, file, uint32_t(CMFileFirstSheet(uint32_t(file)))};
        return Fit(xv, yv, n, k, forcedZero, writer, labels);
    } catch (const std::bad_alloc&) {
        // The vectors of Numbers and Fit are all allocated before the first label is written, so
        // running out of memory in them leaves the output as it was.
        return kCMErrOutOfMemory;
    }
}
