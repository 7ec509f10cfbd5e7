// Several pages selected together. A page's view part lets the frame make it its active view;
// when a second page joins, the frame asks that part for a BKPageSelection, a view data set
// whose members are the selected pages, which answers as one page and applies the page
// operations to every member (show, hide, delete, properties). A click on a tab extends,
// shrinks or replaces the selection from the workbook's anchor page; after pages were hidden
// the page a pane shows takes the active view.
#pragma once

#include "book/bkcommands.h"
#include "book/bkids.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/kernel/tkviewiface.h"

#include <cstdint>

class BKcMViewDSet;
class BKcPage;
class BKcPageViewData;
struct TKValue;

// The view part of a page: what the frame activates; its container for a second page is a
// new selection of the page's workbook.
class BKPageViewPart final : public TKcViewIface {
public:
    explicit BKPageViewPart(BKcPage* page) : page(page) {}
    TKcObject* GetNamedObject() override;  // the page
    TKcObject* NewViewSet(uint16_t cleanupMode) override;  // a BKPageSelection
    // Joining or leaving the frame's selection: the views mark or unmark the page's tab.
    void SetActive(uint32_t flag) override;
    // Select: the page becomes the workbook's anchor page and the active view, its tab not
    // marked (it is the current page alone).
    uint32_t ActivateByRecord(const uintptr_t* record) override;
    // Select added: unless it is active, the page becomes the anchor, joins the frame's
    // selection and is shown in the workbook's current view; the views mark its tab.
    uint32_t ActivateInFrameNow() override;
    BKcPage* page;
    bool selectingAlone = false;  // while Select activates the page
};

class BKPageSelection;

// The page interface of a selection (trait 0x01140200): reading a property reads every
// member, writing writes each; show, hide and delete take every member, a move or a copy is
// refused; selecting does nothing.
class BKSelectionCommands final : public TKcMemberIface {
public:
    explicit BKSelectionCommands(BKPageSelection* selection) : selection(selection) {}
    void Invoke(TKMemberCall& call) override;
    BKPageSelection* selection;
};

class BKPageSelection final : public TKcViewDSet {
public:
    BKPageSelection(BKcMViewDSet* book, uint16_t mode);

    void* CastTo(TKClassId id) override;  // its class, its page interface, the view data set's
    // Its own; the interfaces a selection answers for itself give nothing; then the members'.
    void* QueryIface(TKClassId id) override;
    TKClassId GetClassId() override { return kBKPageSelectionId; }
    void LastRelease(uint16_t mode) override;  // deleted when the frame lets it go

    BKcPage* Member(int32_t index);  // null outside the members
    int32_t MemberCount() { return memberPart.Count(); }

    // The page operations over the members. Mode 16 reads the first member's property,
    // flagged mixed when another member's differs; any other mode writes every member (the
    // hidden property hides or shows them all).
    void Property(TKValue* value, uint32_t id, uint32_t mode);
    void ShowAll();
    // Refused with kBKErrPrintBusyHide while printing, kBKErrLastVisible when the members are
    // every page; the page a pane shows takes the active view.
    void HideAll();
    // Refused with kBKErrProtected in a protected document, kBKErrPrintBusyHide, kBKErrOnlyPage
    // when the members are every page; the members go last first in one undo step.
    void DeleteAll();
    void MoveOrCopy();  // refused: kBKErrSelectionMove
    void ShowFirst();  // the first member in the workbook's current view

    BKcMViewDSet* book;
    BKSelectionCommands commandPart{this};
};

// The selection that is the frame's active view, or null.
BKPageSelection* BKActivePageSelection();
// A click on the page's tab that extends the selection; forward is 1 when the tab lies after
// the tab bar's anchor tab. Without a selection or an active page the page is shown; else the
// run from the anchor page to the page is selected, or shrunk back to the page when it goes on
// in the same direction.
void BKPageSelectClick(BKcPage* page, uint32_t forward);
// The run between the anchor and the page: forward (hint 1) or backward from the anchor, else
// the two in page order. Gives its first and last page.
void BKPageSpan(BKcMViewDSet* book, BKcPage* anchor, BKcPage* page, uint32_t hint, BKcPage** first,
                BKcPage** last);
// After pages were hidden: when the active view lies on a hidden page, the page view data's
// window takes the focus and its page the active view.
void BKPageFocusOther(BKcPage* page, BKcPageViewData* pageView);
