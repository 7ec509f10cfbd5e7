// The worksheet notice relay: what a worksheet hears from its column and row lists, its
// document, the preferences, the number formats and the application, and the range events of
// the views that show its ranges, turned into changes of its display state and into view
// messages to its views. The views' start-up registers both handlers with the worksheet model.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class SHcMVDS;
class TKcLinkIface;
class TKcObject;

// SHSheetOnNotice: a notice of a source the worksheet listens to (always 0): besides the column
// and row lists' (1 band change, 2 outline levels, 4 heading layout), the drawing layer's, the
// format manager's, the display database's group change, the document's settings (with a
// VRDSettingChange) and protection, and the application's batch.
uint32_t SHSheetOnNotice(SHcMVDS* ws, TKcLinkIface* sender, uint32_t code, uintptr_t data);
// What the drawing lends the relay at start-up: after a band change that spans the worksheet's
// sheet, the drawing follows its far corner; after a load, the anchors take their rows again
// and the drawing the far corner. Without it the relay leaves the drawing alone.
struct SHRelayDrawingHooks {
    void (*sheetBounds)(SHcMVDS* ws) = nullptr;
    void (*loaded)(SHcMVDS* ws) = nullptr;
};
// Null takes them back; the table stays the caller's.
void SHSetRelayDrawingHooks(const SHRelayDrawingHooks* hooks);
// SHSheetOnRangeEvent: a range of the worksheet became the active item (0xA000000), stopped
// being it (0xA000001), or a selection restarts (0xA000003); object is the range or a
// collection of ranges, or null.
uint32_t SHSheetOnRangeEvent(SHcMVDS* ws, uint32_t event, TKcObject* object);
