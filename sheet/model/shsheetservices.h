// The cell engine's sheet services as the worksheets answer them: the active sheet's cell
// pointer as the current cell and selection, and the cells' format codes, alignments, the copy
// of a cell's formats and protection from the display database of the document's worksheets; the cell store's display hooks for the
// rows and columns it inserts and deletes.
#pragma once

#include "cellengine/cedoc.h"

#include <cstdint>

class SHcMVDS;
class TKcLinkIface;
class TKcObject;

// The worksheet ranges' data entry, which the services' typed entry runs; without it typed
// entry is refused with kTKErrNotSupported. Null takes it back.
using SHEnterTextHook = void (*)(const CEDocument* doc, const CEFileCellAddr& cell, const char* text);
void SHSetEnterTextHook(SHEnterTextHook hook);
// The worksheet ranges' row fitting, which changes of the sheets' default styles and of the
// text styles of ranges run: the rows of the block {first column, first row, first sheet, last
// column, last row, last sheet} made as high as their texts need (force: every band measured).
// Without it rows keep their heights. Null takes it back.
using SHFitRowsHook = void (*)(const CEDocument* doc, const uint16_t extent[6], uint32_t force);
void SHSetFitRowsHook(SHFitRowsHook hook);
void SHFitRows(const CEDocument* doc, const uint16_t extent[6], uint32_t force);

// The worksheet views' answers: the rows the active view shows (null without one) and the
// repaint of a row's columns in the views of a sheet. Without them no rows are shown and
// nothing is repainted. Null takes them back.
using SHViewRowsHook = const CEDocument* (*)(uint16_t* sheet, uint32_t* firstRow, uint32_t* lastRow);
using SHRepaintRowHook = void (*)(const CEDocument* doc, uint16_t sheet, uint32_t row, uint32_t firstColumn,
                                  uint32_t lastColumn);
void SHSetViewHooks(SHViewRowsHook rows, SHRepaintRowHook repaint);

// callActiveViewHelper: the active view's end-of-entry refresh, which data entry, format changes
// and range commands ask for once their change is stored (argument 0; kTKIfaceObject after a
// find turned to a cell). The views lend it; without them nothing happens. Null takes it back.
using SHActiveViewHelper = void (*)(SHcMVDS* ws, uint32_t argument);
void SHSetActiveViewHelper(SHActiveViewHelper helper);
void callActiveViewHelper(SHcMVDS* ws, uint32_t argument);

// The views' relay of what a worksheet hears: the notices of the sources it listens to and
// the range events of the views that show its ranges. Null takes them back.
using SHSheetNoticeHook = void (*)(SHcMVDS* ws, TKcLinkIface* source, uint32_t code, uintptr_t data);
using SHSheetRangeEventHook = void (*)(SHcMVDS* ws, uint32_t event, TKcObject* object);
void SHSetSheetRelayHooks(SHSheetNoticeHook notice, SHSheetRangeEventHook rangeEvent);
void SHRelaySheetNotice(SHcMVDS* ws, TKcLinkIface* source, uint32_t code, uintptr_t data);
void SHRelayRangeEvent(SHcMVDS* ws, uint32_t event, TKcObject* object);

void SHRegisterSheetServices();  // by the first worksheet made
void SHUnregisterSheetServices();  // by the last one gone
