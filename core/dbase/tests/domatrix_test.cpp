// The data-analysis tool's matrix routines: inverses against their closed forms (the Hilbert
// matrices, whose inverses are integers), the shapes they refuse, singular matrices, and products.
#include "core/dbase/dbase.h"
#include "core/system/cmerror.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Matrix = std::vector<long double>;

long double Choose(int n, int k)
{
    long double c = 1;
    for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
    return c;
}

// The largest difference of the entries of got from want, relative to the largest entry of want.
long double RelativeError(const Matrix& got, const Matrix& want)
{
    long double worst = 0, scale = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        worst = std::fmax(worst, std::fabs(got[i] - want[i]));
        scale = std::fmax(scale, std::fabs(want[i]));
    }
    return worst / scale;
}

TEST(MatrixInvertTest, TwoByTwo)
{
    Matrix a{4, 7, 2, 6}, inverse(4);
    ASSERT_EQ(DOMatrixInvert(a.data(), 2, 2, inverse.data()), 0u);
    EXPECT_LT(RelativeError(inverse, {0.6L, -0.7L, -0.2L, 0.4L}), 1e-18L);
}

// Hilbert matrices are as badly conditioned as matrices come at their size (about 1.5e7 at 6):
// extended precision keeps what their condition leaves.
TEST(MatrixInvertTest, HilbertMatricesAgainstTheirIntegerInverses)
{
    const struct {
        int n;
        long double tolerance;
    } cases[] = {{2, 1e-17L}, {3, 1e-16L}, {4, 1e-14L}, {5, 1e-13L}, {6, 1e-11L}, {7, 1e-10L}};
    for (const auto& c : cases) {
        int n = c.n;
        Matrix h(n * n), inverse(n * n), want(n * n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                h[(i - 1) * n + j - 1] = 1.0L / (i + j - 1);
                long double binomial = Choose(i + j - 2, i - 1);
                want[(i - 1) * n + j - 1] = ((i + j) % 2 ? -1 : 1) * (i + j - 1) * Choose(n + i - 1, n - j) *
                                            Choose(n + j - 1, n - i) * binomial * binomial;
            }
        ASSERT_EQ(DOMatrixInvert(h.data(), n, n, inverse.data()), 0u) << n;
        EXPECT_LT(RelativeError(inverse, want), c.tolerance) << n;
    }
}

TEST(MatrixInvertTest, SingularMatricesAreRefused)
{
    const Matrix cases[] = {
        {1, 2, 1, 2},  // two equal rows
        {1, 2, 3, 2, 4, 6, 1, 0, 1},  // a row twice another
        {0, 0, 0, 0},
        {1, 0, 0, 0},  // a row of zeros
        {1, 1, 1, 1 + 1e-14L},  // singular to the pivot threshold
    };
    for (const Matrix& a : cases) {
        uint32_t n = a.size() == 4 ? 2 : 3;
        Matrix inverse(a.size());
        EXPECT_EQ(DOMatrixInvert(a.data(), n, n, inverse.data()), kDOErrSingular) << &a - cases;
    }
}

TEST(MatrixInvertTest, ShapesOutsideTheToolAreRefused)
{
    Matrix a(81 * 81, 0), inverse(81 * 81);
    EXPECT_EQ(DOMatrixInvert(a.data(), 2, 3, inverse.data()), kDOErrNotSquare);
    for (int i = 0; i < 81; ++i) a[i * 81 + i] = 2;
    EXPECT_EQ(DOMatrixInvert(a.data(), 81, 81, inverse.data()), kDOErrTooLarge);
    // 80 rows are accepted: a diagonal of 2 with 1 beside it.
    Matrix b(80 * 80, 0), product(80 * 80), identity(80 * 80, 0);
    for (int i = 0; i < 80; ++i) {
        b[i * 80 + i] = 2;
        if (i + 1 < 80) b[i * 80 + i + 1] = 1;
        identity[i * 80 + i] = 1;
    }
    ASSERT_EQ(DOMatrixInvert(b.data(), 80, 80, inverse.data()), 0u);
    ASSERT_EQ(DOMatrixMultiply(b.data(), 80, 80, inverse.data(), 80, 80, product.data()), 0u);
    EXPECT_LT(RelativeError(product, identity), 1e-17L);
}

TEST(MatrixMultiplyTest, ProductsAndTheirLimits)
{
    Matrix a{1, 2, 3, 4, 5, 6}, b{7, 8, 9, 10, 11, 12}, out(4);
    ASSERT_EQ(DOMatrixMultiply(a.data(), 2, 3, b.data(), 3, 2, out.data()), 0u);
    EXPECT_EQ(out, (Matrix{58, 64, 139, 154}));
    EXPECT_EQ(DOMatrixMultiply(a.data(), 2, 3, b.data(), 2, 3, out.data()), kDOErrFactorsMisfit);
    // 100 x 66 times 66 x 66 has 6600 entries; 99 rows make 6534, which are computed.
    Matrix big(100 * 66, 1), square(66 * 66, 1), result(100 * 66);
    EXPECT_EQ(DOMatrixMultiply(big.data(), 100, 66, square.data(), 66, 66, result.data()), kDOErrProductSize);
    ASSERT_EQ(DOMatrixMultiply(big.data(), 99, 66, square.data(), 66, 66, result.data()), 0u);
    EXPECT_EQ(result[99 * 66 - 1], 66);
    // An entry that overflows stays infinite, for the caller to make ERR.
    Matrix huge{1e4000L}, twice{1e4000L}, entry(1);
    ASSERT_EQ(DOMatrixMultiply(huge.data(), 1, 1, twice.data(), 1, 1, entry.data()), 0u);
    EXPECT_TRUE(std::isinf(entry[0]));
}

}  // namespace
