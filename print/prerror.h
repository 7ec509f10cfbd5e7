// The print tool's own codes (tool 16); their texts are the PRINT tool's strings.
#pragma once

#include <cstdint>

// X(name, code)
// clang-format off
#define PR_ERROR_CODES(X) \
    X(kPRErrTooManySets, 0x8010C102) /* more than 254 classic print-settings sets */ \
    X(kPRErrSpoolDisk, 0x8010C103) /* out of disk while spooling */ \
    X(kPRErrSpoolMemory, 0x8010C104) /* out of memory while spooling */ \
    X(kPRErrPrinter, 0x8010C105) /* no document, no printer list, no such printer, no device data, a job that cannot start */ \
    X(kPRErrNoPrinter, 0x8010C106) /* no printer installed */ \
    X(kPRErrNoPrintRange, 0x8010C107) \
    X(kPRErrPrintRangeUnresolved, 0x8010C108) \
    X(kPRErrMargins, 0x8010C109) /* margins that do not fit the page */ \
    X(kPRErrPreviewWindow, 0x8010C10A) /* no preview from the active window */ \
    X(kPRErrPreviewDocument, 0x8010C10B) /* no preview from another document */ \
    X(kPRErrTextTooLong, 0x8010C10C) /* a replacement header or footer text too long */ \
    X(kPRWarnSetupEscape, 0x4010C100) /* a bad escape in a printer set-up string */ \
    X(kPRWarnSettingsRecord, 0x4010C101) /* stored print settings that cannot be read: the defaults stay */
// clang-format on

enum : uint32_t {
#define PR_ERROR_ENUM(name, code) name = code,
    PR_ERROR_CODES(PR_ERROR_ENUM)
#undef PR_ERROR_ENUM
};
