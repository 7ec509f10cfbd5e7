// The synchronised-scrolling option of a book view and the split commands of the menus of
// the workbook's document.
#include "book/bkbook.h"
#include "book/bksplit.h"
#include "book/bkview.h"
#include "framework/kernel/tkundo.h"
#include "shell/vrdmenus.h"

namespace {

constexpr uint32_t kSplitCommands[4] = {kBKCmdSplitWindow, kBKCmdRemoveSplit, kBKCmdSyncScrollOn,
                                        kBKCmdSyncScrollOff};

}  // namespace

void BKSetSyncScroll(BKcViewDSet* view, bool on)
{
    if (((view->viewFlags & kBKViewSyncScroll) != 0) != on) {
        TKUndoSaveWord(&view->viewFlags, TKUndoIsSuspended() ? 0 : kTKUndoMode);
        view->viewFlags ^= kBKViewSyncScroll;
    }
    if (view->splitMode != kBKSplitNone) TKSendToParts(0, view, kBKMsgSyncScroll, 0);
}

void BKSplitMenuStates(BKcViewDSet* view, bool states[4])
{
    const bool split = view->splitMode != kBKSplitNone;
    const bool sync = (view->viewFlags & kBKViewSyncScroll) != 0;
    states[0] = !split;
    states[1] = split;
    states[2] = split && !sync;
    states[3] = split && sync;
}

void BKUpdateSplitMenu(BKcMViewDSet* book, BKcViewDSet* view)
{
    if (!book || book->currentView != view) return;
    bool states[4];
    BKSplitMenuStates(view, states);
    BKForEachMenuOwner(book, [&](TKcListenerPart* owner) {
        for (int i = 0; i < 4; ++i) TKMenuEnableItem(owner, kSplitCommands[i], states[i]);
    });
}
