// The workbook view properties that the book command interface hands the window's module,
// and the workbook's object-list kind with the name index it stands for.
#include "book/bkbook.h"
#include "book/bkmenustates.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bksplit.h"
#include "book/bkwindow.h"
#include "cellengine/cefolder.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwapp.h"

namespace {

// The mode that asks for a property's value; BKViewProperty takes every other mode as a write.
constexpr uint32_t kRead = 16;
constexpr TKClassId kDocumentIface = 0x01000000;

// Object-list kinds and the classes of their name indexes.
struct ListKind {
    uint16_t kind;
    TKClassId index;
};
// Kind 7 has no entry, so setting it is reported as an unknown property.
constexpr ListKind kListKinds[] = {
    {1, kBKcNameIDXId},
    {2, kDRQueryNameIndexClass},
    {3, kDREmbedNameIndexClass},
    {4, kDRChartNameIndexClass},
    {5, kDRMapNameIndexClass},
    {6, kDRDrawNameIndexClass},
    {8, 0x01620C00},
    {9, kDRWebNameIndexClass},
    {10, kDRDataLinkTableNameIndexClass},
};

const ListKind* KindOf(uint32_t kind)
{
    for (const ListKind& k : kListKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// Raised.
void Unknown() { TKReportError(kBKErrUnknownProperty, nullptr, nullptr, nullptr, 0, 0); }

// Turns synchronised scrolling on or off. When it is turned on in a split view, the other panes
// are first told to line up with the current one, at position 0 and with the code of the split
// mode. This happens even if the flag was already set; only the flag's undo record depends on a
// change.
void SetSyncScroll(BKcViewDSet* view, bool on)
{
    if (on && view->splitMode != kBKSplitNone) {
        BKcPageViewData* shown = view->shown[view->currentPane];
        const BKSyncRecord record{shown ? shown->paneWindow : nullptr, BKViewSplitCode(view->splitMode), 0};
        BKViewTellOtherPanes(view, view->currentPane, record);
    }
    const uint32_t flags = on ? view->viewFlags | kBKViewSyncScroll : view->viewFlags & ~kBKViewSyncScroll;
    if (flags == view->viewFlags) return;
    TKUndoSaveWord(&view->viewFlags, TKUndoIsSuspended() ? 0 : kTKUndoMode);
    view->viewFlags = flags;
}

}  // namespace

// Reads or writes one view property by id. A read clears the value before looking at the id, so an
// unknown id leaves it empty as well as raising the error. Some ids go one way only: the shown
// page and the page count can be read but not written.
void BKViewProperty(BKcViewDSet* view, TKValue* value, uint32_t id, uint32_t mode)
{
    BKcMViewDSet* book = view->Book();
    if (mode == kRead) {
        TKValueClear(value);
        switch (id) {
        case kBKPropShownPage:
            TKValueSet(value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(BookGetCurrentSheet(view))),
                       kTKValObject);
            return;
        case kBKPropSyncScroll:
            TKValueSet(value, (view->viewFlags & kBKViewSyncScroll) ? 1 : 0, kTKValShort);
            return;
        case kBKPropSplitMode:
            TKValueSet(value, view->splitMode, kTKValShort);
            return;
        case kBKPropRowSplit:
            TKValueSet(value, uint32_t(view->paneRects[0][3]), kTKValLong);
            return;
        case kBKPropColumnSplit:
            TKValueSet(value, uint32_t(view->paneRects[0][2]), kTKValLong);
            return;
        case kBKPropPageCount:
            TKValueSet(value, book->pageCount, kTKValShort);
            return;
        case kBKPropViewOption:
            TKValueSet(value, book->viewOption ? 1 : 0, kTKValBool);
            return;
        case kBKPropObjectListKind:
            TKValueSet(value, book->objectListKind, kTKValShort);
            return;
        default:
            return Unknown();
        }
    }
    switch (id) {
    // A write is accepted and has no effect; a read of this id ends in the error.
    case kBKPropShownLocked:
        return;
    case kBKPropSyncScroll:
        SetSyncScroll(view, TKValueLong(value) != 0);
        BKUpdateSplitMenu(book, view);
        return;
    case kBKPropSplitMode: {
        // Only a split made or removed: one split mode is not turned into another.
        const uint32_t mode = uint32_t(TKValueLong(value));
        // One of the two modes has to be no split. Going from rows to columns only beeps, and the
        // caller must remove the split first; asking for the mode already set does nothing and
        // stays silent.
        const bool oneSide = mode == kBKSplitNone || view->splitMode == kBKSplitNone;
        if (mode == view->splitMode) return;
        if (!oneSide || BKSetSplitMode(view, uint16_t(mode), nullptr, kTKUndoMode, false) != 0) TKBeep();
        return;
    }
    case kBKPropRowSplit:
    case kBKPropColumnSplit: {
        // The value is pane 0's new edge; the bar lies beside it.
        const bool rows = id == kBKPropRowSplit;
        // Each edge can be moved only in its own two-pane mode. In a four-way split both writes
        // are ignored, though reads still give pane 0's edges.
        if (view->splitMode != (rows ? kBKSplitRows : kBKSplitColumns)) return;
        // BKViewSplitRects insets pane 0 by kBKPaneGap from the split line, so adding the gap
        // turns the wanted edge back into the line's position.
        const int32_t at = TKValueLong(value) + kBKPaneGap;
        BKSplitBarDrag(view, rows ? 0 : at, rows ? at : 0, rows ? kBKBarHorizontal : kBKBarVertical);
        TKSendToParts(0, view, kBKMsgPageHideUndone, 0);
        return;
    }
    case kBKPropViewOption: {
        const uint32_t on = TKValueLong(value) ? 1 : 0;
        // Only a real change is recorded for undo.
        if (on != book->viewOption) {
            TKUndoSaveWord(&book->viewOption, kTKUndoMode);
            book->viewOption = on;
        }
        if (on && book->pageCount && book->folder) book->folder->QueryIface(kDocumentIface);
        return;
    }
    case kBKPropObjectListKind:
        // The whole 32-bit number is checked before it is cut to 16 bits: 65537 is refused instead
        // of being stored as kind 1. Nothing is saved or changed on refusal.
        if (!KindOf(uint32_t(TKValueLong(value)))) return Unknown();
        TKUndoSaveShort(&book->objectListKind, kTKUndoMode);
        book->objectListKind = uint16_t(TKValueLong(value));
        return;
    default:
        return Unknown();
    }
}

// Gives the name index that belongs to the workbook's current object-list kind. The kind is
// checked before the value is cleared, so on an error the caller's value stays as it was.
void BKObjectListIndex(BKcMViewDSet* book, TKValue* value)
{
    const ListKind* kind = KindOf(book->objectListKind);
    if (!kind) return Unknown();
    TKValueClear(value);
    TKValueSet(value,
               reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(book->indexHost.FindIndex(kind->index))),
               kTKValObject);
}
