// The "Frame Notify" task's run.
#include "draw/drframenotify.h"

#include "draw/drlinkedframe.h"
#include "draw/drproxy.h"
#include "draw/drtypes.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tktool.h"

namespace {

constexpr uint8_t kPriority = 127;
constexpr uint16_t kFlags = kTKTaskOneShot | kTKTaskReady;

// The refresh of the frame's table: its tool's command on the frame's proxy, or for a query
// table the desktop database tool's.
void Refresh(DRcLinkedTableFrame* frame)
{
    if (frame->kind == kDRQueryTableKind) {
        TKcTool* tool = TKToolFromId(TKAppToolRegistry(), kDRQueryToolId);
        if (tool) TKExecuteCommand(tool, nullptr, kDRCmdQueryTableRefresh, nullptr, 0, 0, 0);
        return;
    }
    TKExecuteCommand(DRGetProxy(frame), nullptr, kDRCmdTableRefresh, nullptr, 0, 0, 0);
}

}  // namespace

DRcFrameNotifyTask::DRcFrameNotifyTask(DRcLinkedTableFrame* frame, TKcSafeObj* r, DRcFrameNotifyTask** slot)
    : TKcTask("Frame Notify", nullptr, kPriority, 0, kFlags, 0), frame(frame), slot_(slot)
{
    TKPtrAssign(&range, r);
    *slot = this;
    TKConstructed(this, 0);
}

DRcFrameNotifyTask::~DRcFrameNotifyTask()
{
    if (*slot_ == this) *slot_ = nullptr;
    TKPtrHolderDtor(&range, 0);
}

void DRcFrameNotifyTask::Run()
{
    // A frame the undo log holds is out of its drawing: nothing is handed to it.
    if (frame->model) {
        (void)TKCatch([&] {
            if (range.object)
                frame->SetRange(range.object, frame->UndoZone());
            else
                Refresh(frame);
        });
    }
    TKTaskDestroy(this);
}
