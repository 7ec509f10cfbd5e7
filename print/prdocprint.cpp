// A document's print interface: its listings, and the part every document keeps for it.
#include "print/prdocprint.h"

#include "draw/drmodel.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkobject.h"
#include "shell/vrdframeworktool.h"

#include <new>

namespace {

void* MakePart(VRDcCNVardle*)
{
    void* block = TKMemAlloc(kTKGeneralPool, sizeof(PRcDocumentPrint), 0, 0);
    return new (block) PRcDocumentPrint;
}

void FreePart(void* part)
{
    static_cast<PRcDocumentPrint*>(part)->~PRcDocumentPrint();
    TKMemFree(part);
}

const VRDDocumentPrintHooks kDocumentPrint = {
    .iface = kPRIfaceDocumentPrint, .make = MakePart, .free = FreePart};

}  // namespace

DRcDrawMViewDSet* PRcDocumentPrint::NewListing()
{
    return new (kTKAllocUnmanaged, kTKGeneralPool)
        DRcDrawMViewDSet(nullptr, nullptr, DRModelVariant::Listing, 0);
}

PRcDocumentPrint* PRDocumentPrintOf(TKcObject* document)
{
    return document ? static_cast<PRcDocumentPrint*>(document->QueryIface(kPRIfaceDocumentPrint)) : nullptr;
}

void PRDocumentPrintStartup() { VRDSetDocumentPrintHooks(&kDocumentPrint); }

void PRDocumentPrintShutdown() { VRDSetDocumentPrintHooks(nullptr); }
