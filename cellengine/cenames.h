// The range names of a document: defined, deleted, listed and selected through its range-name
// interface (trait kCETraitRangeNames); the reserved names that the application keeps under
// fixed texts of the engine (trait kCETraitReservedNames), one range or a numbered series of
// ranges each; and the numbered items of its settings, hidden names with one flag bit each.
// Every change sends the document's name events around it (a listener that answers the first
// with non-zero stops it), is undone with a refresh of the application's name lists, and brings
// the document's range objects up to date. Failures are reported (CEReportError raises them).
#pragma once

#include "cellengine/cefolder.h"
#include "cellengine/cerange.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

// Reserved names: kCETraitReservedNames | 0x00 to 0x47; the last is the active view's selection.
inline constexpr uint32_t kCENameRoom = 16;  // a name text with its NUL

// --- The range-name interface ---
// Defines the name for a range object (a range of another document is named there); the
// flags' bit 4 is set before a failure is reported.
void CENameDefineFromValue(CLcFolder* doc, const char* text, RGcRange* range, uint32_t* flags);
// Deletes a name, of another open document when the text names it first ("<<file>>name").
void CENameDeleteText(CLcFolder* doc, const char* text);
void CENameDeleteAll(CLcFolder* doc);
// Names the cell beside each label of the range after the label: direction 0 to the right, 1
// below, 2 to the left, 3 above.
void CENamesFromLabels(CLcFolder* doc, RGcRange* range, uint32_t direction);
// A table of the file's range names from the range's first cell down: each name and its
// reference text; the two cells below the table erased.
void CENamePasteTable(CLcFolder* doc, RGcRange* range);
// Defines a range name of the document for the range (a plain range of the document's file),
// or through the document names interface for a hidden text (0x19 first).
void CENameDefine(CLcFolder* doc, const char* text, const CMRefRecord* range);
void CENameDefineExtent(CLcFolder* doc, const char* text, const uint16_t extent[6]);
void CENameDelete(CLcFolder* doc, const char* text);  // 0x800cc106 for no such name
// The reference text of a name into out (room bytes); 0x800cc106 for no such name.
void CENameText(CLcFolder* doc, const char* text, char* out, uint32_t room);
// Reads (mode kCEModeGet) the selected name's reference text and the count of range names;
// sets (kCEModeSet) the selected name.
void CENamesProperty(CLcFolder* doc, TKValue* value, uint32_t id, uint16_t mode);

// --- Reserved names ---
// The reserved name's text of an id (kCENameRoom bytes).
void CEReservedNameText(uint32_t id, char* out);
// Get: a new range object for the reserved name, or an empty value without one; set: the name
// defined for the value's range object, or deleted when the value holds none.
void CEReservedNameProperty(CLcFolder* doc, TKValue* value, uint32_t id, uint16_t mode);
// The numbered series of the reserved name (its text with a counter byte 1, 2, ...): get, the
// ranges of the names that exist as a view set of range objects; set, each range of the value
// (a view set or one range object) named in turn, the names beyond them deleted.
void CEReservedSeriesProperty(CLcFolder* doc, TKValue* value, uint32_t id, uint16_t mode);

// --- Numbered items (the sort keys of the data commands) ---
// The name text of item b (kCENameRoom bytes): the engine's text with the counter byte b + 1.
void CENumberedItemName(uint32_t item, char* out);
// Names the range as item b (0 to 254; above 2 not past the count, else 0x800cc137), its flag
// bit set or cleared; the count grows to b + 1. 0x800cc12b for a range that does not resolve.
void CENumberedItemSet(CLcFolder* doc, uint32_t item, RGcRange* range, uint32_t flag);
void CENumberedItemsClear(CLcFolder* doc);  // every item's name, and the data range's, deleted
// A new range object for item a and its flag bit, or null and 0 past the count or without a name.
RGcRange* CENumberedItemGet(CLcFolder* doc, uint32_t item, uint32_t* flag);
