// Codes of the application tool's file layer (tool 0); their texts are in the application
// tool's resource module.
#pragma once

#include <cstdint>

// X(name, code)
#define VRD_ERROR_CODES(X) \
    X(kVRDWarnWrongPassword, 0x4000C10B) /* the password does not open the file */ \
    X(kVRDErrContainerTooOld, 0x8000C137) /* the document was saved by a release too old to read */ \
    X(kVRDErrNotThisFormat, 0x8000C13A) /* the document's header is of another format */ \
    X(kVRDInfoRecordLeftOut, 0x4000C148) /* a record the file's format version cannot hold was left out */

enum VRDErrorCode : uint32_t {
#define VRD_ERROR_ENUM(name, code) name = code,
    VRD_ERROR_CODES(VRD_ERROR_ENUM)
#undef VRD_ERROR_ENUM
};
