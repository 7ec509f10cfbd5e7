// The deferred commands of dialogs: "DlgDeferCommand" runs a command after the current event.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TKcDialogIface;
struct TKDlgRequest;

// A command for the application's command executor: id, target, typed arguments.
struct TKCmdRecord {
    uint32_t id;
    TKcObject* target;
    uint32_t count;
    TKValue* args;  // count values, owned by the record
};

// "DlgDeferCommand" (253, 0, 10241): holds the record; a target that is a calculation
// document is kept alive by the task's cell while it waits.
class TKcDlgDeferTask final : public TKcTask {
public:
    explicit TKcDlgDeferTask(TKCmdRecord* record);
    ~TKcDlgDeferTask() override;  // frees the record's values and the record
    void Run() override;
    TKCmdRecord* record;
    TKPtrCell keep{};
};

// Queues the command; a target that does not serve the command's class is cleared first.
TKcTask* TKDlgDeferCommand(TKCmdRecord* record);
// Request 14: the command id from argument 1, the other arguments as typed values.
void TKDlgDeferFromRequest(TKcDialogIface* part, TKDlgRequest* request);
