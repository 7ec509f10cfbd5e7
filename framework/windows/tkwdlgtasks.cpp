// "DlgDeferCommand": a dialog's command queued as a one-shot task of priority 253.
#include "framework/windows/tkwdlgtasks.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/windows/tkwdlgiface.h"

// Defers a dialog's command: a request block becomes a command record, the record's target is
// checked, and a task takes the record over. From then on the task owns it: Run passes the values
// to the application without freeing them, and the destructor clears each value, then frees the
// array and the record.
TKcDlgDeferTask::TKcDlgDeferTask(TKCmdRecord* r)
    : TKcTask("DlgDeferCommand", nullptr, 253, 0, 10241, kTKModeBase), record(r)
{
    TKConstructed(this, 0);
}

TKcDlgDeferTask::~TKcDlgDeferTask()
{
    for (uint32_t i = 0; i < record->count; ++i) TKValueClear(&record->args[i]);
    delete[] record->args;
    delete record;
    TKPtrClear(&keep);
}

void TKcDlgDeferTask::Run()
{
    if (TKcAppl* app = TKGetApp())
        app->ExecuteCommand(record->target, nullptr, record->id, record->args, record->count, 0);
    TKPtrClear(&keep);
}

TKcTask* TKDlgDeferCommand(TKCmdRecord* record)
{
    // The class asked for is the command id with its low nine bits cleared, so 0x3182 is asked for
    // as 0x3000.
    if (record->target && !record->target->QueryIface(record->id & ~uint32_t(0x1FF)))
        record->target = nullptr;
    auto* task = new (kTKAllocUnmanaged, kTKGeneralPool) TKcDlgDeferTask(record);
    if (record->target && record->target->CastTo(kCETraitRangeNamesOf))
        TKPtrSet(&task->keep, dynamic_cast<TKcSafeObj*>(record->target));
    return task;
}

void TKDlgDeferFromRequest(TKcDialogIface* part, TKDlgRequest* request)
{
    TKDlgArgBlock* block = request->block;
    auto* record = new TKCmdRecord{uint32_t(block->args[0].integer), part->target.object, 0u, nullptr};
    // Argument 1 is the command id, so three arguments leave two values. The array has at least
    // one element, but count bounds the loops here and in the destructor.
    record->count = block->count > 1 ? block->count - 1u : 0u;
    record->args = new TKValue[record->count ? record->count : 1];
    for (uint32_t i = 0; i < record->count; ++i) {
        const TKDlgArgument& a = block->args[i + 1];
        TKValueInitRecord(&record->args[i]);
        if (a.kind == 2) {
            TKValueSetString(&record->args[i], a.text ? a.text : "", 0);
        } else {
            TKValueSet(&record->args[i], uint32_t(a.integer), 2);
            record->args[i].flags = 0;
        }
    }
    TKDlgDeferCommand(record);
}
