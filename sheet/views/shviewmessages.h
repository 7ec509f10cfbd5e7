// The worksheet view's answers to the messages of its worksheet, view data and workbook: the
// messages it handles itself (sizes, grid, view options, hidden lines, the cell pointer, sheet
// spans, positions, heading layout, the workbook's hide, zoom and synchronised scrolling) and
// the records they carry; every other message, and several of its own after handling them, go
// to the sheet table view's handler. Messages are handed to the view's linked views first.
#pragma once

#include "sheet/model/shviewmessage.h"

#include <cstdint>
#include "framework/ids/ids.h"

class SHcMVDS;
class SHWorksheetViewBase;

// The record of kSHMsgOptionsChanged, kSHMsgHeadingLayout and kSHMsgAllOptions: the changed
// option bits in its last word.
struct SHOptionsMessage {
    uint32_t spare[4];
    uint32_t changed;
};
// The record of the sheet-span messages (kSHMsgSheetsChanged, kSHMsgSheetsUpdated and, from
// the worksheet's relay, kSHMsgInvalidateRange): a range, the table view's highlight word, the
// first and last sheet of the change. (0x6021B and 0x6021C carry the table view's highlight
// record, which has no sheets.)
struct SHSheetSpanMessage {
    uint32_t firstColumn, firstRow, lastColumn, lastRow;
    uint32_t word;
    uint16_t firstSheet, lastSheet;
};
// The record of kSHMsgHiddenChanged: the value and force flag of the dimension list's record.
struct SHHiddenMessage {
    uint32_t value, force;
};
// The record of kSHMsgColumnOutlineSize and kSHMsgRowOutlineSize: the highest level + 1 and
// the frame of the changed columns over rows 0 to 7 (or of columns 0 to 7 over the changed rows).
struct SHOutlineSizeMessage {
    uint16_t kind;
    struct {
        uint32_t firstColumn, firstRow, lastColumn, lastRow;
    } frame;
};
// The record of kSHMsgPointerDisplay and kSHMsgSheetNumber: one word.
struct SHWordMessage {
    uint32_t word;
};
// The record of kBKMsgSyncPanes: the sending view, the kind (1 columns, 2 rows, 3 both)
// and the sender's first column and row.
struct SHSyncScrollMessage {
    SHWorksheetViewBase* sender;
    uint32_t kind;
    uint32_t column, row;
};

// The worksheet's notices that are view messages, linked to the view's proxy part.
void SHViewLinkSheetNotices(SHWorksheetViewBase* view);
// A notice of the worksheet that is a view message, handed to the view's handler in the
// message's record; false for any other notice.
bool SHViewSheetNotice(SHWorksheetViewBase* view, uint32_t code, uintptr_t data);
// SHViewRefreshGrid: every cell pane that follows the sheet takes the current sheet's grid
// style; every cell pane is painted anew.
void SHViewRefreshGrid(SHWorksheetViewBase* view);
// SHViewApplyDisplayOptions: the changed display bits (0x80, 0x100 the marks; 0x200, 0x400
// the formula and note markers) copied from the sheet into every cell pane; a change repaints.
void SHViewApplyDisplayOptions(SHWorksheetViewBase* view, uint32_t changed);
// SHViewInvalidateRangeFrames: every cell pane paints the range's frame anew.
void SHViewInvalidateRangeFrames(SHWorksheetViewBase* view, uint32_t c1, uint32_t r1, uint32_t c2,
                                 uint32_t r2);
