// Text layouts: the texts of a band placed in their styles, kept for drawing, moving and
// cutting, measured in the layout's context.
#include "platform/gfx/gfx_internal.h"
#include "platform/gfx/wsm_internal.h"

#include <algorithm>
#include <cstring>

namespace {

// One placed line of text. Its box is in logical units, and it keeps the style and colour it was
// placed with, so later changes to the layout's settings leave it alone.
struct Run {
    std::string text;
    WGLRECT box;
    uint32_t style;
    int64_t color;
    int32_t align;
};

// Holds the context as a handle that is looked up in each call, so a context destroyed in the
// meantime is noticed. The colour is 64 bits wide so that -1, the style's own colour, differs from
// every 32-bit colour value.
struct GfxLayout {
    WGLHCTX ctx = 0;
    uint32_t style = WSM_DEFAULT;
    int64_t color = -1;
    bool batch = false;
    int32_t top = 0, height = 0, base = 0;
    std::vector<Run> runs;
};

W32HandleTable<GfxLayout>& Layouts()
{
    static W32HandleTable<GfxLayout> t(0x6000);
    return t;
}

// Measures one text by itself. Code with several texts in one style uses the overload with a
// GfxMeasurer, which selects the font only once.
int32_t Width(WGLHCTX ctx, uint32_t style, const std::string& s)
{
    int32_t w = 0;
    WGLGetTextExtentPoint(ctx, s.data(), static_cast<int32_t>(s.size()), style, &w, nullptr);
    return w;
}

int32_t Width(const GfxMeasurer& m, const std::string& s)
{
    return m.Width(s.data(), static_cast<int32_t>(s.size()));
}

// Words of a text broken into lines no wider than width (a word wider than that stands alone).
std::vector<std::string> Wrap(const GfxMeasurer& m, const std::string& text, int32_t width)
{
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    // Each pass takes one word, up to a space or line break. Two breaks in a row give an empty
    // line, while a break at the very end adds none.
    while (i <= text.size()) {
        size_t j = text.find_first_of(" \n", i);
        if (j == std::string::npos) j = text.size();
        std::string word = text.substr(i, j - i);
        std::string tried = line.empty() ? word : line + " " + word;
        // The test for an empty line lets an overlong word through by itself instead of putting an
        // empty line before it.
        if (!line.empty() && Width(m, tried) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = tried;
        }
        if (j < text.size() && text[j] == '\n') {
            lines.push_back(line);
            line.clear();
        }
        i = j + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

WGLHLAYOUT WGLCreateLayout(WGLHCTX ctx, uint32_t)
{
    if (!GfxContexts().Get(ctx)) return 0;
    auto l = std::make_shared<GfxLayout>();
    l->ctx = ctx;
    return Layouts().Add(l);
}

uint32_t WGLDestroyLayout(WGLHLAYOUT layout) { return Layouts().Remove(layout) ? kWglOk : kWglBadHandle; }

uint32_t WGLInitLayout(WGLHLAYOUT layout, int32_t top, int32_t height, int32_t base, WGLHCTX ctx)
{
    auto l = Layouts().Get(layout);
    if (!l) return kWglBadHandle;
    // A context of 0 keeps the present one. Style, colour and batch mode also survive, while the
    // placed texts are dropped.
    if (ctx) l->ctx = ctx;
    l->top = top;
    l->height = height;
    l->base = base;
    l->runs.clear();
    return kWglOk;
}

WGLHCTX WGLGetLayoutContext(WGLHLAYOUT layout)
{
    auto l = Layouts().Get(layout);
    return l ? l->ctx : 0;
}

uint32_t WGLSetLayoutStyle(WGLHLAYOUT layout, uint32_t style)
{
    auto l = Layouts().Get(layout);
    if (!l) return kWglBadHandle;
    l->style = style;
    // A new style drops the colour, so WGLSetLayoutTxtClr has to come after WGLSetLayoutStyle.
    l->color = -1;
    return kWglOk;
}

uint32_t WGLSetLayoutTxtClr(WGLHLAYOUT layout, uint32_t color)
{
    auto l = Layouts().Get(layout);
    if (!l) return kWglBadHandle;
    l->color = color;
    return kWglOk;
}

uint32_t WGLSetLayoutBatchMode(WGLHLAYOUT layout, uint32_t on)
{
    auto l = Layouts().Get(layout);
    if (!l) return kWglBadHandle;
    // In batch mode WGLPopulateLayout only records its lines, and WGLRenderLayout draws them
    // later. Otherwise they are drawn at once and recorded as well.
    l->batch = on != 0;
    return kWglOk;
}

// Breaks a text into lines, places them in rect and answers how many were placed. The lines are
// added to those already there, so several calls can build up one band.
uint32_t WGLPopulateLayout(WGLHLAYOUT layout, const char* text, int32_t length, const WGLRECT* rect,
                           uint32_t options, WGLRECT* bbox)
{
    auto l = Layouts().Get(layout);
    auto c = l ? GfxContexts().Get(l->ctx) : nullptr;
    if (bbox) *bbox = {0, 0, 0, 0};
    if (!c || !rect || !text) return 0;
    std::string s(text, length < 0 ? std::strlen(text) : static_cast<size_t>(length));
    if (s.empty()) return 0;
    const WsmValues& v = GfxStyleValues(*c, l->style);
    int32_t align = v.v[kWsmAlign], valign = v.v[kWsmVAlign];
    bool number = options & WGL_LAYOUT_NUMBER;
    // Alignments 0 and 4 depend on the content: numbers go right (2), texts left (1).
    if (align == 0 || align == 4) align = number ? 2 : 1;
    int32_t avail = std::max(0, rect->x2 - rect->x1);
    GfxMeasurer m(*c, l->style);
    int32_t width = Width(m, s);
    // A number is never cut or wrapped, as part of it would read as another value. The answer 0
    // tells the caller that it did not fit.
    if (number && width > avail) return 0;
    std::vector<std::string> lines;
    bool measured = true;  // the widths of the lines are still the one measured
    if (align == 5 && width > 0) {  // repeated across the rectangle
        std::string r;
        // With 100 units available and a text 30 wide, three copies fit (90). The length test ends
        // the loop for very narrow texts in wide rectangles.
        for (int32_t w = 0; w + width <= avail && r.size() < 4096; w += width) r += s;
        lines.push_back(r.empty() ? s : r);
        measured = r.empty();
        align = 1;
    } else if ((options & WGL_LAYOUT_WRAP) && v.v[kWsmWrap] == 1 && !(options & WGL_LAYOUT_ONE_LINE) &&
               width > avail) {
        lines = Wrap(m, s, avail);
        measured = false;
    } else {
        lines.push_back(s);
    }
    // At least 1, so that each line moves y down.
    int32_t lh = std::max(1, m.Height());
    int32_t total = lh * static_cast<int32_t>(lines.size());
    // A base line overrides the vertical alignment, so texts of different fonts sit on one line:
    // top 100, base 12 and ascent 10 put the text's top at 102.
    int32_t y = l->base > 0   ? l->top + l->base - m.Ascent()
                : valign == 2 ? rect->y1 + (rect->y2 - rect->y1 - total) / 2
                : valign == 4 ? rect->y2 - total
                              : rect->y1;
    uint32_t placed = 0;
    WGLRECT all{0, 0, 0, 0};
    for (const std::string& line : lines) {
        if ((options & WGL_LAYOUT_CLIP_LINES) && placed > 0 && y + lh > rect->y2) break;
        int32_t w = measured ? width : Width(m, line);
        int32_t x = align == 2 ? rect->x2 - w : align == 3 ? rect->x1 + (avail - w) / 2 : rect->x1;
        Run run{line, {x, y, x + w, y + lh}, l->style, l->color, align};
        if (!l->batch)
            GfxDrawRun(*c, x, y, line.data(), static_cast<int32_t>(line.size()), run.style, run.color);
        WGLUnionRect(&all, &all, &run.box);
        l->runs.push_back(std::move(run));
        y += lh;
        ++placed;
    }
    if (bbox) *bbox = all;
    return placed;
}

uint32_t WGLTruncateLayout(WGLHLAYOUT layout, const WGLRECT* rect, uint32_t flags)
{
    auto l = Layouts().Get(layout);
    if (!l || !rect) return kWglBadArgument;
    if (l->runs.empty()) return kWglOk;
    // Only the line placed last is shortened; earlier ones keep their text.
    Run& r = l->runs.back();
    auto fits = [&] {
        return (!(flags & 1) || r.box.x2 <= rect->x2) && (!(flags & 2) || r.box.x1 >= rect->x1);
    };
    // Takes off one character at a time and measures again, until the line fits or is empty.
    while (!r.text.empty() && !fits()) {
        if (flags & 1) r.text.pop_back();
        if (flags & 2) r.text.erase(r.text.begin());
        int32_t w = Width(l->ctx, r.style, r.text);
        // Cutting from the front keeps the right edge in place, and cutting from the end keeps the
        // left one.
        if (flags & 2)
            r.box.x1 = r.box.x2 - w;
        else
            r.box.x2 = r.box.x1 + w;
    }
    return kWglOk;
}

// Moves the recorded boxes without drawing. The top moves too, so texts added later on the base
// line follow the shift.
uint32_t WGLRelocateLayout(WGLHLAYOUT layout, int32_t dx, int32_t dy)
{
    auto l = Layouts().Get(layout);
    if (!l) return kWglBadHandle;
    for (Run& r : l->runs) WGLOffsetRect(&r.box, dx, dy);
    l->top += dy;
    return kWglOk;
}

uint32_t WGLRenderLayout(WGLHLAYOUT layout)
{
    auto l = Layouts().Get(layout);
    auto c = l ? GfxContexts().Get(l->ctx) : nullptr;
    if (!c) return kWglBadHandle;
    GfxPaint paint(*c);
    if (!paint.Ok()) return kWglOk;
    // The font and colour are selected once for every stretch of texts in one style.
    std::unique_ptr<GfxTextScope> scope;
    uint32_t style = 0;
    int64_t color = 0;
    for (const Run& r : l->runs) {
        if (!scope || r.style != style || r.color != color) {
            // The old scope must end before the next begins. Assignment alone would build the new
            // one first, and the old one would then restore its state over it.
            scope.reset();
            scope = std::make_unique<GfxTextScope>(*c, paint.Dc(), r.style, r.color);
            style = r.style;
            color = r.color;
        }
        // Only the top left corner is mapped; the box's right and bottom edges do not limit the
        // text drawn.
        GfxPointD p = GfxToDevice(*c, r.box.x1, r.box.y1);
        TextOutA(paint.Dc(), GfxRound(p.x), GfxRound(p.y), r.text.data(),
                 static_cast<int32_t>(r.text.size()));
    }
    return kWglOk;
}

uint32_t WGLGetLayoutAttributes(WGLHLAYOUT layout, WGLLAYOUTATTRS* attrs)
{
    auto l = Layouts().Get(layout);
    auto c = l ? GfxContexts().Get(l->ctx) : nullptr;
    if (!c || !attrs) return kWglBadArgument;
    *attrs = {};
    // One measurer for the metrics and the eleven widths: selecting the font costs more than
    // measuring with it.
    GfxMeasurer m(*c, l->style);
    WGLTEXTMETRICS tm = m.LogicalMetrics();
    const WsmValues& v = GfxStyleValues(*c, l->style);
    attrs->word[WGL_LA_ASCENT] = tm.ascent;
    attrs->word[WGL_LA_DESCENT] = tm.descent;
    attrs->word[WGL_LA_LINE_HEIGHT] = tm.height;
    attrs->word[WGL_LA_AVE_WIDTH] = tm.aveCharWidth;
    attrs->word[WGL_LA_MAX_WIDTH] = tm.maxCharWidth;
    attrs->word[WGL_LA_DIGIT_WIDTH] = m.Width("0", 1);
    attrs->word[WGL_LA_ALIGN] = v.v[kWsmAlign];
    attrs->word[WGL_LA_VALIGN] = v.v[kWsmVAlign];
    attrs->word[WGL_LA_WRAP] = v.v[kWsmWrap];
    // A colour set on the layout wins over the style's.
    attrs->word[WGL_LA_COLOR] = l->color >= 0 ? static_cast<int32_t>(l->color) : v.v[kWsmTextColor];
    bool even = true;
    // Set only when 1 to 9 are all as wide as 0, so that columns of digits line up without
    // measuring each number.
    for (char d = '1'; d <= '9'; ++d) even &= m.Width(&d, 1) == attrs->word[WGL_LA_DIGIT_WIDTH];
    attrs->word[WGL_LA_EVEN_DIGITS] = even ? 1 : 0;
    return kWglOk;
}

// Kinds 0 and 2 measure a real character, a zero or an asterisk. Kinds 1 and 3 answer the font's
// average and maximum widths, and other kinds give 0.
int32_t WGLGetLayoutCharWidth(WGLHLAYOUT layout, uint32_t kind)
{
    auto l = Layouts().Get(layout);
    if (!l) return 0;
    WGLTEXTMETRICS tm{};
    switch (kind) {
    case 0:
        return Width(l->ctx, l->style, "0");
    case 2:
        return Width(l->ctx, l->style, "*");
    case 1:
    case 3:
        WGLGetTextMetrics(l->ctx, l->style, &tm);
        return kind == 1 ? tm.aveCharWidth : tm.maxCharWidth;
    default:
        return 0;
    }
}

uint32_t WGLGetTextWidthEx2(WGLHLAYOUT layout, const char* const* texts, int32_t count, int32_t* widths)
{
    auto l = Layouts().Get(layout);
    if (!l) return kWglBadHandle;
    // Null arrays are accepted when there is nothing to measure.
    if ((!texts || !widths) && count > 0) return kWglBadArgument;
    // A layout whose context is gone measures nothing.
    auto c = GfxContexts().Get(l->ctx);
    if (!c) {
        std::fill_n(widths, std::max(0, count), 0);
        return kWglOk;
    }
    GfxMeasurer m(*c, l->style);
    // A null text counts as 0 wide, so the widths stay in step with the texts.
    for (int32_t i = 0; i < count; ++i)
        widths[i] = texts[i] ? m.Width(texts[i], static_cast<int32_t>(std::strlen(texts[i]))) : 0;
    return kWglOk;
}

// Answers the width of the rectangle alone, 0 if it is reversed. The layout only has to exist;
// texts already placed are not subtracted.
int32_t WGLCalcAvailableDistance(WGLHLAYOUT layout, const WGLRECT* rect)
{
    if (!Layouts().Get(layout) || !rect) return 0;
    return std::max(0, rect->x2 - rect->x1);
}

uint32_t WGLGetRunInfo(WGLHLAYOUT layout, int32_t index, WGLRUNINFO* info)
{
    auto l = Layouts().Get(layout);
    if (!l || !info) return kWglBadArgument;
    // A negative index asks for the last line. In an empty layout it becomes -1 and is refused by
    // the range check.
    if (index < 0) index = static_cast<int32_t>(l->runs.size()) - 1;
    if (index < 0 || index >= static_cast<int32_t>(l->runs.size())) return kWglBadArgument;
    const Run& r = l->runs[static_cast<size_t>(index)];
    *info = {r.text.c_str(), static_cast<int32_t>(r.text.size()), r.align, r.box};
    return kWglOk;
}
