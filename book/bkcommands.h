// The book commands: the workbook's command part (trait 0x01140400) through which menus, the
// book window's keys and scripts reach the workbook, with the operations behind its commands:
// inserting pages, walking and scrolling pages, the sheet group and its menu commands,
// hidden pages shown or revealed for a while, and the content of a class.
#pragma once

#include "book/bkids.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"

#include <cstdint>

class BKcMViewDSet;
class BKcPage;
class BKcViewDSet;
class TKcObject;
class TKcWindow;

// Codes of the core's that the insertion command reports.
inline constexpr uint32_t kBKErrZeroCount = 0x800CC131;
// The application's menu commands that the sheet group enables and disables.
enum : uint32_t { kBKMenuGroupPages = 33038, kBKMenuUngroupPages = 33039 };
// States of the group menu commands.
enum : uint32_t { kBKGroupSecondPage = 1, kBKGroupOnePage = 2, kBKGroupMade = 3, kBKGroupCleared = 4 };

// The command part of a workbook: each command runs on the view of the calling item.
class BKcBookCommands final : public TKcMemberIface {
public:
    explicit BKcBookCommands(BKcMViewDSet* book) : book(book) {}
    void Invoke(TKMemberCall& call) override;
    BKcMViewDSet* book;
};

class BKcZoomPart final : public TKcMemberIface {
public:
    explicit BKcZoomPart(BKcMViewDSet* book) : book(book) {}
    void Invoke(TKMemberCall& call) override;
    BKcMViewDSet* book;
};

// The page interface of a page (trait 0x01140200): its properties and its commands.
class BKcPageCommands final : public TKcMemberIface {
public:
    explicit BKcPageCommands(BKcPage* page) : page(page) {}
    void Invoke(TKMemberCall& call) override;
    BKcPage* page;
};

// The view of the calling item: the workbook's view whose windows hold it, else the
// workbook's current view (null without one).
BKcViewDSet* BKCommandView(BKcMViewDSet* book, TKcObject* item);

// Inserts count pages of the class (0: the worksheet) at the place that mode gives, anchored
// at the view's current page; with activate the view shows the first. Refuses a mode outside
// 256 to 259 (kTKErrOutOfBounds), a count of 0 (kBKErrZeroCount) and one that passes 256 pages
// (kBKErrTooManyPages), marking countArg out of range when it is given. The first new page.
BKcPage* BKCmdInsertPages(BKcMViewDSet* book, BKcViewDSet* view, TKClassId contentClass, uint32_t mode,
                          uint32_t count, bool activate, TKValue* countArg);
// Steps count visible pages forward (direction 1) or back (2), with reason kBKMsgSwitch; the
// steps taken. At the workbook's end the walk goes on in the document after (before) the
// workbook's in the application's document list: that document is gone to (0x01000304) and
// its workbook's first (last) visible page selected (0x01140300), which counts as one step;
// it ends where no further document has a workbook with a visible page.
uint32_t BKScrollPagesAcross(BKcMViewDSet* book, BKcViewDSet* view, uint32_t direction, uint32_t count);
// The workbook of the open document after (direction 1) or before (2) the workbook's own in the
// application's document list, or null.
BKcMViewDSet* BKAdjacentWorkbook(BKcMViewDSet* book, uint32_t direction);
// The window of the next open pane in the cycle 0, 1, 3, 2 after the current one; null when
// pane 0 is not open.
TKcWindow* BKNextPaneWindow(BKcViewDSet* view);
// Every hidden page is shown (the page's show operation).
void BKShowHiddenPages(BKcMViewDSet* book);

// A second window on the workbook: a copy of its current view (else its first) shown in a
// new window of its document, the views' tabs scrolled to a sheet group; the document's link
// part hears kBKNoticeNewWindow. The new window's frame, or null (no view, no document).
TKcWindow* BKCmdNewWindow(BKcMViewDSet* book);

// The sheet group of the pages first .. last (in either order, cut to the pages there are):
// the panes 1 to 3 of every view take its pages, and the display database keeps the group.
void BKGroupPages(BKcMViewDSet* book, int32_t first, int32_t last, int32_t anchor);
// GroupPages without arguments (the menu's Group Sheets): the pages of the workbook that the
// frame's page selection holds, from the first to the last, anchored at the workbook's anchor
// page; nothing without a selection of its pages.
void BKGroupSelectedPages(BKcMViewDSet* book);
// The display database drops the group; the views hear of it.
void BKUngroupPages(BKcMViewDSet* book);
// The group commands of the menus of the workbook's windows follow the state; undoable.
void BKUpdateGroupMenu(BKcMViewDSet* book, uint32_t state);

// The content of the first page, in table order, whose content is of the class; null when none.
TKcObject* BKFindContentOfClass(BKcMViewDSet* book, TKClassId classId);
// With on every hidden page is shown for a while; without, the pages shown so are hidden again.
void BKRevealHiddenPages(BKcMViewDSet* book, bool on);

// The member tables of the BOOK tool for the dispatcher (the start-up registers them).
void BKRegisterMembers();
void BKUnregisterMembers();
