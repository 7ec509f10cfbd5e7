// How the cell engine reports failures and reaches its texts.
#pragma once

#include <cstdint>

// X(name, code)  the cell engine's own codes; the others it reports are the store's and the
// formula engine's
// clang-format off
#define CE_ERROR_CODES(X) \
    X(kCEErrNotAValue, 0x800cc130) /* a text that is neither a value nor a formula */ \
    X(kCEErrLayerMissing, 0x800cc1f0) /* a layer the engine needs is not up or has not registered its hooks */ \
    X(kCEErrNoSuchName, 0x800cc106) /* a range name the file does not have */ \
    X(kCEErrNoSortKey, 0x800cc103) /* a sort key without its range name */ \
    X(kCEErrKeyOutside, 0x800cc11d) /* a sort key outside the rows sorted */ \
    X(kCEErrHeaderRows, 0x800cc133) /* header rows that leave nothing to sort */ \
    X(kCEErrItemNumber, 0x800cc137) /* a numbered item past the count */
// clang-format on

// A protected target: the store's code for a place outside its grid, answered by the checks.
inline constexpr uint32_t kCEErrProtected = 0x800cc125;
// The worksheet's refusals of a change on a protected sheet and on a protected cell.
inline constexpr uint32_t kCEErrSheetProtected = 0x8006c102;
inline constexpr uint32_t kCEErrCellProtected = 0x8006c103;

enum CEErrorCode : uint32_t {
#define CE_ERROR_ENUM(name, code) name = code,
    CE_ERROR_CODES(CE_ERROR_ENUM)
#undef CE_ERROR_ENUM
};

// Shows the message of code through the framework's reporter and raises code to the nearest
// catching frame; the store's out of memory becomes the framework's. 0xcc136 (a change the
// document refused) is raised without a message.
[[noreturn]] void CEReportError(uint32_t code);
// Shows the message of a string id in a message box of the style; the button pressed.
int CEMessageChoice(uint32_t id, uint32_t style);
// The text of a resource string of the id's tool (release it with TKResourceRelease), or null.
const char* CELoadString(uint32_t id);
