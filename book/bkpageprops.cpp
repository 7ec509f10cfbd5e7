// A page's properties read and written by id, the show, hide and delete operations of its
// interface, and the print tool's busy test that guards them.
#include "book/bkbook.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bkselection.h"
#include "book/bkview.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwview.h"

namespace {

constexpr uint32_t kRead = 16;

// The page's name reads as indeterminate without an active view, or while several pages are.
bool NameIndeterminate()
{
    TKcObject* view = TKGetActiveView();
    return !view || view->CastTo(kTKTraitViewSetMembers);
}

}  // namespace

// Passes silently when the page carries kBKPageRevealed, when no print job class object is found,
// or when that object does not answer as busy. A busy answer raises the caller's code, so the hide
// and delete operations stop before they touch the page.
void BKPageCheckPrintBusy(BKcPage* page, uint32_t code)
{
    if (page->flags & kBKPageRevealed) return;
    TKcObject* printer = TKFindClassObject(kPRTraitPrintJob, nullptr);
    if (!printer) return;
    TKValue busy;
    TKValueInitRecord(&busy);
    TKInvokeById(printer, 0, kPRPropPrintBusy, &busy, kRead);
    // An answer flagged empty counts as not printing, whatever its payload. The result is copied
    // out here so that the value can be cleared before the report, which may not return.
    const bool printing = !(busy.flags & kTKValEmpty) && busy.payload;
    TKValueClear(&busy);
    if (printing) TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
}

void BKPageHideOperation(BKcPage* page)
{
    BKPageCheckPrintBusy(page, kBKErrPrintBusyHide);
    BKcMViewDSet* book = page->Book();
    if (!BKPageHide(page, true)) return;
    // Deals with the current pane of the current view and passes over a missing view or an empty
    // pane; the message and notice follow in either case.
    if (BKcViewDSet* current = book->currentView)
        if (BKcPageViewData* shown = current->shown[current->currentPane])
            BKPageFocusOther(shown->Page(), shown);
    book->SendToViews(kBKMsgHideDone, reinterpret_cast<uintptr_t>(page));
    book->PostNotice(kBKNoticeVisibility, 0);
}

void BKPageShowOperation(BKcPage* page)
{
    if (!page->Book()->IsProtected()) BKPageShow(page);
}

void BKPageDeleteOperation(BKcPage* page)
{
    if (page->Book()->IsProtected()) TKReportError(kBKErrProtected, nullptr, nullptr, nullptr, 0, 0);
    BKPageCheckPrintBusy(page, kBKErrPrintBusyHide);
    page->Book()->DeleteChild(page, kTKUndoMode);
}

// Mode 16 reads into the value and every other mode writes from it. An unknown id reads back as
// the cleared value and is ignored on a write; the page kind has no write case.
void BKPageProperty(BKcPage* page, TKValue* value, uint32_t id, uint32_t mode)
{
    BKcMViewDSet* book = page->Book();
    if (mode == kRead) {
        TKValueClear(value);
        switch (id) {
        case kBKPropPageName: {
            char name[kBKMaxNameBytes + 1] = {};
            page->GetName(name, sizeof name);
            TKValueSetString(value, name, 0);
            if (NameIndeterminate()) value->flags |= kTKValMixed;
            break;
        }
        case kBKPropPageKind:
            TKValueSet(value, 1, kTKValShort);
            break;
        case kBKPropTabColour:
            TKValueSet(value, page->tabColour, kTKValLong);
            break;
        case kVRDPropPageHidden:
            TKValueSet(value, (page->flags & kBKPageHidden) ? 1 : 0, kTKValBool);
            // The count takes in hidden pages too: with two pages, one of them hidden, the flag
            // stays off.
            if (book->pageCount == 1) value->flags |= kTKValMixed;
            break;
        default:
            break;
        }
        return;
    }
    switch (id) {
    case kBKPropPageName:
        BKPageSetNameProperty(page, value->type == kTKValText ? TKValueText(value) : nullptr);
        break;
    case kBKPropTabColour: {
        const auto colour = uint32_t(TKValueLong(value));
        if (colour == page->tabColour) break;
        TKUndoSaveWord(&page->tabColour, kTKUndoMode);
        page->tabColour = colour;
        // The record lives on the stack and only its address is sent, so it is valid only until
        // this block ends.
        BKColourRecord record{page, colour};
        book->SendToViews(kBKMsgTabColour, reinterpret_cast<uintptr_t>(&record));
        break;
    }
    case kVRDPropPageHidden:
        // Exactly 1 hides; 0 and any other number take the show path, which does nothing in a
        // protected book.
        if (TKValueLong(value) == 1)
            BKPageHideOperation(page);
        else
            BKPageShowOperation(page);
        break;
    default:
        break;
    }
}
