// Pictures pasted from the clipboard as picture objects: a bitmap, or a picture of the graphics
// library's saved form, at the paste's point, sized by the picture or by a given rectangle.
#pragma once

#include "draw/drtypes.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class DRcDrawMViewDSet;
class DRcDrawProxy;

// The picture types of pasted pictures.
inline constexpr int16_t kDRPictureBitmapType = 25;
inline constexpr int16_t kDRPictureMetafileType = 28;

// DRPasteBitmap: the clipboard's bitmap at the point, its size from the picture (hundredths of a
// millimetre in twips). DRPasteMetafile: the clipboard's picture in the rectangle, or from its
// first corner at the picture's size. Each adds the new picture at the end of the drawing
// (undoably), clamped into it, with its default name, and answers its proxy; null when the
// clipboard holds no picture.
DRcDrawProxy* DRPasteBitmap(DRcDrawMViewDSet* model, uint32_t data, WGLPOINT point, bool palette);
DRcDrawProxy* DRPasteMetafile(DRcDrawMViewDSet* model, uint32_t data, const DRRect& rect,
                              bool sizeFromPicture);
