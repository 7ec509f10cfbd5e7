// What the range object's files and the document's share: the watch entries of a range, the
// registrations of a document and the steps the range's life takes through them.
#pragma once

#include "cellengine/cefolder.h"
#include "cellengine/cerange.h"

#include <cstdint>

// One watcher of a range for one notice (general pool).
struct CERangeWatch {
    CERangeWatch* next;
    TKcListenIface* watcher;
    CERegistration* registration;  // null for the notices of the current range of a view
    TKLinkRecord* handle;
    uint32_t notice;
};

// What lets a change of cells find the ranges it touches (general pool, on the document).
struct CERegistration {
    CERegistration* next;
    RGcRange* range;
    TKcListenIface* watcher;
    uint16_t extent[6];  // the range's normalised extent when made or refreshed
    TKLinkRecord* handle;
    uint32_t notice;
    bool active;
    bool stale;  // the extent is refreshed before its next use
    bool hit;
};

// Every watch entry of the range goes with its registration (undoably in zone 0x2000, with the
// current-range notices told once each), and its cell-store watch.
void CERangeClearWatches(RGcRange* range, uint16_t zone);
// The document's filter of a structure event before its watchers hear it: the registrations
// marked, the range limit check, the end-event notices.
void CEFolderFilterEvent(CLcFolder* doc, uint32_t code, uintptr_t data);
// The range of the document's lists that holds link, or null for the sentinel.
inline RGcRange* CERangeOfLink(TKListLink* link) { return link->object ? RGRangeOf(link->object) : nullptr; }
