// The application's data-transfer manager (trait 0x01FC4C00), which the OLE tool serves: it
// starts OLE transfers, takes objects offered for a transfer and renders the data of a format
// that an object's data-transfer part does not supply itself. Without the OLE tool the
// application answers no manager and nothing is offered.
#pragma once

#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TKcObject;

class TKcDataTransferMgr {
public:
    virtual void* TKDataTransferStart(uint32_t flags) = 0;
    // The object offered with its argument records (operation 5).
    virtual void Offer(TKcObject* object, TKArgRecord* args, uint32_t count, uint32_t flags) = 0;
    // The data of a format for a data-transfer part (operation 10); 0 without any.
    virtual uint32_t FormatData(uintptr_t a, uintptr_t b) = 0;

protected:
    ~TKcDataTransferMgr() = default;
};

// The application's manager, or null.
TKcDataTransferMgr* TKDataTransferMgr();
// Offers the object with the records to the manager (flags 0); false without a manager.
bool TKDataTransferOffer(TKcObject* object, TKArgRecord* args, uint32_t count);
// The manager's data of a format, 0 without a manager.
uint32_t TKDataTransferFormatData(uintptr_t a, uintptr_t b);
