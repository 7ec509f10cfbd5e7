// The data-analysis tool's matrix inversion and product over working matrices in memory, as the
// regression of the formula engine holds them. Extended precision, so that the normal equations
// of a regression keep their digits.
#pragma once

#include <cstdint>

// X(name, code)  why a matrix routine fails besides kCMErrOutOfMemory
#define DO_MATRIX_ERROR_CODES(X) \
    X(kDOErrProductSize, 0x801ec103) /* a product of more than 6553 entries */ \
    X(kDOErrFactorsMisfit, 0x801ec104) /* factors whose inner sizes differ */ \
    X(kDOErrNotSquare, 0x801ec106) /* an inversion of a matrix that is not square */ \
    X(kDOErrTooLarge, 0x801ec107) /* an inversion of 81 or more rows */ \
    X(kDOErrSingular, 0x801ec108) /* no pivot of at least 1e-10 once scaled, or a scale not finite */

enum DOErrorCode : uint32_t {
#define DO_MATRIX_ERROR_ENUM(name, code) name = code,
    DO_MATRIX_ERROR_CODES(DO_MATRIX_ERROR_ENUM)
#undef DO_MATRIX_ERROR_ENUM
};

inline constexpr uint32_t kDOMostInvertRows = 80;
inline constexpr uint32_t kDOMostProductEntries = 6553;

// Working matrices are rows x columns reals, row by row, the caller's.
// The inverse of the square source into target (of the same extent); 0 or an error code, the
// target unspecified then.
uint32_t DOMatrixInvert(const long double* source, uint32_t rows, uint32_t columns, long double* target);
// a b into target (rows of a by columns of b); 0 or an error code. An entry that is not finite
// stays so: the caller makes it ERR.
uint32_t DOMatrixMultiply(const long double* a, uint32_t aRows, uint32_t aColumns, const long double* b,
                          uint32_t bRows, uint32_t bColumns, long double* target);
