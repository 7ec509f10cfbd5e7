// The drawing's own error codes (tool 8); their texts are the DRAW tool's strings.
#pragma once

#include <cstdint>

// X(name, code)
// clang-format off
#define DR_ERROR_CODES(X) \
    X(kDRErrNameTooLong, 0x8008C100) /* a name of 850 characters or more */ \
    X(kDRErrNameEmpty, 0x8008C101) /* an empty name */ \
    X(kDRErrNotDeletable, 0x8008C102) /* an object that may not be deleted */ \
    X(kDRErrPictureOpen, 0x8008C104) /* a picture file that could not be opened */ \
    X(kDRErrPictureSave, 0x8008C106) /* a picture whose saved form could not be had */
// clang-format on

enum : uint32_t {
#define DR_ERROR_ENUM(name, code) name = code,
    DR_ERROR_CODES(DR_ERROR_ENUM)
#undef DR_ERROR_ENUM
};
