// The worksheet range's error codes (the SHEET tool's family 0x8006C1nn and the range's
// reference code; the model's own are in sheet/model/sherror.h); their texts are the SHEET
// tool's strings.
#pragma once

#include <cstdint>

// X(name, code)
// clang-format off
#define SH_RANGE_ERROR_CODES(X) \
    X(kSHErrCellProtected, 0x8006C103) /* the cell is protected */ \
    X(kSHErrWidthTooLarge, 0x8006C113) /* a fitted column would need more than 240 characters (a question) */ \
    X(kSHErrFormulaSyntax, 0x8006C11B) /* the entered formula does not compile (%1: the text) */ \
    X(kSHErrUnresolvable, 0x800BC18B) /* a range's reference cannot be resolved */
// clang-format on

enum SHRangeErrorCode : uint32_t {
#define SH_RANGE_ERROR_ENUM(name, code) name = code,
    SH_RANGE_ERROR_CODES(SH_RANGE_ERROR_ENUM)
#undef SH_RANGE_ERROR_ENUM
};
