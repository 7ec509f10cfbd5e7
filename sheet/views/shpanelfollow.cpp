// A shown property panel moves with the cell pointer and with the active sheet view.
#include "sheet/views/shpanelfollow.h"

#include "framework/kernel/tkframe.h"
#include "framework/windows/tkwinfo.h"
#include "sheet/views/shtool.h"

void SHcPanelFollow::Listen()
{
    tool_->AddLink(this, kSHNoticeActiveSheetView, 0);
    tool_->AddLink(this, kSHNoticeConsoleRefresh, 0);
}

uint32_t SHcPanelFollow::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    // No active sheet view is left while views go: the panel is not pointed at what goes.
    if (code == kSHNoticeActiveSheetView && !data) return 0;
    if (code != kSHNoticeActiveSheetView && code != kSHNoticeConsoleRefresh) return 0;
    // A panel that cannot follow keeps what it showed; the selection's change goes on.
    TKCatch([] { TKQandelFollowSelection(); });
    return 0;
}
