// The worksheet range's error codes (the SHEET tool's family 0x8006C1nn and the range's
// reference code; the model's own are in sheet/model/sherror.h); their texts are the SHEET
// tool's strings.
#pragma once

#include <cstdint>

// X(name, code)
// clang-format off
#define SH_RANGE_ERROR_CODES(X) \
    X(kSHErrNotInSelection, 0x8006C100) /* the cell lies in no selected range (or no range view is active) */ \
    X(kSHErrNoSuchSelection, 0x8006C101) /* no range given, or no selected range is the given cell */ \
    X(kSHErrSortShape, 0x8006C116) /* a one-click sort of a shape other than a cell or one column */ \
    X(kSHErrCellProtected, 0x8006C103) /* the cell is protected */ \
    X(kSHErrStyleExists, 0x8006C104) /* a named style of that name exists */ \
    X(kSHErrNoSuchStyle, 0x8006C105) /* no such named style (or the default style) */ \
    X(kSHErrBlockDoesNotFit, 0x8006C106) /* a pasted block does not fit on the sheet */ \
    X(kSHErrSymbolRefused, 0x8006C107) /* the format's category refuses the symbol text */ \
    X(kSHErrNoSuchFormat, 0x8006C108) /* no such format */ \
    X(kSHErrSymbolTooLong, 0x8006C109) /* a symbol text longer than 15 characters */ \
    X(kSHErrColumnWidth, 0x8006C111) /* a column width above 240 characters */ \
    X(kSHErrRowHeight, 0x8006C112) /* a row height above 255 units */ \
    X(kSHErrStyleCreate, 0x8006C119) /* the style manager cannot make the named style */ \
    X(kSHErrDragFill, 0x8006C11A) /* a drag and fill across files or sheets, or growing one way and shrinking the other */ \
    X(kSHErrWidthTooLarge, 0x8006C113) /* a fitted column would need more than 240 characters (a question) */ \
    X(kSHErrFormulaSyntax, 0x8006C11B) /* the entered formula does not compile (%1: the text) */ \
    X(kSHErrDropReplaces, 0x8006C10B) /* a dropped block replaces cells with contents (a question) */ \
    X(kSHErrDropOntoItself, 0x8006C11C) /* whole columns or rows dropped onto themselves */ \
    X(kSHErrUnresolvable, 0x800BC18B) /* a range's reference cannot be resolved */ \
    X(kSHErrFillNotADate, 0x800CC10F) /* the start of a date fill is not a date */ \
    X(kSHErrPaintWithoutUndo, 0x4006C11D) /* formats painted over more than 5120 cells cannot be undone (a question) */
// clang-format on

enum SHRangeErrorCode : uint32_t {
#define SH_RANGE_ERROR_ENUM(name, code) name = code,
    SH_RANGE_ERROR_CODES(SH_RANGE_ERROR_ENUM)
#undef SH_RANGE_ERROR_ENUM
};
