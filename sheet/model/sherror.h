// The worksheet model's own error codes (the family 0x8006C1nn, and the range code it
// reports for a range without an unprotected cell); their texts are the SHEET tool's strings.
#pragma once

#include <cstdint>

// X(name, code)
// clang-format off
#define SH_ERROR_CODES(X) \
    X(kSHErrReadOnly, 0x8006C102) /* the document's sheets may not be changed */ \
    X(kSHErrOutlineSideQuestion, 0x8006C10C) /* changing the summary side removes the outline */ \
    X(kSHErrOutlineSideCaption, 0x8006C10D) /* the caption of that question */ \
    X(kSHErrColumnsHidden, 0x8006C10E) /* a range's first shown cell lies right of it: its columns are hidden */ \
    X(kSHErrRowsHidden, 0x8006C10F) /* a range's first shown cell lies below it: its rows are hidden */ \
    X(kSHErrSheetHidden, 0x8006C110) /* a hidden sheet refuses the change */ \
    X(kSHErrAllColumnsHidden, 0x8006C114) /* hiding would leave a sheet without a visible column */ \
    X(kSHErrAllRowsHidden, 0x8006C115) /* hiding would leave a sheet without a visible row */ \
    X(kSHErrStyleName, 0x8006C118) /* a style name of 1 to 64 characters is needed */ \
    X(kSHErrNoUnprotectedCell, 0x800BC11B) /* every cell of the range is protected */
// clang-format on

enum SHErrorCode : uint32_t {
#define SH_ERROR_ENUM(name, code) name = code,
    SH_ERROR_CODES(SH_ERROR_ENUM)
#undef SH_ERROR_ENUM
};
