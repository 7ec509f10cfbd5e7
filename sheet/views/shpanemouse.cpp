// The pane's mouse and drag events: each goes to the input machine of the derived pane with
// its kind; moves while a drag is tracked steer automatic scrolling.
#include "sheet/views/shpane.h"

#include "framework/kernel/tkstatemachine.h"
#include "framework/windows/tkwevent.h"
#include "sheet/views/shtimerscroll.h"

uint32_t SHPaneFeedMachine(SHcPane* pane, TKEventRecord* event)
{
    if (!pane->machine) return 0;
    return TKStateMachineDispatch(pane->machine, int32_t(event->kind), event, nullptr, nullptr, 0) == 1;
}

uint32_t SHcPane::OnMouseDown(TKEventRecord* event)
{
    return machine ? SHPaneFeedMachine(this, event) : TKcView::OnMouseDown(event);
}

uint32_t SHcPane::OnMouseUp(TKEventRecord* event)
{
    SHPaneStopTimerScroll(this);
    return SHPaneFeedMachine(this, event);
}

uint32_t SHcPane::OnMouseMove(TKEventRecord* event) { return SHPaneOnMouseMove(this, event); }

uint32_t SHcPane::OnDoubleClick(TKEventRecord* event) { return SHPaneFeedMachine(this, event); }

uint32_t SHcPane::OnDragEnter(TKEventRecord* event) { return SHPaneFeedMachine(this, event); }

uint32_t SHcPane::OnDragOver(TKEventRecord* event) { return SHPaneFeedMachine(this, event); }

uint32_t SHcPane::OnDrop(TKEventRecord* event) { return SHPaneFeedMachine(this, event); }

uint32_t SHcPane::OnDragLeave(TKEventRecord* event) { return SHPaneFeedMachine(this, event); }
