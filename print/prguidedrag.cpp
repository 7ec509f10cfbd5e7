// Guide snapping and the value of a guide drag.
#include "print/prguidedrag.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Twips per millimetre, per tenth of an inch, per tenth of a point.
constexpr double kTwipsPerCentimetre = 566.9291338582677;

// Hundredths rounded to tenths, a hundredths digit of 5 or more rounding up.
double TenthsOf(double units)
{
    // Rounding the magnitude treats both signs alike: 1.25 becomes 125 hundredths, then 13 tenths,
    // so 1.3, and -1.25 gives -1.3.
    const double hundredths = std::round(std::fabs(units) * 100);
    const double tenths = std::floor((hundredths + 5) / 10) / 10;
    return units < 0 ? -tenths : tenths;
}

// The tenths digit of a movement: its thousandths round the hundredths half up, and
// hundredths of 5 or more add a tenth; whole units are not counted.
double StepOf(double movement)
{
    // The small addition keeps a product that falls just below a whole thousandth from losing it.
    // A movement of 0.25 gives 250, then 25 hundredths, then 0.3; 0.96 gives ten tenths, a full
    // 1.0.
    const auto thousandths = int64_t(std::floor(std::fabs(movement) * 1000 + 1e-6));
    const int64_t hundredths = (thousandths + 5) / 10;
    return double(hundredths / 10 % 10 + (hundredths % 10 >= 5 ? 1 : 0)) / 10;
}

bool Vertical(PRDragMode mode) { return mode == kPRDragLeft || mode == kPRDragRight; }

// The guides measured from the page's far edge: their value grows as the guide moves back.
bool FromFarEdge(PRDragMode mode)
{
    return mode == kPRDragFooter || mode == kPRDragBottom || mode == kPRDragRight;
}

constexpr int32_t kNear = 64;  // window units

// Near leaves out a distance of exactly 64 and Within takes it in: for a line at 100, 163 passes
// both but 164 only Within. Between keeps more than 64 clear of both ends, so corners belong to no
// guide.
bool Near(int32_t a, int32_t line) { return std::abs(a - line) < kNear; }
bool Within(int32_t a, int32_t line) { return std::abs(a - line) <= kNear; }
bool Between(int32_t a, int32_t from, int32_t to) { return a > from + kNear && a < to - kNear; }

}  // namespace

PRGuideCursor PRGuideCursorAt(const PRGuideLines& lines, WGLPOINT point, bool grabbable, int32_t zoom)
{
    if (grabbable) {
        const bool across = Between(point.x, lines.left, lines.right);
        if ((Near(point.x, lines.left) || Near(point.x, lines.right)) &&
            Between(point.y, lines.top, lines.bottom))
            return PRGuideCursor::Vertical;
        // The header and footer are tested before the margins, otherwise a line lying on its
        // margin could never report Meeting. On such a shared line the side decides: below the top
        // line means the header, on or above it the margin. The footer mirrors this.
        if (lines.hasHeader && Near(point.y, lines.header) && across)
            return lines.header == lines.top && point.y > lines.header ? PRGuideCursor::Meeting
                                                                       : PRGuideCursor::Horizontal;
        if (lines.hasFooter && Near(point.y, lines.footer) && across)
            return lines.footer == lines.bottom && point.y < lines.footer ? PRGuideCursor::Meeting
                                                                          : PRGuideCursor::Horizontal;
        if ((Near(point.y, lines.top) || Near(point.y, lines.bottom)) && across)
            return PRGuideCursor::Horizontal;
    }
    return zoom == 300 ? PRGuideCursor::PlainZoomed : PRGuideCursor::Plain;
}

// Expects the cursor PRGuideCursorAt gave for this point, since the cursor tells apart two guides
// that share a line.
PRDragMode PRGuideGrab(const PRGuideLines& lines, WGLPOINT point, PRGuideCursor cursor)
{
    const bool meeting = cursor == PRGuideCursor::Meeting;
    if (cursor == PRGuideCursor::Vertical) {
        if (Within(point.x, lines.left)) return kPRDragLeft;
        return Within(point.x, lines.right) ? kPRDragRight : kPRDragNone;
    }
    if (cursor != PRGuideCursor::Horizontal && !meeting) return kPRDragNone;
    // The margin is tried first. A header line close to the top margin but not on it therefore
    // yields the margin, and a shared line yields the header only with the Meeting cursor.
    if (Within(point.y, lines.top)) return lines.header == lines.top && meeting ? kPRDragHeader : kPRDragTop;
    if (Within(point.y, lines.bottom))
        return lines.footer == lines.bottom && meeting ? kPRDragFooter : kPRDragBottom;
    // With both margins ruled out, the header is what remains and its distance is not tested.
    return Within(point.y, lines.footer) ? kPRDragFooter : kPRDragHeader;
}

int32_t PRSnapToUnit(uint32_t unit, double twips)
{
    double perUnit = 1440;
    if (unit == kPRMeasureCentimetres)
        perUnit = kTwipsPerCentimetre;
    else if (unit == kPRMeasurePoints)
        perUnit = 20;
    else if (unit == kPRMeasureTwips)
        perUnit = 1;
    // In inches, 1000 twips are 0.694, which rounds to 0.7 and returns as 1008. In points a tenth
    // is 2 twips, so 1001 snaps to 1002.
    return int32_t(std::lround(TenthsOf(twips / perUnit) * perUnit));
}

double PRDragUnitTwips(uint32_t unit) { return unit == kPRMeasureCentimetres ? 566 : 1440; }

PRGuideDrag PRDragStart(PRDragMode mode, const PRGuideMeasures& measures, int32_t pageWidth,
                        int32_t pageHeight, double unitTwips)
{
    // Position runs from the page's top or left edge, while value is the measure being set, so the
    // two agree only for the top and left margins. On a page 15840 high with a bottom margin of
    // 1440 and a footer of 720, the footer starts at position 13680 and value 720, or 9.5 and 0.5
    // in inches.
    const int32_t left = measures.margins[0], top = measures.margins[1];
    const int32_t right = measures.margins[2], bottom = measures.margins[3];
    int32_t position = 0, value = 0;
    switch (mode) {
    case kPRDragHeader:
        position = top + measures.header;
        value = measures.header;
        break;
    case kPRDragFooter:
        position = pageHeight - bottom - measures.footer;
        value = measures.footer;
        break;
    case kPRDragTop:
        position = value = top;
        break;
    case kPRDragBottom:
        position = pageHeight - bottom;
        value = bottom;
        break;
    case kPRDragLeft:
        position = value = left;
        break;
    case kPRDragRight:
        position = pageWidth - right;
        value = right;
        break;
    case kPRDragNone:
        break;
    }
    PRGuideDrag drag;
    drag.mode = mode;
    drag.position = position / unitTwips;
    drag.value = value / unitTwips;
    drag.pageWidth = pageWidth / unitTwips;
    drag.pageHeight = pageHeight / unitTwips;
    return drag;
}

void PRDragTo(PRGuideDrag* drag, double mouseTwips, double unitTwips)
{
    if (drag->mode == kPRDragNone) return;
    const double extent = Vertical(drag->mode) ? drag->pageWidth : drag->pageHeight;
    const bool far = FromFarEdge(drag->mode);
    // Clamping yields exactly 0 or exactly the extent at the edges, which the equality tests below
    // rely on.
    double mouse = std::fmax(mouseTwips / unitTwips, 0);
    if (far) mouse = std::fmin(mouse, extent);
    if (mouse == 0) {
        if (drag->mode == kPRDragRight || drag->mode == kPRDragBottom) {
            drag->value = extent;
        } else {
            drag->value = 0;
            drag->position = 0;
        }
        return;
    }
    const double movement = mouse - drag->position;
    // Without this dead zone the rounding in StepOf would turn a movement of 0.046 into a whole
    // tenth, and the guide would jitter under a resting mouse.
    if (std::fabs(movement) < 0.05) {
        if ((drag->mode == kPRDragRight || drag->mode == kPRDragBottom) && mouse == extent) {
            drag->value = 0;
            drag->position = extent;
        }
        return;
    }
    const double step = movement < 0 ? -StepOf(movement) : StepOf(movement);
    // A guide measured from the far edge gains value as it moves back. A bottom margin of 1.0 at
    // position 10 on an 11 inch page, with the mouse at 9.7, steps by -0.3 to value 1.3 and
    // position 9.7.
    const double value = drag->value + (far ? -step : step);
    if (value <= 0) {
        drag->value = 0;
    } else if (value >= extent) {
        drag->value = extent;
    } else {
        drag->value = value;
        drag->position += step;
    }
}

bool PRGestureMove(PRGuideGesture* gesture, double mouseTwips, bool insidePage)
{
    // Set outside the page too, although the value then stays as it was.
    gesture->moved = true;
    if (insidePage) PRDragTo(&gesture->drag, mouseTwips, gesture->unitTwips);
    return insidePage;
}

double PRGestureRelease(PRGuideGesture* gesture, double mouseTwips, bool insidePage)
{
    // A press and release without a move must not shift the guide, so the last step is taken only
    // after one.
    if (gesture->moved && insidePage) PRDragTo(&gesture->drag, mouseTwips, gesture->unitTwips);
    return gesture->drag.value;
}

std::string PRGuideLabel(const char* kind, double value, const char* unit)
{
    char text[64];
    // The space after the number separates it from the unit: "Top: ", 1.25 and "in" give "Top:
    // 1.250 in". The kind text brings its own spacing.
    std::snprintf(text, sizeof text, "%2.3f ", value);
    return std::string(kind ? kind : "") + text + (unit ? unit : "");
}
