// The dialog factory: the dialogs of this subsystem by their ids.
#include "dialogs/dlgfactory.h"

#include "dialogs/dlgzintstart.h"

#include "framework/kernel/tknew.h"

UIMScDialog* DLGCreateDialog(uint32_t dialogId, TKcWindow* parent, TKcObject* owner, uintptr_t procedure,
                             uint16_t mode)
{
    switch (dialogId) {
    case kDLGZintStartDialog:
        return new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcZintMasterStart(parent, owner, procedure, dialogId, mode);
    default:
        return nullptr;
    }
}
