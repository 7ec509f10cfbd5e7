// The range events of a document: what its listeners hear when cells of its file change and
// when the store asks whether a block may change. Each event's data word is a pointer to the
// block, a kind-15 reference record of the document's file (file-relative sheets).
#pragma once

#include "core/cellmgr/cmref.h"
#include "framework/ids/ids.h"

#include <cstdint>

struct CEDocument;

// The range events (kCEEvent*) are ids of the registry.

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
