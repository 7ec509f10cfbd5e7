// Error codes of the core (family 0x800cc1nn): one list, everything else generated from it.
#pragma once

#include <cstdint>

// X(name, code)
#define CM_ERROR_CODES(X) \
    X(kCMErrOutOfMemory, 0x800cc101) /* core out of memory */ \
    X(kCMErrColumnsPastEnd, 0x800cc10d) /* columns or rows of a copy would pass the grid */ \
    X(kCMErrShiftPastEnd, 0x800cc116) /* rows, columns or sheets would pass the grid */ \
    X(kCMErrFormulaTooLong, 0x800cc114) /* a formula does not fit where it must go */ \
    X(kCMErrMoveAcrossFiles, 0x800cc11a) /* cells cannot be moved from one file to another */ \
    X(kCMErrBadRecord, 0x800cc11c) /* an unknown or malformed file cell record */ \
    X(kCMErrOutOfBounds, 0x800cc125) /* an address or sheet outside the store's grid */ \
    X(kCMErrPastLastSheet, 0x800cc12a) /* a block would pass the last sheet of its file */ \
    X(kCMErrChangeRefused, 0x000cc136) /* the document does not allow the change */

enum CMErrorCode : uint32_t {
#define CM_ERROR_ENUM(name, code) name = code,
    CM_ERROR_CODES(CM_ERROR_ENUM)
#undef CM_ERROR_ENUM
};

const char* CMErrorCodeName(uint32_t code);  // the name of a listed code, or null
