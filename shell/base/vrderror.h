// Codes of the application tool's file layer (tool 0); their texts are in the application
// tool's resource module.
#pragma once

#include <cstdint>

// X(name, code)
#define VRD_ERROR_CODES(X) \
    X(kVRDWarnWrongPassword, 0x4000C10B) /* the password does not open the file */ \
    X(kVRDWarnPathTooLong, 0x4000C10F) /* a file name of more than 259 characters */ \
    X(kVRDWarnExtensionTooLong, 0x4000C10E) /* the extension makes the file name too long */ \
    X(kVRDErrNoTempName, 0x8000C160) /* no temporary file name can be made */ \
    X(kVRDErrNoSuchFolder, 0x8000C135) /* a folder preference names no existing folder */ \
    X(kVRDErrContainerTooOld, 0x8000C137) /* the document was saved by a release too old to read */ \
    X(kVRDErrNotThisFormat, 0x8000C13A) /* the document's header is of another format */ \
    X(kVRDErrFileDamaged, 0x8000C147) /* the file does not hold what its format keeps */ \
    X(kVRDErrBackupRefused, 0x8000C136) /* the backup copy or the replacement of the file failed */ \
    X(kVRDErrOneSheetOnly, 0x8000C140) /* the format holds one sheet */ \
    X(kVRDErrPasswordNotKept, 0x8000C141) /* the format cannot keep the password */ \
    X(kVRDErrTooManyRows, 0x8000C143) /* the data has more rows than the format holds */ \
    X(kVRDErrTooManyRowsLarge, 0x8000C144) /* the data has more rows than the larger format holds */ \
    X(kVRDErrRangeTooLong, 0x8000C145) /* the range has more rows than the format holds */ \
    X(kVRDErrOlderFormatRefused, 0x8000C146) /* the document cannot be kept in the older format */ \
    X(kVRDErrSealedToWk1, 0x8000C14A) /* a sealed document cannot be saved in this format */ \
    X(kVRDErrPasswordTooLong, 0x8000C14B) /* the password has 16 characters or more */ \
    X(kVRDInfoRoutedRange, 0x4000C13F) /* the document carries routing information */ \
    X(kVRDInfoRecordLeftOut, 0x4000C148) /* a record the file's format version cannot hold was left out */ \
    X(kVRDErrOtherVariant, \
      0x8000C138) /* the document is of a variant of the format this release cannot read */ \
    X(kVRDErrNewerFormat, 0x8000C139) /* the document was saved in a newer format */ \
    X(kVRDWarnTextCut, 0x4000C111) /* the text is longer than the property keeps and was cut */ \
    X(kVRDErrUnknownFormat, 0x8000C16A) /* the format is not among the save formats */ \
    X(kVRDAskDataLoss, 0x4000C142) /* the format keeps less than the workbook: save all the same? */

enum VRDErrorCode : uint32_t {
#define VRD_ERROR_ENUM(name, code) name = code,
    VRD_ERROR_CODES(VRD_ERROR_ENUM)
#undef VRD_ERROR_ENUM
};
