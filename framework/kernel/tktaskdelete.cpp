// The task that deletes an object on the next pass.
#include "framework/kernel/tktask.h"

// Deletes an object later, from a one-shot task, either directly or through its UndoableDelete.
TKcDeleteObjectTask::TKcDeleteObjectTask(TKcObject* target, uint16_t deleteFlag, uint16_t mode)
    : TKcTask("DeleteObject", nullptr, 253, 0, 0x2801, kTKModeBase), object(target), flag(deleteFlag)
{
    TKConstructed(this, mode);
}

void TKcDeleteObjectTask::Run()
{
    // The pointer is taken out before the delete, so a further run would find null and do nothing.
    TKcObject* target = object;
    object = nullptr;
    if (!target) return;
    if (flag == 0)
        delete target;
    else
        target->UndoableDelete();
}

TKcObject* TKcDeleteObjectTask::GetNamedObject() { return nullptr; }
