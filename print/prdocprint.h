// What a document offers printing (its print interface, 0x1400400): the listings its
// formulas and comments are printed from, and which member of a range collection is printed now.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"

#include <cstdint>
#include <vector>

class DRcDrawMViewDSet;
class TKcObject;

class PRcDocumentPrint {
public:
    PRcDocumentPrint() = default;
    PRcDocumentPrint(const PRcDocumentPrint&) = delete;
    PRcDocumentPrint& operator=(const PRcDocumentPrint&) = delete;
    virtual ~PRcDocumentPrint();  // the listings go

    // The next listing, emptied: one for each printed source of a division, made on demand and
    // kept for the next division (which starts again at the first, SetListingIndex(0)).
    virtual DRcDrawMViewDSet* ListingObject();
    // At most one past the listings made.
    virtual void SetListingIndex(uint32_t index);
    // The collection member whose pages follow (the print tool names it in the job's status).
    virtual void SetCollectionMember(uint32_t index) { member = index; }

    uint32_t member = 0;
    std::vector<DRcDrawMViewDSet*> listings;
    uint32_t listingIndex = 0;  // of the next listing handed out
};

// The print interface of a document, or null when it has none: its preview's while it is
// previewed, else the document's own.
PRcDocumentPrint* PRDocumentPrintOf(TKcObject* document);
// Every document of the shell's container class answers the interface with a part of its own
// (start-up); shutdown takes that back.
void PRDocumentPrintStartup();
void PRDocumentPrintShutdown();
