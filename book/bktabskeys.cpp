// Paging between pages with the keyboard from a tab bar: Ctrl with Page Up goes to the next
// visible page and with Page Down to the previous one (Shift extends), past the ends into the
// next or previous open workbook, the warning beep where there is none; Escape hands the focus
// back to the current pane's view.
#include "book/bkbook.h"
#include "book/bkcommands.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bktabs.h"
#include "book/bkview.h"
#include "book/bkwindow.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwfocus.h"
#include "platform/win32/w32message.h"

namespace {

void RunStep(BKViewWindow* window, uint32_t id, bool withCount)
{
    TKValue count;
    TKValueInitRecord(&count);
    if (withCount) TKValueSet(&count, 1, kTKValShort);
    TKCaught caught = TKCatch([&] {
        TKExecuteCommand(window->book, nullptr, id, &count, withCount ? 1 : 0, 0,
                         reinterpret_cast<uintptr_t>(window));
    });
    TKValueClear(&count);
    if (caught) TKThrow(caught.code);
}

}  // namespace

uint32_t BKViewPageKey(BKViewWindow* window, TKEventRecord* key)
{
    if (key->kind == kTKEventKeyUp || !(key->key.flags & kTKKeyHasCode)) return 0;
    BKcViewDSet* view = window->View();
    if (!view) return 0;
    if (key->key.keyCode == VK_ESCAPE) {
        BKcPageViewData* shown = view->shown[view->currentPane];
        TKcWindow* pane = shown ? shown->paneWindow : nullptr;
        if (pane && pane->Visible()) TKSetFocus(pane, 0);
        return 1;
    }
    const bool up = key->key.keyCode == VK_PRIOR;
    if ((!up && key->key.keyCode != VK_NEXT) || !(key->modifiers & kTKModCtrl)) return 0;
    BKcPage* current = BookGetCurrentSheet(view);
    BKcPage* target = up ? BKNextVisiblePage(view, current) : BKPrevVisiblePage(view, current);
    const bool extending = key->modifiers & kTKModShift;
    // Past the last (first) visible page paging goes on in the next (previous) open workbook.
    if (!target && (extending || !BKAdjacentWorkbook(window->book, up ? 1 : 2)))
        TKBeep();
    else if (!target)
        RunStep(window, up ? kBKCmdNextPageAcross : kBKCmdPrevPageAcross, true);
    else if (extending)
        RunStep(window, up ? kBKCmdNextPage : kBKCmdPrevPage, false);
    else
        RunStep(window, up ? kBKCmdNextPageAcross : kBKCmdPrevPageAcross, true);
    return 1;
}
