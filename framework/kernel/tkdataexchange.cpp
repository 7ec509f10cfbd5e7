// The application's data-transfer manager, asked for each call.
#include "framework/kernel/tkdataexchange.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"

TKcDataTransferMgr* TKDataTransferMgr()
{
    TKcAppl* app = TKGetApp();
    return app ? static_cast<TKcDataTransferMgr*>(app->QueryIface(kTKTraitDataTransfer)) : nullptr;
}

bool TKDataTransferOffer(TKcObject* object, TKArgRecord* args, uint32_t count)
{
    TKcDataTransferMgr* manager = TKDataTransferMgr();
    if (!manager) return false;
    manager->Offer(object, args, count, 0);
    return true;
}

uint32_t TKDataTransferFormatData(uintptr_t a, uintptr_t b)
{
    TKcDataTransferMgr* manager = TKDataTransferMgr();
    return manager ? manager->FormatData(a, b) : 0;
}
