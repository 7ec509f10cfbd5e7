// The title band of the frames that sit around cell ranges (version frames, data frames and the
// table frames): a band of 360 units above the range, or below it when the range lies too near
// the top of the sheet for one, holding the frame's title and a button at its far end; 45-unit
// lines on the other sides. Such frames are hit only on their band, and they keep their inner
// rectangle on the range's cells.
#pragma once

#include "draw/drframepaint.h"
#include "draw/drtypes.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class DRcDrawObject;
class DRcFramedObject;
class TKcObject;

inline constexpr int32_t kDRTitleBand = 360;
inline constexpr int32_t kDRBandSideLimit = 270;  // a range whose top lies above it gets the band below
inline constexpr DRFrameInsets kDRBandOnTop{360, 45, 45, 45};
inline constexpr DRFrameInsets kDRBandBelow{45, 45, 360, 45};
inline constexpr DRFrameInsets kDRNoBand{45, 45, 45, 45};
inline constexpr DRRect kDREmptyRect{-1, -1, -1, -1};

bool DRIsEmptyRect(const DRRect& r);  // all four coordinates -1
// The button: the band's last 360 units; empty when the band is narrower.
DRRect DRBandButtonRect(const DRRect& band);
// The title: the band without the button; empty when the band is narrower than least.
DRRect DRBandTitleRect(const DRRect& band, int32_t least);
// Distance 0 on the band (the bounds grown by the line width and three points, less the
// transformed inner rectangle shrunk by the line width), else no hit.
DRcDrawObject* DRBandHitTest(DRcFramedObject* frame, WGLPOINT point, uint16_t* distance, WGLHCTX view);
// Whether a rectangle lies wholly inside the frame's inner rectangle: then it never takes the frame.
bool DRBandInsideInner(const DRcFramedObject* frame, const DRRect& r);
// The cells under the rectangle on the worksheet that owns a drawing: {first column, first row,
// last column, last row}, clamped to the sheet; false without a worksheet.
bool DRCellsUnder(TKcObject* owner, const DRRect& r, uint16_t out[4]);
// The frame's bounds become the range's rectangle grown by its insets: its first corner moved
// there, its far corner put after it.
void DRFitToRange(DRcFramedObject* frame, const DRRect& range, uint16_t zone);
