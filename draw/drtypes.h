// The ids, rectangles and flag bits that the drawing shares with the tools it serves.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"

#include <cstdint>

inline constexpr TKClassId kDRRectangleKind = 0x29130012;
inline constexpr TKClassId kDRVersionFrameKind = 0x2913000D;

// Values of a designer frame, read and set through the object's value getter and setter.
inline constexpr uint32_t kDRValueFrameStyle = 80;
inline constexpr uint32_t kDRValueFrameColour = 81;
inline constexpr uint32_t kDRDefaultColour = 239;

// The extent of a new drawing model: everything (seven F, not the largest integer).
inline constexpr int32_t kDRWholeExtent = 0x7FFFFFF;

// Bits of a drawn object's flags word.
enum : uint32_t {
    kDRFlagKeptFirst = 1u << 25,  // kept at the start of the top collection (designer frames)
    kDRFlagAnchorsLost = 1u << 26,  // the cells under its anchors are gone: neither drawn nor hit
};

// Anchor flags the drawing asks of the anchor service: which edges an anchor carries.
enum : uint32_t {
    kDRAnchorFirstMoveSize = 3,  // top and left edge, moving and sizing with the cells
    kDRAnchorFirstMove = 15,  // the first corner of an object that only moves with the cells
    kDRAnchorSecond = 12,  // right and bottom edge
    kDRAnchorLostBits = 0x70,  // status bits 4 to 6 of an anchor: any of them set, it is lost
};

// Anchoring modes of a drawn object.
enum : uint32_t { kDRMoveAndSize = 0, kDRMoveOnly = 1, kDRFree = 2 };

// A rectangle in drawing units: left, top, right, bottom (y grows downwards).
struct DRRect {
    int32_t left, top, right, bottom;
};
