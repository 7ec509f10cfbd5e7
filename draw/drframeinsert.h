// The drawing's entries that put frames around ranges into a worksheet's drawing: the version
// manager's version frames and the data frames. Each adds the frame to the model undoably,
// anchors it at the range's cells and gives it the band's style: fill 1, the colours of the
// first default style value and the text colour of the fourth.
#pragma once

#include <cstdint>

class DRcDrawMViewDSet;
class DRcDrawObject;
class TKcSafeObj;

// DRInsertVersionFrame: a version frame for the version at its range's rectangle on the model's
// worksheet, known to the manager by the frame id; hidden (its anchors lost) while the range has
// no width or height. Null when the version has no manager or no place on that worksheet.
DRcDrawObject* DRInsertVersionFrame(DRcDrawMViewDSet* model, TKcSafeObj* version, uint32_t frameId);
// DRInsertDataFrame: a data frame around the range on the model's worksheet, named by a
// non-empty text (its number not kept). Null when the range has no place on that worksheet.
DRcDrawObject* DRInsertDataFrame(DRcDrawMViewDSet* model, const char* text, TKcSafeObj* range);
