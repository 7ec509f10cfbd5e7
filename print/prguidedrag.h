// A dragged margin, header or footer guide of the page window: where a guide snaps to in the
// user's unit of measure, and the value a drag reaches, step by step, in that unit. The page
// window hands the mouse position over in page twips; the values are kept in the unit.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstdint>
#include <string>

// What a grabbed guide sets.
enum PRDragMode : int32_t {
    kPRDragNone = 0,
    kPRDragHeader = 5,
    kPRDragFooter = 6,
    kPRDragTop = 7,
    kPRDragBottom = 8,
    kPRDragLeft = 9,
    kPRDragRight = 10,
};

// The guide lines of a shown page in window units: the margins' lines and the header's and
// footer's lines, present or not.
struct PRGuideLines {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t header = 0, footer = 0;
    bool hasHeader = false, hasFooter = false;
};

// The cursor over a point of the page window: a plain one (the zoomed one at 300 %), one over
// a left or right margin line, one over a horizontal guide, and one where a header or footer
// line lies on its margin's line.
enum class PRGuideCursor { Plain, PlainZoomed, Vertical, Horizontal, Meeting };

// The cursor at the point while the guides can be grabbed: a line is near less than 64 window
// units away, and the vertical lines count only between the top and bottom ones (the others
// between the left and right ones) with as much room.
PRGuideCursor PRGuideCursorAt(const PRGuideLines& lines, WGLPOINT point, bool grabbable, int32_t zoom);
// The guide a press with the cursor grabs (within 64 window units, both ends included); none
// for a plain cursor.
PRDragMode PRGuideGrab(const PRGuideLines& lines, WGLPOINT point, PRGuideCursor cursor);

// The measurement unit preference's values that a guide snaps by.
enum : uint32_t {
    kPRMeasureCentimetres = 256,
    kPRMeasureInches = 257,
    kPRMeasurePoints = 258,
    kPRMeasureTwips = 260
};

// The position snapped to the unit's grid: whole millimetres, tenths of an inch, tenths of a
// point or whole twips, in whole twips. Any other unit snaps as inches do.
int32_t PRSnapToUnit(uint32_t unit, double twips);

// Twips per unit of a drag's value: centimetres for the preference 256, else inches.
double PRDragUnitTwips(uint32_t unit);

// A guide being dragged, in the drag's unit: its position from the page's top or left edge
// and the value it sets; the page's size in the same unit.
struct PRGuideDrag {
    PRDragMode mode = kPRDragNone;
    double position = 0, value = 0;
    double pageWidth = 0, pageHeight = 0;
};

// The margins (left, top, right, bottom) and the header's and footer's heights, in twips.
struct PRGuideMeasures {
    int32_t margins[4] = {};
    int32_t header = 0, footer = 0;
};

// The drag of the guide as it starts: the guide's position and value for the mode on a page
// of that size in twips, in the unit of unitTwips twips.
PRGuideDrag PRDragStart(PRDragMode mode, const PRGuideMeasures& measures, int32_t pageWidth,
                        int32_t pageHeight, double unitTwips);

// One step of the drag to the mouse at page twips (before the page's start or beyond its end
// counting as that edge): the guide moves at most one step towards the mouse, by the
// movement's tenths rounded, and the value with it; a value pushed to 0 or to the page's size
// stops there and its guide stays.
void PRDragTo(PRGuideDrag* drag, double mouseTwips, double unitTwips);

// A press, moves and release on a grabbed guide: moves inside the page step the value, moves
// outside it keep the value the last point inside reached.
struct PRGuideGesture {
    PRGuideDrag drag;
    double unitTwips = 1440;
    bool moved = false;
};

// A move with the button held to the mouse at page twips: true when it lies inside the page,
// where the guide is drawn snapped and the label follows the value.
bool PRGestureMove(PRGuideGesture* gesture, double mouseTwips, bool insidePage);
// The release: the value to store, unchanged without any move since the press, else the value
// at the release point inside the page or at the last point inside it.
double PRGestureRelease(PRGuideGesture* gesture, double mouseTwips, bool insidePage);
// The label's text while dragging: the guide's kind text, the value with three decimals and the
// unit's name.
std::string PRGuideLabel(const char* kind, double value, const char* unit);
