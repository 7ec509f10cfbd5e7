// A document's print interface: its listings, and the part every document keeps for it.
#include "print/prdocprint.h"

#include "draw/drlisting.h"
#include "draw/drmodel.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkobject.h"
#include "print/prpreview.h"
#include "print/prpreviewcommand.h"
#include "shell/vrdframeworktool.h"

#include <algorithm>
#include <new>

namespace {

// Supplies the print part of a document and the hooks that make and free it. The part owns its
// listings, and a cursor walks them so that each division can reuse what earlier ones made. The
// block comes from the kernel's pool, so FreePart runs the destructor itself before handing it
// back.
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

PRcDocumentPrint::~PRcDocumentPrint()
{
    for (DRcDrawMViewDSet* listing : listings) delete listing;
}

DRcDrawMViewDSet* PRcDocumentPrint::ListingObject()
{
    // The cursor never passes the end, so equality is enough. With two listings kept and the
    // cursor at 0, two calls reuse them and a third makes another.
    if (listingIndex == listings.size())
        listings.push_back(new (kTKAllocUnmanaged, kTKGeneralPool)
                               DRcDrawMViewDSet(nullptr, nullptr, DRModelVariant::Listing, 0));
    DRcDrawMViewDSet* listing = listings[listingIndex++];
    DRListingClear(listing);
    return listing;
}

void PRcDocumentPrint::SetListingIndex(uint32_t index)
{
    // The clamp keeps ListingObject's subscript in range.
    listingIndex = uint32_t(std::min<size_t>(index, listings.size()));
}

PRcDocumentPrint* PRDocumentPrintOf(TKcObject* document)
{
    if (PRcMViewDSet* open = PRPreviewOpenModel(); open && document && open->document == document)
        return &open->preview;
    return document ? static_cast<PRcDocumentPrint*>(document->QueryIface(kPRIfaceDocumentPrint)) : nullptr;
}

void PRDocumentPrintStartup() { VRDSetDocumentPrintHooks(&kDocumentPrint); }

void PRDocumentPrintShutdown() { VRDSetDocumentPrintHooks(nullptr); }
