// The worksheet's templates run whenever the active sheet view or its selection changes.
#include "sheet/views/shmenustates.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwtemplate.h"
#include "sheet/model/shmenus.h"
#include "sheet/range/shselectioncontext.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shrangeshape.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shtool.h"

void SHcMenuStates::Listen()
{
    tool_->AddLink(this, kSHNoticeActiveSheetView, 0);
    tool_->AddLink(this, kSHNoticeConsoleRefresh, 0);
}

uint32_t SHcMenuStates::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t)
{
    // Other codes, and views that are not worksheet views or have no menu bar yet, end here before
    // anything is loaded or remembered.
    if (code != kSHNoticeActiveSheetView && code != kSHNoticeConsoleRefresh) return 0;
    auto* view = dynamic_cast<SHWorksheetViewBase*>(tool_->activeSheetView);
    SHcMVDS* ws = view ? view->worksheet : nullptr;
    TKcMenuPart* part = view ? TKMenuPartOf(view) : nullptr;
    if (!ws || !part || !part->bar) return 0;
    if (!loaded_) {
        // Set before the load is tried, so a failed load is not repeated at the next notice.
        loaded_ = true;
        const uint32_t module = tool_->resourceModule ? tool_->resourceModule : tool_->module;
        const TKCaught caught = TKCatch([&] { TKTemplateSetFromModule(&templates_, module); });
        // The report has its own catch, so an error raised while reporting does not leave the
        // notice handler.
        if (caught) TKCatch([&] { TKReportError(caught.code, nullptr, nullptr, nullptr, 0, 0); });
    }
    // The states follow the selection as far as they can be worked out: a failure leaves them.
    TKCatch([&] {
        SHCellTriple cell{};
        if (!SHGetCursorCell(ws, &cell)) return;
        const uint32_t word = SHRangeShapeFlags(ws, cell.column, cell.row, 0, nullptr);
        // On the first run view_ is null, so this is false and the states are set in full.
        const bool same = view == view_ && part->bar == bar_;
        if (same && word == word_) return;
        // None counts on either side of the change, several only on the old side: going from one
        // range to several still takes the planned templates, going back sets everything afresh.
        if (!same || ((word | word_) & kSHKindNone) || (word_ & kSHKindSeveral)) {
            SHUpdateMenus(word, true, &templates_, part->bar);
        } else {
            const SHSelectionContextPlan plan = SHPlanSelectionContext(word, word_, 0);
            for (uint32_t i = 0; i < plan.count; ++i)
                TKRunTemplate(&templates_, plan.runs[i].handle, part->bar);
        }
        // Remembered only after the templates ran: if one throws, the old values stay and the next
        // notice with this selection tries again.
        view_ = view;
        bar_ = part->bar;
        word_ = word;
    });
    return 0;
}
