// The range events of a document: what its listeners hear when cells of its file change and
// when the store asks whether a block may change. Each event's data word is a pointer to the
// block, a kind-15 reference record of the document's file (file-relative sheets).
#pragma once

#include "core/cellmgr/cmref.h"

#include <cstdint>

struct CEDocument;

// X(name, code)  range events: what a document's listeners and a range's watchers hear
// clang-format off
#define CE_RANGE_EVENTS(X) \
    X(kCEEventValuesChanged, 0x5) /* values recalculated in the block */ \
    X(kCEEventStoreCells, 0x1181480) /* cells of a range changed: the store's watch of them */ \
    X(kCEEventContentsChanged, 0x1181481) /* cells of the block were stored or erased */ \
    X(kCEEventAllowChange, 0x1181482) /* may the block change: non-zero (or a raise) refuses; to a
                                          range's watchers: a block inside it changed */ \
    X(kCEEventFirstCell, 0x1200480) /* the cell on a range's first corner changed */ \
    X(kCEEventCurrentRange, 0x1004e80) /* a range became the current range of a view */ \
    X(kCEEventNotCurrentRange, 0x1004e81) /* it stopped being the current range */ \
    X(kCEEventRangeCurrent, 0xA000000) /* to the application's range-event sink */ \
    X(kCEEventRangeNotCurrent, 0xA000001) \
    X(kCEEventRangeOtherDocument, 0xA000004) /* the current range is of another document than before */
// clang-format on

// X(name, code)  the sheet-structure notices sent around a structural change; the data word
// points to the change's record (cerangewatch.h); a non-zero answer to one before the change
// stops it
// clang-format off
#define CE_STRUCTURE_EVENTS(X) \
    X(kCEEventSheetsInserting, 0x1007a80) /* CESheetEvent */ \
    X(kCEEventSheetsDeleting, 0x1007a81) /* CESheetEvent */ \
    X(kCEEventBlockMoving, 0x1007a84) /* CEBlockMove */ \
    X(kCEEventColumnsInserting, 0x1007a85) /* CESpanEvent */ \
    X(kCEEventColumnsDeleting, 0x1007a86) /* CESpanEvent */ \
    X(kCEEventRowsInserting, 0x1007a87) /* CESpanEvent */ \
    X(kCEEventRowsDeleting, 0x1007a88) /* CESpanEvent */ \
    X(kCEEventNameWithRange, 0x1007a8b) /* CENameEvent */ \
    X(kCEEventNameWithText, 0x1007a8c) /* the name text */ \
    X(kCEEventAllNames, 0x1007a8d) /* nothing */ \
    X(kCEEventSheetsInserted, 0x1007a8e) \
    X(kCEEventSheetsDeleted, 0x1007a8f) \
    X(kCEEventBlockMoved, 0x1007a90) \
    X(kCEEventColumnsInserted, 0x1007a91) \
    X(kCEEventColumnsDeleted, 0x1007a92) \
    X(kCEEventRowsInserted, 0x1007a93) \
    X(kCEEventRowsDeleted, 0x1007a94) \
    X(kCEEventNameDefined, 0x1007a95) \
    X(kCEEventNameDeleted, 0x1007a96) \
    X(kCEEventNamesDeleted, 0x1007a97)
// clang-format on

enum CERangeEvent : uint32_t {
#define CE_RANGE_EVENT_ENUM(name, code) name = code,
    CE_RANGE_EVENTS(CE_RANGE_EVENT_ENUM) CE_STRUCTURE_EVENTS(CE_RANGE_EVENT_ENUM)
#undef CE_RANGE_EVENT_ENUM
};

// Tells the document of the file that the block changed, inside a catching frame with an undo
// savepoint (what a listener raises is dropped): kind 0 as values changed, any other kind as
// contents changed unless range notices are suspended. Nothing without an open document.
void CENotifyCellsChanged(const CMRefRecord* block, int16_t file, uint32_t kind);
// A structure notice to the document's listeners: their answer, or the code one of them raises.
uint32_t CEPostStructureEvent(const CEDocument* doc, uint32_t event, const void* record);
// Range notices resume (on non-zero) or are suspended (0); the suspension now, 1 when on.
uint32_t CESuspendRangeNotices(uint32_t on);
bool CERangeNoticesSuspended();
// A notice to the listeners of the file's document (the names made for it): their answer, or the
// code one of them raised; 0 without an open document.
uint32_t CENotifyDocument(int16_t file, uint32_t notice, const void* data);
// The consent to a change of the block: the protection check of the worksheet tool (its code),
// then the document's listeners, whose answer or raised code refuses; 0 allows it.
uint32_t CEAllowRangeChange(const CMRefRecord* block);
