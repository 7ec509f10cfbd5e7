// The border painters and the table of their widths.
#include "draw/drframepaint.h"

#include "draw/drgeometry.h"
#include "platform/gfx/gfxdraw.h"

#include <initializer_list>

namespace {

constexpr int32_t kShadow = 45;
constexpr int32_t kBevel = 15;
constexpr int32_t kInset = 22;
constexpr int32_t kBracket = 270, kStepLong = 99, kStepShort = 66;
constexpr int32_t kSquare = 180;
constexpr uint32_t kOutline = WGL_STYLE_OUTLINE_DARK;  // 4096
constexpr uint32_t kOutlineLight = WGL_STYLE_OUTLINE_LIGHT;  // 4097
constexpr uint32_t kBackground = WGL_STYLE_BACKGROUND;  // 8192
constexpr uint32_t kDark = WGL_STYLE_DARK_FILL;  // 8194
constexpr uint32_t kSelected = WGL_STYLE_SELECTED;  // 0xFFFB

enum class Painter { Shadow, Box, Bevel, Lines, Groove, Brackets, DoubleBand, CornerSquares };

// One border style: which painter draws it and how far it reaches beyond the content. The painters
// derive their strips from these widths, so a changed width also changes the drawing.
struct Row {
    Painter painter;
    DRFrameInsets insets;
};
// Indexed by style minus one, widths in the order top, left, bottom, right. Where a style has a
// shadow, right and bottom include its 45: style 3 has a band of 135 on each side and 180 at right
// and bottom. The styles sharing a painter are told apart by number inside it, so rows cannot be
// reordered alone.
constexpr Row kTable[kDRFrameStyleCount] = {
    {Painter::Shadow, {0, 0, 45, 45}},         {Painter::Shadow, {1, 1, 45, 45}},
    {Painter::Shadow, {135, 135, 180, 180}},   {Painter::Box, {180, 180, 225, 225}},
    {Painter::Bevel, {90, 90, 90, 90}},        {Painter::Bevel, {135, 135, 135, 135}},
    {Painter::Bevel, {90, 90, 90, 90}},        {Painter::Bevel, {135, 135, 135, 135}},
    {Painter::Lines, {90, 90, 90, 90}},        {Painter::Lines, {90, 90, 90, 90}},
    {Painter::Lines, {90, 90, 90, 90}},        {Painter::Groove, {90, 90, 135, 135}},
    {Painter::Brackets, {135, 135, 135, 135}}, {Painter::DoubleBand, {135, 135, 180, 180}},
    {Painter::Groove, {135, 135, 135, 135}},   {Painter::CornerSquares, {135, 135, 135, 135}},
};

// A point list of a fixed length in the layout the drawing calls take.
template <int N>
struct Points {
    // The count has to come first with the points right behind it, since List() reinterprets the
    // object as a WGLPOINTLIST.
    int32_t count = N;
    WGLPOINT p[N];
    const WGLPOINTLIST* List() const { return reinterpret_cast<const WGLPOINTLIST*>(this); }
};
// N has to match the number of points given: count is N whatever was passed, and a shorter list
// would leave points unset.
template <int N>
Points<N> Make(std::initializer_list<WGLPOINT> points)
{
    Points<N> list;
    int i = 0;
    for (WGLPOINT q : points) list.p[i++] = q;
    return list;
}

// Makes c the context's current style with pattern 1. The drawing calls after it pass kSelected to
// draw with that selection, so it has to come before them.
void Patterned(WGLHCTX dc, uint32_t c)
{
    WGLSetStyle(dc, c);
    WGLSetFillPattern(dc, 1);
}

// The area between the outer rectangle o and the inner one j, outlined when asked.
void Ring(WGLHCTX dc, const WGLRECT& o, const WGLRECT& j, bool outlined, uint32_t style)
{
    // One polygon covers the ring with its hole: round the outside, in along the line y = j.y1,
    // round the inner rectangle, and back along the same line. The seam has no area, so a fill
    // does not show it.
    auto ring = Make<10>({{o.x1, o.y1},
                          {o.x2, o.y1},
                          {o.x2, o.y2},
                          {o.x1, o.y2},
                          {o.x1, j.y1},
                          {j.x1, j.y1},
                          {j.x1, j.y2},
                          {j.x2, j.y2},
                          {j.x2, j.y1},
                          {o.x1, j.y1}});
    WGLFastPolygon(dc, ring.List(), WGL_FILL, style);
    if (!outlined) return;
    // The outlines are two separate rectangles, because edging the polygon itself would also draw
    // the seam.
    WGLRect(dc, &o, WGL_EDGE, kOutline);
    WGLRect(dc, &j, WGL_EDGE, kOutline);
}

void ShadowPolygon(WGLHCTX dc, const WGLRECT& b, const WGLRECT& i, uint32_t style)
{
    // An L along the right and bottom that starts 45 below the top and 45 in from the left. It
    // reaches in to the content edge, so painters with a wide band draw it first and cover all but
    // the outer 45. In style 3 with content ending at 1000 it fills 1000 to 1180, and the ring
    // then covers up to 1135.
    auto shadow = Make<6>({{i.x2, b.y1 + kShadow},
                           {b.x2, b.y1 + kShadow},
                           {b.x2, b.y2},
                           {b.x1 + kShadow, b.y2},
                           {b.x1 + kShadow, i.y2},
                           {i.x2, i.y2}});
    WGLFastPolygon(dc, shadow.List(), WGL_FILL, style);
}

void PaintShadow(WGLHCTX dc, const WGLRECT& b, const WGLRECT& i, uint32_t c, int32_t style)
{
    // In style 1 the shadow is the whole border and takes the border colour; styles 2 and 3 have
    // it dark and show the colour in a line or a ring.
    ShadowPolygon(dc, b, i, style == 1 ? c : kDark);
    if (style == 2) WGLRect(dc, &i, WGL_EDGE, c);
    if (style == 3) Ring(dc, {b.x1, b.y1, b.x2 - kShadow, b.y2 - kShadow}, i, true, c);
}

void PaintBox(WGLHCTX dc, const WGLRECT& b, const WGLRECT& i, uint32_t c)
{
    const WGLRECT f{b.x1, b.y1, b.x2 - kShadow, b.y2 - kShadow};
    // Left and top move in by 15 here; the caller has already moved right and bottom in the same
    // way.
    const WGLRECT j{i.x1 + kBevel, i.y1 + kBevel, i.x2, i.y2};
    // The top is passed as i.y1 - 45 because ShadowPolygon adds 45 again, which starts the shadow
    // level with i.y1. From the real top it would show through the corner cut off at the upper
    // right.
    ShadowPolygon(dc, {b.x1, i.y1 - kShadow, b.x2, b.y2}, i, kDark);
    // A ring like that of Ring, but with its seam on the right and its upper right corner cut: the
    // closing side runs diagonally from (i.x2, f.y1) to (f.x2, j.y1).
    auto face = Make<10>({{f.x2, j.y1},
                          {j.x1, j.y1},
                          {j.x1, j.y2},
                          {j.x2, j.y2},
                          {j.x2, j.y1},
                          {f.x2, j.y1},
                          {f.x2, f.y2},
                          {f.x1, f.y2},
                          {f.x1, f.y1},
                          {i.x2, f.y1}});
    WGLFastPolygon(dc, face.List(), WGL_FILL, c);
    // The outer contour alone, without the seam and the hole, so that the edge call draws neither.
    auto edge = Make<5>({{f.x2, j.y1}, {i.x2, f.y1}, {f.x1, f.y1}, {f.x1, f.y2}, {f.x2, f.y2}});
    WGLFastPolygon(dc, edge.List(), WGL_EDGE, kOutline);
    // The triangle on the inner side of the cut, patterned like a folded corner. It comes after
    // the face because it lies on top of it.
    auto facet = Make<3>({{f.x2, j.y1}, {i.x2, f.y1}, {i.x2, j.y1}});
    Patterned(dc, c);
    WGLFastPolygon(dc, facet.List(), WGL_FILL, kSelected);
    WGLFastPolygon(dc, facet.List(), WGL_EDGE, kOutline);
}

void PaintBevel(WGLHCTX dc, const WGLRECT& b, const WGLRECT& i, uint32_t c, int32_t style)
{
    // The left and bottom half of the band; the other half is top and right. They meet along the
    // diagonals at the upper left and lower right corners, which gives the mitred look.
    auto low = Make<6>({{i.x1 + kBevel, i.y1 + kBevel},
                        {b.x1, b.y1},
                        {b.x1, b.y2},
                        {b.x2, b.y2},
                        {i.x2, i.y2},
                        {i.x1 + kBevel, i.y2}});
    auto high = Make<6>({{i.x1 + kBevel, i.y1 + kBevel},
                         {b.x1, b.y1},
                         {b.x2, b.y1},
                         {b.x2, b.y2},
                         {i.x2, i.y2},
                         {i.x2, i.y1 + kBevel}});
    // Styles 5 and 6 pattern the left and bottom half, 7 and 8 the top and right. Styles 5 and 7
    // share their widths of 90, and 6 and 8 theirs of 135, so each pair is one shape with the
    // shading reversed.
    const bool lowPatterned = style <= 6;
    auto half = [&](const WGLPOINTLIST* points, bool patterned) {
        if (patterned) Patterned(dc, c);
        WGLFastPolygon(dc, points, WGL_FILL, patterned ? kSelected : c);
    };
    half(low.List(), lowPatterned);
    half(high.List(), !lowPatterned);
}

void PaintLines(WGLHCTX dc, const WGLRECT& b, const WGLRECT& i, uint32_t c, int32_t style)
{
    WGLSetStyle(dc, c);
    if (style == 10) WGLSetEdgeWidth(dc, 3);
    WGLRect(dc, &b, WGL_EDGE, kSelected);
    // Back to 1 before the inner line, or style 10 would have two thick lines. Style 11 is the
    // reverse, with the thick line on the inside.
    if (style == 10) WGLSetEdgeWidth(dc, 1);
    if (style == 11) WGLSetEdgeWidth(dc, 3);
    WGLRect(dc, &i, WGL_EDGE, kSelected);
}

void PaintGroove(WGLHCTX dc, WGLRECT b, const WGLRECT& i, uint32_t c, int32_t style)
{
    // Style 15 also comes through here, from PaintCornerSquares, and gets no shadow. b is a copy,
    // so trimming the shadow off it does not reach the caller.
    if (style == 12) {
        ShadowPolygon(dc, b, i, kDark);
        b.x2 -= kShadow;
        b.y2 -= kShadow;
    }
    Patterned(dc, c);
    Ring(dc, b, i, true, kSelected);
    // A quarter of the band, rounded down, taken after the shadow is trimmed: style 12 has 135 -
    // 45 = 90 at the right, so f is 22.
    const int32_t f = (b.x2 - i.x2) / 4, g = (i.y1 - b.y1) / 4;
    WGLSetStyle(dc, c);
    WGLSetFillPattern(dc, 2);
    // This strip lies nearer the content at left and top and nearer the outer edge at right and
    // bottom; the next one is the other way round. With a band of 90 and content from 0 to 1000
    // this one covers -44 to -22 and 1046 to 1068, the next -68 to -46 and 1022 to 1044. The swap
    // makes the band look grooved.
    Ring(dc, {i.x1 - 2 * f, i.y1 - 2 * g, b.x2 - f, b.y2 - g},
         {i.x1 - f, i.y1 - g, b.x2 - 2 * f, b.y2 - 2 * g}, false, kSelected);
    Ring(dc, {b.x1 + f, b.y1 + g, i.x2 + 2 * f, i.y2 + 2 * g},
         {b.x1 + 2 * f, b.y1 + 2 * g, i.x2 + f, i.y2 + g}, false, kBackground);
}

void PaintBrackets(WGLHCTX dc, const WGLRECT& b, const WGLRECT& i, uint32_t c)
{
    // The ring stops 22 short of the bounds, so the corner pieces painted after it stand out
    // beyond it.
    Ring(dc, {b.x1 + kInset, b.y1 + kInset, b.x2 - kInset, b.y2 - kInset}, i, true, c);
    // h and v point from each corner towards the inside, which lets one set of steps serve all
    // four corners by mirroring.
    const struct {
        WGLPOINT at;
        int32_t h, v;
    } corners[] = {
        {{b.x1, b.y1}, 1, 1}, {{b.x2, b.y1}, -1, 1}, {{b.x2, b.y2}, -1, -1}, {{b.x1, b.y2}, 1, -1}};
    for (const auto& k : corners) {
        const int32_t h = k.h, v = k.v;
        // The first point is a position, the others are steps from the point before, so this list
        // goes to WGLPolygon and not to WGLFastPolygon. From the upper left corner (x, y) it runs
        // to (x + 270, y), then to (x + 171, y + 99).
        auto steps = Make<7>({k.at,
                              {kBracket * h, 0},
                              {-kStepLong * h, kStepLong * v},
                              {-kStepShort * h, 0},
                              {0, kStepShort * v},
                              {-kStepLong * h, kStepLong * v},
                              {0, -kBracket * v}});
        Patterned(dc, c);
        WGLPolygon(dc, steps.List(), WGL_FILL, kSelected);
        WGLPolygon(dc, steps.List(), WGL_EDGE, kOutline);
    }
}

void PaintDoubleBand(WGLHCTX dc, WGLRECT b, const WGLRECT& i, uint32_t c)
{
    ShadowPolygon(dc, b, i, kDark);
    b.x2 -= kShadow;
    b.y2 -= kShadow;
    Ring(dc, b, i, true, kBackground);
    // After the shadow is trimmed the band is 135, so f is 33: the coloured ring drawn over the
    // background one is 69 wide and leaves a strip of 33 on either side.
    const int32_t f = (b.x2 - i.x2) / 4, g = (b.y2 - i.y2) / 4;
    Ring(dc, {b.x1 + f, b.y1 + g, b.x2 - f, b.y2 - g}, {i.x1 - f, i.y1 - g, i.x2 + f, i.y2 + g}, true, c);
}

void PaintCornerSquares(WGLHCTX dc, const WGLRECT& b, const WGLRECT& i, uint32_t c)
{
    // The groove is drawn first and the squares over its corners. A square of 180 is wider than
    // the band of 135 and so reaches 45 into the content's corner.
    PaintGroove(dc, {b.x1 + kInset, b.y1 + kInset, b.x2 - kInset, b.y2 - kInset}, i, c, 15);
    const WGLPOINT unit = DRDeviceUnit(dc);
    for (WGLPOINT at : {WGLPOINT{b.x1, b.y1}, WGLPOINT{b.x2 - kSquare, b.y1},
                        WGLPOINT{b.x2 - kSquare, b.y2 - kSquare}, WGLPOINT{b.x1, b.y2 - kSquare}}) {
        const WGLRECT q{at.x, at.y, at.x + kSquare, at.y + kSquare};
        Patterned(dc, c);
        WGLRect(dc, &q, WGL_FILL, kSelected);
        // Moved in by one device unit at left and top but sharing the right and bottom edges. The
        // dark outline drawn last covers the light line there and leaves it visible along the left
        // and top.
        const WGLRECT lit{q.x1 + unit.x, q.y1 + unit.y, q.x2, q.y2};
        WGLRect(dc, &lit, WGL_EDGE, kOutlineLight);
        WGLRect(dc, &q, WGL_EDGE, kOutline);
    }
}

}  // namespace

DRFrameInsets DRFrameStyleInsets(int32_t style)
{
    // Numbers below 1 give no widths and numbers above the last style fall back to style 1.
    // DRFramePaint treats them the same way, and the two must stay in step or the band would not
    // fit its painting.
    if (style < 1) return {0, 0, 0, 0};
    return kTable[(style > kDRFrameStyleCount ? 1 : style) - 1].insets;
}

// For an inner rectangle from 0 to 1000 both ways, style 3 gives -135 to 1180 both ways.
WGLRECT DRFrameOuter(const WGLRECT& inner, int32_t style)
{
    const DRFrameInsets w = DRFrameStyleInsets(style);
    return {inner.x1 - w.left, inner.y1 - w.top, inner.x2 + w.right, inner.y2 + w.bottom};
}

// b is expected to be the inner rectangle grown by this style's widths; it is not checked here,
// and the painters work out their strips from the distance between the two. For styles 4 to 8 the
// caller may have pulled the right and bottom of i in by 15.
void DRFramePaint(WGLHCTX dc, WGLRECT b, WGLRECT i, uint32_t c, int32_t style)
{
    if (style <= 0) return;
    if (style > kDRFrameStyleCount) style = 1;
    switch (kTable[style - 1].painter) {
    case Painter::Shadow:
        PaintShadow(dc, b, i, c, style);
        break;
    case Painter::Box:
        PaintBox(dc, b, i, c);
        break;
    case Painter::Bevel:
        PaintBevel(dc, b, i, c, style);
        break;
    case Painter::Lines:
        PaintLines(dc, b, i, c, style);
        break;
    case Painter::Groove:
        PaintGroove(dc, b, i, c, style);
        break;
    case Painter::Brackets:
        PaintBrackets(dc, b, i, c);
        break;
    case Painter::DoubleBand:
        PaintDoubleBand(dc, b, i, c);
        break;
    case Painter::CornerSquares:
        PaintCornerSquares(dc, b, i, c);
        break;
    }
}
