// The data-analysis tool's matrix inversion and product: over working matrices in memory, as
// the regressions hold them, and over worksheet ranges, sheet by sheet, into a target range.
// Extended precision, so that the normal equations of a regression keep their digits.
#pragma once

#include "core/cellmgr/cmref.h"

#include <cstdint>

// X(name, code)  why a matrix routine fails besides kCMErrOutOfMemory
#define DO_MATRIX_ERROR_CODES(X) \
    X(kDOErrExternal, 0x801ec100) /* a source that is an external table */ \
    X(kDOErrProductSize, 0x801ec103) /* a product of more than 6553 entries */ \
    X(kDOErrFactorsMisfit, 0x801ec104) /* factors whose inner sizes differ */ \
    X(kDOErrNotSquare, 0x801ec106) /* an inversion of a matrix that is not square */ \
    X(kDOErrTooLarge, 0x801ec107) /* an inversion of 81 or more rows */ \
    X(kDOErrNotNumber, 0x801ec105) /* a source cell that holds no number */ \
    X(kDOErrSingular, 0x801ec108) /* no pivot of at least 1e-10 once scaled, or a scale not finite */ \
    X(kDOErrTargetOutside, 0x801ec10e) /* a target block that would leave the sheet or the file */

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

// Over worksheet ranges: the target's first cell receives a block of the result's size on as many
// sheets as the source has; entries that are not finite are written as ERR. 0 or an error code;
// the target may be partly written when a later sheet fails.
uint32_t DOInvert(const CMRefRecord* source, const CMRefRecord* target);
uint32_t DOMultiply(const CMRefRecord* a, const CMRefRecord* b, const CMRefRecord* target);
