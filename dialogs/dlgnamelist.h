// The open documents a dialog lists by name: built once from the application's file index,
// with the active document's name and the document itself kept beside the list.
#pragma once

#include <cstdint>

class TKCollection;
class TKcObject;

// The record's own list (null until filled) and name copy (a block of the general pool).
struct DLGNameListRecord {
    TKCollection* list = nullptr;
    char* activeName = nullptr;
    TKcObject* active = nullptr;
};

enum : uint32_t {
    kDLGNamesWithoutActive = 1,  // the active document is kept but not listed
    kDLGNamesVersioned = 2,  // only documents with versions, by their full names
    kDLGNamesAllWindows = 4,  // every open document, not only those of the current window
};

// DLGFillNameList: does nothing when the list exists. Lists the open documents that have a
// file, by name and extension (full names with kDLGNamesVersioned), in the file index's
// order; each entry's value is its position and its extra value the document. The active
// document's name and the document go into the record. A document has versions only through
// its version manager, which is not part of this build, so kDLGNamesVersioned lists none.
void DLGFillNameList(DLGNameListRecord* record, uint32_t flags);
// DLGFreeHolder: frees the list and the name copy and clears the record.
void DLGFreeHolder(DLGNameListRecord* record);
