// The "Frame Notify" task (DRcFrameNotifyTask): what a table frame defers until the operation
// that asked for it has ended, so that the table's tool runs after it. Holding a range, it hands
// the range to the frame as the table's new destination; without one it refreshes the table
// (the table tool's refresh command on the frame's proxy, or the desktop database tool's for a
// query table). What the run raises is dropped. One-shot: it deletes itself after running.
#pragma once

#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tktask.h"

class DRcLinkedTableFrame;

class DRcFrameNotifyTask final : public TKcTask {
public:
    // Priority 127, ready at once; kept in the frame's slot until it has run or goes.
    DRcFrameNotifyTask(DRcLinkedTableFrame* frame, TKcSafeObj* range, DRcFrameNotifyTask** slot);
    ~DRcFrameNotifyTask() override;  // the range goes; the slot is emptied
    void Run() override;

    DRcLinkedTableFrame* frame;
    TKPtrCell range;  // empty for a refresh

private:
    DRcFrameNotifyTask** slot_;
};
