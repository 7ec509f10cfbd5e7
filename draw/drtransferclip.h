// Drawn objects and pictures through the system clipboard: the drawing's own format (its
// transfer bytes), copied, cut and pasted, and pictures pasted as picture objects. The worksheet's
// Edit commands hand them over while drawn objects are selected, or while the clipboard holds
// what only the drawing reads.
#pragma once

#include "draw/drtransferplace.h"

#include <cstdint>

// The drawing's format on the system clipboard: the transfer bytes of copied objects.
inline constexpr char kDRClipboardFormatName[] = "Vyn Drawing Transfer";
// The codes a paste arrives with: the native format (its list entry 0) as 1.
inline constexpr int16_t kDRPasteNative = 1;

// The selected objects onto the clipboard (a cut takes the unprotected ones and deletes them as
// one undo step). Refused with 0x803FC140 while another holds the clipboard open.
void DRClipboardCopy(DRcDrawMViewDSet* model, bool cut);
// The paste code of the first format of the drawing's read list that the clipboard holds
// (native, metafile, bitmap with palette, bitmap), or -1.
int16_t DRClipboardPasteCode(DRcDrawMViewDSet* model);
// DRPasteFormat: native codes 1, 2 and 8 paste the clipboard's transfer onto the target;
// 9, 10 and 16 (ignored while display-flag bit 0 is set) paste a bitmap or picture 180 units
// right of and below the target's top-left, which becomes the selection; any other code does
// nothing. One undo step.
void DRPasteFormat(DRcDrawMViewDSet* model, int16_t code, const DRTransferSource& target);
// The Insert key's duplicate: the selection copied onto the clipboard and pasted onto itself,
// the paste one undo step; nothing without a selection.
void DRClipboardDuplicate(DRcDrawMViewDSet* model);
// Whether the clipboard holds what the drawing reads and the worksheet's cells do not.
bool DRClipboardForDrawing();

class TDcRange;
// The worksheet's Copy, Cut and Paste on a range (SHRangeDrawingHooks): copy and cut act on the
// drawn objects selected on the range's worksheet, a paste of the drawing's formats goes onto
// them, else onto the range's first cell. False when the drawing does not take the command.
bool DRSheetClipboard(TDcRange* range, uint32_t command);
