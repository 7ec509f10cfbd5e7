// Inversion and product of working matrices on Eigen. The inversion scales the rows and columns
// first, as the worksheet command does, so that its pivot threshold means the same for every
// matrix, and takes LU factors with full pivoting.
#include "core/dbase/domatrix.h"

#include "core/system/cmerror.h"

#include <Eigen/LU>

#include <new>

namespace {

using Matrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using Vector = Eigen::Matrix<long double, Eigen::Dynamic, 1>;
using Map = Eigen::Map<Matrix>;
using ConstMap = Eigen::Map<const Matrix>;

constexpr long double kSingularPivot = 1e-10L;  // 1 / (100000 x 100000)

}  // namespace

uint32_t DOMatrixInvert(const long double* source, uint32_t rows, uint32_t columns, long double* target)
{
    if (rows != columns) return kDOErrNotSquare;
    if (rows > kDOMostInvertRows) return kDOErrTooLarge;
    try {
        ConstMap a(source, rows, columns);
        Matrix magnitude = a.cwiseAbs();
        long double total = magnitude.sum();
        // Each row by its share of the total magnitude, each column by its own magnitude; a zero
        // row or column makes a scale that is not finite.
        Vector rowScale = magnitude.rowwise().sum() / total;
        Vector columnSum = magnitude.colwise().sum().transpose();
        Matrix w = (rowScale.cwiseInverse().asDiagonal() * a * columnSum.cwiseInverse().asDiagonal()).eval();
        if (!w.allFinite()) return kDOErrSingular;
        Eigen::FullPivLU<Matrix> lu(w);
        for (uint32_t i = 0; i < rows; ++i)
            if (!(std::abs(lu.matrixLU()(i, i)) >= kSingularPivot)) return kDOErrSingular;
        // a = R w C, so a^-1 = C^-1 w^-1 R^-1.
        Map(target, rows, columns) =
            columnSum.cwiseInverse().asDiagonal() * lu.inverse() * rowScale.cwiseInverse().asDiagonal();
        return 0;
    } catch (const std::bad_alloc&) {
        return kCMErrOutOfMemory;
    }
}

uint32_t DOMatrixMultiply(const long double* a, uint32_t aRows, uint32_t aColumns, const long double* b,
                          uint32_t bRows, uint32_t bColumns, long double* target)
{
    if (uint64_t(aRows) * bColumns > kDOMostProductEntries) return kDOErrProductSize;
    if (aColumns != bRows) return kDOErrFactorsMisfit;
    try {
        Map(target, aRows, bColumns).noalias() = ConstMap(a, aRows, aColumns) * ConstMap(b, bRows, bColumns);
        return 0;
    } catch (const std::bad_alloc&) {
        return kCMErrOutOfMemory;
    }
}
