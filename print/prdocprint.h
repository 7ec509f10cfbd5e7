// What a document offers printing (its print interface, 0x1400400): the listings its
// formulas and comments are printed from, and which member of a range collection is printed now.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"

#include <cstdint>

class DRcDrawMViewDSet;
class TKcObject;

class PRcDocumentPrint {
public:
    PRcDocumentPrint() = default;
    PRcDocumentPrint(const PRcDocumentPrint&) = delete;
    PRcDocumentPrint& operator=(const PRcDocumentPrint&) = delete;
    virtual ~PRcDocumentPrint() = default;

    // A new, empty listing: the caller's (delete it).
    virtual DRcDrawMViewDSet* NewListing();
    // The collection member whose pages follow (the print tool names it in the job's status).
    virtual void SetCollectionMember(uint32_t index) { member = index; }

    uint32_t member = 0;
};

// The print interface of a document, or null when it has none.
PRcDocumentPrint* PRDocumentPrintOf(TKcObject* document);
// Every document of the shell's container class answers the interface with a part of its own
// (start-up); shutdown takes that back.
void PRDocumentPrintStartup();
void PRDocumentPrintShutdown();
