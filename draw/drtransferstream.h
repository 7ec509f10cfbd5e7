// The drawing written as a transfer and read back from one: the bytes that travel through the
// clipboard or a drag. They hold the named styles the objects use (the style pool's saved form
// after its 32-bit length), then the drawing's transfer stream: record 918 and the list of the
// picked objects. A transfer is read whole into a scratch group before anything is placed, so a
// refused one pastes nothing.
#pragma once

#include "draw/drtransferplace.h"

#include <string>
#include <vector>

// DRTransferWrite: the objects the source picks (a cut writes only unprotected ones). A cut of a
// cell-anchored transfer deletes what it wrote with undo; otherwise the caller deletes what it cut.
std::string DRTransferWrite(DRcDrawMViewDSet* model, const DRTransferSource& source, bool cut);

// DRTransferRead (DRDrawingLoadTransfer): the objects of the transfer added to the model, placed
// at the target (180 units right of and below it unless the target is the drawing itself or
// cells), stretched to the target's cells for a cell-anchored transfer onto a range, and selected
// unless they are scaled. Undoable in the caller's step; bytes that do not read whole are
// refused with the archive's error and nothing is added. Answers the added objects.
std::vector<DRcDrawObject*> DRTransferRead(DRcDrawMViewDSet* model, const DRTransferSource& target,
                                           const std::string& bytes);

// Refuses (reported, then raised) an object the model does not let a paste add.
void DRRefuseProtectedPaste(DRcDrawMViewDSet* model, const DRcDrawObject* object);
// Logged after a pasted object is added: undoing the paste takes it out of the selection.
void DRLogPasteDeselect(DRcDrawMViewDSet* model, DRcDrawObject* object);

// The offset of a paste onto the objects it came from.
inline constexpr int32_t kDRPasteOffset = 180;
