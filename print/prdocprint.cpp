// A document's print interface: its text pages.
#include "print/prdocprint.h"

#include "draw/drtextpage.h"
#include "framework/kernel/tkobject.h"

DRcTextPage* PRcDocumentPrint::NewTextPage()
{
    return new (kTKAllocUnmanaged, kTKGeneralPool) DRcTextPage(0);
}

PRcDocumentPrint* PRDocumentPrintOf(TKcObject* document)
{
    return document ? static_cast<PRcDocumentPrint*>(document->QueryIface(kPRIfaceDocumentPrint)) : nullptr;
}
