// The synchronised-scrolling option of a book view.
#include "book/bkbook.h"
#include "book/bksplit.h"
#include "book/bkview.h"
#include "framework/kernel/tkundo.h"

void BKSetSyncScroll(BKcViewDSet* view, bool on)
{
    if (((view->viewFlags & kBKViewSyncScroll) != 0) != on) {
        TKUndoSaveWord(&view->viewFlags, TKUndoIsSuspended() ? 0 : kTKUndoMode);
        view->viewFlags ^= kBKViewSyncScroll;
    }
    // Sent even when the flag did not change: BKSetSplitMode passes the current state back in, and
    // its newly laid out panes still get the notice.
    if (view->splitMode != kBKSplitNone) TKSendToParts(0, view, kBKMsgSyncScroll, 0);
}
