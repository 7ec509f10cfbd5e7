// The sheet table view's outline bars: a bar shown (made, added, styled and placed) or hidden
// (removed and deleted) by its window id.
#include "sheet/views/shcellpane.h"
#include "sheet/views/shoutlinepane.h"
#include "sheet/views/shtableview.h"

#include "platform/gfx/gfxcontext.h"

// Keeps one outline bar per window id: showing looks the bar up and constructs it only if it is
// not found, hiding takes it out of the view and then deletes it. The result says whether a bar
// was made or deleted, not whether one is now visible.
bool SHTableSetOutlineBar(SHTableView* view, bool show, int32_t kind, SHOutlineMetrics* outline, int32_t x,
                          int32_t y, int32_t width, int32_t height, uint32_t originColumn, uint32_t originRow,
                          uint16_t windowId, uint32_t placement)
{
    SHcPane* pane = view->FindPane(windowId);
    if (!show) {
        if (!pane) return false;
        SHTableRemovePane(view, pane, true);
        delete pane;
        return true;
    }
    bool made = false;
    if (!pane) {
        uint32_t columnLimit = 0, rowLimit = 0;
        TKcViewData* data = SHTableViewData(view, &columnLimit, &rowLimit);
        auto* bar = new (kTKAllocUnmanaged, kTKGeneralPool)
            SHOutlineBarPane(view, kTKStyleVisible, view, x, y, width, height, data, 0, 0, columnLimit,
                             rowLimit, kTKAllocUnmanaged, outline, kind);
        bar->SetId(windowId);
        SHTableAddPane(view, bar, placement, true);
        bar->SetStyleManager(view->context ? WGLGetStyleMgr(view->context) : 0);
        pane = bar;
        made = true;
    }
    // A bar that already exists gets only its origin from this call; the position, size, kind and
    // outline arguments are used just for a new one.
    SHPaneSetOrigin(pane, originColumn, originRow);
    return made;
}
