// The BOOK tool's ids: its tool and class ids (group 5), traits and properties, the view
// messages the workbook sends to its views, the link notices it posts, and its error codes.
#pragma once

#include "framework/kernel/tkclass.h"

#include <cstdint>

inline constexpr uint32_t kBKGroup = 5;
inline constexpr TKClassId kBKToolId = TKToolIdOfGroup(kBKGroup);

// Classes of the group in the order of the class-name table, X(name, index).
// clang-format off
#define BK_CLASSES(X) \
    X(BKcMViewDSet, 1) X(BKcViewDSet, 2) X(BKcPage, 3) X(PageNameIndex, 4) X(BKcPageViewData, 5) \
    X(BKcNameIDX, 6) X(TocNotifyNameChange, 7) X(TocNotifyRemoveRow, 8) X(TocNotifyInsertRow, 9) \
    X(TocNotifyHideRow, 10) X(TocNotifyShowRow, 11) X(TocNotifySelectedRow, 12) \
    X(TocNotifyDeselectedRow, 13) X(TocNotifyRemoveRows, 14) X(TocNotifyInsertRows, 15)
// clang-format on

enum : TKClassId {
#define BK_CLASS_ID(name, index) k##name##Id = TKMakeClassId(kBKGroup, index),
    BK_CLASSES(BK_CLASS_ID)
#undef BK_CLASS_ID
};

// The name of a class of the group, or null.
const char* BKClassName(TKClassId id);

inline constexpr TKClassId kBKWorksheetClass = 0x011A0200;  // the content of a page by default
inline constexpr uint32_t kBKPageIndexOrder = 9900;  // the order of the page-name index in its host
inline constexpr uint32_t kBKMaxPages = 256;
inline constexpr uint32_t kBKMaxNameBytes = 15;  // a page name's bytes before its terminator
inline constexpr uint32_t kBKDefaultTabColour = 95;
inline constexpr int32_t kBKLeastZoom = 25;  // the zoom's bounds, in percent
inline constexpr int32_t kBKMostZoom = 400;

// Page properties (the page interface part).
enum : uint32_t {
    kBKPropPageName = 0x01140201,
    kBKPropPageKind = 0x01140202,
    kBKPropTabColour = 0x01140203,
    kBKPropHidden = 0x01140204,
};

// Book view properties (the window's module serves them for a view data).
enum : uint32_t {
    kBKPropShownLocked = 0x01140400,  // writes are ignored
    kBKPropShownPage = 0x01140401,
    kBKPropSyncScroll = 0x01140402,
    kBKPropSplitMode = 0x01140404,
    kBKPropRowSplit = 0x01140405,  // the bottom of pane 0
    kBKPropColumnSplit = 0x01140406,  // the right of pane 0
    kBKPropObjectListKind = 0x01140409,
    kBKPropPageCount = 0x0114040B,
    kBKPropViewOption = 0x0114040C,
};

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

// View messages to the views of a workbook (their parts) and the reasons of page switches.
// X(name, code)
// clang-format off
#define BK_VIEW_MESSAGES(X) \
    X(kBKMsgPageGone, 0x30400) /* a page left the table: the page */ \
    X(kBKMsgPageInserted, 0x40400) /* {page, neighbour page, before flag} */ \
    X(kBKMsgPageHideUndone, 0xA0400) \
    X(kBKMsgPageHidden, 0xD0400) /* the page */ \
    X(kBKMsgPageShown, 0xE0400) /* the page */ \
    X(kBKMsgRefreshCurrent, 0xF0400) /* the current pane's window shows its page again */ \
    X(kBKMsgSyncScroll, 0x100400) /* synchronised scrolling of a split view changed */ \
    X(kBKMsgPageRenamed, 0x110400) /* the page */ \
    X(kBKMsgSwitch, 0x120400) /* the current pane shows another page */ \
    X(kBKMsgScrollBack, 0x130400) \
    X(kBKMsgShowObject, 0x140400) \
    X(kBKMsgTabShowOp, 0x150400) /* the page */ \
    X(kBKMsgTabShow, 0x160400) /* the page */ \
    X(kBKMsgPageSelected, 0x170400) /* the page joined the selection */ \
    X(kBKMsgPageDeselected, 0x180400) /* the page left the selection */ \
    X(kBKMsgTabColour, 0x190400) /* {page, colour} */ \
    X(kBKMsgSwitchUndone, 0x1A0400) \
    X(kBKMsgTabsOn, 0x1B0400) \
    X(kBKMsgTabsOff, 0x1C0400) \
    X(kBKMsgZoomScales, 0x1D0400) /* {vertical scale, horizontal scale} */ \
    X(kBKMsgGroupChanged, 0x1E0400) \
    X(kBKMsgScrollBarsOn, 0x1F0400) \
    X(kBKMsgScrollBarsOff, 0x200400) \
    X(kBKMsgActivate, 0x210400) /* activate a page: handled as kBKMsgSwitch */ \
    X(kBKMsgSyncPanes, 0x240400) /* {window that scrolled, code, position} */ \
    X(kBKMsgTabDrop, 0x250400) /* the page */ \
    X(kBKMsgHideDone, 0x260400)
// clang-format on

enum BKViewMessage : uint32_t {
#define BK_MESSAGE_ENUM(name, code) name = code,
    BK_VIEW_MESSAGES(BK_MESSAGE_ENUM)
#undef BK_MESSAGE_ENUM
};

// Link notices of the workbook (on its link part) and of its pages' documents.
// X(name, code)
// clang-format off
#define BK_LINK_NOTICES(X) \
    X(kBKNoticeNewWindow, 0x01140480) /* a second window on the workbook: the workbook */ \
    X(kBKNoticeCurrentPage, 0x01140482) /* a pane of the document shows another page */ \
    X(kBKNoticeInserting, 0x01140483) /* BKInsertRecord */ \
    X(kBKNoticeInserted, 0x01140484) /* BKInsertRecord */ \
    X(kBKNoticeDeleting, 0x01140485) /* the page */ \
    X(kBKNoticeDeleted, 0x01140486) /* the page */ \
    X(kBKNoticeDeletingAll, 0x01140487) /* the zone */ \
    X(kBKNoticeHiding, 0x01140488) /* the page */ \
    X(kBKNoticeVisibility, 0x01140489) /* 1 shown, 0 hidden */ \
    X(kBKNoticePaneShown, 0x0114048A) /* a page view's pane shows its page again */ \
    X(kBKNoticeParked, 0x0114048B) /* a page view's window is parked: the zone */ \
    X(kBKNoticeDeletingSelection, 0x0114048C) /* the page selection whose members go */ \
    X(kBKNoticeCopying, 0x0114048D) /* BKCopyRecord */ \
    X(kBKNoticeCopied, 0x0114048E) /* the new page */
// clang-format on

enum BKLinkNotice : uint32_t {
#define BK_NOTICE_ENUM(name, code) name = code,
    BK_LINK_NOTICES(BK_NOTICE_ENUM)
#undef BK_NOTICE_ENUM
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

// The first of the page-name index's three names in the tool's resource library.
inline constexpr uint32_t kBKTextIndexName = 0x00050103;
