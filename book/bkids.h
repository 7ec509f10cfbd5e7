// The BOOK tool's group (its tool, classes, traits, members and view messages are rows of the id
// registry), the bounds of its page table, and its error codes.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"

#include <cstdint>

inline constexpr uint32_t kBKGroup = 5;

// The name of a class of the group, or null.
const char* BKClassName(TKClassId id);

inline constexpr uint32_t kBKPageIndexOrder = 9900;  // the order of the page-name index in its host
inline constexpr uint32_t kBKMaxPages = 256;
inline constexpr uint32_t kBKMaxNameBytes = 15;  // a page name's bytes before its terminator
inline constexpr uint32_t kBKDefaultTabColour = 95;
inline constexpr int32_t kBKLeastZoom = 25;  // the zoom's bounds, in percent
inline constexpr int32_t kBKMostZoom = 400;

// Where pages are inserted, relative to an anchor page.
enum : uint32_t {
    kBKBefore = 256,
    kBKAfter = 257,
    kBKAtStart = 258,
    kBKAtEnd = 259,
};

// Page flags.
enum : uint32_t {
    kBKPageHidden = 0x1,
    kBKPageReleased = 0x4,
    kBKPageRevealed = 0x8,  // a hidden page shown for a while
};

// The workbook's error codes (family 0x8005C1nn; the 0x0005C1nn ones are silent). X(name, code)
// clang-format off
#define BK_ERROR_CODES(X) \
    X(kBKErrNoPage, 0x0005C100) /* there is no such page */ \
    X(kBKErrOnlyPage, 0x8005C101) /* the only page of a workbook cannot be deleted */ \
    X(kBKErrUnknownProperty, 0x8005C102) /* the book view has no such property */ \
    X(kBKErrSplitRefused, 0x8005C103) /* the window takes no such split */ \
    X(kBKErrLastVisible, 0x8005C106) /* the last visible page cannot be hidden */ \
    X(kBKErrNoSuccessor, 0x8005C107) /* no other visible page can take the current page's place */ \
    X(kBKErrPaneHasPage, 0x0005C108) /* the pane holds the page already */ \
    X(kBKErrEmptyName, 0x8005C10A) /* a page needs a name */ \
    X(kBKErrPrintBusyHide, 0x8005C10B) /* the page is being printed */ \
    X(kBKErrPrintBusyCopy, 0x8005C10C) /* the page is being printed */ \
    X(kBKErrOtherDocument, 0x8005C10E) /* a page goes to a place in its own workbook only */ \
    X(kBKErrSelectionMove, 0x8005C10F) /* several pages are not moved or copied at once */ \
    X(kBKErrNameStep, 0x8005C110) /* the name of a copy cannot be made */ \
    X(kBKErrHiddenPage, 0x8005C111) /* a hidden page cannot be copied or moved */
// clang-format on

enum BKErrorCode : uint32_t {
#define BK_ERROR_ENUM(name, code) name = code,
    BK_ERROR_CODES(BK_ERROR_ENUM)
#undef BK_ERROR_ENUM
};

// Codes of other tools that the workbook reports. X(name, code)
// clang-format off
#define BK_FOREIGN_ERROR_CODES(X) \
    X(kBKErrProtected, 0x8006C102) /* the worksheet's: the document is protected */ \
    X(kBKErrSheetHidden, 0x8006C110) /* the worksheet's: a hidden sheet */ \
    X(kBKErrTooManyPages, 0x800CC12E) /* the core's: more than 256 sheets */
// clang-format on

enum BKForeignErrorCode : uint32_t {
#define BK_ERROR_ENUM(name, code) name = code,
    BK_FOREIGN_ERROR_CODES(BK_ERROR_ENUM)
#undef BK_ERROR_ENUM
};
