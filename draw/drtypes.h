// The ids, rectangles and flag bits that the drawing shares with the tools it serves.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"

#include <cstdint>

inline constexpr TKClassId kDRRectangleKind = 0x29130012;
inline constexpr TKClassId kDRGroupKind = 0x29130019;
inline constexpr TKClassId kDRVersionFrameKind = 0x2913000D;

// Values of a framed object, read and set through the object's value getter and setter.
inline constexpr uint32_t kDRValueFrameStyle = 80;
inline constexpr uint32_t kDRValueFrameColour = 81;
inline constexpr uint32_t kDRValueFrameShown = 82;
inline constexpr uint32_t kDRDefaultColour = 239;

// The extent of a new drawing model: everything (seven F, not the largest integer).
inline constexpr int32_t kDRWholeExtent = 0x7FFFFFF;

// Bits of a drawn object's flags word.
enum : uint32_t {
    kDRFlagDrawn = 1u << 0,  // drawn in a view: changes repaint it
    kDRFlagGeometryDirty = 1u << 1,  // cached outlines and bounds must be rebuilt
    kDRFlagGhost = 1u << 2,  // a tracking copy, always displayable
    kDRFlagLiveParts = 1u << 3,  // windows of the views show its content (hosting objects)
    kDRFlagGroup = 1u << 4,  // a group of objects (the top collection has it clear)
    kDRFlagPicked = 1u << 5,  // picked for the transfer being written
    kDRFlagEditable = 1u << 6,  // geometry, style and show operations act
    kDRFlagFilled = 1u << 7,  // style element 21 is not 0
    kDRFlagPersistent = 1u << 8,  // written by a save
    kDRFlagHitsInside = 1u << 9,  // a point inside a filled object hits it at distance 0
    kDRFlagSelectable = 1u << 10,  // selectable on its own
    kDRFlagPointsEditable = 1u << 11,
    kDRFlagHearsParts = 1u << 12,  // told what its group tells the live parts of its members
    kDRFlagShown = 1u << 13,
    kDRFlagJournals = 1u << 14,  // changes are logged for undo
    kDRFlagMembersActive = 1u << 15,  // a hosting object's windows are enabled
    kDRFlagActiveInPlace = 1u << 16,  // a hosted document is active in its frame
    kDRFlagInRectAlways = 1u << 17,  // taken by a rectangle selection even when not selectable
    kDRFlagHot = kDRFlagInRectAlways,  // the same bit in run mode: under the mouse, acting on a click
    kDRFlagLockPair = 1u << 18,  // cleared and set with the editable bit by Lock
    kDRFlagTransformed = 1u << 19,  // scale, rotation, flip or translation is not the identity
    kDRFlagDisplayable = 1u << 20,
    kDRFlagPrinted = 1u << 21,  // placed on a band of the print job under way
    kDRFlagNamed = 1u << 23,  // takes part in the name indexes
    kDRFlagEditsText = 1u << 24,  // a control whose member windows are edit windows
    kDRFlagKeptFirst = 1u << 25,  // kept at the start of the top collection (designer frames)
    kDRFlagAnchorsLost = 1u << 26,  // the cells under its anchors are gone: neither drawn nor hit
    kDRFlagSnapsToCells = 1u << 28,  // its corners snap to the cells while created or resized
    kDRFlagHyperlink = 1u << 29,  // carries a hyperlink, saved right after its record
};
// The flags of a new object: drawn, editable, persistent, selectable, points editable, shown,
// the lock pair, displayable and named; journaling is added by the constructor.
inline constexpr uint32_t kDRNewObjectFlags = 0x942D41;

// Named-style ids: the model's default, and no style.
inline constexpr uint16_t kDRStyleDefault = 0xFFFF;
inline constexpr uint16_t kDRStyleNone = 0x4000;
// Style elements the drawing caches: the line width (stored plus one) and the fill.
inline constexpr uint16_t kDRElemLineWidth = 16;
inline constexpr uint16_t kDRElemFill = 21;

// Kinds of drawn objects that are not plain shapes.
inline constexpr TKClassId kDRDataLinkTableKind = 0x29130025;
inline constexpr TKClassId kDRQueryTableKind = 0x29130026;
inline constexpr TKClassId kDRWebTableKind = 0x29130078;
inline constexpr TKClassId kDRButtonKind = 0x29130015;
inline constexpr TKClassId kDRMapKind = 0x2913001A;
inline constexpr TKClassId kDRChartKind = 0x29130056;
inline constexpr TKClassId kDREmbedKind = 0x29130024;
inline constexpr TKClassId kDREmbedLinkKind = 0x29130027;
inline constexpr TKClassId kDRPictureKind = 0x2913001B;

// Shapes drawn from a list of points, and the curves computed from a rectangle.
inline constexpr TKClassId kDRFreehandKind = 0x29130017;
inline constexpr TKClassId kDRLineKind = 0x29130018;  // also arrows and double arrows
inline constexpr TKClassId kDRPolylineKind = 0x2913001C;
inline constexpr TKClassId kDRPolygonKind = 0x2913001D;
inline constexpr TKClassId kDREllipseKind = 0x29130014;
inline constexpr TKClassId kDRArcKind = 0x29130013;
// The arrowheads of lines and arcs (style element 83): at the last point, the first, both.
enum : uint32_t { kDRArrowLast = 1, kDRArrowFirst = 2, kDRArrowBoth = 3 };
inline constexpr uint16_t kDRElemArrowheads = 83;
// Text controls of a drawing and the one-line texts the print layout places on pages.
inline constexpr TKClassId kDRTextKind = 0x29130016;
inline constexpr TKClassId kDRPageTextKind = 0x29130023;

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
