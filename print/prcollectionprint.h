// Printing a range collection through the printable trait: its members in one job, each on
// pages of its own (CollectionsOnSeparatePages) or one below the other on shared pages, a
// member that does not fit below the one before it moving to the next page, and in the shared
// mode the members' listings in a second pass after all cell pages.
#pragma once

#include "framework/kernel/tkprintable.h"

#include <cstdint>

class SHcRangeCollection;

// Flags of a member's entry in the collection's print state.
enum : uint32_t {
    kSHEntryFinished = 0x01,
    kSHEntryTopSet = 0x02,
    kSHEntryTopApplied = 0x04,
    kSHEntryStarted = 0x08,
    kSHEntryNextPrepared = 0x10,
    kSHEntryContinuesBelow = 0x20,
    kSHEntryColumnBandKnown = 0x40,
    kSHEntryRowBandKnown = 0x80,
    kSHEntryCornerKnown = 0x100,
    kSHEntryBreakHonoured = 0x10000,
};
// Modes of the collection's print state.
enum : uint32_t {
    kSHCollectionSeparate = 0x1000,
    kSHCollectionListingPass = 0x2000,
    kSHCollectionSaveAvailable = 0x4000,
    kSHCollectionStartsPage = 0x8000,
};

// print-page of a collection: one call of a member; 0x0004 alone for an empty collection or
// without memory for the state.
uint16_t SHCollectionPrintPage(SHcRangeCollection* set, PRPageRequest* request, TKcViewData** pageView,
                               TKcObject** printed);
